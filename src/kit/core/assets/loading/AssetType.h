#pragma once

#include "engine/core/types/Enum.h"
#include "engine/core/types/Flags.h"

#include <cstdint>

namespace OrvenKit {

/// The kinds of asset that file extensions tell apart. Manifests store the numbers.
enum class AssetType : int32_t {
    Unknown,
    Mix,
    Texture,
    Mesh,
    Model,
    Shader,
    AudioClip,
    AnimationClip,
    Font,
    Controller,
    Material,
    Text,
    Bin,
    Prefab,
    Level,
    Script,
    Video,
    Generic,
    Avatar,
    AudioMixer,
    Playable,
    ShaderVariants,
    AvatarMask,
    ComputeShader,
    ShaderGraph,
    RenderTexture,
};
ENGINE_ENUM(AssetType, Unknown, Mix, Texture, Mesh, Model, Shader, AudioClip, AnimationClip, Font, Controller, Material,
            Text, Bin, Prefab, Level, Script, Video, Generic, Avatar, AudioMixer, Playable, ShaderVariants, AvatarMask,
            ComputeShader, ShaderGraph, RenderTexture);

/// A set of asset types, each with the bit that `MaskOf` gives.
enum class AssetTypeMask : int32_t {};
ENGINE_FLAGS(AssetTypeMask);

constexpr AssetTypeMask MaskOf(AssetType type)
{
    return static_cast<AssetTypeMask>(1U << (static_cast<uint32_t>(type) % 32));
}

} // namespace OrvenKit
