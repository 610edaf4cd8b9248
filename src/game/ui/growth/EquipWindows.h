#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

#include <utility>
#include <vector>

namespace TansyGame {

class EquipItem;
class UIColorEffect;

namespace Msg {
struct Equip;
struct Item;
} // namespace Msg

/// One piece of equipment: its property, quality and the passives that the quality opens. An owned piece is levelled
/// here, one level or as many as the materials pay for, worn or taken off, and leads to its merge and its reset; a
/// piece built from a row alone is only shown. Opened with the piece's record.
class EquipDetailWindow final : public UIWindow {
    ENGINE_TYPE(EquipDetailWindow, UIWindow);

public:
    /// The level that the quick button asks for from `level`: as far as the held materials pay, below the row's
    /// highest level. `missing` is the first item that stopped it.
    static int32_t QuickLevelTarget(int32_t cfgId, int32_t level, std::pair<int32_t, int32_t>& missing);
    /// The position a piece goes to: one that holds a piece of its type, else an open empty one, else one whose piece
    /// is of a lower quality, else the first listed; 0 when the row lists none.
    static int32_t PositionToWear(int32_t cfgId);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnDisabled() override;

private:
    void Fill();
    void FillCosts();
    void FillPassives();
    void LevelUpOne();
    void LevelUpQuick();
    void Wear();
    void TakeOff();

    Ref<Button> m_close;
    Ref<UIText> m_equipName;
    Ref<UIText> m_level;
    Ref<EquipItem> m_showItem;
    Ref<Image> m_propertyIcon;
    Ref<UIText> m_propertyValye;
    Ref<Button> m_reset;
    Ref<UIText> m_desc;
    Ref<Button> m_remove;
    Ref<Button> m_expand;
    Ref<Button> m_quick;
    Ref<Button> m_use;
    Ref<Button> m_btnMix;
    Ref<Transform> m_costList;
    Ref<Transform> m_costNode;
    Ref<SceneObject> m_maxLvDesc;
    Ref<CommonList> m_equipQualityProperty;
    Ref<SceneObject> m_equipLvUp;
    Ref<Image> m_equipQual;
    Ref<UIText> m_txtQual;

    bool m_isArmed = false;
    Shared<Msg::Equip> m_equip;
    int64_t m_equipUID = 0;
    int32_t m_levelLimit = 0;
    bool m_isAffordable = true;
    std::pair<int32_t, int32_t> m_missing;
};

/// Gives a piece's level materials back and returns it to level 1, or breaks it down into its own materials as well.
/// Opened with the piece's record.
class EquipResetLvWindow final : public UIWindow {
    ENGINE_TYPE(EquipResetLvWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    void ShowReset();
    void ShowDebase();
    void ShowReturns();

    Ref<EquipItem> m_mainItem;
    Ref<CommonList> m_returnList;
    Ref<Button> m_sure;
    Ref<UIText> m_ResetType;
    Ref<Toggle> m_ResetLvToggle;
    Ref<Toggle> m_DebaseToggle;
    Ref<UIColorEffect> m_BtnSureEffect;
    Ref<UIText> m_ReturnTips;
    Ref<UIText> m_CannotResetTips;
    Ref<UIText> m_Title;

    OrvenKit::List<Shared<Msg::Item>> m_itemList;
    Shared<Msg::Equip> m_mainInfo;
};

} // namespace TansyGame
