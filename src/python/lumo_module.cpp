// The `_lumo` extension behind the `lumo` package: the headless capture, the program's decoders,
// writers and merge core, with pictures handed to numpy. No Qt is linked or loaded.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/headless_capture.h"
#include "document/kro_doc.h"
#include "python/python_picture.h"

namespace lumo::python {
namespace {

// The camera session behind lumo.Camera. Calls from several Python threads take turns (the GIL
// is let go while they wait and while the camera works); abort() does not wait its turn, and
// close() aborts what runs before it takes the camera down.
class Session {
public:
    Session(const std::string& driver, const std::string& settings, const std::string& ini,
            const std::string& programPath) {
        // The constructor only prepares the capture; the camera is reached first in open().
        HeadlessOptions options;
        options.camera = driver;
        options.settingsFile = settings;
        options.iniFile = ini;
        options.programPath = programPath;
        options.program = "python3 (lumo)";
        m_capture = std::make_unique<HeadlessCapture>(options);
    }

    void open() {
        // A failed open raises through check(), while an aborted one returns quietly. Either way
        // m_open follows the result, so ready() keeps refusing until an open succeeds.
        check(locked([&] {
            HeadlessError error = m_capture->Open();
            m_open = error.ok();
            return error;
        }));
    }
    void close() {
        // abort() runs before the turn is taken, so a call that holds the turn is made to give up
        // rather than waited on indefinitely. Clearing the abort afterwards keeps it from
        // cancelling the first call after a later open().
        abort();
        locked([&] {
            m_capture->Close();
            m_open = false;
            m_capture->ClearAbort();
            return 0;
        });
    }
    // Read without taking the turn, so is_open answers even while another thread holds the camera.
    bool isOpen() const { return m_open.load(); }

    bool fine() {
        return locked([&] { return ready().Fine(); });
    }
    void setFine(bool fine) {
        locked([&] {
            ready().SetFine(fine);
            return 0;
        });
    }
    double exposure() {
        return locked([&] { return ready().ExposureSeconds(); });
    }
    void setExposure(double seconds) {
        // The setter reports failure by returning false, which becomes a Python ValueError here.
        if (!locked([&] { return ready().SetExposureSeconds(seconds); })) {
            throw py::value_error("the exposure lies between 1/16000 and 60 seconds");
        }
    }
    int sensitivity() {
        return locked([&] { return static_cast<int>(ready().Document().m_Sensitivity); });
    }
    void setSensitivity(int step) {
        if (!locked([&] { return ready().SetSensitivity(step); })) {
            throw py::value_error("sensitivity is 0, 1 or 2");
        }
    }
    int direction() {
        return locked([&] { return ready().Orientation(); });
    }
    void setDirection(int code) {
        // The range is checked first, and the short-circuit keeps codes outside 0..7 from ever
        // taking the turn or reaching the camera.
        if (code < 0 || code > 7 || !locked([&] { return ready().SetOrientation(code); })) {
            throw py::value_error("orientation is a code from 0 to 7");
        }
    }
    int fileFormat() {
        return locked([&] { return static_cast<int>(ready().Document().Save().fileFormat); });
    }

    std::shared_ptr<Picture> snap() {
        ShotResult shot = locked([&] {
            // Inside the turn, any abort left over from an earlier request is cleared before the
            // shot starts.
            m_capture->ClearAbort();
            return ready().Shoot(std::nullopt);
        });
        // check() returns false only for an aborted shot, which Python sees as None.
        if (!check(shot.error)) {
            return nullptr;
        }
        return std::make_shared<Picture>(std::move(shot.picture), std::move(shot.record));
    }

    // One shot saved like a time-lapse shot; (path, record) or None after an abort.
    py::object shootSaved(const std::string& folder, int fileFormat, bool timeStamped) {
        const SaveTarget target{folder, fileFormat, timeStamped};
        ShotResult shot = locked([&] { return ready().Shoot(target); });
        if (!check(shot.error)) {
            return py::none();
        }
        return py::make_tuple(shot.savedPath, recordDict(shot.record));
    }
    void beginSeries(const std::string& folder, int fileFormat) {
        locked([&] {
            // A series is always saved with time stamps, unlike shoot_saved, where the caller
            // chooses.
            ready().BeginSeries(SaveTarget{folder, fileFormat, true});
            return 0;
        });
    }

    // The frame is turned into numpy's layout while the session's turn is held: the next frame
    // reuses the buffer.
    py::object liveFrame() {
        // The pixels sit in a heap vector so that adoptArray can give it to numpy without another
        // copy.
        auto pixels = std::make_unique<std::vector<std::uint8_t>>();
        std::vector<py::ssize_t> shape;
        const HeadlessError error = locked([&] {
            Image frame;
            HeadlessError e = ready().LiveFrame(frame);
            if (e.ok()) {
                // shape and pixels are filled only on success; after an abort the function returns
                // None before they are used.
                shape = shapeOf(frame);
                pixels->resize(static_cast<std::size_t>(frame.width()) * frame.height() *
                               static_cast<std::size_t>(frame.bytesPerPixel()));
                copyTopDownRgb(frame, pixels->data());
            }
            return e;
        });
        if (!check(error)) {
            return py::none();
        }
        return adoptArray(std::move(pixels), shape);
    }

    // The camera library's own capture of the same shot or frame (benchmarks compare with it).
    bool libraryCapture(bool live) {
        // m_libraryBuffer persists across calls and is touched only while the turn is held.
        return locked([&] { return ready().LibraryCapture(live, m_libraryBuffer); });
    }

