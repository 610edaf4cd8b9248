#pragma once

#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"

namespace Engine {
class Button;
class Image;
class InputField;
class Sequencer;
} // namespace Engine

namespace DBConfig {
class Item;
}

namespace TansyGame {

namespace Msg {
struct Equip;
struct Item;
} // namespace Msg

class UIText;
class WindowsManager;

enum class ItemType : int32_t { Item, Equip };

/// The cell of anything the player can own: an item with its count, or a piece of equipment with its slot, level and
/// star. A click tells more of it. Every widget is optional.
class EquipItem final : public Widget {
    ENGINE_TYPE(EquipItem, Widget);

public:
    /// Equipment at level 1 when `id` is a piece, else an item. Without `isSetOnclick` a click only sounds.
    void SetData(int32_t id, int32_t num, bool isSetOnclick);
    /// An item whose id is a piece shows as that piece at level 1; none shows the empty cell.
    void SetData(const Shared<Msg::Item>& data, bool isShowLv);
    void SetData(const Shared<Msg::Equip>& data, bool isShowLv);
    /// None shows the empty cell.
    void SetEquip(const Shared<Msg::Equip>& equip, bool isShowLv);
    void SetItem(const Shared<Msg::Item>& item);
    /// An item of the bag, whose click offers to use it.
    void SetBagData(const Shared<Msg::Item>& item);
    /// The animation of something obtained.
    void PlayItemAnima();
    void ClearData();
    void OnClickEquipItem();
    Ref<Button> button() const { return m_btn; }

    ItemType type() const { return m_Type; }
    Row<DBConfig::Item> itemCfg() const { return m_ItemCfg; }
    /// What the cell shows: an item with its count, or a piece of equipment, as its type says; null when empty.
    const Shared<Msg::Item>& item() const { return m_Item; }
    const Shared<Msg::Equip>& equip() const { return m_Equip; }
    Ref<SceneObject> lockMark() const { return m_Lock; }
    Ref<SceneObject> selectMark() const { return m_Select; }

    /// The frame of a two-digit quality: its stars' digit becomes 1 where it has stars.
    static int32_t QualityFrame(int32_t quality);

protected:
    void OnEnabled() override;

private:
    void ShowFrame(int32_t quality);
    void ShowEmpty();

    Ref<Button> m_btn;
    Ref<Image> m_quality;
    Ref<SceneObject> m_Lock;
    Ref<SceneObject> m_Select;
    Ref<Image> m_Star;
    Ref<UIText> m_starNum;
    Ref<Image> m_icon;
    Ref<UIText> m_num;
    Ref<UIText> m_lv;
    /// The name of what the cell shows, where a cell has room to name it.
    Ref<UIText> m_name;
    Ref<Sequencer> m_Anima;
    Ref<Image> m_Slot;
    Ref<SceneObject> m_S;
    Ref<InputField> m_ItemId;
    Ref<Image> m_SlotBg;
    Ref<WindowsManager> m_manager;
    ItemType m_Type = ItemType::Item;
    Shared<Msg::Equip> m_Equip;
    Shared<Msg::Item> m_Item;
    Row<DBConfig::Item> m_ItemCfg;
};

} // namespace TansyGame
