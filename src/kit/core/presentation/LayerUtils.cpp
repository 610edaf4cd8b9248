/*
 * Resolves layer names to indices, combines these into bit masks for cameras and scene queries,
 * and maps slot object names to slot numbers. The indices and masks are computed together in the
 * constructor and read through Get, which asks Service for the shared object. Slot lookup keeps no
 * state and relies on the name table having the order of the Slot enum.
 */
#include "kit/core/presentation/LayerUtils.h"

#include "engine/core/Service.h"
#include "engine/scene/Layers.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>

namespace OrvenKit {

namespace {

// Sets one bit per listed layer: 1 and 5 give 2 | 32 = 34. A layer listed twice changes nothing,
// and an empty list gives 0.
int32_t LayerUtilsMask(std::initializer_list<int32_t> layers)
{
    int32_t mask = 0;
    for (const int32_t layer : layers) {
        mask |= LayerUtils::LayerToMask(layer);
    }
    return mask;
}

} // namespace

void LayerUtils::Setup()
{
    ULogFile::sharedInstance().Log("LayerUtils.Setup");
    Get();
}

const LayerUtils& LayerUtils::Get()
{
    return Service<LayerUtils>();
}

// The masks read the indices, which works because the header declares the indices first and
// members are initialised in that order. A mask under ~ lists the layers left out; the others list
// those let in.
LayerUtils::LayerUtils()
    : Default(Layers::IndexOf("Default")),
      TransparentFX(Layers::IndexOf("TransparentFX")),
      IgnoreRaycast(Layers::IndexOf("Ignore Raycast")),
      Water(Layers::IndexOf("Water")),
      UI(Layers::IndexOf("UI")),
      Invisible(Layers::IndexOf("Invisible")),
      Unit(Layers::IndexOf("Unit")),
      Terrain(Layers::IndexOf("Terrain")),
      Block(Layers::IndexOf("Block")),
      AirBlock(Layers::IndexOf("AirBlock")),
      Shield(Layers::IndexOf("Shield")),
      Barrier(Layers::IndexOf("Barrier")),
      Distortion(Layers::IndexOf("Distortion")),
      Background(Layers::IndexOf("Background")),
      Trigger(Layers::IndexOf("Trigger")),
      CutsceneActor(Layers::IndexOf("CutsceneActor")),
      UITop(Layers::IndexOf("UITop")),
      UIJoystick(Layers::IndexOf("UIJoystick")),
      Projectile(Layers::IndexOf("Projectile")),
      MainCameraCullingMask(~LayerUtilsMask({CutsceneActor, Distortion, UI, UITop, Invisible})),
      CutsceneCameraCullingMask(~LayerUtilsMask({Unit, Distortion, UI, UITop, Invisible})),
      SceneMask(~LayerUtilsMask({IgnoreRaycast, Distortion, UI, UITop, Invisible, Trigger})),
      UIMask(LayerUtilsMask({UI, UITop})),
      UIJoystickMask(LayerUtilsMask({UIJoystick, UI, UITop})),
      TerrainMask(LayerUtilsMask({Terrain})),
      BackgroundMask(LayerUtilsMask({Background})),
      UnitMask(LayerUtilsMask({Unit})),
      TriggerMask(LayerUtilsMask({Trigger})),
      BlockMask(LayerUtilsMask({Block})),
      AirBlockMask(LayerUtilsMask({AirBlock})),
      ShieldMask(LayerUtilsMask({Shield})),
      BarrierMask(LayerUtilsMask({Barrier})),
      ProjectileMask(LayerUtilsMask({Projectile})),
      IgnoreVFXMask(LayerUtilsMask({Distortion}))
{}

// Each name stands at the position of its enum value, so a new slot needs its entry at the same
// place in both. Aliases such as LeftWeapon1 share a value and have no row of their own.
const std::string_view SlotTool::SlotNames[MaxCount] = {
    "slot_head",   "slot_l",   "slot_l_2", "slot_l_3",  "slot_l_4",  "slot_l_5",      "slot_l_6",  "slot_r",
    "slot_r_2",    "slot_r_3", "slot_r_4", "slot_r_5",  "slot_r_6",  "slot_m",        "slot_m_2",  "slot_hit",
    "slot_origin", "slot_lf",  "slot_rf",  "slot_lf_1", "slot_rf_1", "slot_1",        "slot_2",    "slot_3",
    "slot_4",      "slot_5",   "slot_6",   "slot_p",    "slot_back", "slot_skillvfx", "slot_ls",   "slot_rs",
    "slot_lh",     "slot_rh",  "slot_f_1", "slot_f_2",  "slot_f_3",  "slot_f_4",      "slot_l_bp", "slot_r_bp",
};

SlotTool::Slot SlotTool::GetSlot(std::string_view name)
{
    // The position found is the slot itself: "slot_r" stands at 7, which is RightWeapon.
    const auto* found = std::ranges::find(SlotNames, name);
    return found == std::end(SlotNames) ? UnDefined : static_cast<Slot>(found - std::begin(SlotNames));
}

} // namespace OrvenKit
