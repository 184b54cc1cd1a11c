#pragma once

// The wall clock of names and capture texts, replaceable so tests run at a fixed time.

#include <ctime>
#include <functional>

namespace lumo {

using LocalTimeSource = std::function<std::tm()>;

// The current local time.
std::tm currentLocalTime();

}  // namespace lumo
