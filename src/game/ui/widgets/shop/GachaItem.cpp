/*
 * Draws the panel of one gacha and gives its two draw buttons the first way to pay that applies:
 * free, then tickets, then the plain cost. SetData stores the row, and RefreshGachaInfo rebuilds
 * texts and buttons from it, again on item changes, after a successful draw and when the free
 * draw's countdown ends. Draw clicks end in Draw, which sends the request; the reply returns
 * through the GachaSuccess signal. With the optional m_BtnFree the free draw has a button and a
 * countdown of its own; without it, a draw button takes that role.
 */
#include "game/ui/widgets/shop/GachaItem.h"

#include "engine/core/types/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/images/Image.h"
#include "game/features/activities/NetGacha.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetItem.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/CommonUtilsBattle.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/RedPointBadges.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/CommonMessages.h"
#include "game/messages/GachaMessages.h"
#include "game/messages/LoopActivityMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/GachaSignals.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/LoopActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Activity.h"
#include "game/tables/Gacha.h"
#include "game/tables/Item.h"
#include "game/tables/TrialMaps.h"
#include "game/tables/economy/VipEffect.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/GameSetting.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/framework/WindowIDsStaticCache.h"
#include "game/ui/widgets/ItemRows.h"
#include "game/ui/widgets/UIText.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/Timer.h"

#include <algorithm>

