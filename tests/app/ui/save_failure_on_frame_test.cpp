// Automatic saves that fail in the running program: a full file system, a read-only folder and
// a folder that went away. Each is reported once, leaves no file, and the shot stays on screen
// to be saved elsewhere while live view goes on.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "app/ui/control_panel.h"
#include "app/ui/file_commands.h"
#include "app/ui/frame_fixture.h"
#include "base/atomic_file.h"
#include "imaging/image_file.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// Every entry under a folder, hidden ones included.
std::set<std::string> entriesUnder(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        names.insert(fs::relative(it->path(), folder).string());
    }
    return names;
}

bool canCreateIn(const fs::path& folder) {
    const std::string probe = (folder / "probe").string();
    const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// The immutable flag keeps even root from creating files in a folder.
bool setImmutable(const fs::path& folder, bool on) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

class SaveFailureOnFrameTest : public FrameFixture {
protected:
    void TearDown() override {
        setWriteFaultHook(nullptr);
        for (const fs::path& folder : readOnly_) {
            makeWritable(folder);
        }
        readOnly_.clear();
        if (mounted_) {
            ::umount2(imageFolder().c_str(), MNT_DETACH);
        }
        FrameFixture::TearDown();
    }
    fs::path imageFolder() const { return dir_ / "img"; }

    // Makes a folder read-only for this process, root included: by its mode for a user, else by
    // a read-only bind mount of the folder on itself, else by the immutable flag. Empty when it
    // worked, else why it did not (the folder stays writable).
    std::string makeReadOnly(const fs::path& folder) {
        readOnly_.push_back(folder);
        ::chmod(folder.c_str(), 0555);
        if (!canCreateIn(folder)) {
            return {};
        }
        std::string why = "the mode does not bind root";
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            boundReadOnly_.insert(folder);
            if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                        nullptr) == 0 &&
                !canCreateIn(folder)) {
                return {};
            }
            why += "; a read-only bind mount failed (" + std::string(std::strerror(errno)) + ")";
        } else {
            why += "; no bind mount here (" + std::string(std::strerror(errno)) + ")";
        }
        if (setImmutable(folder, true) && !canCreateIn(folder)) {
            return {};
        }
        return why + "; the immutable flag cannot be set";
    }
    void makeWritable(const fs::path& folder) {
        if (boundReadOnly_.erase(folder) != 0) {
            ::umount2(folder.c_str(), MNT_DETACH);
        }
        setImmutable(folder, false);
        ::chmod(folder.c_str(), 0755);
    }

    // Starts with automatic JPEG saves into img/, live view running, Quick shots.
    CMainFrame& startAutoSaving() {
        writeProgramIni("AutoSave=1\nSavePrefix=Img_\nSaveBody=$###\nFileFormat=0\n");
        CMainFrame& frame = start();
        EXPECT_TRUE(waitForLiveFrames(frame, 1));
        EXPECT_EQ(doc_->SetResolution(13, 1, 2), 1);
        return frame;
    }
    // A shot through the EXPOSURE button, as the user takes one.
    void shoot(CMainFrame& frame) {
        QTest::mouseClick(frame.ControlPanel()->exposureButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntilIdle(frame));
    }

    // The failed save's aftermath: one message, no new file, the shot on screen and unsaved,
    // savable elsewhere, live view running.
    void expectFailureHandled(CMainFrame& frame, int subCode, const std::set<std::string>& before) {
        ASSERT_EQ(presenter_.errors.size(), 1u);
        EXPECT_EQ(presenter_.errors[0], std::make_pair(420, subCode));
        EXPECT_EQ(entriesUnder(imageFolder()), before);
        EXPECT_EQ(doc_->GetImageState(), ImageState::Captured);
        const Image shot = frame.Buffers().GetCurrentStill();
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.width(), 640);

        EXPECT_TRUE(frame.IsLiveRunning());
        EXPECT_TRUE(waitForLiveFrames(frame, 2));
        EXPECT_EQ(presenter_.errors.size(), 1u) << "reported once";

        setWriteFaultHook(nullptr);
        const fs::path elsewhere = dir_ / "elsewhere" / "shot.bmp";
        FileCommands& files = *frame.Files();
        files.chooseSaveAs = [&](int, int, const QString&) {
            return std::optional<FileCommands::SaveAsChoice>(
                FileCommands::SaveAsChoice{QString::fromStdString(elsewhere.string()), 1, 0});
        };
        EXPECT_EQ(files.SaveAs(), 1);
        ASSERT_TRUE(waitUntilIdle(frame));
        EXPECT_EQ(presenter_.errors.size(), 1u);
        const DecodeResult saved = loadImageFile(elsewhere.string());
        ASSERT_TRUE(saved.ok());
        EXPECT_EQ(saved.image.width(), shot.width());
        EXPECT_EQ(saved.image.height(), shot.height());
        EXPECT_EQ(doc_->GetImageState(), ImageState::CapturedSaved);
        EXPECT_TRUE(frame.IsLiveRunning());
    }

    std::vector<fs::path> readOnly_;
    std::set<fs::path> boundReadOnly_;
    bool mounted_ = false;
};

