// The `_lumo` extension behind the `lumo` package: the headless capture, the program's decoders,
// writers and merge core, with pictures handed to numpy. No Qt is linked or loaded.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/headless_capture.h"
#include "document/kro_doc.h"
#include "flow/file_input.h"
#include "imaging/hls_color.h"
#include "imaging/image_file.h"
#include "imaging/image_file_type.h"
#include "merge/channel_process.h"
#include "merge/color_position.h"
#include "merge/color_table.h"
#include "merge/composite.h"
#include "merge/merge_source.h"
#include "output/local_time.h"
#include "output/picture_save.h"
#include "output/save_document_link.h"

namespace py = pybind11;

namespace lumo {
namespace {

PyObject* g_error = nullptr;
PyObject* g_busyError = nullptr;

// Raises lumo.Error (or lumo.CameraBusyError) carrying the program's code pair and message.
[[noreturn]] void raise(const HeadlessError& error) {
    PyObject* type = error.cameraBusy ? g_busyError : g_error;
    const std::string text = error.text();
    py::object instance = py::reinterpret_borrow<py::object>(type)(text);
    instance.attr("code") = error.code;
    instance.attr("sub_code") = error.subCode;
    instance.attr("message") = error.message;
    PyErr_SetObject(type, instance.ptr());
    throw py::error_already_set();
}

// A failure of the program raises; an abort answers false.
bool check(const HeadlessError& error) {
    if (error.aborted) {
        return false;
    }
    if (!error.ok()) {
        raise(error);
    }
    return true;
}

const char* originName(PictureOrigin origin) {
    switch (origin) {
        case PictureOrigin::Shot:
            return "shot";
        case PictureOrigin::Opened:
            return "opened";
        case PictureOrigin::Merged:
            return "merged";
        case PictureOrigin::None:
            break;
    }
    return "none";
}

py::dict recordDict(const PictureRecord& r) {
    py::dict d;
    d["origin"] = originName(r.origin);
    d["taken"] = r.taken.empty() ? py::object(py::none()) : py::object(py::str(r.taken));
    if (r.exposure) {
        d["exposure"] = py::make_tuple(r.exposure->numerator, r.exposure->denominator);
    } else {
        d["exposure"] = py::none();
    }
    d["mode"] = r.fine ? "fine" : "quick";
    d["resize"] = r.resizeCode;
    d["sensitivity"] = r.sensitivity;
    d["retouched"] = r.retouched;
    d["mode_text"] = r.modeText;
    d["pixel_resolution"] = pixelResolutionText(r.calibration);
    d["metres_per_pixel"] = r.calibration ? py::object(py::float_(r.calibration->metresPerPixel))
                                          : py::object(py::none());
    d["make"] = r.make;
    d["model"] = r.model;
    d["source_file"] = r.sourceFile;
    return d;
}

// Writes the picture as numpy wants it into `dst`: rows top-down, RGB (or grey), no padding.
void copyTopDownRgb(const Image& image, std::uint8_t* dst) {
    const int w = image.width();
    const bool grey = image.format() == PixelFormat::Gray8;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * (grey ? 1 : 3);
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* src = image.row(y);
        std::uint8_t* d = dst + rowBytes * static_cast<std::size_t>(y);
        if (grey) {
            std::memcpy(d, src, rowBytes);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            d[0] = src[2];
            d[1] = src[1];
            d[2] = src[0];
            d += 3;
            src += 3;
        }
    }
}

std::vector<py::ssize_t> shapeOf(const Image& image) {
    if (image.format() == PixelFormat::Gray8) {
        return {image.height(), image.width()};
    }
    return {image.height(), image.width(), 3};
}

py::array toArray(const Image& image) {
    py::array_t<std::uint8_t> out(shapeOf(image));
    std::uint8_t* dst = out.mutable_data();
    {
        py::gil_scoped_release release;
        copyTopDownRgb(image, dst);
    }
    return out;
}

// Pixels made without the GIL, handed to numpy without a copy.
py::array adoptArray(std::unique_ptr<std::vector<std::uint8_t>> pixels,
                     const std::vector<py::ssize_t>& shape) {
    std::uint8_t* data = pixels->data();
    py::capsule owner(pixels.release(),
                      [](void* p) { delete static_cast<std::vector<std::uint8_t>*>(p); });
    return py::array_t<std::uint8_t>(shape, data, owner);
}

// A numpy picture (H x W x 3 RGB or H x W grey, uint8) as the program's picture.
Image fromArray(const py::array& input) {
    const auto a =
        py::array_t<std::uint8_t, py::array::c_style | py::array::forcecast>::ensure(input);
    if (!a || (a.ndim() != 2 && !(a.ndim() == 3 && a.shape(2) == 3))) {
        throw py::value_error("a picture is an H x W x 3 (RGB) or H x W (grey) uint8 array");
    }
    const int h = static_cast<int>(a.shape(0));
    const int w = static_cast<int>(a.shape(1));
    if (!Image::sizeAcceptable(w, h, PixelFormat::BGR24) || w == 0 || h == 0) {
        throw py::value_error("the picture's size is outside what the program handles");
    }
    const bool grey = a.ndim() == 2;
    Image image = Image::create(w, h, grey ? PixelFormat::Gray8 : PixelFormat::BGR24);
    const std::uint8_t* src = a.data();
    for (int y = 0; y < h; ++y) {
        std::uint8_t* d = image.row(y);
        if (grey) {
            std::memcpy(d, src, static_cast<std::size_t>(w));
            src += w;
        } else {
            for (int x = 0; x < w; ++x) {
                d[0] = src[2];
                d[1] = src[1];
                d[2] = src[0];
                d += 3;
                src += 3;
            }
        }
    }
    return image;
}

// A picture with its record; the numpy form is made on first use.
class Picture {
public:
    Picture(Image image, PictureRecord record)
        : m_image(std::move(image)), m_record(std::move(record)) {}

