#pragma once

// The error codes the program reports: which code:sub-code pairs are valid and the message
// each one shows.

#include <string_view>

namespace lumo {

// The error of a picture buffer that cannot be made: "Insufficient memory space".
inline constexpr int kMemoryErrorCode = 1;
inline constexpr int kMemoryErrorSubCode = 1;

// The string number of a valid pair, or 0 when the pair is not in the table.
int errorMessageId(int code, int subCode);

// The message of a valid pair; empty for an invalid pair.
std::string_view errorMessage(int code, int subCode, bool* valid = nullptr);

}  // namespace lumo
