# Precompiled headers. Most of a sanitizer build's time goes into parsing the same standard,
# Qt and GoogleTest headers for every file; each library and test program parses them once.
# The sets are small on purpose: a larger header costs more to load than it saves.
option(LUMO_PCH "Precompile the headers most files include" ON)

set(LUMO_PCH_STD <algorithm> <atomic> <cstdint> <functional> <memory> <mutex> <string>
                 <vector>)
set(LUMO_PCH_QT <QDialog> <QLabel> <QPushButton> <QBoxLayout> <QPainter> <QCheckBox>
                <QComboBox> <QLineEdit> <QTimer> <QImage>)

# lumo_precompile(target [QT] [GTEST])
function(lumo_precompile target)
    if(NOT LUMO_PCH)
        return()
    endif()
    cmake_parse_arguments(P "QT;GTEST" "" "" ${ARGN})
    set(_headers ${LUMO_PCH_STD})
    if(P_GTEST)
        list(APPEND _headers <gtest/gtest.h>)
    endif()
    if(P_QT)
        list(APPEND _headers ${LUMO_PCH_QT})
        if(P_GTEST)
            list(APPEND _headers <QTest>)
        endif()
    endif()
    target_precompile_headers(${target} PRIVATE ${_headers})
endfunction()

# lumo_reuse_precompiled(target from): `target` takes `from`'s precompiled header instead of
# making its own; both must be compiled with the same definitions and options.
function(lumo_reuse_precompiled target from)
    if(LUMO_PCH)
        target_precompile_headers(${target} REUSE_FROM ${from})
    endif()
endfunction()