    // Waits for the work under way to end: other Python threads run meanwhile.
    void abort() {
        // No turn is taken here, so the abort can reach a call that is holding the session's turn.
        py::gil_scoped_release release;
        m_capture->Abort();
    }
    // Like abort(), these take no turn and answer at once.
    void clearAbort() { m_capture->ClearAbort(); }
    bool abortRequested() const { return m_capture->AbortRequested(); }

    void loadSettings(const std::string& path) {
        check(locked([&] { return ready().LoadSettings(path); }));
    }
    bool balance(bool black) {
        return check(locked([&] {
            m_capture->ClearAbort();
            return ready().MeasureBalance(black);
        }));
    }
    double autoExposure(int step) {
        check(locked([&] {
            m_capture->ClearAbort();
            return ready().AutoExposure(step);
        }));
        // The returned value is read in a second, separate turn after the auto exposure ends.
        return exposure();
    }
    std::uint32_t focus() {
        // value stays 0 when the measurement is aborted.
        std::uint32_t value = 0;
        check(locked([&] {
            m_capture->ClearAbort();
            return ready().FocusValue(value);
        }));
        return value;
    }
    py::array profile(int row) {
        std::vector<std::uint32_t> channels[3];
        check(locked([&] {
            m_capture->ClearAbort();
            return ready().Profile(row, channels);
        }));
        // The array is 3 x n, one row per channel, with n taken from the first channel; after an
        // abort the channels stay empty and Python gets a 3 x 0 array, not None.
        const auto n = static_cast<py::ssize_t>(channels[0].size());
        py::array_t<std::uint32_t> out({static_cast<py::ssize_t>(3), n});
        for (int ch = 0; ch < 3; ++ch) {
            std::memcpy(out.mutable_data(ch), channels[ch].data(),
                        channels[ch].size() * sizeof(std::uint32_t));
        }
        return out;
    }

private:
    // Runs `work` with the GIL let go and the session's turn taken.
    template <class Work>
    std::invoke_result_t<Work> locked(Work work) {
        // The GIL is let go before waiting for the mutex, so other Python threads run both during
        // the wait and during the work. The lock_guard is destroyed first, so the turn is given up
        // before the GIL is taken back.
        py::gil_scoped_release release;
        const std::lock_guard<std::mutex> turn(m_mutex);
        return work();
    }
    HeadlessCapture& ready() {
        // Every camera call except open, close and the abort calls goes through here, so after
        // close() or a failed open they raise ValueError.
        if (!m_open.load()) {
            throw py::value_error("the camera is closed");
        }
        return *m_capture;
    }

    std::unique_ptr<HeadlessCapture> m_capture;
    std::mutex m_mutex;
    // Atomic so that isOpen() can read it without the turn while another thread changes it under
    // the turn.
    std::atomic<bool> m_open{false};
    std::vector<std::uint8_t> m_libraryBuffer;
};

}  // namespace
}  // namespace lumo::python

PYBIND11_MODULE(_lumo, m) {
    using namespace lumo;
    using namespace lumo::python;
    m.doc() = "Lumo's capture, saving, opening and merging without a window";
    // The new lumo.Error derives from RuntimeError, and CameraBusyError derives from lumo.Error,
    // so an except clause for lumo.Error catches both. setErrorTypes keeps them for raise().
    PyObject* error = PyErr_NewException("lumo.Error", PyExc_RuntimeError, nullptr);
    PyObject* busyError = PyErr_NewException("lumo.CameraBusyError", error, nullptr);
    setErrorTypes(error, busyError);
    m.add_object("Error", py::handle(error));
    m.add_object("CameraBusyError", py::handle(busyError));

    // Pictures are held by shared_ptr, so the snap, _open, _merge and _picture_from_array results
    // all share one holder type.
    py::class_<Picture, std::shared_ptr<Picture>>(m, "Picture")
        .def_property_readonly("array", &Picture::array,
                               "the pixels: uint8, top row first, H x W x 3 RGB or H x W grey")
        .def_property_readonly("record", &Picture::record, "capture data and calibration")
        .def_property_readonly("width", &Picture::width)
        .def_property_readonly("height", &Picture::height)
        .def("_save", &savePictureTo)
        .def("__repr__", [](const Picture& p) {
            return "<lumo.Picture " + std::to_string(p.width()) + "x" + std::to_string(p.height()) +
                   ">";
        });
    m.def("_picture_from_array", [](const py::array& a) {
        // A picture made from an array carries an empty record.
        return std::make_shared<Picture>(fromArray(a), PictureRecord{});
    });
    m.def("_open", &openPicture);
    m.def("_merge", &mergeChannels);
    m.def("_save_format", &saveFormatOf);

    py::class_<Session>(m, "_Session")
        .def(py::init<const std::string&, const std::string&, const std::string&,
                      const std::string&>())
        .def("open", &Session::open)
        .def("close", &Session::close)
        .def_property_readonly("is_open", &Session::isOpen)
        .def_property("fine", &Session::fine, &Session::setFine)
        .def_property("exposure", &Session::exposure, &Session::setExposure)
        .def_property("sensitivity", &Session::sensitivity, &Session::setSensitivity)
        .def_property("orientation", &Session::direction, &Session::setDirection)
        .def_property_readonly("file_format", &Session::fileFormat)
        .def("snap", &Session::snap)
        .def("shoot_saved", &Session::shootSaved)
        .def("begin_series", &Session::beginSeries)
        .def("live_frame", &Session::liveFrame)
        .def("_library_capture", &Session::libraryCapture)
        .def("abort", &Session::abort)
        .def("clear_abort", &Session::clearAbort)
        .def_property_readonly("abort_requested", &Session::abortRequested)
        .def("load_settings", &Session::loadSettings)
        .def("balance", &Session::balance)
        .def("auto_exposure", &Session::autoExposure)
        .def("focus", &Session::focus)
        .def("profile", &Session::profile);
}
