#pragma once

#include "engine/core/types/Enum.h"

#include <cstdint>

namespace Engine {

/// How a texture's pixels may be stored on the device. The engine loads `RGBA32`; the compressed ones are what a
/// package may hold for devices that take them.
enum class TextureFormat : int32_t { Alpha8, RGB24, RGBA32, RGB565, RGBA4444, ETC2_RGBA8, ASTC_4x4 };
ENGINE_ENUM(TextureFormat, Alpha8, RGB24, RGBA32, RGB565, RGBA4444, ETC2_RGBA8, ASTC_4x4);

/// Whether the device can sample a texture stored so. Every device takes the uncompressed formats; ETC2 needs more
/// than OpenGL ES 2, and ASTC a device whose profile says so.
bool SupportsTextureFormat(TextureFormat format);

} // namespace Engine
