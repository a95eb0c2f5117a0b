# Menus and icons of USER (included by CMakeLists.txt in this folder).
target_sources(wpl_user PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/menu_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_load.cpp
)
# Menu texts come from the resources as UTF-16 and become Windows-1252 with
# the host's conversion.
target_link_libraries(wpl_user PUBLIC wpl_res
  PRIVATE $<TARGET_NAME_IF_EXISTS:wpl_host>)
