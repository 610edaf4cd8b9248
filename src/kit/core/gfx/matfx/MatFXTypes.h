#pragma once

#include <cstdint>

namespace OrvenKit::Gfx::MatFX {

/// The states of a model's material machine.
enum class StateId : uint32_t { None = 0, FadeIn = 1, FadeOut = 2, Normal = 3, Dissolving = 4, _Count = 5 };
enum class Group : int32_t { None = 0, Xray = 1, _Count = 2 };
enum class Technique : int32_t { None = 0, Skinning = 1, _Count = 2 };
enum class MainFX : int32_t { None = 0, Side_Lit = 1, Rim_Lit = 2, _Count = 3 };
enum class AddonFX : int32_t { None = 0, Fluid = 1, _Count = 2 };
/// The colour effects that run over a model's state.
enum class ColorFX : int32_t { None = -1, Blink = 0, Flickering = 1, Poisoned = 2, Frozen = 3, _Count = 4 };

/// Which channels of a colour an operation touches.
enum class ColorFieldMask : int32_t { R = 1, G = 2, B = 4, A = 8, RGB = 7, RGBA = 15, All = 15 };
enum class ColorModifyType : int32_t { Replace = 0, Modulate = 1, Add = 2 };
/// Where a colour commit starts: the source material's value, or the instance's present one.
enum class ColorSourceType : int32_t { Original = 0, Current = 1 };

/// What a keyword operation does: copy the source material, switch the group off, or switch the chosen one on.
enum class Ternary : int32_t { Default = -1, No = 0, Yes = 1 };

} // namespace OrvenKit::Gfx::MatFX
