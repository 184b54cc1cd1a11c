#pragma once

// Shared by the tests that drive the Aravis backend through the GB_ functions: a record as
// the camera library initialises it, frame blocks of the described geometry, and the
// backend's feature access for checking what reached the device.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "senslink/record_access.h"
#include "senslink/senslink.h"

namespace lumo::test {

struct DriverFrame {
    SenslinkBitmapHeader header{};
    SenslinkFrame frame;
    std::vector<std::uint8_t> pixels;
};

inline CameraRecord initialRecord() {
    CameraRecord r{};
    r.Exposure = 160;  // 10 ms
    r.OperationMode = kOperationLive;
    r.ModeWord = 0x1800;
    r.AELevel = 1;
    r.AECompensation = 100;
    r.CoolingA = r.CoolingB = 1;
    r.Gamma = 0.45;
    r.FactorA = r.FactorB = 1.0;
    r.AERect = {0, 0, 1372, 1024};
    return r;
}

inline DriverFrame describe(CameraRecord& rec, std::uint32_t mode, RectL rect = {},
                            std::uint32_t captureMode = 0) {
    rec.OperationMode = mode;
    DriverFrame f;
    f.frame.header = &f.header;
    f.frame.captureMode = captureMode;
    EXPECT_EQ(GB_GetMallocSize(&f.frame, rect, &rec), 1);
    f.pixels.assign(static_cast<std::size_t>(f.frame.bytesPerLine) * f.frame.height, 0);
    f.frame.pixels = f.pixels.data();
    return f;
}

// True when the frame holds a picture rather than one value everywhere.
inline bool varies(const DriverFrame& f) {
    for (int y = 0; y < f.frame.height; ++y) {
        const std::uint8_t* row =
            f.pixels.data() + static_cast<std::size_t>(y) * f.frame.bytesPerLine;
        for (int i = 0; i < 3 * f.frame.width; ++i) {
            if (row[i] != f.pixels[0]) {
                return true;
            }
        }
    }
    return false;
}

// A feature of the device the backend has open (the backend module, already loaded beside
// the driver library).
inline bool deviceFeature(const char* name, double& value, bool write = false) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GB_PowerOff), &info) == 0 || !info.dli_fname) {
        return false;
    }
    const auto path = std::filesystem::path(info.dli_fname).parent_path() / "libsenslink_aravis.so";
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!module) {
        return false;
    }
    using Access = int (*)(const char*, double*, int);
    auto access = reinterpret_cast<Access>(dlsym(module, "senslink_aravis_feature"));
    const bool done = access && access(name, &value, write ? 1 : 0) == 1;
    dlclose(module);  // drops only the reference taken here
    return done;
}

}  // namespace lumo::test
