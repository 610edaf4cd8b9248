#pragma once

#include "engine/core/types/Enum.h"

#include <cstdint>

/// How much work the device is given for the look of textures. Textures go to the device whole, the first time they
/// are drawn, without a staging buffer or a time budget, and are sampled without anisotropic filtering.
namespace Engine::QualitySettings {

enum class AnisotropicFiltering : int32_t { Disable, Enable, ForceEnable };
ENGINE_ENUM(AnisotropicFiltering, Disable, Enable, ForceEnable);

/// In megabytes.
constexpr int32_t asyncUploadBufferSize = 0;
/// In milliseconds a frame.
constexpr int32_t asyncUploadTimeSlice = 0;
constexpr AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Disable;

} // namespace Engine::QualitySettings
