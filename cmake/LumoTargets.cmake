# Shared helpers for the project's targets. Sources are found by folder, so adding a
# file to any folder needs no change here (CONFIGURE_DEPENDS re-globs on every build).

function(lumo_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                             -Wno-missing-field-initializers)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wshadow=local)
    endif()
endfunction()

# Globs the C++ sources under DIR; UI selects files inside a ui/ folder, CORE the others.
function(lumo_glob_sources out dir kind)
    file(GLOB_RECURSE _all CONFIGURE_DEPENDS ${dir}/*.cpp)
    set(_picked)
    foreach(f IN LISTS _all)
        string(FIND "${f}" "/ui/" _at)
        if(kind STREQUAL "UI" AND NOT _at EQUAL -1)
            list(APPEND _picked ${f})
        elseif(kind STREQUAL "CORE" AND _at EQUAL -1)
            list(APPEND _picked ${f})
        endif()
    endforeach()
    set(${out} ${_picked} PARENT_SCOPE)
endfunction()

# The core stays free of Qt: a Qt include outside a ui/ folder stops the configure step
# with a message naming the file (the missing include path would fail the compile anyway).
function(lumo_check_qt_boundary)
    foreach(f IN LISTS ARGN)
        file(STRINGS ${f} _qt REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Qt[A-Za-z]*/)?Q[A-Z][A-Za-z]*")
        if(_qt)
            message(FATAL_ERROR "Qt is included outside a ui/ folder in ${f}: ${_qt}\n"
                                "Move the Qt code under a ui/ folder; the core links no Qt.")
        endif()
    endforeach()
endfunction()

# Includes only point down the layer order; lumo_check_layers(<src folder>) stops the configure
# step at an include that points up.
include(${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake)
