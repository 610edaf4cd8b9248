#pragma once

#include "engine/render/image/Bitmap.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace Engine {

/// Reads a PNG of any colour type. Throws std::runtime_error, with the reason, when it is damaged or too large.
Bitmap DecodePng(std::span<const uint8_t> bytes);

/// The same picture always gives the same bytes. Throws for an empty image.
std::vector<uint8_t> EncodePng(const Bitmap& image);

/// Writes a PNG file, making its folder if need be. Throws when that fails.
void SavePng(const Bitmap& image, const std::filesystem::path& file);

} // namespace Engine
