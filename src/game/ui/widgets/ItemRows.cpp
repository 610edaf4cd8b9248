/*
 * Fills list rows for item counts, mails and shop packs from table rows and server records. A mail
 * row keeps its mail, and its click handler, set once, reads that mail when pressed. A pack row
 * first builds m_ListData from its config and the player's picks, then lets the item list draw
 * from it by index. Buy looks the purchase and pick records up again when pressed, and either
 * reports the pack sold out, sends the request or opens the window for picking.
 */
#include "game/ui/widgets/ItemRows.h"
#include "game/tools/CommonUtils.h"

#include "engine/ui/controls/Button.h"
#include "game/features/lobby/NetMail.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/MailMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/net/GameTime.h"
#include "game/tables/Global.h"
#include "game/tables/Item.h"
#include "game/tables/Language.h"
#include "game/tables/OptionalDrop.h"
#include "game/tables/OptionalItem.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/EquipItem.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>
#include <charconv>

namespace TansyGame {

namespace {

constexpr int32_t kTextDeleteTime = 1000092;
constexpr int32_t kTextSoldOut = 1000066;

} // namespace

// -- A count of an item ----------------------------------------------------------------------------------------------

ENGINE_REGISTER(SimpleItem)
{
    ENGINE_FIELDS(m_Icon, m_Num);
}

void SimpleItem::SetData(int32_t id, int32_t num)
{
    // An id without a row changes nothing in the cell.
    const Row<DBConfig::Item> item = DBConfig::Item::Get(id);
    if (!item) {
        return;
    }
    if (m_Icon) {
        CommonUtils::SetSpriteByConfigPath(m_Icon, item->Icon);
    }
    m_Num->SetText("x" + std::to_string(num));
}

ENGINE_REGISTER(ItemData)
{
    type.Field("index", &ItemData::m_index);
}

// -- A mail ----------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(MailItem)
{
    ENGINE_FIELDS(m_MailIcon, m_MailName, m_MailDate, m_DeleteTime, m_Mask, m_BtnMail);
}

void MailItem::OnCreate()
{
    // Set once per cell. The handler reads m_MialInfo when pressed, so SetMailData need not set it
    // again for another mail, and a press before the first mail does nothing.
    UIExtension::OnClickSet(m_BtnMail, [this] {
        if (!m_MialInfo) {
            return;
        }
        NetMail::sharedInstance().RequestReadMail(m_MialInfo->m_mailId);
        if (const Ref<WindowsManager> manager = CommonUtils::GetWindowManager()) {
            manager->Open(WindowIDsStatic::MailDetailWindow(), m_MialInfo);
        }
    });
}

// "@1000066" gives text 1000066, while "@", "@12a" and a number too large for int32_t give an
// empty title. A title without "@" goes through SentText.
std::string MailItem::TitleOf(std::string_view title)
{
    if (!title.starts_with('@')) {
        return CommonUtils::SentText(title);
    }
    int32_t textId = 0;
    const std::string_view digits = title.substr(1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), textId);
    // The end must be checked as well, because from_chars succeeds on "12a" and merely stops at
    // the "a".
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return {};
    }
    return DBConfig::Language::GetString(textId);
}

void MailItem::SetMailData(Shared<Msg::MailInfo> mail)
{
    // `mail` must not be null: it is read right below.
    m_MialInfo = std::move(mail);
    const Msg::MailInfo& info = *m_MialInfo;
    // A cell is reused for other mails, so a title that says nothing still clears the last one.
    m_MailName->SetText(TitleOf(info.m_mailTitle));
    const int32_t expiry = DBConfig::Global::GetIntValue("EmailDeleteTime1");
    const bool hasItems = info.m_items.Count() > 0;
    // A mail with items is done when they are collected, not when it is read. One that was read
    // but not collected therefore keeps the closed box and no mask.
    const bool done = hasItems ? info.m_receive : info.m_read;
    if (m_Mask) {
        m_Mask->SetActive(done);
    }
    if (m_MailIcon) {
        CommonUtils::SetSpriteByConfigPath(m_MailIcon, done       ? "UIMain/mail_04"
                                                       : hasItems ? "Common/box_close"
                                                                  : "UIMain/mail_03");
    }
    if (m_MailDate) {
        m_MailDate->SetText(CommonUtils::GetDateTimeText(GameTime::GetDateTimeByTime(info.m_time, true)));
    }
    if (m_DeleteTime) {
        // The lifetime is added to the sending time. With a lifetime of 100, a mail sent at 1000
        // has 50 left at 1050, and from 1100 on it shows 0.
        const int32_t left = std::max(0, expiry + info.m_time - GameTime::GetServerTime(false));
        m_DeleteTime->SetText(DBConfig::Language::GetStringFormat(kTextDeleteTime, CommonUtils::GetShortTimeStr(left)));
    }
}

// -- A pack of choice ------------------------------------------------------------------------------------------------

ENGINE_REGISTER(OpentionalItemComponent)
{
    ENGINE_FIELDS(m_ShopGoodsName, m_BtnBuy, m_BtnGot, m_BtnPrice, m_BuyCount, m_ItemList);
}

