#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"

namespace DBConfig {
class EquipFortifyVibration;
}

namespace Engine {
class Toggle;
}

namespace TansyGame {

class EquipItem;
class UIText;

/// A position of the refine window: the piece worn there, and the position's stage and level.
class EquipRefineComponent final : public Widget {
    ENGINE_TYPE(EquipRefineComponent, Widget);

public:
    void SetData(int32_t slot);

private:
    Ref<EquipItem> m_Item;
    Ref<SceneObject> m_Empty;
    Ref<UIText> m_LvText;
    Ref<Toggle> m_Toggle;
    int32_t m_slot = 0;
};

/// The refinement of the eight positions: the selected position's level and the next, what the step costs, one level
/// or as many as the stage and the materials allow, and the breakthrough at a stage's end. Opened from its button in
/// the lobby.
class EquipRefineWindow final : public UIWindow {
    ENGINE_TYPE(EquipRefineWindow, UIWindow);

public:
    /// The level that the many-levels button asks for from `level`: the last of the stage that the materials pay.
    /// `level` itself when not one is paid.
    static int32_t ReachableLevel(int32_t slot, int32_t level);

    int32_t selectedSlot() const { return m_SelctedSlot; }

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    void ShowSlot(int32_t slot);
    void ShowResonance();
    void RefineOne();
    void RefineMany();

    Ref<CommonList> m_EquipList;
    Ref<CommonList> m_PropertyBaseList;
    Ref<CommonList> m_PropertyNextList;
    Ref<CommonList> m_PropertyImgList;
    Ref<Button> m_BtnPreveiw;
    Ref<UIText> m_BaseLv;
    Ref<UIText> m_NextLv;
    Ref<UIText> m_Trammels;
    Ref<CommonList> m_CostList;
    Ref<Transform> m_EffectNode;
    Ref<Button> m_BtnRefine;
    Ref<Button> m_BtnRefine10;
    Ref<Button> m_BtnClose;
    Ref<Button> m_BtnBreak;
    int32_t m_SelctedSlot = 1;
};

/// A resonance: its stage, whether every position has reached it, and what it gives.
class EquipTrammalComponent final : public Widget {
    ENGINE_TYPE(EquipTrammalComponent, Widget);

public:
    void SetData(Row<DBConfig::EquipFortifyVibration> row, int32_t minStage);

private:
    Ref<UIText> m_Title;
    Ref<UIText> m_State;
    Ref<UIText> m_Property;
};

/// The resonances of refinement: the bonuses that every position earns together at each stage.
class EquipTrammalWindow final : public UIWindow {
    ENGINE_TYPE(EquipTrammalWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    Ref<CommonList> m_ListTrammal;
};

} // namespace TansyGame
