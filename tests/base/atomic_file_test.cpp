/*
 * Tests writing a file so that the target name shows either the old content or the whole new one.
 * The data goes first to a temporary file, either an unnamed O_TMPFILE file or a dot-file next to
 * the target, and a commit moves it into place. setWriteFaultHook lets a test inject an errno at a
 * chosen byte offset or look at the folder during the write. allowUnnamedTemporaryFiles chooses
 * which kind of temporary file is used. removeStaleTemporaryFiles deletes dot-files left behind by
 * earlier picture saves. Each test gets a fresh mkdtemp folder, and TearDown resets both
 * process-wide switches so one test cannot change the next.
 */
#include "base/atomic_file.h"

#include "base/temporary_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace lumo {
namespace {

struct AtomicFileTest : ::testing::Test {
    std::string folder;
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumo-atomic-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place; the trailing slash lets the tests append file
        // names directly.
        folder = std::string(::mkdtemp(pattern.data())) + "/";
    }
    void TearDown() override {
        setWriteFaultHook(nullptr);
        allowUnnamedTemporaryFiles(true);
        std::filesystem::remove_all(folder);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(folder + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::set<std::string> names() const {
        std::set<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            result.insert(entry.path().filename().string());
        }
        return result;
    }
    // Whether the folder's file system makes unnamed files (else the writer uses dot-files).
    bool unnamedFilesWork() const {
        // Opening a folder with O_TMPFILE succeeds only where the file system supports unnamed
        // files.
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR, 0600);
        if (fd < 0) {
            return false;
        }
        ::close(fd);
        return true;
    }
    // Counts dot-files too, so a leftover temporary file makes the count exceed the expected
    // number.
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                      std::filesystem::directory_iterator()));
    }
};

std::vector<std::uint8_t> bytesOf(std::size_t size, std::uint8_t value) {
    return std::vector<std::uint8_t>(size, value);
}

TEST_F(AtomicFileTest, ReplacesTheFileWholeInBothModes) {
    for (Durability d : {Durability::Flushed, Durability::RenameOnly}) {
        ASSERT_TRUE(writeFileAtomically(folder + "a.ini", bytesOf(10, 'x'), d).ok());
        ASSERT_TRUE(writeFileAtomically(folder + "a.ini", bytesOf(3, 'y'), d).ok());
        EXPECT_EQ(read("a.ini"), "yyy");
        // After two writes only a.ini exists, so no temporary file survives a successful commit.
        EXPECT_EQ(entries(), 1u);
        struct stat st {};
        ASSERT_EQ(::stat((folder + "a.ini").c_str(), &st), 0);
        // The committed file has mode 0644 in both durability modes.
        EXPECT_EQ(st.st_mode & 0777, 0644u);
    }
}

TEST_F(AtomicFileTest, FailuresKeepThePreviousFileAndLeaveNoTemporaryFile) {
    struct Case {
        int error;
        std::uint64_t failAt;
        WriteStatus status;
    };
    // The hook fails every write at or past failAt. With 0 the first write fails; with 65536 or
    // 70000 a 200000-byte write fails part way through. ENOSPC and EDQUOT map to DiskFull and EIO
    // maps to WriteFailed, and systemError keeps the raw errno.
    const Case cases[] = {
        {ENOSPC, 0, WriteStatus::DiskFull},
        {EDQUOT, 70000, WriteStatus::DiskFull},
        {EIO, 65536, WriteStatus::WriteFailed},
    };
    ASSERT_TRUE(writeFileAtomically(folder + "p.jpg", bytesOf(5, 'o')).ok());
    // Each failure case is run once with unnamed temporary files and once with dot-files.
    for (bool unnamed : {true, false}) {
        allowUnnamedTemporaryFiles(unnamed);
        for (const Case& c : cases) {
            setWriteFaultHook([&c](const std::string&, std::uint64_t offset) {
                return offset >= c.failAt ? c.error : 0;
            });
            const WriteResult r = writeFileAtomically(folder + "p.jpg", bytesOf(200000, 'n'));
            setWriteFaultHook(nullptr);
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(r.systemError, c.error);
            EXPECT_EQ(read("p.jpg"), "ooooo");
            // The one entry left is p.jpg with its old five bytes, so the failed temporary file
            // was removed.
            EXPECT_EQ(entries(), 1u);
        }
    }
}