void OpentionalItemComponent::GetItemCount(const DBConfig::OptionalItem& cfg)
{
    // Built anew each time, in the order shown: the free items of type 1, the fixed items, then
    // the two picks.
    m_ListData.Clear();
    if (cfg.Type == 1) {
        CommonUtils::GetFreeItemList(m_ListData, cfg.CostValue);
    }
    if (cfg.Item1 > 0) {
        m_ListData.Add(CommonUtils::MakeItem(cfg.Item1, cfg.Num1));
    }
    if (cfg.Item2 > 0) {
        m_ListData.Add(CommonUtils::MakeItem(cfg.Item2, cfg.Num2));
    }
    // Null when there is no record of picks for this pack; both picks then count as not made.
    const OptionalItemSelectData* picks = NetShop::sharedInstance().GetOptionalItemSelectInfo(cfg.id);
    // Each choice adds one record at most. A pick with a row shows its object; failing that, a
    // group id above 0 adds a record with id 0 as the empty place. With no picks and groups 5 and
    // 0, a single empty place is added.
    for (const auto [group, picked] : {std::pair{cfg.OptionalDrop1, picks ? picks->optional1Drop : 0},
                                       {cfg.OptionalDrop2, picks ? picks->optional2Drop : 0}}) {
        const Row<DBConfig::OptionalDrop> drop = picks ? DBConfig::OptionalDrop::Get(picked) : nullptr;
        if (drop) {
            m_ListData.Add(CommonUtils::MakeItem(drop->ObjectId, drop->ObjectNum));
        } else if (group > 0) {
            m_ListData.Add(CommonUtils::MakeItem(0, 0));
        }
    }
}

void OpentionalItemComponent::SetData(Row<DBConfig::OptionalItem> cfg)
{
    m_Id = cfg->id;
    // Must come before the list is filled, since both the cell count and the cells are taken from
    // m_ListData.
    GetItemCount(*cfg);
    m_ShopGoodsName->SetTextById(cfg->Name);
    // Captures the row by value, because the handlers run long after SetData has returned.
    const auto openPicks = [cfg] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::SelectRewardWindow(), cfg); };
    // The list keeps this callback for its Refresh, and it reads m_ListData by index each time.
    // Whoever rebuilds m_ListData with another length must set the list's data again.
    m_ItemList->SetListData(static_cast<int32_t>(m_ListData.Count()),
                            [this, openPicks](int32_t i, Ref<Transform> cell) {
                                const Shared<Msg::Item>& record = m_ListData[i];
                                // An empty place has id 0 and no item to draw, so EquipItem is
                                // left out.
                                if (record->m_cfgId > 0) {
                                    cell->GetComponent<EquipItem>()->SetData(record, false);
                                }
                                const Ref<Transform> add = cell->Find("Add");
                                if (add) {
                                    // Set both ways, since a reused cell may have been an empty
                                    // place before and hold an item now.
                                    add->sceneObject()->SetActive(record->m_cfgId == 0);
                                    UIExtension::OnClickSet(add->GetComponent<Button>(), openPicks);
                                }
                                // Comes after EquipItem::SetData, which sets a click of its own.
                                // The order matters where both use the same button: here a press
                                // should open the picks, not the item's details.
                                if (const Ref<Button> button = cell->GetComponent<Button>()) {
                                    UIExtension::OnClickSet(button, openPicks);
                                }
                            });
    if (m_BtnPrice) {
        m_BtnPrice->SetCostInfo(cfg->Type, cfg->CostValue, 0);
    }
    const Shared<Msg::OptionalItem> record = NetShop::sharedInstance().GetOptionalItemInfo(cfg->id);
    const int32_t bought = record ? record->m_count : 0;
    if (m_BuyCount) {
        // An unlimited pack shows neither a remaining count nor the sold-out mark. With a limit of
        // 3 and 1 bought, 2 are left; with 3 bought, 0 are left and the mark appears.
        if (cfg->CostNum == kUnlimitedPurchases) {
            m_BtnGot->SetActive(false);
            m_BuyCount->SetText("");
        } else {
            m_BuyCount->SetText(
                DBConfig::Language::GetStringFormat(UITexts::kLeft, std::max(0, cfg->CostNum - bought)));
            m_BtnGot->SetActive(cfg->CostNum - bought < 1);
        }
    }
    if (m_BtnBuy) {
        UIExtension::OnClickSet(m_BtnBuy, [this, cfg] { Buy(cfg); });
    }
}

void OpentionalItemComponent::Buy(Row<DBConfig::OptionalItem> cfg)
{
    // Looked up again instead of taken from SetData, because the count may have changed since the
    // row was drawn.
    const Shared<Msg::OptionalItem> record = NetShop::sharedInstance().GetOptionalItemInfo(cfg->id);
    const uint32_t bought = record ? record->m_count : 0;
    // A limit of -1 read as unsigned is above any count: the pack is never sold out.
    if (static_cast<uint32_t>(cfg->CostNum) <= bought) {
        CommonUtils::ShowTips(kTextSoldOut);
        return;
    }
    const OptionalItemSelectData* picks = NetShop::sharedInstance().GetOptionalItemSelectInfo(cfg->id);
    // A group needs a pick only if its id is above 0. A record of picks must exist even when
    // neither group needs one; without it the picking window opens.
    const bool allPicked = picks != nullptr && (cfg->OptionalDrop1 <= 0 || picks->optional1Drop != 0) &&
                           (cfg->OptionalDrop2 <= 0 || picks->optional2Drop != 0);
    if (allPicked) {
        // The request below is sent just for packs of type 0; any other type is logged and nothing
        // is bought.
        if (cfg->Type != 0) {
            ULogFile::sharedInstance().LogError("自选礼包购买货币类型配置错误：cfgid:{0}", cfg->id);
            return;
        }
        NetShop::sharedInstance().RequestOptionalItemSelect(cfg->id);
        return;
    }
    CommonUtils::GetWindowManager()->Open(WindowIDsStatic::SelectRewardWindow(), cfg);
}

} // namespace TansyGame
