#pragma once

#include "engine/core/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

/// The standard alphabet, with padding and without line breaks.
namespace Engine::Base64 {

std::string Encode(ByteView bytes);
std::string Encode(std::string_view text);
/// Skips white space. Nothing when the text is not Base64.
std::optional<Bytes> Decode(std::string_view text);

} // namespace Engine::Base64
