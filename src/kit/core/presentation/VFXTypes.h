#pragma once

#include "engine/core/types/Enum.h"
#include "kit/base/Kit.h"

#include <cstdint>

namespace OrvenKit {

enum class VFXState : int32_t { Invalid, New, Playing, Pause, Stoped, Finishing, Finished };
ENGINE_ENUM(VFXState, Invalid, New, Playing, Pause, Stoped, Finishing, Finished);

/// The detail of one effect; higher is more. Level groups carry 1 to 3.
enum class VFXLOD : int32_t { _0, _1, _2, _3, _Max = _3 };
ENGINE_ENUM(VFXLOD, _0, _1, _2, _3);

/// Which templates the manager picks: the reduced ones below High.
enum class VFXQualityLevel : int32_t { Notset, Low, Middle, High, Default = High };
ENGINE_ENUM(VFXQualityLevel, Notset, Low, Middle, High);

/// The axes whose world angle a rotation lock keeps at 0.
enum class AxisMask : int32_t { None = 0, X = 1, Y = 2, Z = 4, W = 8, XY = 3, XYZ = 7, XYZW = 15 };
ENGINE_ENUM(AxisMask, None, X, Y, Z, W, XY, XYZ, XYZW);

/// `True` puts the path under the effects' folders; `Full` takes it as the template's whole path.
enum class VFXPathWithRoot : int32_t { False, True, Full };
ENGINE_ENUM(VFXPathWithRoot, False, True, Full);

enum class VFXUseAsyncLoad : int32_t { False, True };
ENGINE_ENUM(VFXUseAsyncLoad, False, True);

enum class VFXBindType : int32_t { False, True };
ENGINE_ENUM(VFXBindType, False, True);

/// Flags. `LocalPosition` takes the position in the parent's space, `LocalRotation` the direction.
enum class VFXSpace : int32_t {
    Auto = 0,
    LocalPosition = 1,
    LocalRotation = 2,
    Local = 3,
    WorldPosition = 4,
    WorldRotation = 8,
    World = 12,
};
ENGINE_ENUM(VFXSpace, Auto, LocalPosition, LocalRotation, Local, WorldPosition, WorldRotation, World);

} // namespace OrvenKit
