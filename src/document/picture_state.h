#pragma once

// PictureState: what belongs to the picture on screen rather than to the settings: its state,
// the window caption made from it, its size and capture record, and its capture-information
// texts, and the folders pictures are saved to. The capture and save workers write it while the UI
// thread reads it, so the state is atomic, everything else sits under one lock, and readers get
// copies.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "document/picture_record.h"

namespace lumo {

inline constexpr const char* kCaptionBase = "Halvern LUMO-1C for KROCAM";

enum class ImageState : int {
    None = 0,
    Captured = 1,
    CapturedSaved = 2,
    Loaded = 3,
    LoadedSaved = 4
};

// The capture conditions of the current picture, in the order they are written out.
struct CaptureInfo {
    std::int16_t version = 0;  // 90 for version 0.90
    std::int32_t fine = 0;
    std::int32_t resize = 0;  // 0 none, else ResizeSaveSize + 1
    std::int32_t contrast = 0;
    std::int32_t level = 0;
    std::int32_t sharpness = 0;
    std::int32_t direction = 0;
    std::int32_t flip = 0;
    std::int32_t colorMode = 0;
    std::int32_t sensitivity = 0;
    std::int32_t exposure = 0;  // the negated exposure time
    std::int32_t retouched = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The capture-information texts of one picture. They are read and replaced as a whole so that a
// reader never mixes the texts of two pictures.
struct PictureTexts {
    std::string modeText;
    std::string pixelText;
    std::string dateTaken;
    std::string dateDigitized;
    bool captureTimeKnown = false;
    double exposureRatio = 0.0;
    // The exposure as the file carried it; 0/0 when it carried none.
    std::uint32_t exposureNumerator = 0;
    std::uint32_t exposureDenominator = 0;

    bool operator==(const PictureTexts&) const = default;
};

// Where pictures are saved now and where their thumbnails go, both ending in '/'. The save
// worker sets them from the path it saved to while the UI reads them; kept as one pair.
struct PictureFolders {
    std::string imageFolder;
    std::string thumbnailFolder;
};

// The settings and session values the caption is made of besides the state and the size.
struct CaptionInputs {
    bool autoSave = false;
    std::string savePath;
    std::string loadPath;
    std::string settingFilePath;
};

class PictureState {
public:
    // The caption's size text while the picture has no size.
    static constexpr const char* kNoSizeText = "       ";

    // The states a caller may set: 0-4.
    static bool IsValidState(int state) { return state >= 0 && state <= 4; }

    ImageState State() const { return m_state.load(); }
    // Sets the state and leaves the caption as it is.
    void SetState(ImageState state);
    // Sets the state and makes the caption for it in one step, so the caption always matches a
    // state that was set; returns the new caption.
    std::string SetState(ImageState state, const CaptionInputs& inputs);
    // Makes the caption again for the current state; returns it.
    std::string ComposeCaption(const CaptionInputs& inputs);
    std::string Caption() const;
    // The file the caption names; empty when it names none.
    std::string CaptionPath() const;

    // The picture size: the caption's size text and the capture record's width and height.
    void SetSize(int width, int height);
    std::string SizeText() const;

    CaptureInfo Info() const;
    // Replaces the capture record of a new capture; the picture size set before stays.
    void SnapshotInfo(const CaptureInfo& conditions);
    void MarkRetouched(bool retouched);

    PictureTexts Texts() const;
    void SetTexts(PictureTexts texts);
    // A save writes its own mode and pixel texts; the dates of the picture stay.
    void SetSavedTexts(std::string modeText, std::string pixelText);

    // The record of the picture on screen, replaced whole by whatever makes a new picture.
    PictureRecord Record() const;
    void SetRecord(PictureRecord record);

    PictureFolders Folders() const;
    void SetFolders(PictureFolders folders);

private:
    std::string ComposeLocked(const CaptionInputs& inputs);

    std::atomic<ImageState> m_state{ImageState::None};
    mutable std::mutex m_lock;
    std::string m_caption;
    std::string m_captionPath;
    std::string m_sizeText = kNoSizeText;
    CaptureInfo m_info;
    PictureTexts m_texts;
    PictureRecord m_record;
    PictureFolders m_folders;
};

}  // namespace lumo
