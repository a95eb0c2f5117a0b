# Dialogs, buttons, statics and message boxes of USER.
target_sources(wpl_user PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dialog_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_units.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_nav.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_int.cpp
  ${CMAKE_CURRENT_LIST_DIR}/msgbox_layout.cpp)
# Templates come from the program's resources; their texts are converted
# with the host's Windows-1252 table.
target_link_libraries(wpl_user PUBLIC wpl_res $<TARGET_NAME_IF_EXISTS:wpl_host>)
