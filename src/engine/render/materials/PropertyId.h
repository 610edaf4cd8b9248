#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

/// The name of a shader property as a number, which is the same for the whole process.
using PropertyId = int32_t;

constexpr PropertyId kNoProperty = 0;
constexpr PropertyId kMainTextureProperty = 1; ///< "_MainTex"
constexpr PropertyId kColorProperty = 2;       ///< "_Color"

PropertyId PropertyIdOf(std::string_view name);

/// Throws for a number that PropertyIdOf did not give.
const std::string& PropertyName(PropertyId id);

} // namespace Engine
