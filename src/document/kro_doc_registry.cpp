// The setting registry of the document: every persistent setting with its key, default,
// kind, range and write order.

#include "document/kro_doc.h"

namespace lumo {
namespace {

// Builds a U32 descriptor without the flag and range that the ranged overload passes.
IntSettingDesc u32(const char* key, std::int32_t def, std::uint32_t* field) {
    return IntSettingDesc{key, def, IntKind::U32, field};
}
// The ranged form passes true with the range, so each entry written with a range literal is marked
// as ranged; every helper takes the default as a signed 32-bit value whatever the field's width.
IntSettingDesc u32(const char* key, std::int32_t def, std::uint32_t* field, IntRange range) {
    return IntSettingDesc{key, def, IntKind::U32, field, true, range};
}
// Same pair for 16-bit fields; only the kind and the pointer type differ.
IntSettingDesc i16(const char* key, std::int32_t def, std::int16_t* field) {
    return IntSettingDesc{key, def, IntKind::I16, field};
}
IntSettingDesc i16(const char* key, std::int32_t def, std::int16_t* field, IntRange range) {
    return IntSettingDesc{key, def, IntKind::I16, field, true, range};
}
// Signed 32-bit fields have no ranged overload, so every i32 entry below is unranged.
IntSettingDesc i32(const char* key, std::int32_t def, std::int32_t* field) {
    return IntSettingDesc{key, def, IntKind::I32, field};
}
// Also targets an int32_t field; it differs from i32 only in the kind it records.
IntSettingDesc lng(const char* key, std::int32_t def, std::int32_t* field) {
    return IntSettingDesc{key, def, IntKind::Long, field};
}
IntSettingDesc lng(const char* key, std::int32_t def, std::int32_t* field, IntRange range) {
    return IntSettingDesc{key, def, IntKind::Long, field, true, range};
}
// Buffer strings carry a size bound, 260 for SaveFolder and 256 for the other user strings, and no
// rectangle pointer.
StrSettingDesc buffer(const char* key, std::string def, std::string* field, std::size_t size) {
    return StrSettingDesc{key, std::move(def), StrKind::Buffer, field, size, nullptr};
}
StrSettingDesc string(const char* key, std::string def, std::string* field) {
    return StrSettingDesc{key, std::move(def), StrKind::String, field, 0, nullptr};
}
// Rectangles target a RectL field, so the string pointer is null; each helper sets exactly one of
// the two targets.
StrSettingDesc rect(const char* key, std::string def, RectL* field) {
    return StrSettingDesc{key, std::move(def), StrKind::Rect, nullptr, 0, field};
}

// Shared default of AnnText and PrintTitleFont, kept as one constant so both start from the same
// text.
constexpr const char* kDefaultFont =
    "ffffffe0,0,0,0,190,0,0,0,0,1,2,1,22,0,ffff00,f0,1,FONT=DejaVu Sans";

}  // namespace

// Every list is assigned rather than appended to, except the system strings, which are assigned
// and then extended, so a second call rebuilds the same lists instead of duplicating entries. Each
// descriptor points into this document's own fields.
void CKroDoc::BuildRegistries() {
    // Computed once and used three times: as the SaveFolder default and, with a slash appended, as
    // the LoadPath and SavePath defaults.
    const std::string folder = defaultImageFolder();
    m_user.name = "USER";
    // These buffers, with FileFormat and AutoSave below, are the fields the Save settings group
    // packs and writes.
    m_user.strings = {
        buffer("SaveFolder", folder, &m_SaveFolder, 260),
        buffer("SavePrefix", "Img_", &m_SavePrefix, 256),
        buffer("SaveBody", "$###", &m_SaveBody, 256),
        buffer("ExpString", "", &m_ExpString, 256),
    };
    // Entries with a range literal use the ranged overloads; others, such as ExposureTime, Tone
    // and the AeArea fields, have none. The Options group's fields are spread across this list:
    // AutoEnhanceLive sits near the end and, unlike AutoEnhance, has no range.
    m_user.ints = {
        u32("Sensitivity", 0, &m_Sensitivity, {0, 2, 0}),
        u32("ExposureTime", 1335, &m_ExposureTime),
        u32("FinePhotoMode", 0, &m_FinePhotoMode, {0, 9, 0}),
        u32("FineMode", 1, &m_FineMode, {0, 1, 0}),
        u32("QuickPhotoMode", 10, &m_QuickPhotoMode, {10, 13, 10}),
        u32("FileFormat", 4, &m_FileFormat, {0, 6, 4}),
        u32("AutoSave", 0, &m_AutoSave, {0, 1, 0}),
        u32("LiveWindowLeft", 0, &m_LiveWindowLeft, {0, 1, 0}),
        u32("Flip", 0, &m_Flip, {0, 1, 0}),
        u32("Direction", 0, &m_Direction, {0, 3, 0}),
        u32("WBSampleRect", 1, &m_WBSampleRect, {0, 1, 1}),
        u32("FocusTargetState", 1, &m_FocusTargetState),
        u32("FocusTargetDocking", 1, &m_FocusTargetDocking),
        u32("AeAreaDisplayState", 1, &m_AeAreaDisplayState),
        u32("AeAreaDisplaySize", 1, &m_AeAreaDisplaySize),
        u32("AeOn", 0, &m_AeOn),
        u32("AeCont", 0, &m_AeCont),
        u32("AeAreaLeft", 0, &m_AeAreaLeft),
        u32("AeAreaTop", 0, &m_AeAreaTop),
        u32("AeAreaRight", 0, &m_AeAreaRight),
        u32("AeAreaBottom", 0, &m_AeAreaBottom),
        u32("Cooling", 1, &m_Cooling),
        u32("Tone", 1034, &m_Tone),
        u32("AeCmp", 0, &m_AeCmp),
        u32("EnableTimeLapse", 0, &m_EnableTimeLapse, {0, 1, 0}),
        u32("ResizeSave", 0, &m_ResizeSave, {0, 1, 0}),
        u32("ResizeSaveSize", 0, &m_ResizeSaveSize, {0, 2, 0}),
        u32("AutoPrint", 0, &m_AutoPrint, {0, 1, 0}),
        u32("AutoEnhance", 0, &m_AutoEnhance, {0, 1, 0}),
        u32("ContrastOffset", 0, &m_ContrastOffset, {0, 15, 0}),
        u32("SharpnessOffset", 0, &m_SharpnessOffset, {0, 15, 0}),
        u32("LevelOffset", 0, &m_LevelOffset, {0, 15, 0}),
        u32("ColorMode", 0, &m_ColorMode, {0, 2, 0}),
        u32("IntervalHour", 0, &m_IntervalHour, {0, 99, 0}),
        u32("IntervalMin", 0, &m_IntervalMin, {0, 59, 0}),
        u32("IntervalSec", 0, &m_IntervalSec, {0, 59, 0}),
        u32("TotalShots", 0, &m_TotalShots),
        u32("ImageProfileState", 0, &m_ImageProfileState),
        i16("ImageProfilePosition", 50, &m_ImageProfilePosition, {1, 512, 256}),
        lng("FocusPosition_x", 320, &m_FocusPosition_x, {40, 646, 343}),
        lng("FocusPosition_y", 256, &m_FocusPosition_y, {40, 472, 256}),
        lng("PrintLayoutType", 1, &m_PrintLayoutType),
        u32("PrintLayoutTitle", 1, &m_PrintLayoutTitle),
        u32("AutoNoiseReduction", 0, &m_AutoNoiseReduction, {0, 1, 0}),
        u32("ShootTargetPoint_x", 0, &m_ShootTargetPoint_x),
        u32("ShootTargetPoint_y", 0, &m_ShootTargetPoint_y),
        u32("RGBOption", 0, &m_RGBOption),
        u32("RGBLive", 0, &m_RGBLive),
        i16("RGBRed", 0, &m_RGBRed),
        i16("RGBGreen", 0, &m_RGBGreen),
        i16("RGBBlue", 0, &m_RGBBlue),
        u32("ShadingOption", 0, &m_ShadingOption),
        u32("ShadingLive", 0, &m_ShadingLive),
        i32("ShadingLevel", 0, &m_ShadingLevel),
        u32("AutoEnhanceLive", 0, &m_AutoEnhanceLive),
        u32("ExternalTrigger", 0, &m_ExternalTrigger),
        lng("CMPP8", 29, &m_CMPP8),
        lng("CMPP7", 31, &m_CMPP7),
        lng("CMPP6", 34, &m_CMPP6),
        lng("CMPP5", 37, &m_CMPP5),
        lng("CMPP4", 40, &m_CMPP4),
        lng("CMPP3", 44, &m_CMPP3),
        lng("CMPP2", 50, &m_CMPP2),
        lng("CMPP1", 56, &m_CMPP1),
        lng("CMPP0", 65, &m_CMPP0),
        lng("CMPM1", 75, &m_CMPM1),
        lng("CMPM2", 85, &m_CMPM2),
        lng("CMPM3", 95, &m_CMPM3),
        lng("CMPM4", 105, &m_CMPM4),
        lng("CMPM5", 115, &m_CMPM5),
        lng("CMPM6", 125, &m_CMPM6),
        lng("CMPM7", 135, &m_CMPM7),
        lng("CMPM8", 145, &m_CMPM8),
    };

    // Same shape as USER, but its string list mixes rectangles and plain strings and later gains
    // the Scale entries.
    m_system.name = "SYSTEM";
    // WindowPlacement backs the Window settings group together with WindowSizeMode in the integer
    // list; both balance rectangles share one default.
    m_system.strings = {
        rect("WhiteBalanceRect", "318,254,322,258", &m_WhiteBalanceRect),
        rect("BlackBalanceRect", "318,254,322,258", &m_BlackBalanceRect),
        rect("WindowPlacement", "0,0,0,0", &m_WindowPlacement),
        string("WhiteBalanceGains", "", &m_WhiteBalanceGains),
        string("LoadPath", folder + "/", &m_LoadPath),
        string("SavePath", folder + "/", &m_SavePath),
        string("SaveName", "Temp.jpg", &m_SaveName),
        string("AnnText", kDefaultFont, &m_AnnText),
        string("AnnRect", "1,0,0,0,0,0", &m_AnnRect),
        string("AnnEllipse", "1,0,0,0,0,0", &m_AnnEllipse),
        string("AnnPolygon", "1,0,0,0,0,0", &m_AnnPolygon),
        string("AnnFreeLine", "1,0,0,0", &m_AnnFreeLine),
        string("AnnLine", "1,0,0,0", &m_AnnLine),
        string("AnnPolyLine", "1,0,0,0", &m_AnnPolyLine),
    };
    for (int i = 0; i < kScaleCount; ++i) {
        // One entry per scale index, keyed Scale0 upward, with defaults from defaultScaleText;
        // ScaleText(i) must return a reference to a stored string, since the descriptor keeps its
        // address.
        m_system.strings.push_back(StrSettingDesc{"Scale" + std::to_string(i), defaultScaleText(i),
                                                  StrKind::String, &ScaleText(i), 0, nullptr});
    }
    // Appended after the loop, so PrintTitleFont follows all Scale entries in list order.
    m_system.strings.push_back(string("PrintTitleFont", kDefaultFont, &m_PrintTitleFont));
    // PrintFontSize here and PrintLayoutType and PrintLayoutTitle in the USER list are fields the
    // PrintLayout group packs; SaveFormat takes its default from a save_format constant rather
    // than a literal.
    m_system.ints = {
        i16("GainLevel", 0, &m_GainLevel),
        i16("ShootExposureTimeParameter", 27, &m_ShootExposureTimeParameter),
        i16("LiveExposureTimeParameter", 27, &m_LiveExposureTimeParameter),
        i16("ShootExposureMode", 5, &m_ShootExposureMode),
        i16("ShootZoomMode", 1, &m_ShootZoomMode),
        i16("ShootInterpolationMode", 2, &m_ShootInterpolationMode),
        i16("LiveInterpolationMode", 1, &m_LiveInterpolationMode),
        i16("ShootBufferSize", 0, &m_ShootBufferSize),
        i16("LiveBufferSize", 14, &m_LiveBufferSize),
        u32("Dir90", 0, &m_Dir90),
        i16("RotateReverseMode", 0, &m_RotateReverseMode),
        u32("MonochromeMode", 0, &m_MonochromeMode),
        u32("InvertColorMode", 0, &m_InvertColorMode),
        i32("SaveFormat", save_format::kJpeg, &m_SaveFormat),
        i32("SaveBits", 24, &m_SaveBits),
        i32("SaveQuality", 6, &m_SaveQuality),
        u32("ScaleOnLive", 0, &m_ScaleOnLive),
        u32("ScaleOnCaptured", 0, &m_ScaleOnCaptured),
        i32("ScaleSelect", 0, &m_ScaleSelect),
        i32("PrintFontSize", 20, &m_PrintFontSize),
        i32("WindowSizeMode", 1, &m_WindowSizeMode),
    };
}

}  // namespace lumo
