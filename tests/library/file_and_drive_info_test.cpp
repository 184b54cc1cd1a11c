/*
 * Tests the library's file and drive helpers: the size and date texts, reading a file's size and
 * creation time, parsing and filtering the mount table, listing drives, choosing the drive of a
 * path and reading free space. Most cases are built from tables or literal mount-table strings.
 * Only the file facts, drive listing and space tests touch the real file system. The date test
 * switches TZ and restores it afterwards, so later tests keep the original zone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "library/drive_info.h"
#include "library/file_info.h"
#include "library_fixture.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// The file text switches from KB to MB at exactly 1 MiB, so 1'048'575 still reads 1024.00 KB. The
// drive text counts whole kibibytes and right-aligns its number in eight characters. For example,
// 1'048'575 bytes is 1023 KiB, and 1023 / 1024 rounds to 1.00 MB. GB starts only above 1 GiB, so
// 1'073'741'824 still reads 1024.00 MB. A number wider than the padding is printed in full.
TEST(FileInfoTest, SizeTextsSwitchUnitsAtTheirBoundaries) {
    const struct {
        std::uint64_t bytes;
        const char* file;
        const char* drive;
    } cases[] = {
        {0, "0.00 KB", "    0.00 MB"},
        {1023, "1.00 KB", "    0.00 MB"},  // the drive text counts whole kibibytes
        {1'048'575, "1024.00 KB", "    1.00 MB"},
        {1'048'576, "1.00 MB", "    1.00 MB"},
        {1'073'741'824, "1024.00 MB", " 1024.00 MB"},
        {1'073'741'825, "1024.00 MB", "    1.00 GB"},
        {4'294'967'296, "4096.00 MB", "    4.00 GB"},
        {2'199'023'255'552, "2097152.00 MB", " 2048.00 GB"},
        {1ULL << 50, "1073741824.00 MB", "1048576.00 GB"},  // wider than eight
    };
    for (const auto& c : cases) {
        // Streaming the byte count names the failing row in the test output.
        EXPECT_EQ(fileSizeText(c.bytes), c.file) << c.bytes;
        EXPECT_EQ(driveSizeText(c.bytes), c.drive) << c.bytes;
    }
}

TEST(FileInfoTest, CreationDateIsTheLongLocalDateInEnglish) {
    // The value is copied into a std::string before setenv, because setenv may invalidate the
    // pointer getenv returned.
    const char* old = std::getenv("TZ");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // tzset after each setenv makes the C library's local-time conversion read the new zone.
    EXPECT_EQ(creationDateText(1'709'640'000), "Tuesday, March 05, 2024");  // 12:00 UTC
    // This is one second before midnight UTC on New Year's Eve, so the zone nine hours ahead below
    // falls on the next day and the next year.
    EXPECT_EQ(creationDateText(1'735'689'599), "Tuesday, December 31, 2024");
    ::setenv("TZ", "JST-9", 1);  // nine hours ahead: already the next day
    ::tzset();
    EXPECT_EQ(creationDateText(1'735'689'599), "Wednesday, January 01, 2025");
    // An absent TZ is unset again rather than set to the empty saved copy.
    if (old != nullptr) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

// A 1 MiB file must report its exact size and a creation time within an hour of now. A missing
// path and an empty path both give an empty result.
TEST(FileInfoTest, FactsOfAFile) {
    test::TempImageFolder dir;
    const std::string path = dir.image("p.jpg");
    // The temporary stream is destroyed at the end of the statement, so the file is closed and
    // complete before it is read.
    std::ofstream(path, std::ios::binary) << std::string(1'048'576, 'x');
    const auto facts = readFileFacts(path);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->size, 1'048'576u);
    EXPECT_LE(std::abs(std::difftime(std::time(nullptr), facts->created)), 3600.0);
    EXPECT_FALSE(readFileFacts(dir.image("none.jpg")));
    EXPECT_FALSE(readFileFacts(""));
}

// The expected entries show how parsing works. The blank line and the line without fields are
// dropped. The escapes \040 and \134 become a space and a backslash. Leading blanks and tabs
// separate fields. The last line is parsed without a trailing newline. Only device, mount point
// and type are kept.
TEST(DriveInfoTest, MountTableIsParsedWithItsEscapes) {
    const auto mounts = parseMounts(
        "/dev/sda1 / ext4 rw,relatime 0 0\n"
        "\n"
        "broken-line-without-fields\n"
        "/dev/sdb1 /media/u/My\\040Disk\\134x vfat rw 0 0\n"
        "  /dev/sdc1\t/data  xfs rw 0 0");
    const std::vector<MountEntry> expected = {{"/dev/sda1", "/", "ext4"},
                                              {"/dev/sdb1", "/media/u/My Disk\\x", "vfat"},
                                              {"/dev/sdc1", "/data", "xfs"}};
    EXPECT_EQ(mounts, expected);
}

// Only the root ext4, the fuseblk USB disk, the later of the two /home mounts and the overlay
// survive, in table order. Proc, tmpfs, network, optical and sshfs mounts are dropped, and so is a
// disk hidden by a later mount on the same folder.
TEST(DriveInfoTest, OnlyFileSystemsAUserSavesToAreKept) {
    const auto mounts = parseMounts(
        "/dev/sda2 / ext4 rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "server:/x /mnt/nfs nfs4 rw 0 0\n"
        "//nas/share /mnt/smb cifs rw 0 0\n"
        "/dev/sr0 /media/cd iso9660 ro 0 0\n"
        "u@h:/ /mnt/ssh fuse.sshfs rw 0 0\n"
        "/dev/sdb1 /media/usb fuseblk rw 0 0\n"
        "/dev/sda3 /tmp ext4 rw 0 0\n"
        "tmpfs /tmp tmpfs rw 0 0\n"  // hides the disk mounted there before
        "/dev/sda4 /home btrfs rw 0 0\n"
        "/dev/sda5 /home btrfs rw 0 0\n"  // the later of two mounts on one folder counts
        "overlay /var/lib/c overlay rw 0 0\n");
    std::vector<std::string> kept;
    for (const MountEntry& entry : userMounts(mounts)) {
        kept.push_back(entry.device + " " + entry.mountPoint);
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"/dev/sda2 /", "/dev/sdb1 /media/usb",
                                              "/dev/sda5 /home", "overlay /var/lib/c"}));
}

// Only the first mount of device /dev/a is kept. A mount point that is a regular file is dropped,
// and so is one that does not exist. The label is the mount point, two spaces, the type, a space
// and the device.
TEST(DriveInfoTest, DrivesAreFoldersListedOncePerFileSystem) {
    test::TempImageFolder dir;
    const std::string file = dir.image("file");
    std::ofstream(file) << "x";
    const auto mounts = parseMounts("/dev/a " + dir.folder() + " ext4 rw 0 0\n" +  //
                                    "/dev/a " + dir.thumbs() + " ext4 rw 0 0\n" +  // same device
                                    "/dev/b " + file + " ext4 rw 0 0\n" +          // no folder
                                    "/dev/c " + dir.image("gone") + " ext4 rw 0 0\n");
    const auto drives = localDrives(mounts);
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].mountPoint, dir.folder());
    EXPECT_EQ(drives[0].label, dir.folder() + "  ext4 /dev/a");
}

// Matching goes by whole path components, so /home2/x falls back to / at index 0, and an exact
// mount point counts. A relative path and an empty drive list both give -1.
TEST(DriveInfoTest, TheDriveOfAPathIsItsLongestMountPoint) {
    const std::vector<Drive> drives = {{"/", ""}, {"/home", ""}, {"/home/u/data", ""}};
    EXPECT_EQ(driveIndexFor(drives, "/home/u/Pictures/Lumo"), 1);
    EXPECT_EQ(driveIndexFor(drives, "/home/u/data"), 2);
    EXPECT_EQ(driveIndexFor(drives, "/home2/x"), 0);
    EXPECT_EQ(driveIndexFor(drives, "relative"), -1);
    EXPECT_EQ(driveIndexFor({}, "/x"), -1);
}

// This uses the real root file system, so only its invariants are checked. A folder that does not
// exist gives an empty result.
TEST(DriveInfoTest, SpaceOfARealFileSystem) {
    const auto space = readDriveSpace("/");
    ASSERT_TRUE(space);
    EXPECT_GT(space->capacity, 0u);
    EXPECT_LE(space->free, space->capacity);
    EXPECT_EQ(space->used, space->capacity - space->free);
    EXPECT_FALSE(readDriveSpace("/no/such/folder"));
}

}  // namespace
}  // namespace lumo
