#pragma once

// The file input (component 1): loads the document's load path into a buffer, either a picture
// the user opens (open route) or a thumbnail the thumbnail view previews (the document's
// preview-loading flag is up). Opening a picture also brings its capture texts into the
// document: from its thumbnail first, else from the file's own comment fields; a picture
// without any has none, so the texts of the picture shown before are cleared.
//
// Files come from outside: the path length, the file size and the picture size are bounded
// before anything is allocated, and every decoder failure becomes a pending error 120:x.

#include <cstdint>
#include <span>
#include <string>

#include "document/error_report.h"
#include "document/picture_record.h"
#include "flow/component.h"
#include "imaging/exif_texts.h"

namespace lumo {

// What the file input reads and writes in the document; implemented over CKroDoc by
// FileInputLink, by plain fakes in tests.
// Errors go through the component's Fail, which leaves them here.
class FileInputDocument : public ErrorReport {
public:
    virtual ~FileInputDocument() = default;
    virtual std::string GetLoadPath() const = 0;
    virtual bool IsPreviewLoading() const = 0;
    virtual void SetImageSize(int width, int height) = 0;
    // The capture texts of the opened picture; Clear when it carries none.
    virtual void SetCaptureTexts(const ExifTexts& texts) = 0;
    virtual void ClearCaptureTexts() = 0;
    // The record of the opened picture (replaces the previous picture's).
    virtual void SetPictureRecord(const PictureRecord& record) = 0;
};

class CKroFileInput : public CKroImageInput {
public:
    static constexpr int kErrorCode = 120;
    // Its sub-codes.
    static constexpr int kUnreadable = 1;
    static constexpr int kPathTooLong = 2;
    static constexpr int kUnknownFormat = 3;
    static constexpr int kDamaged = 4;    // unsupported or corrupt contents
    static constexpr int kNotLoaded = 5;  // too large, out of memory, or any other failure
    // Paths of this length or longer are refused (120:2).
    static constexpr std::size_t kMaxPathLength = 255;

    void AttachFileDocument(FileInputDocument* document) {
        m_pFileDoc = document;
        SetErrorReport(document);
    }

    int Execute(short buffer) override;
    // The capture texts of the file just loaded (a previewed thumbnail): kept here for the
    // thumbnail view, never written over the current picture's texts in the document.
    int RecordImageInfo() override;
    void OnUpdateHint(std::uint32_t hint) override { (void)hint; }

    const ExifTexts& GetPreviewTexts() const { return m_previewTexts; }
    const std::string& GetPath() const { return m_path; }

    // Decodes file contents: `jp2` for a path ending in ".jp2" (any case), which is decoded
    // to 24 bits. The sub-code of error 120 on failure, 0 on success.
    struct Decoded {
        Image picture;
        ExifTexts texts;  // the file's own comment fields
        int subCode = 0;
        std::optional<TiffResolution> resolution;  // a TIFF's calibration tags
        bool deepSource = false;
        std::string make;
        std::string model;
    };
    // The record of a picture opened from `path` with these capture texts (its thumbnail's or
    // its own): the calibration of a TIFF's tags, else the one its texts name.
    static PictureRecord RecordOf(const std::string& path, const Decoded& decoded,
                                  const ExifTexts& texts);
    // The same for a picture decoded elsewhere (a merge channel): its thumbnail's texts when
    // complete, else its own.
    static PictureRecord RecordOfFile(const std::string& path, const DecodeResult& decoded);
    static Decoded DecodeBytes(std::span<const std::uint8_t> bytes, bool jp2);

private:
    // 1 with the picture, 0 on failure (pending error set, except for a file that cannot be
    // opened).
    int Load(Image& picture);
    int Error(int subCode);

    FileInputDocument* m_pFileDoc = nullptr;
    std::string m_path;
    std::string m_thumbnailPath;
    ExifTexts m_previewTexts;
};

}  // namespace lumo
