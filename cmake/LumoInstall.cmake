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
# The user guide and its pictures: beside the program in the build tree (doc/), where Help >
# User Guide looks first, and under share/doc/lumo1c when installed. Copied whenever one changes.
file(GLOB _lumo_guide_images CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/images/*.png)
set(_lumo_guide_files ${PROJECT_SOURCE_DIR}/docs/user-guide.md ${_lumo_guide_images})
set(_lumo_doc_dir ${CMAKE_BINARY_DIR}/src/doc)
set(_lumo_guide_copies)
foreach(f IN LISTS _lumo_guide_files)
    file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR}/docs ${f})
    list(APPEND _lumo_guide_copies ${_lumo_doc_dir}/${_rel})
endforeach()
set(_lumo_guide_copy_images)
if(_lumo_guide_images)
    set(_lumo_guide_copy_images COMMAND ${CMAKE_COMMAND} -E copy_if_different
                                ${_lumo_guide_images} ${_lumo_doc_dir}/images/)
endif()
add_custom_command(OUTPUT ${_lumo_guide_copies}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_lumo_doc_dir}/images
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/docs/user-guide.md
            ${_lumo_doc_dir}/
    ${_lumo_guide_copy_images}
    DEPENDS ${_lumo_guide_files}
    VERBATIM)
add_custom_target(lumo_user_guide DEPENDS ${_lumo_guide_copies})
add_dependencies(Lumo1c lumo_user_guide)
install(FILES ${PROJECT_SOURCE_DIR}/docs/user-guide.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumo1c)
install(FILES ${_lumo_guide_images} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumo1c/images)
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
