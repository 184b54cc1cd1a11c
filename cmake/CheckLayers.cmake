# The layer order of src/, lowest first. An include may only point down this list (or stay in
# its own folder). A ui/ folder may include every core folder, its own ui/ folder and the ui/
# folders of the folders below its own. library, annotation, merge and output share one level
# of the design and keep this strict order among themselves: output saves thumbnails
# (library) and pixel sizes (annotation), so it sits above them. retouch edits the picture the
# output shows and saves; app runs it.
#
# In a configure run: include() this file and call lumo_check_layers(<src folder>).
# Standalone:         cmake -DROOT=<src folder> -P cmake/CheckLayers.cmake
# Either way a wrong include stops with a message naming the file and the include.

set(LUMO_LAYERS base senslink camera imaging document flow process library annotation merge
                output retouch app cli python)

function(_lumo_layer_rank folder out)
    list(FIND LUMO_LAYERS "${folder}" _rank)
    set(${out} ${_rank} PARENT_SCOPE)
endfunction()

function(lumo_check_layers root)
    get_filename_component(root "${root}" ABSOLUTE)
    file(GLOB_RECURSE _files LIST_DIRECTORIES false "${root}/*.h" "${root}/*.cpp")
    list(SORT _files)
    set(_broken)
    foreach(f IN LISTS _files)
        file(RELATIVE_PATH _rel "${root}" "${f}")
        string(REPLACE "/" ";" _parts "${_rel}")
        list(LENGTH _parts _depth)
        if(_depth LESS 2)
            continue()  # main.cpp and its kind sit on top and may include anything
        endif()
        list(GET _parts 0 _from)
        list(GET _parts 1 _second)
        set(_fromUi FALSE)
        if(_second STREQUAL "ui" AND _depth GREATER 2)
            set(_fromUi TRUE)
        endif()
        _lumo_layer_rank("${_from}" _fromRank)
        if(_fromRank EQUAL -1)
            list(APPEND _broken "${f}: folder '${_from}' has no place in the layer order")
            continue()
        endif()
        file(STRINGS "${f}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
        foreach(line IN LISTS _includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" _inc "${line}")
            string(REPLACE "/" ";" _incParts "${_inc}")
            list(LENGTH _incParts _incDepth)
            if(_incDepth LESS 2)
                continue()
            endif()
            list(GET _incParts 0 _to)
            list(GET _incParts 1 _toSecond)
            _lumo_layer_rank("${_to}" _toRank)
            if(_toRank EQUAL -1)
                continue()  # not a folder of src/ (a library's header)
            endif()
            set(_toUi FALSE)
            if(_toSecond STREQUAL "ui" AND _incDepth GREATER 2)
                set(_toUi TRUE)
            endif()
            if(_toUi AND NOT _fromUi)
                list(APPEND _broken "${f}: #include \"${_inc}\" (the core includes no ui/ folder)")
            elseif(_toUi OR NOT _fromUi)
                if(_toRank GREATER _fromRank)
                    list(APPEND _broken
                         "${f}: #include \"${_inc}\" (${_to} lies above ${_from})")
                endif()
            endif()
        endforeach()
    endforeach()
    if(_broken)
        string(REPLACE ";" " -> " _order "${LUMO_LAYERS}")
        list(JOIN _broken "\n  " _list)
        message(FATAL_ERROR "Includes that break the layer order (${_order}, then the ui/ "
                            "folders, then main.cpp):\n  ${_list}\n"
                            "A lower layer that needs something of a higher one takes a small "
                            "interface or callback that the higher one implements.")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT DEFINED ROOT)
        message(FATAL_ERROR "usage: cmake -DROOT=<src folder> -P ${CMAKE_CURRENT_LIST_FILE}")
    endif()
    lumo_check_layers("${ROOT}")
endif()
