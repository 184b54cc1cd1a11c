#pragma once

// The program's message texts, kept in one table keyed by their string numbers.

#include <string_view>

namespace lumo {

// The text of a string number; empty for a number the table does not hold.
std::string_view messageString(int id);

// Captions of the program's message boxes.
inline constexpr std::string_view kCaptionError = "LUMO-1 Error";
inline constexpr std::string_view kCaptionCaution = "LUMO-1 Caution";
inline constexpr std::string_view kCaptionCautionMixed = "Lumo-1 Caution";

// String numbers used by name in the code.
enum MessageId : int {
    kMsgLoadSettingFile = 62461,
    kMsgSaveSettingFile = 62462,
    kMsgErrorCodeFormat = 62527,
    kMsgWindowInit = 62529,
    kMsgNoImageSelected = 62579,
    kMsgEffectiveNextTime = 62615,
    kMsgDriveInfoUnavailable = 62620,
};

}  // namespace lumo
