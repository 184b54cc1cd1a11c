// The document's settings groups: each reads and writes the INI-bound fields of one feature.

#include "document/kro_doc.h"

namespace lumo {
namespace {

std::uint32_t flag(bool on) {
    return on ? 1 : 0;
}

}  // namespace

PrintLayoutSettings CKroDoc::PrintLayout() const {
    return {m_PrintLayoutType, m_PrintLayoutTitle != 0, m_PrintTitleFontRecord, m_PrintFontSize};
}

void CKroDoc::SetPrintLayout(const PrintLayoutSettings& settings) {
    if (settings == PrintLayout()) {
        return;
    }
    m_PrintLayoutType = settings.layout;
    m_PrintLayoutTitle = flag(settings.title);
    m_PrintTitleFontRecord = settings.font;
    m_PrintFontSize = settings.sizeTenths;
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

}  // namespace lumo