// What a kill during the write would leave: nothing with unnamed files, one dot-file of the
// target's pattern without. Either way the commit puts the whole file in place, new or
// replacing, and a save that may not replace keeps the other file.
TEST_F(AtomicFileTest, WhileWritingTheFolderShowsNoNameWhereUnnamedFilesWork) {
    const bool unnamedWorks = unnamedFilesWork();
    // Where the file system lacks unnamed files, the writer uses dot-files even when unnamed files
    // are allowed; the expectation on temporary files takes this into account.
    if (!unnamedWorks) {
        std::cout << "the test folder's file system makes no unnamed files\n";
    }
    ASSERT_TRUE(writeFileAtomically(folder + "old.tif", bytesOf(4, 'o')).ok());
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "dot-file");
        allowUnnamedTemporaryFiles(unnamed);
        std::set<std::string> seen;
        // The hook runs during each write and records every name in the folder at that moment; it
        // returns 0, so no write fails.
        setWriteFaultHook([&](const std::string&, std::uint64_t) {
            for (const std::string& name : names()) {
                seen.insert(name);
            }
            return 0;
        });
        // Each round uses a new name, so the first Replace::Never write targets a file that does
        // not yet exist.
        const std::string fresh = unnamed ? "new1.tif" : "new2.tif";
        ASSERT_TRUE(writeFileAtomically(folder + fresh, bytesOf(100000, 'a'),
                                        Durability::RenameOnly, Replace::Never)
                        .ok());
        ASSERT_TRUE(writeFileAtomically(folder + "old.tif", bytesOf(70000, 'b')).ok());
        // Replace::Never on a name that already exists returns Exists and leaves the earlier
        // 100000 bytes in place.
        EXPECT_EQ(writeFileAtomically(folder + fresh, bytesOf(5, 'c'), Durability::Flushed,
                                      Replace::Never)
                      .status,
                  WriteStatus::Exists);
        setWriteFaultHook(nullptr);

        std::set<std::string> temporary;
        for (const std::string& name : seen) {
            // A name starting with a dot can only be a temporary file, and each one must match the
            // pattern for temporary picture files.
            if (name.front() == '.') {
                temporary.insert(name);
                EXPECT_TRUE(isPictureTemporaryName(name)) << name;
            }
        }
        // No dot-file appears exactly when unnamed files are both allowed and supported.
        EXPECT_EQ(temporary.empty(), unnamed && unnamedWorks);
        EXPECT_EQ(read(fresh), std::string(100000, 'a'));
        EXPECT_EQ(read("old.tif"), std::string(70000, 'b'));
        struct stat st {};
        ASSERT_EQ(::stat((folder + fresh).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u);
        // One link means the committed file has no second name left behind by its temporary file.
        EXPECT_EQ(st.st_nlink, 1u);
    }
    EXPECT_EQ(names(), (std::set<std::string>{"new1.tif", "new2.tif", "old.tif"}));
}

TEST_F(AtomicFileTest, StaleTemporaryFilesOfPicturesAreSweptAndNothingElse) {
    struct Case {
        const char* name;
        int ageHours;
        bool removed;
    };
    // A file is removed only if it is a dot-file named after a picture, with six mkostemp
    // characters after the extension, and it is 25 hours old or more. A 23-hour-old file stays,
    // and the extension test ignores case, so ".JPG" counts.
    const Case cases[] = {
        {".Img_001.tif.a1B2c3", 48, true},
        {".s1j.JPG.ZZZZZZ", 25, true},
        {".Img_002.jp2.a1B2c3", 23, false},  // may belong to a save under way elsewhere
        {".Lumo1c.ini.a1B2c3", 48, false},   // not a picture
        {".Img_003.tif.a1B2c", 48, false},   // five characters
        {".Img_004.tif.a1B-c3", 48, false},  // not a mkostemp character
        {"Img_005.tif.a1B2c3", 48, false},   // not a dot-file
        {".hidden", 48, false},
        {"Img_006.jpg", 48, false},
    };
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const Case& c : cases) {
        std::ofstream(folder + c.name) << "x";
        std::filesystem::last_write_time(folder + c.name, now - std::chrono::hours(c.ageHours));
    }
    // A folder and a symlink matching the pattern are left alone, which the checks after the sweep
    // confirm.
    std::filesystem::create_directory(folder + ".dir.jpg.a1B2c3");
    std::filesystem::last_write_time(folder + ".dir.jpg.a1B2c3", now - std::chrono::hours(48));
    std::filesystem::create_symlink(folder + "Img_006.jpg", folder + ".link.jpg.a1B2c3");

    // The return value is the number of files removed: the first two cases.
    EXPECT_EQ(removeStaleTemporaryFiles(folder), 2);
    for (const Case& c : cases) {
        EXPECT_EQ(std::filesystem::exists(folder + c.name), !c.removed) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder + ".dir.jpg.a1B2c3"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder + ".link.jpg.a1B2c3"));
    // A folder that does not exist gives 0 rather than an error.
    EXPECT_EQ(removeStaleTemporaryFiles(folder + "missing/"), 0);
}

TEST_F(AtomicFileTest, MissingFolderAndUnfinishedWritesAreNotCommitted) {
    // A missing parent folder is reported as CannotCreate, and nothing is written.
    EXPECT_EQ(writeFileAtomically(folder + "no/such/x.bin", bytesOf(1, 'a')).status,
              WriteStatus::CannotCreate);
    {
        AtomicFile file(folder + "left.bin");
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("abc", 3));
        // No commit: the destructor throws the temporary file away.
    }
    // Neither left.bin nor any temporary file remains after the object is destroyed without a
    // commit.
    EXPECT_EQ(entries(), 0u);

    AtomicFile patched(folder + "patched.bin");
    ASSERT_TRUE(patched.open());
    // writeAt overwrites in place: five bytes at offset 6 replace "world" in the 11-byte content.
    ASSERT_TRUE(patched.writeAt(0, "hello world", 11));
    ASSERT_TRUE(patched.writeAt(6, "WORLD", 5));
    char head[5];
    ASSERT_TRUE(patched.readAt(0, head, 5));
    EXPECT_EQ(std::string(head, 5), "hello");
    // Offset 8 plus 5 bytes reaches 13, past the 11 bytes written, so the read fails.
    EXPECT_FALSE(patched.readAt(8, head, 5));  // past the end
    ASSERT_TRUE(patched.commit().ok());
    EXPECT_EQ(read("patched.bin"), "hello WORLD");
}

}  // namespace
}  // namespace lumo
