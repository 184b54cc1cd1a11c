# The `lumo` Python package: the _lumo extension (pybind11) over the core, and its Python part.
# Built for Debian's own interpreter, where python3-numpy, -pybind11 and -pytest live; the
# python3 first on PATH may be another one without them.
set(LUMO_PYTHON /usr/bin/python3 CACHE FILEPATH "Python interpreter the lumo module is built for")
option(LUMO_BUILD_PYTHON "Build the lumo Python module" ON)
if(NOT LUMO_BUILD_PYTHON OR NOT EXISTS ${LUMO_PYTHON})
    return()
endif()
set(Python_EXECUTABLE ${LUMO_PYTHON})
set(PYBIND11_FINDPYTHON ON)
find_package(Python COMPONENTS Interpreter Development.Module QUIET)
if(Python_FOUND)
    find_package(pybind11 CONFIG QUIET)
endif()
if(NOT Python_FOUND OR NOT pybind11_FOUND)
    message(STATUS "lumo Python module: not built (python3-dev and python3-pybind11 needed)")
    return()
endif()

set(LUMO_PYTHON_DIR ${CMAKE_BINARY_DIR}/python)
file(GLOB _py_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/python/*.cpp)
lumo_check_qt_boundary(${_py_sources})
pybind11_add_module(_lumo ${_py_sources})
target_link_libraries(_lumo PRIVATE lumo_core)
set_target_properties(_lumo PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${LUMO_PYTHON_DIR}/lumo)
lumo_warnings(_lumo)
if(TARGET senslink_aravis)
    add_dependencies(_lumo senslink_aravis)
endif()
add_custom_command(TARGET _lumo POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different
                           ${PROJECT_SOURCE_DIR}/src/python/lumo/__init__.py
                           ${LUMO_PYTHON_DIR}/lumo/__init__.py)

# Installed where Debian's python3 looks under the prefix: lib/python3/dist-packages.
set(LUMO_PYTHON_INSTALL_DIR lib/python3/dist-packages/lumo)
file(RELATIVE_PATH _lib_from_module ${CMAKE_INSTALL_PREFIX}/${LUMO_PYTHON_INSTALL_DIR}
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
set_target_properties(_lumo PROPERTIES INSTALL_RPATH "$ORIGIN/${_lib_from_module}")
install(TARGETS _lumo LIBRARY DESTINATION ${LUMO_PYTHON_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/src/python/lumo/__init__.py
        DESTINATION ${LUMO_PYTHON_INSTALL_DIR})
