# Dialogs, buttons, statics and message boxes of USER.
target_sources(wpl_user PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/button_paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_classes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_create.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_int.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_items.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_modal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_nav.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_procinst.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_units.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/msgbox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/msgbox_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/static.cpp)
# Templates come from the program's resources; their texts are converted
# with the Windows-1252 table.
target_link_libraries(wpl_user PUBLIC wpl_res wpl_charset)
