// The document's settings groups: each reads and writes the INI-bound fields of one feature.

#include "document/kro_doc.h"

namespace lumo {
namespace {

// Stores a bool in the document's 32-bit flag fields as exactly 1 or 0; the getters below read any
// nonzero stored value back as true.
std::uint32_t flag(bool on) {
    return on ? 1 : 0;
}

}  // namespace

// Packs the print-layout fields into one value; the title flag becomes a bool, so a stored 5 reads
// as true.
PrintLayoutSettings CKroDoc::PrintLayout() const {
    return {m_PrintLayoutType, m_PrintLayoutTitle != 0, m_PrintTitleFontRecord, m_PrintFontSize};
}

void CKroDoc::SetPrintLayout(const PrintLayoutSettings& settings) {
    // Comparing with the getter's view means an unchanged group writes nothing and notifies
    // nobody; a stored title flag of 5 with settings.title true compares equal and stays 5.
    if (settings == PrintLayout()) {
        return;
    }
    m_PrintLayoutType = settings.layout;
    m_PrintLayoutTitle = flag(settings.title);
    m_PrintTitleFontRecord = settings.font;
    m_PrintFontSize = settings.sizeTenths;
    // Observers hear once per changed group, and only after every field of the group is stored.
    m_observers.Notify(SettingGroup::PrintLayout);
}

ColourBalanceSettings CKroDoc::ColourBalance() const {
    return {m_RGBOption != 0, m_RGBLive != 0, m_RGBRed, m_RGBGreen, m_RGBBlue};
}

void CKroDoc::SetColourBalance(const ColourBalanceSettings& settings) {
    if (settings == ColourBalance()) {
        return;
    }
    m_RGBOption = flag(settings.on);
    m_RGBLive = flag(settings.live);
    m_RGBRed = settings.red;
    m_RGBGreen = settings.green;
    m_RGBBlue = settings.blue;
    m_observers.Notify(SettingGroup::ColourBalance);
}

ShadingSettings CKroDoc::Shading() const {
    return {m_ShadingOption != 0, m_ShadingLive != 0, m_ShadingLevel};
}

void CKroDoc::SetShading(const ShadingSettings& settings) {
    if (settings == Shading()) {
        return;
    }
    m_ShadingOption = flag(settings.on);
    m_ShadingLive = flag(settings.live);
    m_ShadingLevel = settings.level;
    m_observers.Notify(SettingGroup::Shading);
}

// The interval stays as three separate fields beside the shot count; nothing here combines or
// checks them.
TimeLapseSettings CKroDoc::TimeLapse() const {
    return {m_EnableTimeLapse != 0, m_IntervalHour, m_IntervalMin, m_IntervalSec, m_TotalShots};
}

void CKroDoc::SetTimeLapse(const TimeLapseSettings& settings) {
    if (settings == TimeLapse()) {
        return;
    }
    m_EnableTimeLapse = flag(settings.enabled);
    m_IntervalHour = settings.hours;
    m_IntervalMin = settings.minutes;
    m_IntervalSec = settings.seconds;
    m_TotalShots = settings.totalShots;
    m_observers.Notify(SettingGroup::TimeLapse);
}

SaveSettings CKroDoc::Save() const {
    return {m_FileFormat, m_AutoSave != 0, m_SaveFolder, m_SavePrefix, m_SaveBody};
}

void CKroDoc::SetSave(const SaveSettings& settings) {
    if (settings == Save()) {
        return;
    }
    m_FileFormat = settings.fileFormat;
    m_AutoSave = flag(settings.autoSave);
    m_SaveFolder = settings.folder;
    m_SavePrefix = settings.prefix;
    m_SaveBody = settings.body;
    m_observers.Notify(SettingGroup::Save);
}

OptionSettings CKroDoc::Options() const {
    return {m_ResizeSave != 0,  m_ResizeSaveSize,       m_AutoPrint != 0,
            m_AutoEnhance != 0, m_AutoEnhanceLive != 0, m_ContrastOffset,
            m_SharpnessOffset,  m_LevelOffset,          m_ColorMode};
}

void CKroDoc::SetOptions(const OptionSettings& settings) {
    // The old values must be captured before any write: afterwards Options() would return the new
    // ones and the enhancement and colour-mode checks below would never see a change.
    const OptionSettings before = Options();
    if (settings == before) {
        return;
    }
    m_ResizeSave = flag(settings.resizeSave);
    m_ResizeSaveSize = settings.resizeSaveSize;
    m_AutoPrint = flag(settings.autoPrint);
    m_AutoEnhance = flag(settings.autoEnhance);
    m_AutoEnhanceLive = flag(settings.autoEnhanceLive);
    m_ContrastOffset = settings.contrastOffset;
    m_SharpnessOffset = settings.sharpnessOffset;
    m_LevelOffset = settings.levelOffset;
    m_ColorMode = settings.colorMode;
    // Runs after all fields are stored and only when SameEnhancement reports a difference from the
    // old values.
    if (!settings.SameEnhancement(before)) {
        ApplyEnhancement();
    }
    // Runs only when the mode itself changed, so changing offsets or flags alone leaves both
    // switches as they are.
    if (settings.colorMode != before.colorMode) {
        // Mode 1 calls SetColorMode(1) and SetInvertColorMode(0), mode 2 calls them with 0 and 1,
        // and 0 or any other value clears both.
        SetColorMode(settings.colorMode == 1 ? 1 : 0);
        SetInvertColorMode(settings.colorMode == 2 ? 1 : 0);
    }
    // Notification comes after the enhancement and colour-mode calls have returned.
    m_observers.Notify(SettingGroup::Options);
}

WindowSettings CKroDoc::Window() const {
    return {m_WindowSizeMode, m_WindowPlacement};
}

void CKroDoc::SetWindow(const WindowSettings& settings) {
    if (settings == Window()) {
        return;
    }
    m_WindowSizeMode = settings.sizeMode;
    m_WindowPlacement = settings.placement;
    m_observers.Notify(SettingGroup::Window);
}

}  // namespace lumo
