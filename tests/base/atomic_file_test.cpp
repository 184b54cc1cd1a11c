#include "base/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lumo {
namespace {

struct AtomicFileTest : ::testing::Test {
    std::string folder;
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumo-atomic-XXXXXX").string();
        folder = std::string(::mkdtemp(pattern.data())) + "/";
    }
    void TearDown() override {
        setWriteFaultHook(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(folder + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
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
        EXPECT_EQ(entries(), 1u);
        struct stat st {};
        ASSERT_EQ(::stat((folder + "a.ini").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u);
    }
}

TEST_F(AtomicFileTest, FailuresKeepThePreviousFileAndLeaveNoTemporaryFile) {
    struct Case {
        int error;
        std::uint64_t failAt;
        WriteStatus status;
    };
    const Case cases[] = {
        {ENOSPC, 0, WriteStatus::DiskFull},
        {EDQUOT, 70000, WriteStatus::DiskFull},
        {EIO, 65536, WriteStatus::WriteFailed},
    };
    ASSERT_TRUE(writeFileAtomically(folder + "p.jpg", bytesOf(5, 'o')).ok());
    for (const Case& c : cases) {
        setWriteFaultHook([&c](const std::string&, std::uint64_t offset) {
            return offset >= c.failAt ? c.error : 0;
        });
        const WriteResult r = writeFileAtomically(folder + "p.jpg", bytesOf(200000, 'n'));
        setWriteFaultHook(nullptr);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.systemError, c.error);
        EXPECT_EQ(read("p.jpg"), "ooooo");
        EXPECT_EQ(entries(), 1u);
    }
}

TEST_F(AtomicFileTest, MissingFolderAndUnfinishedWritesAreNotCommitted) {
    EXPECT_EQ(writeFileAtomically(folder + "no/such/x.bin", bytesOf(1, 'a')).status,
              WriteStatus::CannotCreate);
    {
        AtomicFile file(folder + "left.bin");
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("abc", 3));
        // No commit: the destructor throws the temporary file away.
    }
    EXPECT_EQ(entries(), 0u);

    AtomicFile patched(folder + "patched.bin");
    ASSERT_TRUE(patched.open());
    ASSERT_TRUE(patched.writeAt(0, "hello world", 11));
    ASSERT_TRUE(patched.writeAt(6, "WORLD", 5));
    char head[5];
    ASSERT_TRUE(patched.readAt(0, head, 5));
    EXPECT_EQ(std::string(head, 5), "hello");
    EXPECT_FALSE(patched.readAt(8, head, 5));  // past the end
    ASSERT_TRUE(patched.commit().ok());
    EXPECT_EQ(read("patched.bin"), "hello WORLD");
}

}  // namespace
}  // namespace lumo
