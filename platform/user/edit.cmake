# The edit control and the window scroll bars.
target_sources(wpl_user PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/edit_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_wndproc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scrollbar_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scrollbar.cpp)
