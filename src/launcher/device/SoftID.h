#pragma once

#include "kit/base/Kit.h"

#include <string>

/// The installation's own identity. It is made on the first run, and kept in the writable folder. Main thread only.
namespace OrvenKit::SoftID {

inline constexpr std::string_view IDFileName = "soft-id-v3.data";

/// 19 digits: when it was made, and three by chance.
const std::string& id();

/// The MD5 of the id followed by the device's identifier.
const std::string& id64();

} // namespace OrvenKit::SoftID
