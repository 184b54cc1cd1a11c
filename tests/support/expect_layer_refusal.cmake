# Runs the layer check over TREE and passes only when the check fails, naming every file whose
# name starts with "bad_" together with its include, and none whose name starts with "good_".
#   cmake -DCHECK=<CheckLayers.cmake> -DTREE=<tree> -P expect_layer_refusal.cmake

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${TREE} -P ${CHECK}
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
if(_rc EQUAL 0)
    message(FATAL_ERROR "the layer check accepted ${TREE}:\n${_out}")
endif()

file(GLOB_RECURSE _files RELATIVE ${TREE} ${TREE}/*.h ${TREE}/*.cpp)
set(_bad 0)
foreach(f IN LISTS _files)
    get_filename_component(_name ${f} NAME)
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" _pattern "${f}")
    if(_name MATCHES "^bad_")
        math(EXPR _bad "${_bad} + 1")
        if(NOT _out MATCHES "${_pattern}: #include \"[^\"]+\"")
            message(FATAL_ERROR "the layer check did not name ${f}:\n${_out}")
        endif()
    elseif(_name MATCHES "^good_" AND _out MATCHES "${_pattern}")
        message(FATAL_ERROR "the layer check refused ${f}, whose includes are allowed:\n${_out}")
    endif()
endforeach()
if(_bad EQUAL 0)
    message(FATAL_ERROR "${TREE} holds no bad_ file")
endif()
message(STATUS "refused as expected:\n${_out}")