namespace TansyGame {

namespace {

constexpr int32_t kTextFreeIn = 1000049;
constexpr int32_t kLoopGacha = 2;

// Tickets and costs are arrays of an item id and a number. A shorter array means that this way of
// paying is not offered, and the check has to come before index 0 or 1 is read.
bool HasPair(TArrayView<int32_t> pair)
{
    return pair.Length() >= 2;
}

std::string FreeInText(float seconds)
{
    return DBConfig::Language::GetStringFormat(kTextFreeIn, CommonUtils::GetShortTimeStr(seconds));
}

} // namespace

ENGINE_REGISTER(GachaItem)
{
    ENGINE_FIELDS(m_BtnHelp, m_BtnBuyOne, m_BtnBuyTen, m_TxtGachaName, m_TxtRewardDesc, m_TxtLimitDesc, m_TxtTips1,
                  m_GachaIcon, m_GachaBottomIcon, m_FreeCountDown, m_FreeCountDownTxt, m_BtnTrial, m_TrialReward);
    // These may be missing from a layout, so each use below tests for null first.
    ENGINE_OPTIONAL_FIELDS(m_BtnFree, m_ActivityName, m_TxtTips2, m_TrialNode, m_SkipAnimaToggle);
}

void GachaItem::OnEnabled()
{
    WhileEnabled(Sig().Gacha.GachaSuccess.Subscribe(this, &GachaItem::GachaSuccess_slot));
    // Amounts decide which buttons show and what they cost, so a change of items rebuilds the
    // panel. It can arrive before SetData, which is why RefreshGachaInfo tests the row.
    WhileEnabled(Sig().Item.ItemChange.Subscribe(this, &GachaItem::RefreshGachaInfo));
}

void GachaItem::OnDisabled()
{
    StopCountdown();
}

void GachaItem::StopCountdown()
{
    OrvenKit::Timer::Cancel(m_TimerRef);
    m_TimerRef = {};
}

// Reads the row at the moment of the click, so it must not be called before SetData has stored
// one.
void GachaItem::Draw(GachaDrawType type) const
{
    NetGacha::sharedInstance().RequestGachaLottery(m_GachaConfig->id, static_cast<int8_t>(type));
}

void GachaItem::SetData(Row<DBConfig::Gacha> cfg, int32_t activityId)
{
    if (activityId > 0 && m_ActivityName) {
        if (const Row<DBConfig::Activity> activity = DBConfig::Activity::Get(activityId)) {
            m_ActivityName->SetText(DBConfig::Language::GetString(activity->Name));
        }
    }
    // Has to be stored before the two calls below, which read the row from the member.
    m_GachaConfig = cfg;
    m_TxtTips1->SetText(DBConfig::Language::GetString(cfg->LimitTips1));
    if (m_TxtTips2) {
        m_TxtTips2->SetText(DBConfig::Language::GetString(cfg->LimitTips2));
    }
    RefreshGachaInfo();
    SetTrialNode();
    CommonUtils::SetSpriteByConfigPath(m_GachaIcon, cfg->Icon);
    CommonUtils::SetSpriteByConfigPath(m_GachaBottomIcon, cfg->Bottom);
    const int32_t gacha = cfg->id;
    UIExtension::OnClickSet(m_BtnHelp, [gacha] {
        if (const Ref<WindowsManager> manager = CommonUtils::GetWindowManager()) {
            manager->Open(WindowIDsStatic::GachaProbabilityWindow(), gacha);
        }
    });
    if (m_SkipAnimaToggle) {
        m_SkipAnimaToggle->sceneObject()->SetActive(VipEffect::GetVipEffect(VipEffectType::GachaSkipAnima) > 0);
        // The id is part of the key, so skipping the animation is remembered for each gacha
        // separately.
        const std::string key = fmt::format("{}{}", GameSetting::kSkipDrawAnimationKey, gacha);
        // Loaded before this gacha's handler is bound, so filling the toggle does not save the
        // value back under its key.
        m_SkipAnimaToggle->SetOnSilently(GameSetting::Get(key, 0) == 1);
        UIExtension::OnValueChangeSet(m_SkipAnimaToggle,
                                      Delegate<bool>([key](bool isOn) { GameSetting::Save(key, isOn ? 1 : 0); }));
    }
}

void GachaItem::RefreshGachaInfo()
{
    if (!m_GachaConfig) {
        return;
    }
    const Row<DBConfig::Gacha> cfg = m_GachaConfig;
    m_TxtGachaName->SetText(DBConfig::Language::GetString(cfg->Name));
    m_TxtRewardDesc->SetText(DBConfig::Language::GetString(cfg->Des));
    const int32_t drawn = NetGacha::sharedInstance().GetGachaCountByCfgId(cfg->CountGroup);
    // Draws are counted by CountGroup, so gachas of one group share the limit: with a limit of 50
    // and 12 drawn, the text says 38.
    m_TxtLimitDesc->SetText(DBConfig::Language::GetStringFormat(cfg->LimitDes, cfg->CountLimt - drawn));
    if (m_BtnFree && HasPair(cfg->Replace2)) {
        // Layouts with a free button show one of the two draw buttons at a time. With Replace2
        // asking for 10 tickets, owning 10 shows the ten draw and owning 9 shows the single one.
        // Other layouts leave both as they are.
        const bool enoughForTen = CommonUtils::GetItemNum(cfg->Replace2[0]) >= cfg->Replace2[1];
        UIExtension::ShowParent(m_BtnBuyOne, !enoughForTen);
        UIExtension::ShowParent(m_BtnBuyTen, enoughForTen);
    }
    SetButtonState(cfg->Count1, m_BtnBuyOne, cfg->Replace1, cfg->Adv1, cfg->Cost1);
    SetButtonState(cfg->Count2, m_BtnBuyTen, cfg->Replace2, cfg->Adv2, cfg->Cost2);
}

// Tries the ways to pay in order and stops at the first that returns true. The cost comes last and
// its result is not needed, as nothing follows it.
void GachaItem::SetButtonState(int32_t count, Ref<Button> btn, TArrayView<int32_t> replace, int32_t cd,
                               TArrayView<int32_t> cost)
{
    RedPointBadges::BindIfBadged(btn->transform()->parent(), CondType::GachaItemCost, SValue::Ctor(replace));
    // The button is recognized by its count, so Count1 and Count2 must differ for the second
    // button to get its own draw types.
    const bool isFirst = count == m_GachaConfig->Count1;
    // A cd below 1 means that this button has no free draw.
    if (cd >= 1 && SetButtonByAdv(isFirst ? GachaDrawType::Free : GachaDrawType::SecondAdvert, cd, btn)) {
        return;
    }
    if (HasPair(replace)) {
        const GachaDrawType type = replace[1] == 1 ? GachaDrawType::OneTicket : GachaDrawType::Tickets;
        // The ticket attempt writes its price and click even when it returns false. If tickets are
        // short, the plain cost then writes over them; without a plain cost, the ticket price
        // stays on the button.
        if (SetButtonByCost(type, replace[0], replace[1], btn, true)) {
            return;
        }
    }
    if (HasPair(cost)) {
        SetButtonByCost(isFirst ? GachaDrawType::FirstCost : GachaDrawType::SecondCost, cost[0], cost[1], btn, false);
    }
}

// True means that btn itself became the free draw and needs no price. When m_BtnFree exists the
// result is always false, because btn must still get its tickets or cost.
bool GachaItem::SetButtonByAdv(GachaDrawType type, int32_t cd, Ref<Button> btn)
{
    RedPointBadges::BindIfBadged(m_BtnFree ? m_BtnFree->transform() : nullptr, CondType::GachaFree,
                                 SValue::Ctor(m_GachaConfig));
    const int32_t last = NetGacha::sharedInstance().GetGachaInfo(m_GachaConfig->id).m_singleFreeTime;
    const int32_t now = GameTime::GetServerTime(false);
    const int32_t gacha = m_GachaConfig->id;
    // The time of the last free draw has three cases: 0 means none yet, a positive time starts the
    // cooldown, and a negative value falls through to the end. With cd 300 and a last draw at
    // 1000, the draw is back at 1300.
    if (last == 0 || (last > 0 && now - last >= cd)) {
        if (m_BtnFree) {
            UIExtension::ShowParent(m_BtnFree, true);
            UIExtension::OnClickSet(m_BtnFree, [this, gacha] {
                CommonUtils::PlayVideo(Msg::AdvType::Gacha, Delegate<>([this] { Draw(GachaDrawType::Free); }), gacha);
            });
            m_FreeCountDown->SetActive(false);
            return false;
        }
        // The button has two faces, "adv" and "des", of which one is shown; SetCost switches them
        // back when a price is shown instead.
        UIExtension::ShowChild(btn->transform(), "adv", true);
        UIExtension::ShowChild(btn->transform(), "des", false);
        UIExtension::OnClickSet(btn, [this, type] { Draw(type); });
        return true;
    }
    if (last > 0) {
        // Without a free button there is nowhere to show the wait, so btn simply falls back to its
        // price.
        if (!m_BtnFree) {
            return false;
        }
        UIExtension::ShowParent(m_BtnFree, false);
        m_FreeCountDown->SetActive(true);
        // Refreshes also happen during the wait, for instance on an item change, and each
        // registers a new timer; the old one has to go first or two would write the same text.
        StopCountdown();
        // With cd 300, a last draw at 1000 and now at 1120, 180 seconds are left. The upper bound
        // matters when the last draw lies ahead of now: at 990 the sum gives 310, which is held at
        // 300.
        auto left = std::make_shared<float>(static_cast<float>(std::clamp(last + cd - now, 0, cd)));
        m_FreeCountDownTxt->SetText(FreeInText(*left));
        m_TimerRef = OrvenKit::Timer::Register(GameTime::kSecondTick,
                                               {this,
                                                [this, left](OrvenKit::Timer& timer) {
                                                    *left -= timer.duration();
                                                    m_FreeCountDownTxt->SetText(FreeInText(*left));
                                                    if (*left <= 0) {
                                                        // Must come before the refresh, which may register a
                                                        // new timer; stopping afterwards would cancel that
                                                        // one.
                                                        StopCountdown();
                                                        // The free draw is back: the refresh binds its button.
                                                        RefreshGachaInfo();
                                                    }
                                                }},
                                               {}, true, true, this);
        return false;
    }
    // A free draw that needs no advert.
    if (m_BtnFree) {
        m_FreeCountDown->SetActive(false);
        UIExtension::ShowParent(m_BtnFree, true);
        UIExtension::OnClickSet(m_BtnFree, [this] { Draw(GachaDrawType::Free); });
    }
    return false;
}

// Shows the price and binds the click whether or not the player can pay; the result only tells
// SetButtonState whether to look further.
bool GachaItem::SetButtonByCost(GachaDrawType type, int32_t itemId, int32_t itemCount, Ref<Button> btn, bool isReplace)
{
    const int32_t owned = NetItem::sharedInstance().GetItemNumByID(itemId);
    SetCost(btn, itemId, itemCount, owned, isReplace);
    UIExtension::OnClickSet(btn, [this, type, itemId, itemCount] {
        // The amount is checked again on the click, since it may have changed after the button was
        // drawn.
        if (CommonUtils::CheckResEnough(itemId, itemCount, true)) {
            Draw(type);
            return;
        }
        const Row<DBConfig::Item> item = DBConfig::Item::Get(itemId);
        // For an item without a LackJump entry, the player gets a tip and the shop is asked to
        // open. Items that have one get neither from here.
        if (item && item->LackJump.Length() == 0) {
            CommonUtils::ShowTips(UITexts::kItemLacking, CommonUtils::GetItemName(itemId));
            Sig().LoopActivity.OpenLoopActivityShop.Raise();
        }
    });
    return owned >= itemCount;
}

void GachaItem::SetCost(Ref<Button> btn, int32_t itemId, int32_t num, int32_t ownedNum, bool isReplace)
{
    if (!btn) {
        return;
    }
    UIExtension::ShowChild(btn->transform(), "des", true);
    UIExtension::ShowChild(btn->transform(), "adv", false);
    // The price stands beside the button under a common parent. The label is on the "Cost" node
    // itself and the icon on its first child, so this layout must be kept.
    const Ref<Transform> costNode = btn->transform()->parent()->Find("Cost");
    if (!costNode) {
        return;
    }
    if (const Row<DBConfig::Item> item = DBConfig::Item::Get(itemId)) {
        CommonUtils::SetSpriteByConfigPath(costNode->child(0)->GetComponent<Image>(), item->Icon);
    }
    std::string text;
    if (ownedNum < num) {
        text = isReplace ? fmt::format("{}/{}", CommonUtils::ConvertNumber(ownedNum, 100000), num)
                         : CommonUtils::ConvertNumber(num, 100000);
    } else {
        // Tickets show owned and needed, so 12 owned for a draw of 10 reads 12/10, while a plain
        // cost of 300 reads 300.
        text = isReplace ? fmt::format("{}/{}", ownedNum, num) : std::to_string(num);
    }
    if (const Ref<UIText> label = costNode->GetComponent<UIText>()) {
        label->SetText(text);
    }
}

void GachaItem::SetTrialNode()
{
    if (!m_TrialNode) {
        return;
    }
    // A TrialLevel below 1 means that the gacha has no trial stage.
    if (m_GachaConfig->TrialLevel < 1) {
        m_TrialNode->SetActive(false);
        return;
    }
    const Row<DBConfig::TrialMaps> trial = DBConfig::TrialMaps::Get(m_GachaConfig->TrialLevel);
    if (!trial) {
        ULogFile::sharedInstance().LogError("试玩关卡id找不到,gacha id:{0}", m_GachaConfig->id);
        return;
    }
    // The reward is shown until it has been taken; the trial can be started either way.
    m_TrialReward->sceneObject()->SetActive(!NetStage::sharedInstance().IsGetTrialStageReward(trial->id));
    m_TrialReward->SetData(trial->RewardItem, trial->RewardNum);
    const int32_t trialId = trial->id;
    UIExtension::OnClickSet(m_BtnTrial, [trialId] {
        CommonUtils::StartBattle(BattleArgs::Type::Trial,
                                 Delegate<>([trialId] { NetStage::sharedInstance().RequestTrialBegin(trialId); }));
    });
}

// The two counts have different keys: a loop gacha is counted by its own id, the others by the
// group they share.
int32_t GachaItem::GetGachaCount(Row<DBConfig::Gacha> config) const
{
    if (config->AgingType == kLoopGacha) {
        return NetLoopActivity::sharedInstance().GetTotalInfo(config->id).m_count;
    }
    return NetGacha::sharedInstance().GetGachaCountByCfgId(config->CountGroup);
}

void GachaItem::GachaSuccess_slot(const Msg::G2U_GachaLotterySuccess& msg)
{
    // The signal is raised for any gacha, so replies for other ids are dropped, as are those that
    // come before SetData.
    if (!m_GachaConfig || m_GachaConfig->id != msg.m_cfgId) {
        return;
    }
    // The free draw may just have been used, so its badge is checked again; valid() guards against
    // reaching for the system while it does not exist.
    if (RedPointSystem::valid()) {
        RedPointSystem::sharedInstance().TriggerCondCheck(CondType::GachaFree);
    }
    RefreshGachaInfo();
    WindowIDsStaticCache::TryGetOrOpenWindow(WindowIDsStatic::GachaWindow(), {SValue::Ctor(msg)});
}

} // namespace TansyGame