TEST_F(SaveFailureOnFrameTest, DiskFullMidWrite) {
    CMainFrame& frame = startAutoSaving();
    const auto before = entriesUnder(imageFolder());
    // The file system fills up once part of the picture is written.
    setWriteFaultHook(
        [](const std::string&, std::uint64_t offset) { return offset > 0 ? ENOSPC : 0; });
    shoot(frame);
    expectFailureHandled(frame, 4, before);
}

TEST_F(SaveFailureOnFrameTest, FullFileSystem) {
    CMainFrame& frame = startAutoSaving();
    if (::mount("tmpfs", imageFolder().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) {
        GTEST_SKIP() << "a tmpfs cannot be mounted here (" << std::strerror(errno)
                     << "); DiskFullMidWrite covers a full disk";
    }
    mounted_ = true;
    // A filler leaves a few kilobytes, less than any shot needs.
    {
        std::ofstream filler(imageFolder() / "filler.bin", std::ios::binary);
        const std::string block(4096, '\0');
        while (filler.write(block.data(), block.size()) &&
               fs::space(imageFolder()).available > 8192) {
        }
    }
    const auto before = entriesUnder(imageFolder());
    shoot(frame);
    expectFailureHandled(frame, 4, before);
}

TEST_F(SaveFailureOnFrameTest, ReadOnlyFolder) {
    CMainFrame& frame = startAutoSaving();
    if (const std::string why = makeReadOnly(imageFolder()); !why.empty()) {
        GTEST_SKIP() << "a read-only folder stays writable here: " << why;
    }
    const auto before = entriesUnder(imageFolder());
    shoot(frame);
    expectFailureHandled(frame, 3, before);
}

// A picture folder on a disk that was unplugged: the folder is gone and cannot be made again.
// (A folder that can be made again is made, as every missing level of a save path is.)
TEST_F(SaveFailureOnFrameTest, FolderRemovedDuringTheRun) {
    CMainFrame& frame = startAutoSaving();
    fs::create_directories(dir_ / "elsewhere");
    shoot(frame);
    ASSERT_TRUE(presenter_.errors.empty());
    EXPECT_TRUE(fs::exists(imageFolder() / "Img_001.jpg"));

    fs::remove_all(imageFolder());
    shoot(frame);
    EXPECT_TRUE(presenter_.errors.empty());
    EXPECT_TRUE(fs::exists(imageFolder() / "Img_001.jpg")) << "made again";

    fs::remove_all(imageFolder());
    if (const std::string why = makeReadOnly(dir_); !why.empty()) {
        GTEST_SKIP() << "a read-only folder stays writable here: " << why;
    }
    shoot(frame);
    EXPECT_FALSE(fs::exists(imageFolder()));
    makeWritable(dir_);
    fs::create_directories(imageFolder());
    expectFailureHandled(frame, 3, {});
}

}  // namespace
}  // namespace lumo
