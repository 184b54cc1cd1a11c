/*
 * Converts between the program's pictures and Python. Headless errors become lumo.Error or
 * CameraBusyError carrying code fields, records become dicts, and images are copied to and from
 * numpy arrays with the blue and red bytes exchanged. Files are opened, saved and merged through
 * the program's decoders, writers and merge core. toArray's copy, decoding, saving and merging run
 * with the GIL let go, while arrays and exceptions are built with it held. setErrorTypes must run
 * before raise() is used.
 */
#include "python/python_picture.h"

#include <cstring>
#include <filesystem>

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

namespace lumo::python {

namespace {

// Null until setErrorTypes runs during module initialisation.
PyObject* g_error = nullptr;
PyObject* g_busyError = nullptr;

}  // namespace

void setErrorTypes(PyObject* error, PyObject* busyError) {
    g_error = error;
    g_busyError = busyError;
}

// Builds the exception by calling its class with the text, attaches the code fields as attributes,
// and sets it as the pending Python error. error_already_set then lets pybind11 hand that object
// to Python unchanged.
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

bool check(const HeadlessError& error) {
    // Aborted is tested first, so an aborted error returns false even when it also reports a
    // failure code.
    if (error.aborted) {
        return false;
    }
    if (!error.ok()) {
        raise(error);
    }
    return true;
}

py::dict recordDict(const PictureRecord& r) {
    py::dict d;
    d["origin"] = pictureOriginName(r.origin);
    // An empty time string becomes None rather than "".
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
    // metres_per_pixel is None when the record has no calibration.
    d["metres_per_pixel"] = r.calibration ? py::object(py::float_(r.calibration->metresPerPixel))
                                          : py::object(py::none());
    d["make"] = r.make;
    d["model"] = r.model;
    d["source_file"] = r.sourceFile;
    return d;
}

void copyTopDownRgb(const Image& image, std::uint8_t* dst) {
    const int w = image.width();
    const bool grey = image.format() == PixelFormat::Gray8;
    // Rows are packed in dst without padding, while image.row(y) follows the image's own row
    // layout, so the copy goes row by row. For w = 640 a row is 640 bytes grey and 1920 colour.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * (grey ? 1 : 3);
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* src = image.row(y);
        std::uint8_t* d = dst + rowBytes * static_cast<std::size_t>(y);
        if (grey) {
            std::memcpy(d, src, rowBytes);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            // Every image that is not grey is read as 3 bytes per pixel in blue, green, red order
            // and written out as red, green, blue.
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
    // The array is allocated with the GIL held; the copy then runs without it, into memory that
    // `out` keeps alive.
    py::array_t<std::uint8_t> out(shapeOf(image));
    std::uint8_t* dst = out.mutable_data();
    {
        py::gil_scoped_release release;
        copyTopDownRgb(image, dst);
    }
    return out;
}

py::array adoptArray(std::unique_ptr<std::vector<std::uint8_t>> pixels,
                     const std::vector<py::ssize_t>& shape) {
    std::uint8_t* data = pixels->data();
    // The data pointer is read before release(). After that the capsule owns the vector and
    // deletes it when numpy frees the array.
    py::capsule owner(pixels.release(),
                      [](void* p) { delete static_cast<std::vector<std::uint8_t>*>(p); });
    return py::array_t<std::uint8_t>(shape, data, owner);
}

Image fromArray(const py::array& input) {
    // forcecast converts other dtypes to uint8 and c_style makes the rows contiguous, so src can
    // walk straight through. ensure() gives a null handle when the conversion fails.
    const auto a =
        py::array_t<std::uint8_t, py::array::c_style | py::array::forcecast>::ensure(input);
    if (!a || (a.ndim() != 2 && !(a.ndim() == 3 && a.shape(2) == 3))) {
        throw py::value_error("a picture is an H x W x 3 (RGB) or H x W (grey) uint8 array");
    }
    const int h = static_cast<int>(a.shape(0));
    const int w = static_cast<int>(a.shape(1));
    // Zero sizes are refused, and the size check uses BGR24 even for a grey array.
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

// The names are compared case-sensitively, so "JPG" gives -1.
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
    if (name == "ome.tif" || name == "ome.tiff") {
        return save_format::kOmeTiff;
    }
    return -1;
}

std::string savePictureTo(const Picture& picture, const std::string& path,
                          const std::string& format, int quality, bool overwrite) {
    const int saveFormat = saveFormatOf(format);
    if (saveFormat < 0) {
        throw py::value_error("unknown format " + format + " (jpg, tif, bmp, jp2, ome.tif)");
    }
    SaveRequest request;
    request.picture = picture.image();
    request.path = path;
    request.saveFormat = saveFormat;
    request.qualityFactor = quality;
    request.tiffResolution = tiffResolutionOf(picture.pictureRecord().calibration);
    request.replace = overwrite ? Replace::Allowed : Replace::Never;
    // The capture text gets only the file name, not the folder.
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
        // A failed save raises the headless error built for its code, sub-code and path.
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
            // The decoder's own message, when there is one, is appended in brackets to the error
            // text.
            error.message += " (" + decoded.message + ")";
        }
        raise(error);
    }
    PictureRecord record = CKroFileInput::RecordOfFile(path, decoded);
    return std::make_shared<Picture>(std::move(decoded.image), std::move(record));
}

namespace {

// The hue (0-240) of a dye: a name of the colour table or a number.
int hueOfDye(const py::handle& dye) {
    // Ints are tested first, so the string "120" is looked up as a dye name, not taken as a hue.
    if (py::isinstance<py::int_>(dye)) {
        const int hue = dye.cast<int>();
        if (hue < 0 || hue > kHlsMax) {
            throw py::value_error("a dye's hue lies between 0 and 240");
        }
        return hue;
    }
    const std::string name = py::str(dye);
    // The colour table is loaded from its file on each name lookup, and the first entry with that
    // name wins.
    for (const ColorTableEntry& entry : loadColorTable(colorTablePath())) {
        if (entry.name == name) {
            return entry.hue;
        }
    }
    throw py::value_error("no dye called " + name + " in the colour table");
}

}  // namespace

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
        // A Picture channel contributes its image and record; anything else is turned into a
        // string and loaded as a file path.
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
        // The merged picture takes the first channel's record, with its origin changed to Merged
        // further down.
        if (i == 0) {
            first = source.record;
        }
        sources.push_back(std::move(source.image));
    }
    Image composite;
    {
        py::gil_scoped_release release;
        // tinted is sized up front, so the &tinted[i] pointers stored in layers stay valid as the
        // loop fills it.
        std::vector<Image> tinted(sources.size());
        std::vector<CompositeLayer> layers;
        bool ok = true;
        // The loop stops after the first channel that fails. That channel's layer is still pushed,
        // but recompose is then skipped.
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
    // Any failure, in channel processing or in recompose, reaches Python as MemoryError, the
    // exception pybind11 makes of std::bad_alloc.
    if (composite.isNull()) {
        throw std::bad_alloc();
    }
    first.origin = PictureOrigin::Merged;
    return std::make_shared<Picture>(std::move(composite), std::move(first));
}

}  // namespace lumo::python
