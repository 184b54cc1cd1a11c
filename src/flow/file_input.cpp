/*
 * Loads a picture file into a buffer slot. Execute takes the load path from the document; Load
 * bounds the path and file size and reads the bytes; DecodeBytes decodes them by their sniffed
 * type and maps decoder failures to sub-codes of error 120. When opening rather than previewing,
 * Load also chooses the capture texts and hands them, with a record built by RecordOf, to the
 * document. m_path stays set after a load so RecordImageInfo can reread its texts.
 */
#include "flow/file_input.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "document/picture_ome.h"
#include "imaging/image_file.h"
#include "imaging/image_file_type.h"
#include "imaging/pixel_ops.h"

namespace lumo {

namespace {

bool isJp2Path(const std::string& path) {
    return imageFileTypeFromPath(path) == ImageFileType::Jp2;
}

// Ok gives 0, which callers read as no error; any status not listed here falls to kNotLoaded.
int subCodeFor(CodecStatus status) {
    switch (status) {
        case CodecStatus::Ok:
            return 0;
        case CodecStatus::NotFound:
        case CodecStatus::ReadFailed:
            return CKroFileInput::kUnreadable;
        case CodecStatus::UnknownFormat:
            return CKroFileInput::kUnknownFormat;
        case CodecStatus::Unsupported:
        case CodecStatus::Corrupt:
            return CKroFileInput::kDamaged;
        default:
            return CKroFileInput::kNotLoaded;
    }
}

}  // namespace

CKroFileInput::Decoded CKroFileInput::DecodeBytes(std::span<const std::uint8_t> bytes, bool jp2) {
    Decoded out;
    // The type is sniffed from the bytes, not the path, so on the jp2 branch a JPEG file named
    // .jp2 is refused as kNotLoaded.
    const ImageFileType type = sniffImageFileType(bytes);
    if (jp2) {
        // Only the JPEG 2000 reader: any failure is kNotLoaded; grey pictures become 24 bits.
        if (type != ImageFileType::Jp2) {
            out.subCode = kNotLoaded;
            return out;
        }
        DecodeResult decoded = decodeImage(bytes);
        if (!decoded.ok()) {
            out.subCode = kNotLoaded;
            return out;
        }
        out.picture = toBgr24(decoded.image);
        // The conversion can still yield a null picture, which is also kNotLoaded; no texts,
        // resolution, make or model are taken on this branch.
        out.subCode = out.picture.isNull() ? kNotLoaded : 0;
        out.deepSource = decoded.deepSource;
        return out;
    }
    // Header probe: only the formats this program reads.
    if (type == ImageFileType::Unknown) {
        out.subCode = kUnknownFormat;
        return out;
    }
    DecodeResult decoded = decodeImage(bytes);
    if (!decoded.ok()) {
        out.subCode = subCodeFor(decoded.status);
        return out;
    }
    out.picture = std::move(decoded.image);
    out.texts = textsFromExif(decoded.exif);
    out.resolution = decoded.resolution;
    out.deepSource = decoded.deepSource;
    if (decoded.exif) {
        out.make = decoded.exif->make.value_or(std::string());
        out.model = decoded.exif->model.value_or(std::string());
    }
    return out;
}

PictureRecord CKroFileInput::RecordOf(const std::string& path, const Decoded& decoded,
                                      const ExifTexts& texts) {
    PictureRecord record;
    record.origin = PictureOrigin::Opened;
    record.sourceFile = path;
    record.modeText = texts.modeText;
    record.taken = texts.dateTimeOriginal;
    if (texts.exposureDenominator != 0) {
        record.exposure = ExifRational{texts.exposureNumerator, texts.exposureDenominator};
    }
    if (decoded.resolution) {
        record.calibration = calibrationFromTiff(*decoded.resolution);
        // An OME-TIFF's pixel size is exact; the capture text's has two decimals.
        completeRecordFromOme(decoded.resolution->description, record);
    }
    // The texts' pixel resolution is used only when neither the TIFF tags nor the OME description
    // set a calibration.
    if (!record.calibration) {
        record.calibration = calibrationFromText(texts.pixelResolutionText);
    }
    record.make = decoded.make.empty() ? texts.make : decoded.make;
    record.model = decoded.model.empty() ? texts.model : decoded.model;
    record.deepSource = decoded.deepSource;
    return record;
}

PictureRecord CKroFileInput::RecordOfFile(const std::string& path, const DecodeResult& decoded) {
    Decoded own;
    own.texts = textsFromExif(decoded.exif);
    own.resolution = decoded.resolution;
    own.deepSource = decoded.deepSource;
    if (decoded.exif) {
        own.make = decoded.exif->make.value_or(std::string());
        own.model = decoded.exif->model.value_or(std::string());
    }
    // The thumbnail is read only for file types that have a thumbnail letter, and its texts are
    // used only when complete, matching Load's preference.
    if (thumbnailLetterFor(imageFileTypeFromPath(path)) != '\0') {
        const std::optional<ExifTexts> thumbnail = readExifTexts(thumbnailPathFor(path));
        if (thumbnail && thumbnail->complete) {
            return RecordOf(path, own, *thumbnail);
        }
    }
    return RecordOf(path, own, own.texts);
}

int CKroFileInput::Error(int subCode) {
    if (m_pFileDoc != nullptr) {
        Fail(kErrorCode, subCode);
    }
    return 0;
}

int CKroFileInput::Load(Image& picture) {
    // Checked before any file access: a 255-character path fails with 120:2, while a 254-character
    // one goes on.
    if (m_path.size() >= kMaxPathLength) {
        return Error(kPathTooLong);
    }
    // The probe separates a file that cannot be opened, which fails silently, from one that opens
    // but cannot be read, which is 120:1.
    std::ifstream probe(m_path, std::ios::binary);
    if (!probe) {
        return 0;  // a file that cannot be opened: no pending error
    }
    probe.close();
    std::vector<std::uint8_t> bytes;
    const CodecStatus read = readFileBytes(m_path, bytes, kMaxImageFileBytes);
    if (read != CodecStatus::Ok) {
        // The size bound is applied by readFileBytes: an oversized file is kNotLoaded, and any
        // other read failure is kUnreadable.
        return Error(read == CodecStatus::TooLarge ? kNotLoaded : kUnreadable);
    }
    // m_pFileDoc is not null here, because Execute returns before calling Load when no document is
    // attached.
    const bool preview = m_pFileDoc->IsPreviewLoading();
    // An opened picture takes its capture texts from its thumbnail first.
    std::optional<ExifTexts> thumbnailTexts;
    // A format without thumbnails (PNG) would take a stray "s/<name>.jpg" for its own.
    if (!preview && thumbnailLetterFor(imageFileTypeFromPath(m_path)) != '\0') {
        m_thumbnailPath = thumbnailPathFor(m_path);
        thumbnailTexts = readExifTexts(m_thumbnailPath);
    }
    Decoded decoded = DecodeBytes(bytes, isJp2Path(m_path));
    if (decoded.subCode != 0) {
        return Error(decoded.subCode);
    }
    picture = std::move(decoded.picture);
    // A preview keeps only the file's own texts, for the thumbnail view, and leaves the document's
    // size, texts and record untouched.
    if (preview) {
        m_previewTexts = decoded.texts;
        return 1;
    }
    m_pFileDoc->SetImageSize(picture.width(), picture.height());
    ExifTexts texts;
    if (thumbnailTexts && thumbnailTexts->complete) {
        texts = *thumbnailTexts;
    } else if (decoded.texts.complete) {
        texts = decoded.texts;
    } else {
        // Not the previous picture's texts: only the capture data this file carries, which a
        // re-save keeps.
        texts.dateTimeOriginal = decoded.texts.dateTimeOriginal;
        texts.exposureNumerator = decoded.texts.exposureNumerator;
        texts.exposureDenominator = decoded.texts.exposureDenominator;
        texts.pixelResolutionText = decoded.texts.pixelResolutionText;
    }
    m_pFileDoc->SetCaptureTexts(texts);
    // The record is built from the texts just chosen, so its taken time and calibration follow the
    // thumbnail whenever that was used.
    m_pFileDoc->SetPictureRecord(RecordOf(m_path, decoded, texts));
    return 1;
}

int CKroFileInput::Execute(short buffer) {
    if (m_pFileDoc == nullptr) {
        return 0;
    }
    m_path = m_pFileDoc->GetLoadPath();
    Image picture;
    if (Load(picture) == 0) {
        return 0;  // the slot keeps its picture
    }
    // A picture that cannot be stored, for example because the index is out of range, is reported
    // as kNotLoaded even though decoding succeeded.
    if (!GiveBackBuffer(buffer, picture)) {
        return Error(kNotLoaded);
    }
    return 1;
}

int CKroFileInput::RecordImageInfo() {
    // Rereads the last load path's own texts, not its thumbnail's; a file without readable texts
    // leaves empty texts and answers 0.
    const std::optional<ExifTexts> texts = readExifTexts(m_path);
    m_previewTexts = texts.value_or(ExifTexts{});
    return m_previewTexts.complete ? 1 : 0;
}

}  // namespace lumo
