/*
 * Runs the arena window, which switches between a page of rivals and a page for challenging the
 * one picked. Opening it subscribes to the rivals signal, picks up any unfinished refresh
 * cool-down, asks the server for rivals and draws what `NetArena` already holds; the answer
 * redraws the rivals. Picking a rival stores it in `m_data`, which `Fight()` later sends. The
 * line-up, the fight counts and the seconds left of the cool-down live in `NetArena`, so they
 * outlast the window, while the ticking timer belongs to the window. A small second window
 * previews the rewards.
 */
#include "game/ui/arena/ArenaFightWindow.h"

#include "engine/animation/Sequencer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PetData.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetArena.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/CondType.h"
#include "game/guides/MenuIds.h"
#include "game/guides/RedPointSystem.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ArenaMessages.h"
#include "game/signals/ArenaSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Item.h"
#include "game/tables/PartnerMain.h"
#include "game/tables/Pets.h"
#include "game/tables/Role.h"
#include "game/tables/Skill.h"
#include "game/tables/system/Global.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/UILists.h"
#include "game/ui/widgets/UINodes.h"
#include "game/ui/widgets/arena/ArenaWidgets.h"
#include "kit/core/services/Timer.h"

#include <cmath>

namespace TansyGame {

using OrvenKit::Timer;

namespace {

constexpr int32_t kTextRefresh = 1000375;
constexpr int32_t kTextFreeFights = 1000806;
constexpr int32_t kTextBoughtFights = 1000807;
constexpr int32_t kTextRivals = 1000815;
constexpr int32_t kTextChallengeRival = 1000852;
constexpr int32_t kTipNoMoreFights = 1010039;
constexpr int32_t kTipRefreshed = 1010302;
constexpr int32_t kTipLineUpFull = 1010303;
// Only this item's icon is used here; the price of a bought fight is checked against diamonds in
// `Fight()`.
constexpr int32_t kFightTicket = 108;

bool IsUnlocked(int32_t menu)
{
    return UnlockManager::sharedInstance().MenuIsUnlock(menu);
}

/// A follower's first skill, with its tag.
void ShowSkill(Ref<Transform> row, int32_t skillGroup)
{
    // Level 1 stands for the whole group, whatever level the follower's skill has reached. A group
    // without such a row hides the whole skill box, and the icon is left unset.
    const Row<DBConfig::Skill> skill = DBConfig::Skill::GetSkillByGroupAndLevel(skillGroup, 1);
    UIExtension::ShowChild(row, "skill_bg", skill != nullptr);
    if (!skill) {
        return;
    }
    CommonUtils::SetSpriteByConfigPath(UINodes::ComponentAt<Image>(row, "skill_bg/skill_icon"), skill->Icon);
    UIExtension::ShowChild(row, "skill_bg/skillTag", !skill->IconTag.empty());
    if (!skill->IconTag.empty()) {
        CommonUtils::SetSpriteByConfigPath(UINodes::ComponentAt<Image>(row, "skill_bg/skillTag"), skill->IconTag);
    }
}

/// The price of the next bought fight, or nothing when no price is set.
std::optional<int32_t> NextPrice()
{
    const TArrayView<int32_t> costs = DBConfig::Global::ArenaChllengeBuyArry();
    if (costs.Length() == 0) {
        return std::nullopt;
    }
    const int32_t bought = NetArena::sharedInstance().challengeBuyCount();
    // Past the end of the table the last price goes on applying. With prices 50, 100, 200, no
    // purchases give 50, two give 200, and five still give 200 because the index stops at 2. The
    // empty table has to be turned away first, as the index would become -1.
    return costs[std::min(bought, static_cast<int32_t>(costs.Length()) - 1)];
}

} // namespace

ENGINE_REGISTER(ArenaFightWindow)
{
    ENGINE_FIELDS(m_back_Btn, m_fight_Btn, m_refresh_Btn, m_reward_btn, m_ListPage, m_fightPage, m_fightList,
                  m_partnerList, m_petList, m_partner_lock, m_pet_lock, m_currentFightPlayer, m_own_fight_num,
                  m_fight_count, m_fight_name, m_item_icon, m_cost_count, m_partner_count, m_refresh_cd,
                  m_refresh_effect, m_title);
}

void ArenaFightWindow::OnAwake()
{
    UIExtension::OnClickSet(m_back_Btn, {this, &ArenaFightWindow::Back});
    UIExtension::OnClickSet(m_fight_Btn, {this, &ArenaFightWindow::Fight});
    UIExtension::OnClickSet(m_refresh_Btn, {this, &ArenaFightWindow::Refresh});
    UIExtension::OnClickSet(m_reward_btn,
                            [this] { windowsManager()->Open(WindowIDsStatic::ArenaFightRewardPreviewWindow()); });
    RedPointSystem::sharedInstance().BindRedPointPara(m_fight_Btn->transform(), CondType::ArenaChallenge,
                                                      SValue::Ctor(0));
}

void ArenaFightWindow::OnBeforeOpen()
{
    // Subscribed before `Show()` sends its request, because the answer arrives through this
    // signal.
    WhileOpen(Sig().Arena.ArenaFightPlayers.Subscribe(this, &ArenaFightWindow::OnFightPlayers));
    // Puts the refresh button into its idle state first; a cool-down with seconds left then
    // overrides that. `CancelCoolDown()` leaves `refreshTime` alone, so the test below still sees
    // the stored value.
    CancelCoolDown();
    // The cool-down waits while the window is closed, and goes on from where it stood.
    if (NetArena::sharedInstance().refreshTime > 0) {
        StartCoolDown(NetArena::sharedInstance().refreshTime);
    }
    Show();
}

void ArenaFightWindow::OnAfterClose()
{
    Leave();
}

void ArenaFightWindow::OnDispose()
{
    Leave();
}

// Stops the ticking without clearing `refreshTime`. Closed with 12 seconds left, the window starts
// again from 12, however long it was closed.
void ArenaFightWindow::Leave()
{
    CancelCoolDown();
}

void ArenaFightWindow::Show()
{
    // Cleared before the request so that its answer counts as the opening one and shows no tip.
    m_showTips = false;
    // The result is ignored here, unlike in `Refresh()`: opening the window starts no cool-down.
    // The rivals drawn below come from the list already held and are replaced when the answer
    // arrives.
    NetArena::sharedInstance().ReqArenaSelectRival();
    m_ListPage->SetActive(true);
    m_fightPage->SetActive(false);
    m_title->SetText(DBConfig::Language::GetString(kTextRivals));
    ShowRivals();
    ShowPartners();
    ShowPets();
    if (NetPlayer::valid()) {
        // Power is rounded up to a whole number, so 1234.2 shows as 1235.
        m_own_fight_num->SetText(StringUtils::Format(
            "{0}", static_cast<int32_t>(std::ceil(NetPlayer::sharedInstance().playerData().power))));
    }
    ShowChallengeCount();
}

void ArenaFightWindow::ShowRivals()
{
    const NetArena::Rivals rivals = NetArena::sharedInstance().fightList();
    m_fightList->SetListData<ArenaFightPlayerComponent>(
        rivals.Count(), [this, rivals](int32_t i, ArenaFightPlayerComponent& row) {
            row.ShowUI({this, &ArenaFightWindow::ShowFightPage}, rivals[i]);
        });
}

void ArenaFightWindow::OnFightPlayers()
{
    // The list that answers the opening comes quietly; one that answers a refresh says so.
    if (m_showTips) {
        CommonUtils::ShowTips(kTipRefreshed);
    }
    m_showTips = true;
    // Only the list is redrawn. `m_data` keeps the rival already picked, even if the new list no
    // longer holds it.
    ShowRivals();
}

// Remembers the rival for `Fight()`, which reads `m_data` and not the page. The card is the same
// component as a list row, but gets an empty callback here.
void ArenaFightWindow::ShowFightPage(const Shared<Msg::ArenaRivalInfo>& data)
{
    m_data = data;
    m_ListPage->SetActive(false);
    m_fightPage->SetActive(true);
    m_currentFightPlayer->ShowUI({}, data);
    m_title->SetText(DBConfig::Language::GetString(kTextChallengeRival));
}

// Goes back one step at a time: from the challenge page to the rivals, and from there out of the
// window. The list is shown as it stands, without a new request, and `m_data` stays set until
// another rival is picked.
void ArenaFightWindow::Back()
{
    if (m_fightPage->activeSelf()) {
        m_fightPage->SetActive(false);
        m_ListPage->SetActive(true);
        m_title->SetText(DBConfig::Language::GetString(kTextRivals));
        return;
    }
    Close();
}

void ArenaFightWindow::ShowPartners()
{
    m_partners.Clear();
    const bool unlocked = IsUnlocked(MenuIds::kPartners);
    if (unlocked) {
        for (const int32_t id : DBConfig::PartnerMain::GetKeys()) {
            const Row<DBConfig::PartnerMain> row = DBConfig::PartnerMain::Get(id);
            // The table decides first who may appear at all: rows that are hidden or whose
            // `PvpType` is not 1 drop out before the player's own data is looked up.
            if (!row || row->IfHide != 0 || row->PvpType != 1) {
                continue;
            }
            const Shared<PartnerData> partner = NetRole::sharedInstance().GetPartnerData(id);
            if (partner && partner->IsUnlocked()) {
                m_partners.Add(partner);
            }
        }
    }
    // The lock follows the menu, not the list: a player with the menu open but no usable partner
    // sees an empty list without the lock. With the menu locked the list is still set, with zero
    // rows.
    m_partner_lock->SetActive(!unlocked);
    const OrvenKit::List<Shared<PartnerData>> partners = m_partners;
    m_partnerList->SetListData(partners.Count(), [this, partners](int32_t i, Ref<Transform> row) {
        const Shared<PartnerData> partner = partners[i];
        ShowSkill(row, partner->skillId1());
        if (const Row<DBConfig::Role> role = partner->roleCfg()) {
            CommonUtils::SetSpriteByConfigPath(UINodes::ComponentAt<Image>(row, "icon"), role->HeadIcon);
        }
        const bool chosen = NetArena::sharedInstance().fightPartners().Contains(partner->id());
        const Ref<Toggle> toggle = row->GetComponent<Toggle>();
        // The old handler goes before the new one is added; otherwise a row drawn again would also
        // run the handler of the partner it showed before. The state is set silently because this
        // is drawing, not a choice by the player.
        toggle->onValueChanged.RemoveAll(toggle);
        toggle->SetOnSilently(chosen);
        UIExtension::ShowChild(row, "select", chosen);
        const int32_t id = partner->id();
        toggle->onValueChanged.Add(toggle, [this, row, toggle, id](bool on) {
            // A fourth partner is refused: the toggle goes back off.
            if (on && !NetArena::sharedInstance().fightPartners().Contains(id) &&
                NetArena::sharedInstance().fightPartners().Count() >= NetArena::MAX_FIGHT_PARTNER) {
                CommonUtils::ShowTips(kTipLineUpFull);
                // Silent, because an ordinary change would run this handler again with `on` false.
                // Switching a partner off never meets the limit, so a full line-up can always be
                // reduced.
                toggle->SetOnSilently(false);
                return;
            }
            NetArena::sharedInstance().SetFightPartner(id, on);
            UIExtension::ShowChild(row, "select", on);
            ShowPartnerCount();
        });
    });
}

void ArenaFightWindow::ShowPets()
{
    m_pets.Clear();
    const bool unlocked = IsUnlocked(MenuIds::kPets);
    if (unlocked) {
        const auto keys = DBConfig::Pets::GetKeys();
        // Walks the table backwards, so keys 1, 2, 3 are listed as 3, 2, 1; the partners keep the
        // table's order.
        for (int32_t i = static_cast<int32_t>(keys.Count()) - 1; i >= 0; --i) {
            const Shared<PetData> pet = NetPet::sharedInstance().GetPet(keys[i]);
            // The test of `cfg()` also serves the row code below, which reads the configuration
            // without checking it.
            if (pet && pet->isActive() && pet->cfg() && pet->cfg()->PvpType == 1) {
                m_pets.Add(pet);
            }
        }
    }
    m_pet_lock->SetActive(!unlocked);
    const OrvenKit::List<Shared<PetData>> pets = m_pets;
    m_petList->SetListData(pets.Count(), [pets](int32_t i, Ref<Transform> row) {
        const Shared<PetData> pet = pets[i];
        const Row<DBConfig::Pets> cfg = pet->cfg();
        UISprites::SetSprite(UINodes::ComponentAt<Image>(row, "tag"), UISprites::kPetAtlas,
                             StringUtils::Format("pet_tag_{0}", cfg->Tag));
        UISprites::SetSprite(UINodes::ComponentAt<Image>(row, "quality"), UISprites::kPetAtlas,
                             StringUtils::Format("effect_{0}", cfg->Quality));
        CommonUtils::SetSpriteByConfigPath(UINodes::ComponentAt<Image>(row, "icon"), cfg->ShowRes);
        // The line-up holds a single pet id, not a list as for partners, so the handler below
        // needs neither a limit nor a count.
        const bool chosen = NetArena::sharedInstance().fightPet() == pet->id();
        const Ref<Toggle> toggle = row->GetComponent<Toggle>();
        toggle->onValueChanged.RemoveAll(toggle);
        toggle->SetOnSilently(chosen);
        UIExtension::ShowChild(row, "select", chosen);
        const int32_t id = pet->id();
        toggle->onValueChanged.Add(toggle, [row, id](bool on) {
            NetArena::sharedInstance().SetFightPet(id, on);
            UIExtension::ShowChild(row, "select", on);
        });
    });
}

void ArenaFightWindow::ShowChallengeCount()
{
    NetArena& arena = NetArena::sharedInstance();
    const int32_t free = DBConfig::Global::ArenaChllengeFreeCountMax();
    const int32_t left = arena.challengeCount();
    m_fight_count->SetText(StringUtils::Format("{0}/{1}", left, free));
    if (const Row<DBConfig::Item> ticket = DBConfig::Item::Get(kFightTicket)) {
        CommonUtils::SetSpriteByConfigPath(m_item_icon, ticket->Icon);
    }
    m_fight_name->SetText(DBConfig::Language::GetString(kTextFreeFights));
    const std::optional<int32_t> price = NextPrice();
    // Purchases are shown only when no fights are left and a price exists. With 3 of 5 left the
    // text is "3/5" and the cost is hidden. With none left, 4 bought and a limit of 10, it becomes
    // "6/10" with the cost. Without a price it stays "0/5".
    const bool buying = left < 1 && price.has_value();
    m_cost_count->sceneObject()->SetActive(buying);
    if (buying) {
        const int32_t most = DBConfig::Global::ArenaChllengeBuyCountMax();
        m_cost_count->SetText(CommonUtils::ConvertNumber(*price, 100000));
        m_fight_count->SetText(StringUtils::Format("{0}/{1}", std::max(0, most - arena.challengeBuyCount()), most));
        m_fight_name->SetText(DBConfig::Language::GetString(kTextBoughtFights));
    }
    ShowPartnerCount();
}

void ArenaFightWindow::ShowPartnerCount()
{
    m_partner_count->SetText(StringUtils::Format("{0}/{1}", NetArena::sharedInstance().fightPartners().Count(),
                                                 NetArena::MAX_FIGHT_PARTNER));
}

void ArenaFightWindow::Refresh()
{
    // Holds for the whole cool-down, including one carried over from an earlier opening.
    if (NetArena::sharedInstance().refreshTime >= 1) {
        return;
    }
    // The cool-down starts only for a request that went out: the manager drops one while another awaits its answer.
    if (NetArena::sharedInstance().ReqArenaSelectRival()) {
        StartCoolDown(DBConfig::Global::ArenaRafreshCd());
    }
}

// Fights still left skip all the checks on buying. With none left, the purchase limit, the price
// and the diamonds must all pass; nothing is deducted here. Without a picked rival nothing is
// sent.
void ArenaFightWindow::Fight()
{
    NetArena& arena = NetArena::sharedInstance();
    if (arena.challengeCount() < 1) {
        // The limit has to be tested apart from the price, since `NextPrice()` keeps returning the
        // last price however many fights were bought.
        if (arena.challengeBuyCount() >= DBConfig::Global::ArenaChllengeBuyCountMax()) {
            CommonUtils::ShowTips(kTipNoMoreFights);
            ADPushManager::sharedInstance().ADPush(ADPushType::ArenaChallengeMax);
            return;
        }
        const std::optional<int32_t> price = NextPrice();
        // A missing price ends the attempt without a tip, and testing it first keeps `*price` from
        // being read when empty.
        if (!price || !CommonUtils::CheckResEnough(CommonUtils::kItemDiamonds, *price, true,
                                                   DBConfig::Language::GetString(UITexts::kNotEnoughMaterials))) {
            return;
        }
    }
    if (m_data) {
        arena.ReqArenaChallengeBegin(m_data);
    }
}

// Takes either the full configured time or the seconds left from an earlier opening. The text is
// set at once, as the first tick comes only a second later.
void ArenaFightWindow::StartCoolDown(int32_t seconds)
{
    NetArena::sharedInstance().refreshTime = seconds;
    m_refresh_Btn->SetInteractable(false);
    m_refresh_effect->SetEnabled(true);
    m_refresh_cd->SetText(StringUtils::Format("{0}", CommonUtils::GetShortTimeStr(seconds)));
    // At most one timer may run: each tick takes one second off `refreshTime`, so two would drain
    // it at double speed.
    Timer::Cancel(m_TimerRef);
    m_TimerRef = Timer::Register(1, {this, [this](Timer&) { OnCoolDownTick(); }}, {}, true);
}

void ArenaFightWindow::OnCoolDownTick()
{
    NetArena& arena = NetArena::sharedInstance();
    const int32_t left = arena.refreshTime - 1;
    // The count ends on the tick that would reach zero: from 2 it shows 1, and the next tick frees
    // the button, so 0 is never displayed.
    if (left < 1) {
        CancelCoolDown();
        // Needed because `CancelCoolDown()` does not touch this value. Left at 1, it would make
        // `Refresh()` go on refusing and start the cool-down again at the next opening.
        arena.refreshTime = 0;
        return;
    }
    // Stored on every tick, so closing at any moment keeps the right remainder.
    arena.refreshTime = left;
    m_refresh_cd->SetText(StringUtils::Format("{0}", CommonUtils::GetShortTimeStr(left)));
}

// Restores the idle look of the refresh button as well as stopping the timer. It also runs when no
// timer was started, as on a first opening, and the reference is emptied so that a later call does
// not hold on to a cancelled timer.
void ArenaFightWindow::CancelCoolDown()
{
    Timer::Cancel(m_TimerRef);
    m_TimerRef = {};
    m_refresh_Btn->SetInteractable(true);
    m_refresh_effect->SetEnabled(false);
    m_refresh_cd->SetText(DBConfig::Language::GetString(kTextRefresh));
}

// -- What a win brings -----------------------------------------------------------------------------------------------

ENGINE_REGISTER(ArenaFightRewardPreviewWindow)
{
    ENGINE_FIELDS(m_itemList);
}

void ArenaFightRewardPreviewWindow::OnBeforeOpen()
{
    // The rewards are fetched before the window opens and kept in `m_list`, which is what the item
    // list is given to show.
    m_list = NetArena::sharedInstance().SeasonRewards(true);
    UILists::ShowItems(m_itemList, m_list);
}

} // namespace TansyGame
