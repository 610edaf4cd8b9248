#pragma once

#include <cstdint>

/// The device's memory, and a report of its hardware, its graphics and the texture formats it takes.
namespace OrvenKit::Gfx::GraphicsUtils {

/// In megabytes.
int32_t systemMemorySize();
int32_t graphicsMemorySize();

/// Logs four messages in turn: "SystemInfo:", "SupportsRenderTextureFormat:", "SupportsTextureFormat:" and
/// "QualitySettings:". A failure is logged and ends the report; a format whose test fails is left out of its list.
void ShowSystemInfo();

} // namespace OrvenKit::Gfx::GraphicsUtils
