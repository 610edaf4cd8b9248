#pragma once

#include <source_location>
#include <string_view>

namespace OrvenKit::BuildConfig {

inline constexpr std::string_view Name = "Release_NativeLua";
inline constexpr std::string_view Path = std::source_location::current().file_name();

/// Set by the asset-bundle library when it starts.
inline bool Dynamo_Enabled = false;

} // namespace OrvenKit::BuildConfig
