# Runs the program with one command-line argument and requires exit code 0 and every expected
# text in what it prints. For --help the expected texts are the options the parser takes and
# every LUMO_ and SENSLINK_ variable the sources read and every long option the parser
# compares with, so a new one cannot go undocumented.
#   cmake -DPROGRAM=<Lumo1c> -DARG=<argument> [-DEXPECT=<text|text>] [-DSOURCES=<src dir>]
#         -P command_line_check.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PROGRAM} ${ARG}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARG} ended with ${rc}\n${out}${err}")
endif()

string(REPLACE "|" ";" expected "${EXPECT}")
if(SOURCES)
    file(GLOB_RECURSE files ${SOURCES}/*.cpp ${SOURCES}/*.h)
    foreach(f IN LISTS files)
        file(STRINGS ${f} lines REGEX "(getenv|qEnvironmentVariable[A-Za-z]*)\\(\"(LUMO|SENSLINK)_")
        foreach(line IN LISTS lines)
            string(REGEX MATCHALL "\\(\"(LUMO|SENSLINK)_[A-Z0-9_]+\"" names "${line}")
            foreach(name IN LISTS names)
                string(REGEX REPLACE "^\\(\"|\"$" "" name "${name}")
                list(APPEND expected ${name})
            endforeach()
        endforeach()
    endforeach()
    # The long options the parser compares its tokens with.
    file(STRINGS ${SOURCES}/document/command_line.cpp lines REGEX "token[^\"]*\"--[a-z]")
    foreach(line IN LISTS lines)
        string(REGEX MATCHALL "\"--[a-z][a-z-]*" names "${line}")
        foreach(name IN LISTS names)
            string(SUBSTRING "${name}" 1 -1 name)
            list(APPEND expected ${name})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES expected)
endif()
foreach(text IN LISTS expected)
    string(FIND "${out}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${ARG} does not mention ${text}:\n${out}")
    endif()
endforeach()
list(LENGTH expected count)
message(STATUS "${ARG}: exit code 0, ${count} expected texts found")
