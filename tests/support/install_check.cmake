# Installs the build into a fresh prefix and checks the tree: the program, its libraries, the
# desktop entry (validated when desktop-file-validate is there) and the icon; then starts the
# installed program, which must find its libraries, write its settings under
# $XDG_CONFIG_HOME, not beside itself, and leave a screenshot of its window that decodes (with
# the program's own decoders, through the picture checker CHECK).
#   cmake -DBUILD=<build dir> -DPREFIX=<empty prefix> -DCHECK=<lumo_picture_check>
#         -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

include(GNUInstallDirs)
foreach(f bin/Lumo1c ${CMAKE_INSTALL_LIBDIR}/libkrocam.so ${CMAKE_INSTALL_LIBDIR}/libsenslink.so
          share/applications/lumo1c.desktop share/icons/hicolor/scalable/apps/lumo1c.svg
          share/lumo1c/installed share/doc/lumo1c/user-guide.md)
    if(NOT EXISTS ${PREFIX}/${f})
        message(FATAL_ERROR "not installed: ${f}")
    endif()
endforeach()

find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
    execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/lumo1c.desktop
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0 OR out MATCHES "error:")
        message(FATAL_ERROR "the desktop entry does not validate:\n${out}")
    endif()
else()
    message(STATUS "desktop-file-validate not found: the desktop entry is not validated")
endif()

set(home ${PREFIX}/home)
file(MAKE_DIRECTORY ${home} ${PREFIX}/run ${PREFIX}/tmp ${PREFIX}/shot)
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH
            QT_QPA_PLATFORM=offscreen HOME=${home} XDG_CONFIG_HOME=${home}/config
            XDG_DATA_HOME=${home}/data XDG_RUNTIME_DIR=${PREFIX}/run TMPDIR=${PREFIX}/tmp
            LUMO_SCREENSHOT=${PREFIX}/shot/window.png LUMO_SCREENSHOT_DELAY_MS=1000
            ASAN_OPTIONS=detect_leaks=0
            ${PREFIX}/bin/Lumo1c
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 120)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the installed program did not run: ${rc}\n${out}")
endif()
if(NOT EXISTS ${home}/config/lumo1c/Lumo1c.ini)
    message(FATAL_ERROR "no settings under XDG_CONFIG_HOME\n${out}")
endif()
if(EXISTS ${PREFIX}/bin/Lumo1c.ini)
    message(FATAL_ERROR "the installed program wrote its settings beside itself")
endif()
if(NOT EXISTS ${PREFIX}/shot/window.png)
    message(FATAL_ERROR "no screenshot\n${out}")
endif()
execute_process(COMMAND ${CHECK} ${PREFIX}/shot RESULT_VARIABLE rc OUTPUT_VARIABLE checked)
if(NOT rc EQUAL 0 OR NOT checked MATCHES "^1 pictures ")
    message(FATAL_ERROR "the screenshot does not decode: ${checked}")
endif()
file(REMOVE_RECURSE ${PREFIX})
