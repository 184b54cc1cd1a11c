/*
 * Parses the mount table into entries, keeps the file systems a user saves to and reduces them to
 * one drive per device, then finds the drive holding a path and reports its space and size text.
 * Entries pass parseMounts, then userMounts, then localDrives; driveIndexFor, readDriveSpace and
 * driveSizeText work on the result.
 */
#include "library/drive_info.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "library/file_info.h"

namespace lumo {

namespace {

// "\ooo" escapes of the mount table; anything else is kept as it stands.
std::string unescapeMountField(std::string_view field) {
    // "\040" becomes a blank. All three digits must follow the backslash, and values above 255
    // (three octal digits reach 511) stay as written.
    std::string out;
    out.reserve(field.size());
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) &&
            octal(field[i + 2]) && octal(field[i + 3])) {
            const int value =
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            if (value <= 255) {
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// Runs of blanks and tabs separate fields; leading and trailing blanks yield no empty fields.
std::vector<std::string_view> splitBlanks(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') {
            ++pos;
        }
        if (pos > start) {
            fields.push_back(line.substr(start, pos - start));
        }
    }
    return fields;
}

// A match must end at a path component: "/mnt/a" holds "/mnt/a/b" but not "/mnt/ab", and "/" holds
// every absolute path.
bool contains(std::string_view path, std::string_view folder) {
    if (folder == "/") {
        return !path.empty() && path.front() == '/';
    }
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

std::vector<MountEntry> parseMounts(std::string_view text) {
    std::vector<MountEntry> mounts;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without a newline is still parsed; a trailing newline simply ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::vector<std::string_view> fields = splitBlanks(line);
        // Fields after the third (mount options and so on) are ignored.
        if (fields.size() < 3) {
            continue;
        }
        mounts.push_back({unescapeMountField(fields[0]), unescapeMountField(fields[1]),
                          unescapeMountField(fields[2])});
    }
    return mounts;
}

bool isUserFileSystem(std::string_view type) {
    static constexpr std::array<std::string_view, 44> kOthers = {
        // the kernel's own and memory
        "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "ramfs", "cgroup", "cgroup2", "securityfs",
        "pstore", "bpf", "debugfs", "tracefs", "configfs", "fusectl", "mqueue", "hugetlbfs",
        "autofs", "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs", "selinuxfs", "squashfs", "devfs",
        "usbfs", "rootfs", "fuse", "none",
        // network shares
        "nfs", "nfs4", "nfsd", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "glusterfs", "9p",
        "lustre", "davfs",
        // optical discs
        "iso9660", "udf"};
    if (type.empty() || std::find(kOthers.begin(), kOthers.end(), type) != kOthers.end()) {
        return false;
    }
    // FUSE file systems are mostly remote (sshfs, cloud drives, desktop portals); those of a
    // local disk appear as "fuseblk".
    return !type.starts_with("fuse.");
}

std::vector<MountEntry> userMounts(const std::vector<MountEntry>& mounts) {
    std::vector<MountEntry> kept;
    for (auto it = mounts.begin(); it != mounts.end(); ++it) {
        // An entry is dropped when any later entry has the same mount point, even when that later
        // entry is itself filtered out below.
        const bool hidden = std::any_of(std::next(it), mounts.end(), [&](const MountEntry& later) {
            return later.mountPoint == it->mountPoint;
        });
        if (!hidden && isUserFileSystem(it->type)) {
            kept.push_back(*it);
        }
    }
    return kept;
}

std::vector<Drive> localDrives(const std::vector<MountEntry>& mounts) {
    std::vector<Drive> drives;
    std::vector<dev_t> devices;
    for (const MountEntry& entry : userMounts(mounts)) {
        struct stat status {};
        // Entries whose mount point cannot be examined or is no folder are skipped, and only the
        // first entry of each device is kept, so bind mounts of one file system appear once, in
        // table order.
        if (::stat(entry.mountPoint.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            std::find(devices.begin(), devices.end(), status.st_dev) != devices.end()) {
            continue;
        }
        devices.push_back(status.st_dev);
        drives.push_back(
            {entry.mountPoint, entry.mountPoint + "  " + entry.type + " " + entry.device});
    }
    return drives;
}

std::vector<Drive> localDrives() {
    // When the table cannot be read the text is empty and no drives are returned.
    std::ifstream in("/proc/self/mounts");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return localDrives(parseMounts(text));
}

// Longest match wins: with "/" and "/home", "/home/a/b.tif" gives "/home"; of equal lengths the
// earlier drive stays.
int driveIndexFor(const std::vector<Drive>& drives, const std::string& path) {
    int best = -1;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const std::string& mount = drives[i].mountPoint;
        if (contains(path, mount) &&
            (best < 0 || mount.size() > drives[static_cast<std::size_t>(best)].mountPoint.size())) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::optional<DriveSpace> readDriveSpace(const std::string& mountPoint) {
    struct statvfs status {};
    if (mountPoint.empty() || ::statvfs(mountPoint.c_str(), &status) != 0) {
        return std::nullopt;
    }
    DriveSpace space;
    // Both block counts are in f_frsize units; f_bavail leaves out blocks reserved for the
    // superuser, so `used` includes those reserved blocks.
    space.capacity = static_cast<std::uint64_t>(status.f_blocks) * status.f_frsize;
    space.free = static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
    space.used = space.capacity > space.free ? space.capacity - space.free : 0;
    return space;
}

std::string driveSizeText(std::uint64_t bytes) {
    // Integer division first drops the remainder to whole MiB: 2,147,483,648 + 524,288 bytes show
    // "2.00 GB". Exactly 1 GiB takes the MB branch and shows "1024.00 MB".
    if (bytes > 1'073'741'824ULL) {
        return fixedText(static_cast<double>(bytes / 1'048'576) / 1024, 8, 2) + " GB";
    }
    return fixedText(static_cast<double>(bytes / 1024) / 1024, 8, 2) + " MB";
}

}  // namespace lumo
