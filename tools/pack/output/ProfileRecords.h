#pragma once

#include <string_view>

namespace Pack {

class Build;

constexpr std::string_view kProfileRecordsFile = "RTProfileRecords.bin";

/// Adds "RTProfileRecords.bin": what each linked asset takes in memory once loaded, and every asset that it needs,
/// for the client's memory control. A picture counts as its pixels, four bytes each; anything else as its stored
/// bytes.
void AddProfileRecords(Build& build);

} // namespace Pack
