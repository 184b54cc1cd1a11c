#pragma once

// The program's capture without a window: the document with the user's settings, the camera
// input, the shading, colour and resize processes and the file output, wired into the flow
// controller the way the main frame wires them, so a shot taken here goes through the same
// route, names and writers as one taken in the window. The command-line tool and the Python
// module drive it; one object owns the camera (see CameraLock) until it is destroyed.
//
// Threads: every call but Abort comes from one thread at a time.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "document/picture_record.h"
#include "imaging/image.h"

namespace lumo {

class CKroDoc;

struct HeadlessOptions {
    std::string camera;        // "sim", "aravis", "aravis:ID"; empty: environment or settings
    std::string settingsFile;  // a setting file read for the USER section ("" none)
    std::string iniFile;       // the INI used instead of the program's own ("" the usual one)
    // The window's program, whose settings are used (its INI lies beside it or in the user's
    // config folder); empty: an installed program's, in the user's config folder.
    std::string programPath;
    std::string program = "lumo-capture";  // the owner named to a second program
};

// An error of the program: its code pair, the message of the error table and, when known, one
// line naming the file and the reason.
struct HeadlessError {
    int code = 0;
    int subCode = 0;
    std::string message;
    bool aborted = false;     // ended by Abort, no error
    bool cameraBusy = false;  // another program owns the camera (named in the message)
    bool ok() const { return code == 0 && !aborted && message.empty(); }
    // "420:4 Image archiving unsuccessful: <detail>"
    std::string text() const;
};

struct ShotResult {
    HeadlessError error;
    Image picture;  // the picture as processed (the program's bottom-up layout)
    PictureRecord record;
    std::string savedPath;      // empty when it was not saved
    std::string thumbnailPath;  // empty when no thumbnail was written
};

// What a shot is saved as: one of the save formats (save_format::k...) with the JPEG quality
// factor, named by the settings' template in `folder` (empty: the settings' own folder).
struct SaveTarget {
    std::string folder;
    int fileFormat = 0;        // the settings' FileFormat code 0-6
    bool timeStamped = false;  // time-lapse names (<base>!yymmddhhmmss)
};

class HeadlessCapture {
public:
    explicit HeadlessCapture(HeadlessOptions options);
    ~HeadlessCapture();
    HeadlessCapture(const HeadlessCapture&) = delete;
    HeadlessCapture& operator=(const HeadlessCapture&) = delete;

    // Reads the settings and takes the camera: 110:x when it does not come up, 110:50 with the
    // holder named when another program owns it.
    HeadlessError Open();
    CKroDoc& Document();

    // Fine or Quick with the settings' resolution of that mode.
    void SetFine(bool fine);
    bool Fine() const;
    // Seconds within the exposure table's limits; false (nothing changed) outside them.
    bool SetExposureSeconds(double seconds);
    double ExposureSeconds() const;
    bool SetSensitivity(int step);  // 0, 1, 2
    // Orientation code 0-7 (turn and mirror); false for another code.
    bool SetOrientation(int code);
    int Orientation() const;

    // A time-lapse series begins: its shots carry the template's next name and their own time
    // stamps (save targets with timeStamped).
    void BeginSeries(const SaveTarget& target);
    // One shot through the capture route; saved when `save` is given.
    ShotResult Shoot(const std::optional<SaveTarget>& save);
    // One live frame, in the program's bottom-up layout. It shares the live buffer, which the
    // next camera call overwrites: copy what is kept before that.
    HeadlessError LiveFrame(Image& out);
    // The settings of a setting file (USER section), as File > Setting > Load reads them.
    HeadlessError LoadSettings(const std::string& path);
    // White balance on the settings' balance area, or black balance.
    HeadlessError MeasureBalance(bool black);
    // One-shot auto exposure at compensation step -8 ... +8; the exposure found is kept.
    HeadlessError AutoExposure(int step);
    // The focus value of a live frame (the mean of the three colours' sharpness).
    HeadlessError FocusValue(std::uint32_t& value);
    // The red, green and blue values along live row `row` (0-511).
    HeadlessError Profile(int row, std::vector<std::uint32_t> (&channels)[3]);

    // The camera library's own capture of the same shot or live frame, into a buffer of its
    // layout, without the route: what the benchmarks measure the route against.
    bool LibraryCapture(bool live, std::vector<std::uint8_t>& buffer);

    // Ends the shot, frame or measurement under way and returns when it has ended (at once when
    // nothing runs); safe from any thread. The camera forgets a request that comes while a shot
    // is still being prepared, so it is repeated until the work has ended.
    void Abort();
    bool AbortRequested() const { return m_abortRequested.load(); }
    void ClearAbort();

    // Gives the camera up; Open takes it again.
    void Close();

    // The error of a pair with its detail line for `path`.
    static HeadlessError ErrorFor(int code, int subCode, const std::string& path = {});

private:
    struct Parts;
    HeadlessOptions m_options;
    std::unique_ptr<Parts> m_parts;
    // Puts the camera into still (0) or live (1) mode when it is not there; true when it
    // switched.
    bool EnterMode(int mode);

    // Marks the camera work of one call, for Abort.
    class BusyScope;
    std::atomic<bool> m_abortRequested{false};
    std::atomic<bool> m_busy{false};
    std::atomic<std::uint64_t> m_work{0};  // counts the pieces of work begun
    int m_depth = 0;                       // nesting of BusyScope (guarded by m_partsMutex)
    std::mutex m_partsMutex;               // Abort against Close and against the start of new work
    bool m_open = false;
    bool m_modeDirty = true;  // a setting the mode switch applies changed
};

}  // namespace lumo
