# Dialogs, buttons, statics and message boxes of USER.
target_sources(wpl_user PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dialog_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_units.cpp
  ${CMAKE_CURRENT_LIST_DIR}/msgbox_layout.cpp)
