#include "camera/camera_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "camera/kro_ctrl2.h"
#include "support/temp_folder.h"

namespace lumo {
namespace {

// Each test takes its locks in a runtime folder of its own.
class CameraLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        saved_ = old != nullptr ? old : "";
        const std::string folder = dir_.path().substr(0, dir_.path().size() - 1);
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    void TearDown() override {
        saved_.empty() ? ::unsetenv("XDG_RUNTIME_DIR")
                       : ::setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
    }
    test::TempFolder dir_;
    std::string saved_;
};

TEST_F(CameraLockTest, SecondOwnerIsRefusedWithTheHolderNamed) {
    CameraLock first;
    ASSERT_EQ(first.acquire("sim", "Lumo1c"), CameraLock::Result::Acquired);
    const std::string holder = "Lumo1c (pid " + std::to_string(::getpid()) + ")";
    EXPECT_EQ(CameraLock::currentHolder("sim"), holder);

    CameraLock second;
    EXPECT_EQ(second.acquire("sim", "lumo-capture"), CameraLock::Result::HeldElsewhere);
    EXPECT_EQ(second.holder(), holder);
    // Another camera is another lock.
    EXPECT_EQ(second.acquire("aravis:Fake_1", "lumo-capture"), CameraLock::Result::Acquired);

    first.release();
    EXPECT_EQ(CameraLock::currentHolder("sim"), "");
    CameraLock third;
    EXPECT_EQ(third.acquire("sim", "python3"), CameraLock::Result::Acquired);
}

// A device id cannot lead the lock file out of the runtime folder.
TEST_F(CameraLockTest, DeviceIdsStayInsideTheRuntimeFolder) {
    for (const char* id : {"aravis:../../etc/x", "aravis:a/b", "aravis:192.168.0.5"}) {
        const std::string path = CameraLock::pathFor(id);
        EXPECT_EQ(path.rfind(dir_.path(), 0), 0u) << path;
        EXPECT_EQ(path.find('/', dir_.path().size()), std::string::npos) << path;
    }
}

// With ownership on, a second camera object is refused at once with error 50 and the holder,
// and takes the camera after the first gives it up.
TEST_F(CameraLockTest, CameraLibraryTakesTheCameraWhenOwnershipIsOn) {
    CameraLock::enableForProgram("camera_lock_test");
    CKroCtrl2 window;
    CKroCtrl2 script;
    EXPECT_EQ(window.SetCameraPower(0, 0), 1u);
    EXPECT_EQ(script.SetCameraPower(0, 0), 0u);
    EXPECT_EQ(script.GetLastError(), kErrorCameraInUse);
    EXPECT_NE(script.CameraHolder().find("camera_lock_test (pid"), std::string::npos);
    window.ReleaseCamera();
    EXPECT_EQ(script.SetCameraPower(0, 0), 1u);
    script.ReleaseCamera();
    CameraLock::enableForProgram("");
}

}  // namespace
}  // namespace lumo
