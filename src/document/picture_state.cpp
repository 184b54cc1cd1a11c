/*
 * Implements PictureState's accessors: every setter and reader takes the one mutex, and readers
 * return copies. The state is also stored under that mutex, so a state change and the caption
 * composed from it happen as one step. ComposeLocked builds the caption from the state, the stored
 * size text and the caller's inputs, and records which file the caption names.
 */
#include "document/picture_state.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "document/ini_file.h"

namespace lumo {

void PictureState::SetState(ImageState state) {
    // The lock is taken although the store is atomic, so the change cannot land between a
    // caption's reading of the state and its storing.
    const std::lock_guard lock(m_lock);
    m_state.store(state);
}

std::string PictureState::SetState(ImageState state, const CaptionInputs& inputs) {
    const std::lock_guard lock(m_lock);
    m_state.store(state);
    return ComposeLocked(inputs);
}

std::string PictureState::ComposeCaption(const CaptionInputs& inputs) {
    const std::lock_guard lock(m_lock);
    return ComposeLocked(inputs);
}

std::string PictureState::ComposeLocked(const CaptionInputs& inputs) {
    std::string caption = kCaptionBase;
    std::string captionPath;
    // The marker after the base tells unsaved from saved. With autoSave a new capture shows
    // savePath behind "  * [", a loaded file shows loadPath behind "   * [", and saved pictures
    // show savePath behind "    [". Without autoSave an unsaved capture names no file, so
    // CaptionPath stays empty, as it does for None.
    switch (m_state.load()) {
        case ImageState::None:
            break;
        case ImageState::Captured:
            if (inputs.autoSave) {
                caption += "  * [" + inputs.savePath + "]";
                captionPath = inputs.savePath;
            } else {
                caption += "  * [NO NAME]";
            }
            break;
        case ImageState::CapturedSaved:
        case ImageState::LoadedSaved:
            caption += "    [" + inputs.savePath + "]";
            captionPath = inputs.savePath;
            break;
        case ImageState::Loaded:
            caption += "   * [" + inputs.loadPath + "]";
            captionPath = inputs.loadPath;
            break;
    }
    // Example: Loaded, loadPath "/d/a.tif", size " 64x 48" and settings "/c/s.ini" give
    // kCaptionBase + "   * [/d/a.tif]  64x 48      /s.ini".
    caption += " " + m_sizeText;
    if (!inputs.settingFilePath.empty()) {
        caption += "      /" + std::filesystem::path(inputs.settingFilePath).filename().string();
    }
    m_caption = IniFile::singleLine(caption);
    m_captionPath = std::move(captionPath);
    return m_caption;
}

std::string PictureState::Caption() const {
    const std::lock_guard lock(m_lock);
    return m_caption;
}

std::string PictureState::CaptionPath() const {
    const std::lock_guard lock(m_lock);
    return m_captionPath;
}

void PictureState::SetSize(int width, int height) {
    std::string text = kNoSizeText;
    // "%3dx%3d" pads each side to three characters: 64 by 48 gives " 64x 48". A zero or negative
    // side gives the seven-space kNoSizeText, of the same minimum width, though the numbers are
    // still stored in the capture record.
    if (width > 0 && height > 0) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%3dx%3d", width, height);
        text = digits;
    }
    // The text is made before locking so the lock covers only the stores.
    const std::lock_guard lock(m_lock);
    m_sizeText = std::move(text);
    m_info.width = width;
    m_info.height = height;
}

std::string PictureState::SizeText() const {
    const std::lock_guard lock(m_lock);
    return m_sizeText;
}

CaptureInfo PictureState::Info() const {
    const std::lock_guard lock(m_lock);
    return m_info;
}

void PictureState::SnapshotInfo(const CaptureInfo& conditions) {
    const std::lock_guard lock(m_lock);
    // Width and height come from SetSize, not from the conditions, so they survive a capture that
    // replaces the rest of the record.
    const std::int32_t width = m_info.width;
    const std::int32_t height = m_info.height;
    m_info = conditions;
    m_info.width = width;
    m_info.height = height;
}

void PictureState::MarkRetouched(bool retouched) {
    const std::lock_guard lock(m_lock);
    m_info.retouched = retouched ? 1 : 0;
}

PictureTexts PictureState::Texts() const {
    const std::lock_guard lock(m_lock);
    return m_texts;
}

void PictureState::SetTexts(PictureTexts texts) {
    const std::lock_guard lock(m_lock);
    m_texts = std::move(texts);
}

void PictureState::SetSavedTexts(std::string modeText, std::string pixelText) {
    const std::lock_guard lock(m_lock);
    m_texts.modeText = std::move(modeText);
    m_texts.pixelText = std::move(pixelText);
}

PictureRecord PictureState::Record() const {
    const std::lock_guard lock(m_lock);
    return m_record;
}

void PictureState::SetRecord(PictureRecord record) {
    const std::lock_guard lock(m_lock);
    m_record = std::move(record);
}

PictureFolders PictureState::Folders() const {
    const std::lock_guard lock(m_lock);
    return m_folders;
}

void PictureState::SetFolders(PictureFolders folders) {
    const std::lock_guard lock(m_lock);
    m_folders = std::move(folders);
}

}  // namespace lumo
