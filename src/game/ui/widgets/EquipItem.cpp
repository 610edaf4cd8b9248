/*
 * Fills a reusable cell with either an item or a piece of equipment, looked up by config id. The
 * SetData overloads choose between the two by whether the equipment table has a row for the id,
 * hand over to SetEquip or SetItem, and then set the button's click. Those two record the data and
 * its type before they draw, and OnClickEquipItem reads that state at the time of the press.
 * Called directly, SetEquip and SetItem leave the click as it was.
 */
#include "game/ui/widgets/EquipItem.h"

#include "engine/animation/Sequencer.h"
#include "engine/ui/controls/InputField.h"
#include "game/messages/ItemMessages.h"
#include "game/tables/Item.h"
#include "game/tables/growth/Equip.h"
#include "game/tables/system/Language.h"
#include "game/tools/SFX.h"
#include "game/ui/UI.h"
#include "kit/base/runtime/text/Format.h"

namespace TansyGame {

namespace {

// The frame of a cell with nothing in it, drawn by ShowEmpty as "ItemQuality_1".
constexpr int32_t kEmptyFrame = 1;
/// Most counters abbreviate from 100000; a cell is small.
constexpr float kCountAbbreviatedFrom = 10000;

using UIExtension::Show;

// Skips a null reference, so callers can write to a text the cell may lack without checking first.
template <class Text>
void Write(const Ref<Text>& text, std::string_view what)
{
    if (text) {
        text->SetText(what);
    }
}

} // namespace

ENGINE_REGISTER(EquipItem)
{
    // These strings are the registered field names, and some differ from their members, as
    // "quality" does from m_quality. Renaming a member does not call for a new string here.
    type.Field("m_btn", &Self::m_btn).Optional();
    type.Field("quality", &Self::m_quality).Optional();
    type.Field("Lock", &Self::m_Lock).Optional();
    type.Field("Select", &Self::m_Select).Optional();
    type.Field("Star", &Self::m_Star).Optional();
    type.Field("starNum", &Self::m_starNum).Optional();
    type.Field("icon", &Self::m_icon).Optional();
    type.Field("num", &Self::m_num).Optional();
    type.Field("lv", &Self::m_lv).Optional();
    type.Field("name", &Self::m_name).Optional();
    type.Field("m_Anima", &Self::m_Anima).Optional();
    type.Field("m_Slot", &Self::m_Slot).Optional();
    type.Field("m_S", &Self::m_S).Optional();
    type.Field("m_ItemId", &Self::m_ItemId).Optional();
    type.Field("m_SlotBg", &Self::m_SlotBg).Optional();
}

// The tens digit is the tier and the ones digit the stars: 30 stays 30, while 31 and 34 both give
// 31, so starred qualities of one tier share a frame.
int32_t EquipItem::QualityFrame(int32_t quality)
{
    return quality % 10 == 0 ? quality : quality / 10 * 10 + 1;
}

void EquipItem::OnEnabled()
{
    m_manager = CommonUtils::GetWindowManager();
    Show(m_Select, false);
}

void EquipItem::SetData(int32_t id, int32_t num, bool isSetOnclick)
{
    // A piece gets a made-up record at level 1, and `num` is then ignored. The level is not shown,
    // since SetEquip is told false.
    if (DBConfig::Equip::Get(id)) {
        auto equip = MakeShared<Msg::Equip>();
        equip->m_cfgId = id;
        equip->m_level = 1;
        SetEquip(equip, false);
    } else {
        auto item = MakeShared<Msg::Item>();
        item->m_cfgId = id;
        item->m_num = num;
        SetItem(item);
    }
    if (m_btn) {
        // Without `isSetOnclick` an empty handler is given instead of skipping the call, because
        // this cell may have been filled before with a click that opens something.
        UIExtension::OnClickSet(m_btn,
                                isSetOnclick ? Delegate<>{this, &EquipItem::OnClickEquipItem} : Delegate<>{[] {}});
    }
}

void EquipItem::SetData(const Shared<Msg::Item>& data, bool isShowLv)
{
    // Null must be caught first, since the next test reads the id from the data. It goes to
    // SetEquip, which draws the empty cell.
    if (!data) {
        SetEquip(nullptr, isShowLv);
    } else if (DBConfig::Equip::Get(data->m_cfgId)) {
        auto equip = MakeShared<Msg::Equip>();
        equip->m_cfgId = data->m_cfgId;
        equip->m_level = 1;
        SetEquip(equip, isShowLv);
    } else {
        SetItem(data);
    }
    if (m_btn) {
        UIExtension::OnClickSet(m_btn, {this, &EquipItem::OnClickEquipItem});
    }
}

void EquipItem::SetData(const Shared<Msg::Equip>& data, bool isShowLv)
{
    SetEquip(data, isShowLv);
    if (m_btn) {
        UIExtension::OnClickSet(m_btn, {this, &EquipItem::OnClickEquipItem});
    }
}

void EquipItem::SetEquip(const Shared<Msg::Equip>& equip, bool isShowLv)
{
    if (m_ItemId && equip) {
        m_ItemId->SetText(StringUtils::FormatFast("{0}", equip->m_cfgId));
    }
    // Stored before the early returns, so that equip() gives null for a cell that was set to none.
    m_Equip = equip;
    m_Type = ItemType::Equip;
    if (!equip) {
        ShowEmpty();
        return;
    }
    // Both rows are needed: the item row gives name, icon, quality and rank, and the equipment row
    // gives the slot.
    m_ItemCfg = DBConfig::Item::Get(equip->m_cfgId);
    const Row<DBConfig::Equip> row = DBConfig::Equip::Get(equip->m_cfgId);
    if (!m_ItemCfg || !row) {
        // A cell copied from another must not go on showing that one.
        ShowEmpty();
        return;
    }
    Show(m_S, m_ItemCfg->Rank > 0);
    Write(m_name, DBConfig::Language::GetString(m_ItemCfg->Name));
    // Equipment has no count, so one left from an item shown here earlier is cleared.
    Write(m_num, "");
    Write(m_lv, isShowLv ? StringUtils::FormatFast("Lv.{0}", equip->m_level) : std::string());
    if (m_icon) {
        Show(m_icon, true);
        CommonUtils::SetSpriteByConfigPath(m_icon, m_ItemCfg->Icon);
    }
    ShowFrame(m_ItemCfg->Quality);
    if (m_Slot) {
        UISprites::SetSprite(m_Slot, "@StorageWindow", StringUtils::FormatFast("Property{0}", row->Slot));
    }
    // Quality 34 has frame 31, and 31 / 10 is 3, so the background is "eqback3".
    if (m_SlotBg) {
        UISprites::SetSprite(m_SlotBg, "@Common",
                             StringUtils::FormatFast("eqback{0}", QualityFrame(m_ItemCfg->Quality) / 10));
        Show(m_SlotBg, true);
    }
    // Quality 34 shows the star sprite "ExtraQuality_3" with the number 4. Quality 30 has no
    // stars, so the star is hidden and its number is left unwritten.
    const int32_t stars = m_ItemCfg->Quality % 10;
    if (m_Star) {
        Show(m_Star, stars != 0);
        if (stars != 0) {
            UISprites::SetSprite(m_Star, "@Common",
                                 StringUtils::FormatFast("ExtraQuality_{0}", m_ItemCfg->Quality / 10));
            Write(m_starNum, StringUtils::FormatFast("{0}", stars));
        }
    }
}

// `item` must not be null, as it is read at once. SetData deals with null before it comes here;
// SetBagData passes its argument straight on.
void EquipItem::SetItem(const Shared<Msg::Item>& item)
{
    if (m_ItemId) {
        m_ItemId->SetText(StringUtils::FormatFast("{0}", item->m_cfgId));
    }
    m_Item = item;
    m_Type = ItemType::Item;
    m_ItemCfg = DBConfig::Item::Get(item->m_cfgId);
    if (m_ItemCfg) {
        if (m_icon) {
            Show(m_icon, true);
            CommonUtils::SetSpriteByConfigPath(m_icon, m_ItemCfg->Icon);
        }
        ShowFrame(m_ItemCfg->Quality);
    }
    Write(m_name, m_ItemCfg ? DBConfig::Language::GetString(m_ItemCfg->Name) : std::string());
    // A count below 1 is left blank, so a caller can pass 0 to show an item without a number.
    Write(m_num, item->m_num < 1 ? std::string() : CommonUtils::ConvertNumber(item->m_num, kCountAbbreviatedFrom));
    Write(m_lv, "");
    // The star and the slot background belong to equipment. They are hidden here because the same
    // cell may have shown a piece before.
    Show(m_Star, false);
    Show(m_SlotBg, false);
    Show(m_S, m_ItemCfg && m_ItemCfg->Rank > 0);
}

void EquipItem::SetBagData(const Shared<Msg::Item>& item)
{
    SetItem(item);
    if (m_btn) {
        // The row is read from the cell when it is pressed, not when the handler is set, so it is
        // the row of the latest fill. The flag is true here and false in OnClickEquipItem.
        UIExtension::OnClickSet(m_btn, [this] { CommonUtils::ShowItemInfo(m_ItemCfg, true); });
    }
}

void EquipItem::PlayItemAnima()
{
    // The sound is started from the animation's callback, so a cell without an animation is silent
    // as well.
    if (m_Anima) {
        m_Anima->Replay([] { SFX::PostUI("item_get"); });
    }
}

void EquipItem::ClearData()
{
    m_num->SetText("");
    m_lv->SetText("");
    ShowEmpty();
}

void EquipItem::OnClickEquipItem()
{
    // The detail window takes the equipment record itself, so it needs one. Otherwise the item row
    // is enough for the info popup.
    if (m_Type == ItemType::Equip && m_Equip) {
        if (m_manager) {
            m_manager->Open(WindowIDsStatic::EquipDetailWindow(), m_Equip);
        }
    } else {
        CommonUtils::ShowItemInfo(m_ItemCfg, false);
    }
}

void EquipItem::ShowFrame(int32_t quality)
{
    if (m_quality) {
        UISprites::SetSprite(m_quality, "@Common", StringUtils::FormatFast("ItemQuality_{0}", QualityFrame(quality)));
    }
}

void EquipItem::ShowEmpty()
{
    Show(m_icon, false);
    Write(m_name, "");
    if (m_quality) {
        UISprites::SetSprite(m_quality, "@Common", StringUtils::FormatFast("ItemQuality_{0}", kEmptyFrame));
    }
}

} // namespace TansyGame
