# Installs the build into a fresh prefix and runs the scripting side from there: lumo-capture
# from bin/, and the lumo module from lib/python3/dist-packages with Debian's python3, each
# finding its libraries from where it was put.
#   cmake -DBUILD=<build dir> -DPREFIX=<empty prefix> -DPYTHON=<python3> [-DPRELOAD=<libs>]
#         -P install_scripting_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
file(GLOB module ${PREFIX}/lib/python3/dist-packages/lumo/_lumo*.so)
foreach(f bin/lumo-capture lib/python3/dist-packages/lumo/__init__.py)
    if(NOT EXISTS ${PREFIX}/${f})
        message(FATAL_ERROR "not installed: ${f}")
    endif()
endforeach()
if(NOT module)
    message(FATAL_ERROR "not installed: lib/python3/dist-packages/lumo/_lumo*.so")
endif()

set(home ${PREFIX}/home)
file(MAKE_DIRECTORY ${home} ${PREFIX}/run)
set(env ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH --unset=PYTHONPATH
        --unset=LUMO_PROGRAM --unset=SENSLINK_CAMERA HOME=${home}
        XDG_CONFIG_HOME=${home}/config XDG_DATA_HOME=${home}/data XDG_RUNTIME_DIR=${PREFIX}/run
        ASAN_OPTIONS=detect_leaks=0)
execute_process(COMMAND ${env} ${PREFIX}/bin/lumo-capture --quick --format jpg
                        --out ${PREFIX}/pictures
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0 OR NOT EXISTS ${PREFIX}/pictures/Img_001.jpg)
    message(FATAL_ERROR "the installed lumo-capture did not save a picture: ${rc}\n${out}${err}")
endif()

set(script "import lumo, sys
assert lumo.__file__.startswith(sys.argv[1]), lumo.__file__
with lumo.Camera('sim') as cam:
    cam.mode = 'quick'
    print(cam.snap().array.shape)
")
set(preload)
if(PRELOAD)
    set(preload "LD_PRELOAD=${PRELOAD}")
endif()
execute_process(COMMAND ${env} ${preload} PYTHONPATH=${PREFIX}/lib/python3/dist-packages
                        ${PYTHON} -c "${script}" ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\\(1024, 1372, 3\\)")
    message(FATAL_ERROR "the installed lumo module did not take a picture: ${rc}\n${out}${err}")
endif()
