# The GenICam camera backend on Aravis: a module of its own that libsenslink loads only when
# the camera choice names it, so neither the program nor the driver library needs Aravis to
# start. Built when Aravis 0.8 and GObject are found; the pixel and geometry code it uses is a
# static library the tests link as well.
find_path(LUMO_ARAVIS_INCLUDE_DIR arv.h PATH_SUFFIXES aravis-0.8)
find_library(LUMO_ARAVIS_LIBRARY aravis-0.8)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
    pkg_check_modules(LUMO_GOBJECT QUIET IMPORTED_TARGET gobject-2.0 gio-2.0)
endif()

set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/senslink/aravis)
if(LUMO_ARAVIS_INCLUDE_DIR AND LUMO_ARAVIS_LIBRARY AND LUMO_GOBJECT_FOUND)
    add_library(senslink_aravis_pixels STATIC ${_dir}/pixel_convert.cpp ${_dir}/frame_sampler.cpp)
    target_link_libraries(senslink_aravis_pixels PUBLIC senslink)
    lumo_warnings(senslink_aravis_pixels)

    add_library(senslink_aravis MODULE ${_dir}/aravis_camera.cpp ${_dir}/aravis_module.cpp)
    target_include_directories(senslink_aravis SYSTEM PRIVATE ${LUMO_ARAVIS_INCLUDE_DIR})
    target_link_libraries(senslink_aravis PRIVATE senslink_aravis_pixels ${LUMO_ARAVIS_LIBRARY}
                                                  PkgConfig::LUMO_GOBJECT Threads::Threads)
    lumo_warnings(senslink_aravis)
    message(STATUS "Aravis found: the GenICam camera backend is built")
else()
    message(STATUS "Aravis 0.8 not found (libaravis-dev): no GenICam camera backend")
endif()
