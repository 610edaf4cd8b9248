#pragma once

#include "kit/base/Kit.h"

#include <cstdint>
#include <string_view>

namespace OrvenKit {

/// The project's layers by name, looked up once a run (-1 for a name the project lacks), and the masks made of them.
struct LayerUtils {
    /// Logs, and makes sure that the layers were looked up.
    static void Setup();
    static const LayerUtils& Get();

    static bool ContainLayer(int32_t layer, int32_t mask) { return (mask & LayerToMask(layer)) != 0; }
    static int32_t LayerToMask(int32_t layer)
    {
        return static_cast<int32_t>(1U << (static_cast<uint32_t>(layer) & 31));
    }

    LayerUtils();

    int32_t Default, TransparentFX, IgnoreRaycast, Water, UI, Invisible, Unit, Terrain, Block, AirBlock, Shield,
        Barrier, Distortion, Background, Trigger, CutsceneActor, UITop, UIJoystick, Projectile;
    int32_t MainCameraCullingMask, CutsceneCameraCullingMask, SceneMask, UIMask, UIJoystickMask;
    int32_t TerrainMask, BackgroundMask, UnitMask, TriggerMask, BlockMask, AirBlockMask, ShieldMask, BarrierMask,
        ProjectileMask;
    /// Effects leave objects on these layers as they are.
    int32_t IgnoreVFXMask;
};

/// The attachment points of models, by their object names.
struct SlotTool {
    enum Slot : int32_t {
        UnDefined = -1,
        Head,
        LeftWeapon,
        LeftWeapon1 = LeftWeapon,
        LeftWeapon2,
        LeftWeapon3,
        LeftWeapon4,
        LeftWeapon5,
        LeftWeapon6,
        RightWeapon,
        RightWeapon1 = RightWeapon,
        RightWeapon2,
        RightWeapon3,
        RightWeapon4,
        RightWeapon5,
        RightWeapon6,
        MiddleWeapon,
        MiddleWeapon1 = MiddleWeapon,
        MiddleWeapon2,
        Hit,
        Origin,
        LeftFoot,
        RightFoot,
        LeftFoot1,
        RightFoot1,
        Slot_1,
        Slot_2,
        Slot_3,
        Slot_4,
        Slot_5,
        Slot_6,
        MountSit,
        Back,
        SkillVFX,
        LeftShoulder,
        RightShoulder,
        LeftHand,
        RightHand,
        FirePoint1,
        FirePoint2,
        FirePoint3,
        FirePoint4,
        LeftBulletPoint,
        RightBulletPoint,
        MaxCount,
    };

    static const std::string_view SlotNames[MaxCount];

    /// Exact names only; -1 for any other.
    static Slot GetSlot(std::string_view name);
    /// 0 means no slot.
    static int32_t SlotToSlotId(int32_t slot) { return slot + 1; }
};

} // namespace OrvenKit
