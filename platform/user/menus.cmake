# Menus and icons of USER (included by CMakeLists.txt in this folder).
target_sources(wpl_user PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/menu_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_load.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_label.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_popup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_tracker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon.cpp
)
# Menu texts come from the resources as UTF-16 and become Windows-1252 with
# the Windows-1252 conversion.
target_link_libraries(wpl_user PUBLIC wpl_res
  PRIVATE wpl_charset)