    py::array array() {
        if (!m_array) {
            m_array = toArray(m_image);
        }
        return *m_array;
    }
    py::dict record() const { return recordDict(m_record); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    const Image& image() const { return m_image; }
    const PictureRecord& pictureRecord() const { return m_record; }

private:
    Image m_image;
    PictureRecord m_record;
    std::optional<py::array> m_array;
};

int saveFormatOf(const std::string& name) {
    if (name == "jpg" || name == "jpeg") {
        return save_format::kJpeg;
    }
    if (name == "tif" || name == "tiff") {
        return save_format::kTiff;
    }
    if (name == "bmp") {
        return save_format::kBmp;
    }
    if (name == "jp2") {
        return save_format::kJp2;
    }
    return -1;
}

// Saves through the program's writers: capture texts from the record, thumbnail, atomic.
// The arguments are checked by the package before anything is written.
std::string savePictureTo(const Picture& picture, const std::string& path,
                          const std::string& format, int quality, bool overwrite) {
    const int saveFormat = saveFormatOf(format);
    if (saveFormat < 0) {
        throw py::value_error("unknown format " + format + " (jpg, tif, bmp, jp2)");
    }
    SaveRequest request;
    request.picture = picture.image();
    request.path = path;
    request.saveFormat = saveFormat;
    request.qualityFactor = quality;
    request.tiffResolution = tiffResolutionOf(picture.pictureRecord().calibration);
    request.replace = overwrite ? Replace::Allowed : Replace::Never;
    request.captureText =
        captureTextInputOf(picture.pictureRecord(), std::filesystem::path(path).filename().string(),
                           picture.width(), picture.height(), currentLocalTime());
    SaveEnvironment environment;
    environment.freeSpace = freeSpaceOf;
    SaveOutcome outcome;
    {
        py::gil_scoped_release release;
        outcome = savePicture(request, environment);
    }
    if (!outcome.error.ok()) {
        raise(HeadlessCapture::ErrorFor(outcome.error.code, outcome.error.subCode, path));
    }
    return path;
}

std::shared_ptr<Picture> openPicture(const std::string& path) {
    DecodeResult decoded;
    {
        py::gil_scoped_release release;
        decoded = loadImageFile(path);
    }
    if (!decoded.ok()) {
        HeadlessError error = HeadlessCapture::ErrorFor(120, 1, path);
        if (!decoded.message.empty()) {
            error.message += " (" + decoded.message + ")";
        }
        raise(error);
    }
    PictureRecord record = CKroFileInput::RecordOfFile(path, decoded);
    return std::make_shared<Picture>(std::move(decoded.image), std::move(record));
}

// The hue (0-240) of a dye: a name of the colour table or a number.
int hueOfDye(const py::handle& dye) {
    if (py::isinstance<py::int_>(dye)) {
        const int hue = dye.cast<int>();
        if (hue < 0 || hue > kHlsMax) {
            throw py::value_error("a dye's hue lies between 0 and 240");
        }
        return hue;
    }
    const std::string name = py::str(dye);
    for (const ColorTableEntry& entry : loadColorTable(colorTablePath())) {
        if (entry.name == name) {
            return entry.hue;
        }
    }
    throw py::value_error("no dye called " + name + " in the colour table");
}

std::shared_ptr<Picture> mergeChannels(const py::list& channels, const py::list& dyes) {
    if (channels.empty() || static_cast<int>(channels.size()) > kMaxChannels ||
        channels.size() != dyes.size()) {
        throw py::value_error("merge takes 1 to 9 channels and one dye for each");
    }
    std::vector<ChannelSettings> settings;
    std::vector<Image> sources;
    PictureRecord first;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        ChannelSettings s;
        s.mode = MergeMode::MergeChannel;
        s.component = SourceComponent::Y;
        s.colorPosition = positionOfColor(hueColor(hueOfDye(dyes[i])));
        settings.push_back(s);
        const py::handle channel = channels[i];
        MergeSource source;
        if (py::isinstance<Picture>(channel)) {
            const Picture& p = channel.cast<const Picture&>();
            source = mergeSourceOf(p.image());
            source.record = p.pictureRecord();
        } else {
            const std::string path = py::str(channel);
            source = loadMergeSource(path);
            if (!source.ok()) {
                HeadlessError error = HeadlessCapture::ErrorFor(120, 1, path);
                error.message += " (" + source.error + ")";
                raise(error);
            }
        }
        if (i == 0) {
            first = source.record;
        }
        sources.push_back(std::move(source.image));
    }
    Image composite;
    {
        py::gil_scoped_release release;
        std::vector<Image> tinted(sources.size());
        std::vector<CompositeLayer> layers;
        bool ok = true;
        for (std::size_t i = 0; i < sources.size() && ok; ++i) {
            ok = processChannel(sources[i], settings[i], tinted[i]);
            layers.push_back(CompositeLayer{&tinted[i], 0, 0});
        }
        if (ok) {
            ok = recompose(layers, composite).ok;
        }
        if (!ok) {
            composite = Image();
        }
    }
    if (composite.isNull()) {
        throw std::bad_alloc();
    }
    first.origin = PictureOrigin::Merged;
    return std::make_shared<Picture>(std::move(composite), std::move(first));
}

// The camera session behind lumo.Camera. Calls from several Python threads take turns (the GIL
// is let go while they wait and while the camera works); abort() does not wait its turn, and
// close() aborts what runs before it takes the camera down.
class Session {
public:
    Session(const std::string& driver, const std::string& settings, const std::string& ini,
            const std::string& programPath) {
        HeadlessOptions options;
        options.camera = driver;
        options.settingsFile = settings;
        options.iniFile = ini;
        options.programPath = programPath;
        options.program = "python3 (lumo)";
        m_capture = std::make_unique<HeadlessCapture>(options);
    }

