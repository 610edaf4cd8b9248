#pragma once

#include "engine/core/Event.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace DBConfig {
class Item;
class Role;
} // namespace DBConfig

namespace TansyGame::Msg {
struct Equip;
struct Item;
} // namespace TansyGame::Msg

namespace TansyGame {

class LoopList;
class UIText;

/// The lobby's bag: the hero's eight worn slots, the hero holding the worn weapon, the hero's hit points, attack,
/// defence and power, and one list of the unworn equipment followed by a titled section of bag items. It asks the
/// server for nothing: its cells open the equipment and item windows, and it redraws on their results.
class StorageWindow final : public UIWindow {
    ENGINE_TYPE(StorageWindow, UIWindow);

public:
    enum class SortType : int32_t { Slot, Lv, Quailty, Max };

    struct EquipData {
        int64_t id = 0;
        int32_t cid = 0;
        int32_t qual = 0;
        int32_t lv = 0;
        int32_t slot = 0;
        int32_t order = 0;
        Shared<Msg::Equip> netEquip;
    };
    using BagItem = std::pair<Row<DBConfig::Item>, Shared<Msg::Item>>;

    /// Stable, so that pieces with equal keys keep the store's order.
    static void SortEquips(std::vector<EquipData>& equips, SortType sort);

    const std::vector<EquipData>& equipList() const { return m_equipList; }
    const std::vector<BagItem>& itemList() const { return m_itemList; }
    SortType sortType() const { return m_sortType; }

    int32_t lineNodeCount = 4;

protected:
    void OnAwake() override;
    void OnEnabled() override;
    void OnBeforeOpen() override;
    void OnDisabled() override;

private:
    void RefreshEquip();
    void SetEquipListInfo();
    void SetScrollInfo(int32_t index, Ref<Transform> clone);
    void SetArmedEquipInfo();
    void SetTitle();
    void OnClickSort();
    void UpdateProperty();
    void DoPropertyTween(Ref<UIText> txt, float start, float end);
    void SetRole(int32_t roleId);
    void SetWeapon();
    Ref<Transform> GetWeaponPoint(std::string_view slot) const;
    void UnloadWeapon();
    void UnloadRole();
    void ChangeEquipSuccess(int32_t pos);
    int32_t EquipRows() const;

    Ref<UIText> m_ATK;
    Ref<UIText> m_HP;
    Ref<UIText> m_DEF;
    Ref<UIText> m_Power;
    Ref<Transform> m_armedEquips;
    Ref<LoopList> m_equipScroll;
    Ref<SceneObject> m_empty;
    Ref<Transform> m_roleNode;
    Ref<Transform> m_Title;
    Ref<Button> m_BtnMix;

    SortType m_sortType = SortType::Quailty;
    std::vector<EquipData> m_equipList;
    std::vector<BagItem> m_itemList;
    Ref<SceneObject> m_roleObj;
    Ref<SceneObject> m_weaponObj;
    int32_t m_roleId = 0;
    int32_t m_weaponId = 0;
    int32_t m_CurSortType = 2;
    std::array<std::string, 3> m_sortDesc;
    float m_OldHp = 0;
    float m_oldAtk = 0;
    float m_oldDef = 0;
    Row<DBConfig::Role> m_RoleCfg;
};

} // namespace TansyGame
