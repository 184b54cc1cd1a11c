#pragma once

// The file systems a user saves pictures to, with their capacity and free space: the mounted
// local file systems, without the kernel's own, network shares and optical discs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// One line of the mount table ("/proc/self/mounts" form).
struct MountEntry {
    std::string device;
    std::string mountPoint;
    std::string type;
    bool operator==(const MountEntry&) const = default;
};

// The lines of a mount table: device, mount point and type, with the table's octal escapes
// ("\040" for a blank) decoded. Lines with fewer than three fields are skipped.
std::vector<MountEntry> parseMounts(std::string_view text);

// Whether a file system type is one a user saves to (disks and removable media), not a
// kernel pseudo file system, a network share, an optical disc or memory.
bool isUserFileSystem(std::string_view type);

// The entries a user saves to, in table order; a later mount on the same mount point hides
// the earlier one (and hides it altogether when the later one is no user file system).
std::vector<MountEntry> userMounts(const std::vector<MountEntry>& mounts);

struct Drive {
    std::string mountPoint;
    std::string label;  // what the drive list shows: mount point, type and device
};

// The user's file systems of a mount table, each once: bind mounts of a file system already
// listed and mount points that are no folders are left out.
std::vector<Drive> localDrives(const std::vector<MountEntry>& mounts);
// The same for the running system's mount table.
std::vector<Drive> localDrives();

// The index of the drive holding `path` (the longest mount point that contains it), or -1.
int driveIndexFor(const std::vector<Drive>& drives, const std::string& path);

struct DriveSpace {
    std::uint64_t capacity = 0;
    std::uint64_t free = 0;  // available to this user
    std::uint64_t used = 0;  // capacity - free
};
// Nullopt when the file system cannot be asked.
std::optional<DriveSpace> readDriveSpace(const std::string& mountPoint);

// "%8.2f GB" above 1,073,741,824 bytes (of whole mebibytes), else "%8.2f MB" (of whole
// kibibytes).
std::string driveSizeText(std::uint64_t bytes);

}  // namespace lumo