    void open() {
        check(locked([&] {
            HeadlessError error = m_capture->Open();
            m_open = error.ok();
            return error;
        }));
    }
    void close() {
        abort();
        locked([&] {
            m_capture->Close();
            m_open = false;
            m_capture->ClearAbort();
            return 0;
        });
    }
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
        if (code < 0 || code > 7 || !locked([&] { return ready().SetOrientation(code); })) {
            throw py::value_error("orientation is a code from 0 to 7");
        }
    }
    int fileFormat() {
        return locked([&] { return static_cast<int>(ready().Document().Save().fileFormat); });
    }

    std::shared_ptr<Picture> snap() {
        ShotResult shot = locked([&] {
            m_capture->ClearAbort();
            return ready().Shoot(std::nullopt);
        });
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
            ready().BeginSeries(SaveTarget{folder, fileFormat, true});
            return 0;
        });
    }

    // The frame is turned into numpy's layout while the session's turn is held: the next frame
    // reuses the buffer.
    py::object liveFrame() {
        auto pixels = std::make_unique<std::vector<std::uint8_t>>();
        std::vector<py::ssize_t> shape;
        const HeadlessError error = locked([&] {
            Image frame;
            HeadlessError e = ready().LiveFrame(frame);
            if (e.ok()) {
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
        return locked([&] { return ready().LibraryCapture(live, m_libraryBuffer); });
    }

    // Waits for the work under way to end: other Python threads run meanwhile.
    void abort() {
        py::gil_scoped_release release;
        m_capture->Abort();
    }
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
        return exposure();
    }
    std::uint32_t focus() {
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
        py::gil_scoped_release release;
        const std::lock_guard<std::mutex> turn(m_mutex);
        return work();
    }
    HeadlessCapture& ready() {
        if (!m_open.load()) {
            throw py::value_error("the camera is closed");
        }
        return *m_capture;
    }

    std::unique_ptr<HeadlessCapture> m_capture;
    std::mutex m_mutex;
    std::atomic<bool> m_open{false};
    std::vector<std::uint8_t> m_libraryBuffer;
};

}  // namespace
}  // namespace lumo

PYBIND11_MODULE(_lumo, m) {
    using namespace lumo;
    m.doc() = "Lumo's capture, saving, opening and merging without a window";
    g_error = PyErr_NewException("lumo.Error", PyExc_RuntimeError, nullptr);
    g_busyError = PyErr_NewException("lumo.CameraBusyError", g_error, nullptr);
    m.add_object("Error", py::handle(g_error));
    m.add_object("CameraBusyError", py::handle(g_busyError));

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
