#pragma once
// The game's shipped settings files (data/*.json), built into the executable so that the
// defaults are the shipped values themselves: a missing or broken file falls back to them.
#include <string_view>

namespace rs {

// The built-in copy of data/`name` ("forecourt.json"), or empty when there is none.
std::string_view ShippedFile(std::string_view name);

}  // namespace rs
