# Installing: the program and its shared libraries, the desktop entry and the icon, in the
# usual places under the prefix. The marker in share/lumo1c tells the program it runs
# installed, so it keeps its settings, error log and user data in the XDG folders; an unpacked
# build has no marker and stays portable.
include(GNUInstallDirs)

set(_lumo_libs lumo_base)
foreach(lib senslink senslink_aravis krocam)
    if(TARGET ${lib})
        list(APPEND _lumo_libs ${lib})
    endif()
endforeach()
set_target_properties(${_lumo_libs} PROPERTIES INSTALL_RPATH "$ORIGIN")
file(RELATIVE_PATH _lib_from_bin ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
set_target_properties(Lumo1c lumo-capture PROPERTIES INSTALL_RPATH "$ORIGIN/${_lib_from_bin}")

install(TARGETS Lumo1c lumo-capture RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${_lumo_libs} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
                              NAMELINK_SKIP)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/lumo1c.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/lumo1c.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
file(WRITE ${CMAKE_BINARY_DIR}/installed
     "Lumo1c runs installed: settings under $XDG_CONFIG_HOME/lumo1c, data under $XDG_DATA_HOME/lumo1c.\n")
install(FILES ${CMAKE_BINARY_DIR}/installed DESTINATION ${CMAKE_INSTALL_DATADIR}/lumo1c)

# cpack -G DEB in the build folder makes a Debian package installing under /usr.
set(CPACK_PACKAGE_NAME lumo1c)
set(CPACK_PACKAGE_VENDOR "Lumo")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Microscope camera workstation")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lumo developers")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
find_program(LUMO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(LUMO_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/src)
endif()
include(CPack)
