#pragma once

// Writing a file so that readers see either the old file or the complete new one: the bytes
// go to a temporary file in the same folder (unnamed where the file system allows, else a
// dot-file), are flushed, and the temporary file is put in place of the target. A failure at
// any step removes the temporary file and leaves the previous file untouched.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace lumo {

enum class WriteStatus {
    Ok,
    CannotCreate,  // the temporary file could not be made (missing folder, no permission)
    DiskFull,      // ENOSPC / EDQUOT while writing or closing
    WriteFailed,   // any other write, flush, close or rename error
    Exists,        // the target exists and replacing it was not allowed
};

enum class Replace { Allowed, Never };

struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    int systemError = 0;  // errno of the failing call
    bool ok() const { return status == WriteStatus::Ok; }
};

// Whether the data reaches the disk before the rename. Without the flush the rename still never
// exposes a partial file to readers; only a power cut right after the save may lose the new
// file (never the previous one on journalling file systems, which flush a replacing rename).
enum class Durability { Flushed, RenameOnly };

// Writes bytes atomically to path. The file gets mode 0644.
WriteResult writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                Durability durability = Durability::Flushed,
                                Replace replace = Replace::Allowed);
// Text form for settings, logs and lists.
inline bool writeTextFileAtomically(const std::string& path, std::string_view text) {
    return writeFileAtomically(path,
                               {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()})
        .ok();
}

// Streaming form for writers that produce their output piece by piece.
class AtomicFile {
public:
    explicit AtomicFile(std::string path, Durability durability = Durability::Flushed);
    ~AtomicFile();  // discards an uncommitted temporary file
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool open();
    bool write(const void* data, std::size_t size);
    // Positioned access for writers that go back to patch what they wrote (TIFF directories).
    bool writeAt(std::uint64_t offset, const void* data, std::size_t size);
    bool readAt(std::uint64_t offset, void* data, std::size_t size);
    // Flushes, closes and renames into place; the first error of the whole run is kept. With
    // Replace::Never an existing target is left alone (checked atomically by the rename).
    WriteResult commit(Replace replace = Replace::Allowed);
    WriteResult result() const { return result_; }

private:
    static constexpr std::size_t kWriteOutPiece = std::size_t{1} << 20;

    void fail(int error);
    void discard();
    void startWriteOut(std::uint64_t offset, std::size_t size);

    std::string path_;
    std::string tempPath_;
    Durability durability_;
    int fd_ = -1;
    std::uint64_t written_ = 0;  // end of the sequential writes
    bool writeOutEarly_ = false;
    WriteResult result_;
};

// Test seam: called before every low-level write with the byte offset reached so far; a
// non-zero answer is taken as the errno of a failed write. Pass nullptr to remove it.
using WriteFaultHook = std::function<int(const std::string& path, std::uint64_t offset)>;
void setWriteFaultHook(WriteFaultHook hook);

}  // namespace lumo
