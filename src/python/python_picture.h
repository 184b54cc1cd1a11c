#pragma once

// The pictures of the `lumo` package: the program's picture and record behind lumo.Picture,
// their numpy form, saving, opening and merging, and the errors raised for the program's code
// pairs.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/headless_capture.h"
#include "document/picture_record.h"
#include "imaging/image.h"

namespace lumo::python {

namespace py = pybind11;

// The exception types lumo.Error and lumo.CameraBusyError (made by the module).
void setErrorTypes(PyObject* error, PyObject* busyError);
// Raises lumo.Error (or lumo.CameraBusyError) carrying the program's code pair and message.
[[noreturn]] void raise(const HeadlessError& error);
// A failure of the program raises; an abort answers false.
bool check(const HeadlessError& error);

py::dict recordDict(const PictureRecord& record);

// Writes the picture as numpy wants it into `dst`: rows top-down, RGB (or grey), no padding.
void copyTopDownRgb(const Image& image, std::uint8_t* dst);
std::vector<py::ssize_t> shapeOf(const Image& image);
py::array toArray(const Image& image);
// Pixels made without the GIL, handed to numpy without a copy.
py::array adoptArray(std::unique_ptr<std::vector<std::uint8_t>> pixels,
                     const std::vector<py::ssize_t>& shape);
// A numpy picture (H x W x 3 RGB or H x W grey, uint8) as the program's picture.
Image fromArray(const py::array& input);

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

// The save format of a format name (jpg, tif, bmp, jp2); -1 for another.
int saveFormatOf(const std::string& name);
// Saves through the program's writers: capture texts from the record, thumbnail, atomic.
// The arguments are checked by the package before anything is written.
std::string savePictureTo(const Picture& picture, const std::string& path,
                          const std::string& format, int quality, bool overwrite);
// A picture read with the program's decoders, its record included.
std::shared_ptr<Picture> openPicture(const std::string& path);
// The composite of 1-9 channels (Pictures or paths), each tinted with its dye.
std::shared_ptr<Picture> mergeChannels(const py::list& channels, const py::list& dyes);

}  // namespace lumo::python
