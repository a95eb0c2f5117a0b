# What `cmake --install` puts in place, and the Debian package CPack makes
# of it: the program and the demonstration host, their manual pages, the
# desktop entry and the program's icon, and the SDL display's module where
# the program finds it.  Nothing else of the tree installs.
include(GNUInstallDirs)

install(TARGETS zov1 demohost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS wpl_sdl_display LIBRARY DESTINATION ${WPL_MODULE_INSTALL_DIR})
# Built one folder below the build tree's top, as it installs one below the
# prefix: the same run path holds in both, and installing changes none.
set_target_properties(zov1 PROPERTIES BUILD_WITH_INSTALL_RPATH ON
  INSTALL_RPATH "$ORIGIN/../${WPL_MODULE_INSTALL_DIR}")
# Manual pages are installed compressed, as Debian keeps them.
set(zov_manuals)
foreach(page zov1.1 demohost.1)
  set(gz "${PROJECT_BINARY_DIR}/packaging/${page}.gz")
  add_custom_command(OUTPUT "${gz}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/packaging"
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh
            "${PROJECT_SOURCE_DIR}/docs/man/${page}" "${gz}"
    DEPENDS "${PROJECT_SOURCE_DIR}/docs/man/${page}"
    VERBATIM)
  list(APPEND zov_manuals "${gz}")
endforeach()
add_custom_target(zov_manuals ALL DEPENDS ${zov_manuals})
install(FILES ${zov_manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zov1.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The main window's icon, from the program's own resources.
set(zov_icon "${PROJECT_BINARY_DIR}/packaging/zov1.png")
add_custom_command(OUTPUT "${zov_icon}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/packaging"
  COMMAND zov_icon_png CZAR "${zov_icon}"
  DEPENDS zov_icon_png
  COMMENT "Writing the program's icon"
  VERBATIM)
add_custom_target(zov_icon ALL DEPENDS "${zov_icon}")
install(FILES "${zov_icon}"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zov1)
set(CPACK_PACKAGE_VENDOR "the zov1 developers")
set(CPACK_PACKAGE_CONTACT "the zov1 developers <zov1@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"A small windowed front end for a conferencing service on a host reached
over a serial line: a list of conference items, viewers for their text and
a terminal window on the line.  Comes with demohost, a demonstration host
on a pseudo-terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The libraries come from what the programs link, as this release names
# them; the font is what the system font is drawn in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig, fonts-terminus-otb")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "socat")
include(CPack)
