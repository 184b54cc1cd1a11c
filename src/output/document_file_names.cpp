#include "output/document_file_names.h"

#include "document/kro_doc.h"
#include "document/setting_paths.h"

namespace lumo {

FileNameSettings fileNameSettingsOf(const CKroDoc& document) {
    FileNameSettings settings;
    settings.saveFolder =
        document.m_SaveFolder.empty() ? defaultImageFolder() : document.m_SaveFolder;
    settings.savePrefix = document.m_SavePrefix;
    settings.saveBody = document.m_SaveBody;
    settings.fileFormat = static_cast<int>(document.m_FileFormat);
    settings.fineMode = document.m_FineMode != 0;
    settings.finePhotoMode = static_cast<int>(document.m_FinePhotoMode);
    settings.quickPhotoMode = static_cast<int>(document.m_QuickPhotoMode);
    settings.settingFilePath = document.SettingFilePath();
    return settings;
}

namespace {

std::string take(CKroDoc& document, const GeneratedName& name, bool becomesBaseName = true) {
    if (name.path.empty()) {
        return {};
    }
    document.SetSavePath(name.path, name.saveFormat, 24,
                         name.saveQuality.value_or(document.m_SaveQuality));
    if (becomesBaseName) {
        document.m_SaveName = name.baseName;
    }
    return name.path;
}

}  // namespace

std::string CreateNextFileName(CKroDoc& document, ExistingFiles existing,
                               const CKroCreateFileName& names) {
    return take(document, createNextName(fileNameSettingsOf(document), names, existing));
}

namespace {

GeneratedName timeStampedName(const CKroDoc& document, const CKroCreateFileName& names) {
    const FileNameSettings settings = fileNameSettingsOf(document);
    // The base is the last name made, when it lies in the folder pictures go to now. A stored
    // base without a folder (the first start's "Temp.jpg") would put pictures into whatever
    // folder the program was started from, so the template's own name stands in for it.
    std::string base = document.m_SaveName;
    const std::string folder = deriveFolders(settings, names).imageFolder;
    if (base.empty() || base.rfind(folder, 0) != 0 ||
        base.find('/', folder.size()) != std::string::npos) {
        base = createNextName(settings, names, ExistingFiles::Allowed).baseName;
    }
    // A time-stamped name never becomes the base itself: every shot of a run gets the same
    // base and one stamp, not a stamp per earlier shot.
    return createTimeStampedName(base, settings, names, ExistingFiles::Avoided);
}

}  // namespace

std::string CreateTimeStampedFileName(CKroDoc& document, const CKroCreateFileName& names) {
    return take(document, timeStampedName(document, names), false);
}

std::string PeekTimeStampedFileName(const CKroDoc& document, const CKroCreateFileName& names) {
    return timeStampedName(document, names).path;
}

void UpdateImageFolders(CKroDoc& document, const CKroCreateFileName& names) {
    const DerivedFolders folders = deriveFolders(fileNameSettingsOf(document), names);
    document.Picture().SetFolders({folders.imageFolder, folders.thumbnailFolder});
}

}  // namespace lumo
