#pragma once
// Numbers as the station's labels print them: the shortest text that reads back as the same
// single-precision value, without a trailing ".0" (30 -> "30", 19.5 -> "19.5").
#include <string>

#include <fmt/format.h>

inline std::string GeneralNumber(float value) { return fmt::format("{}", value); }
