/*
 * Runs the boss rush window and its rankings on data that NetBossRush requests and holds. The
 * records' signal fills the list of bosses; switching an entry on selects its boss, which sets the
 * details, the model and the buttons and asks for the boss's base ranking. OnFrame then keeps the
 * health and the countdown going, and refills the list when the selected boss changes state. The
 * ranking window has two modes, chosen by its first argument: with a boss's record it shows damage
 * rankings with a tab for each boss, without one the ranking of the guilds.
 */
#include "game/ui/modes/BossRushWindows.h"
#include "game/features/stages/CommonUtilsBattle.h"
#include "game/tools/CommonUtils.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetGuild.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/NetBossRush.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/BossRushMessages.h"
#include "game/messages/GuildMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/net/GameTime.h"
#include "game/net/NetShell.h"
#include "game/signals/BossRushSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/BossRush.h"
#include "game/tables/BossRushMaps.h"
#include "game/tables/system/Global.h"
#include "game/tools/TextManager.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/UIValues.h"
#include "game/ui/widgets/modes/RankItems.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/presentation/PrefabLoader.h"

#include <algorithm>

namespace TansyGame {

namespace {

using BossState = BossRushWindow::BossState;

// Seconds between two refreshes of the health bar, and between two checks of the boss's state.
constexpr float kHpRefreshSeconds = 1;
// Seconds between two refreshes of the countdown to a boss's opening.
constexpr float kTimeRefreshSeconds = 5;

constexpr int32_t kTextAttempts = 1000059;
constexpr int32_t kTextGone = 1000704;
constexpr int32_t kTextArrivesIn = 1000705;
constexpr int32_t kTipNoGuild = 1000706;
constexpr int32_t kTextDamageRanking = 1000728;
constexpr int32_t kTextDamageRankingDesc = 1000729;
constexpr int32_t kTextGuildRanking = 1000446;
constexpr int32_t kTextGuildRankingDesc = 1000449;
constexpr int32_t kTextFirstTab = 1000450;
/// Damage is written whole below this and in thousands or millions from it, in every window that shows it.
constexpr float kBossRushScoreShortFrom = 100000;

NetBossRush& Rush()
{
    return NetBossRush::sharedInstance();
}

/// The server's midnight and now, on the same zone-shifted scale.
int32_t DayStart()
{
    return GameTime::GetZeroTimeStamp(GameTime::GetServerTime(false));
}

int32_t OpensAt(const DBConfig::BossRush& boss)
{
    // TimeStart counts minutes from midnight: 750 is 12:30, or 45000 seconds into the day.
    return DayStart() + GameTime::MINUTE_SECONDS * boss.TimeStart;
}

int32_t ClosesAt(const DBConfig::BossRush& boss)
{
    // Duration is in minutes as well: a start of 750 and a duration of 60 close the boss at 13:30.
    return DayStart() + GameTime::MINUTE_SECONDS * (boss.TimeStart + boss.Duration);
}

/// Whether an attempt can be bought today: within the day's purchases, and at a price.
bool CanBuy()
{
    return NetBossRush::BoughtToday(Rush().GetBossRushInfo()) <
               DBConfig::Global::GetBossRushBuyNum(NetPlayer::readings()) &&
           NetBossRush::PriceAfter(0).has_value();
}

int32_t FreeAttempts(const Msg::BossRushInfo& info)
{
    const Row<DBConfig::BossRush> boss = DBConfig::BossRush::Get(info.m_type);
    // A boss without a table row has no free attempts. The result isn't held at zero, so callers
    // test for less than 1 and not for equality.
    return boss ? boss->ChallengeNum - info.m_count : 0;
}

} // namespace

// -- The boss rush ---------------------------------------------------------------------------------------------------

ENGINE_REGISTER(BossRushWindow)
{
    ENGINE_FIELDS(m_BossList, m_RewardList, m_BossNode, m_TxtBossName, m_TxtBossDes, m_TxtBossScore,
                  m_TxtBossRushStateDesc, m_TxtCount, m_TxtRank, m_TxtGuildRank, m_TxtHpProgress, m_HpBar, m_Cost,
                  m_Died, m_BtnStartBattle, m_BtnRank, m_BtnGuildRank);
}

// The opening second belongs to the fight and the closing second doesn't: at exactly ClosesAt the
// boss has ended.
BossState BossRushWindow::StateOf(const DBConfig::BossRush& boss)
{
    const int32_t now = GameTime::GetServerTime(true);
    if (now < OpensAt(boss)) {
        return BossState::NotBegin;
    }
    return now < ClosesAt(boss) ? BossState::Runing : BossState::End;
}

// The health is a clock, not a sum of damage: the share of the opening time that is left, from 1
// down to 0. With a duration of 60 minutes and 15 to go it is 900 / 3600 = 0.25.
float BossRushWindow::HealthOf(const DBConfig::BossRush& boss)
{
    const int32_t now = GameTime::GetServerTime(true);
    const int32_t end = ClosesAt(boss);
    const int32_t length = GameTime::MINUTE_SECONDS * boss.Duration;
    // A duration of zero or less ends here too, which keeps the division below from a zero length.
    if (now >= end || length <= 0) {
        return 0;
    }
    // Before the opening more than the full length is left, so the upper bound holds the bar at 1.
    return static_cast<float>(std::min(std::max(end - now, 0), length)) / static_cast<float>(length);
}

void BossRushWindow::OnBeforeOpen()
{
    NetBossRush& rush = Rush();
    rush.RequestBossRushInfo();
    // The subscriptions last for one opening and are made again at the next, so a closed window
    // doesn't react to these signals.
    WhileOpen(Sig().BossRush.BossRushInfo.Subscribe(this, &BossRushWindow::OnBossRushInfo));
    WhileOpen(Sig().BossRush.BossRushBaseRankInfo.Subscribe(this, &BossRushWindow::OnBossRushBaseRankInfo));
    WhileOpen(Sig().BossRush.BossRushReward.Subscribe(this, &BossRushWindow::OnBossRushReward));
    rush.InitBossRsuhRankRefreshState();
}

void BossRushWindow::OnBeforeClose()
{
    Clear();
}

void BossRushWindow::OnDispose()
{
    Clear();
}

// Runs on closing and again on disposal. The model's reference is emptied after unloading, so the
// second run doesn't unload it twice.
void BossRushWindow::Clear()
{
    if (m_BossObj) {
        OrvenKit::PrefabLoader::Unload(m_BossObj);
    }
    m_BossObj = nullptr;
    // Without its path the model counts as not loaded, and the next ShowModel loads it again even
    // for the same boss.
    m_BossPath.clear();
    // With no boss selected, the next filling of the list chooses one afresh.
    m_CurBossInfo = nullptr;
}

void BossRushWindow::OnBossRushInfo()
{
    SetBossList();
    const int32_t guildRank = Rush().GetGuildRank();
    // A rank below 1 means that the guild has no place, and is written as a text instead of a
    // number.
    m_TxtGuildRank->SetText(guildRank < 1 ? DBConfig::Language::GetString(UITexts::kUnranked)
                                          : std::to_string(guildRank));
}

void BossRushWindow::OnBossRushReward()
{
    SetBossList();
}

void BossRushWindow::SetBossList()
{
    const Shared<Msg::G2U_BossRushInfo>& info = Rush().GetBossRushInfo();
    // Nothing can be listed before the server's records are there.
    if (!info) {
        return;
    }
    const auto keys = DBConfig::BossRush::GetKeys();
    // Entry i pairs key i with record i, so the list ends with the shorter of the two: 5 keys and
    // 4 records give 4 entries.
    const int32_t count = std::min(keys.Count(), info->m_boss.Count());
    int32_t defaultIndex = -1;
    // FillEntry writes the chosen index through this reference to a local, which is valid only
    // while this method runs.
    m_BossList->SetListData(
        count, [this, &defaultIndex](int32_t i, Ref<Transform> entry) { FillEntry(i, entry, defaultIndex); });
    if (count == 0) {
        return;
    }
    // Still empty after the filling when no entry offered a boss that is open or yet to open; the
    // first record is then taken, so that the window has something to show.
    if (!m_CurBossInfo) {
        m_CurBossInfo = info->m_boss[0];
        defaultIndex = 0;
    }
    defaultIndex = std::clamp(defaultIndex, 0, count - 1);
    const Ref<Toggle> toggle = m_BossList->transform()->child(defaultIndex)->GetComponent<Toggle>();
    if (!toggle) {
        return;
    }
    // Off and on again, so that the boss is shown even when its entry was on already.
    if (toggle->isOn()) {
        toggle->SetOn(false);
    }
    // Switching the entry on runs the handler that FillEntry bound, and that handler is what shows
    // the boss. The list must therefore be filled before this.
    toggle->SetOn(true);
}

// Fills one entry and, while no boss is selected, lets the first one that hasn't ended become the
// selection.
void BossRushWindow::FillEntry(int32_t index, const Ref<Transform>& entry, int32_t& defaultIndex)
{
    const Shared<Msg::BossRushInfo> record = Rush().GetBossRushInfo()->m_boss[index];
    const Row<DBConfig::BossRush> boss = DBConfig::BossRush::Get(DBConfig::BossRush::GetKeys()[index]);
    if (!record || !boss) {
        return;
    }
    if (const Row<DBConfig::BossRushMaps> look = DBConfig::BossRushMaps::Get(record->m_mapCfgId)) {
        if (const Ref<Transform> icon = entry->Find("bossIcon")) {
            CommonUtils::SetSpriteByConfigPath(icon->GetComponent<Image>(), look->BossHeadRes);
        }
    }
    const BossState state = StateOf(*boss);
    const Ref<Transform> time = entry->Find("time");
    const Ref<UIText> timeText = time ? time->GetComponent<UIText>() : Ref<UIText>();
    // Read before the choice below changes it. The entries after the chosen one see a selected
    // boss and leave the choice alone.
    const bool unselected = !m_CurBossInfo;
    if (state == BossState::NotBegin) {
        if (timeText) {
            // Minutes from midnight become hours and minutes: 545 gives 9 and 5, written with two
            // digits each as "09:05".
            timeText->SetText(UIValues::TwoDigits(boss->TimeStart / GameTime::HOUR_MINUTES) + ":" +
                              UIValues::TwoDigits(boss->TimeStart % GameTime::HOUR_MINUTES));
        }
    } else if (timeText) {
        timeText->SetText("");
    }
    if (state != BossState::End && unselected) {
        m_CurBossInfo = record;
        defaultIndex = index;
    }
    const bool ended = state == BossState::End;
    // An ended boss shows one of two signs: the box while its reward waits, the other mark when
    // there is none. Before the end both are hidden.
    UIExtension::Show(entry->Find("kill"), record->m_dayReward <= 0 && ended);
    const Ref<Transform> box = entry->Find("box");
    UIExtension::Show(box, record->m_dayReward >= 1 && ended);
    UIExtension::Show(entry->Find("mask"), state != BossState::Runing);
    if (const Ref<Button> claim = box ? box->GetComponent<Button>() : Ref<Button>()) {
        UIExtension::OnClickSet(claim, [record] {
            // The record is shared, so its reward may have changed since the entry was filled; the
            // click tests it again before asking.
            if (record->m_dayReward > 0) {
                NetBossRush::sharedInstance().RequestBossRushBossReward(record->m_type);
            }
        });
        RedPointSystem::sharedInstance().BindRedPointPara(box, CondType::BossRushRankReward, SValue::Ctor(record));
    }
    if (const Ref<Toggle> toggle = entry->GetComponent<Toggle>()) {
        // The handler keeps the state from the time of filling. A boss that opens or ends later
        // needs a refilled list, which OnFrame sees to.
        UIExtension::OnValueChangeSet(toggle, Delegate<bool>([this, record, state](bool isOn) {
                                          if (isOn) {
                                              SetBossInfo(record, state);
                                              SetBossHP();
                                          }
                                      }));
    }
}

// Selects a boss and shows it. Record and state are stored first, as OnFrame, SetBossHP and the
// buttons work from them.
void BossRushWindow::SetBossInfo(const Shared<Msg::BossRushInfo>& info, BossState state)
{
    m_CurBossInfo = info;
    m_CurBossState = state;
    Rush().RequestBossRushBaseRankInfo(info->m_type);
    const Row<DBConfig::BossRushMaps> look = DBConfig::BossRushMaps::Get(info->m_mapCfgId);
    if (!look) {
        return;
    }
    ShowModel(look->BossShowRes);
    m_TxtBossName->SetTextById(look->Name);
    m_TxtBossDes->SetTextById(look->Des);

    const Row<DBConfig::BossRush> boss = DBConfig::BossRush::Get(info->m_type);
    const int32_t allowed = boss ? boss->ChallengeNum : 0;
    // With 3 attempts allowed and 1 used, the text gets "2/3". At 3 used nothing is free and the
    // text is left empty.
    const int32_t free = allowed - info->m_count;
    m_TxtCount->SetText(free < 1 ? std::string()
                                 : DBConfig::Language::GetStringFormat(
                                       kTextAttempts, OrvenKit::StringUtils::Format("{0}/{1}", free, allowed)));
    if (CanBuy()) {
        m_Cost->SetCostInfo(CommonUtils::kItemDiamonds,
                            *NetBossRush::PriceAfter(NetBossRush::BoughtToday(Rush().GetBossRushInfo())), 0);
        // The price appears only once the free attempts are gone.
        m_Cost->sceneObject()->SetActive(free < 1);
    } else {
        m_Cost->sceneObject()->SetActive(false);
        m_TxtCount->SetTextById(UITexts::kNoPurchaseLeft);
    }
    // Has to come after the count is written: for a boss that isn't running it blanks that text
    // again.
    SetBossState(state);

    UIExtension::OnClickSet(m_BtnStartBattle, {this, &BossRushWindow::StartBattle});
    // The record is read at the click, not when the button is bound. Passing it opens the ranking
    // by boss; the guild button below opens the same window without it.
    UIExtension::OnClickSet(m_BtnRank,
                            [this] { windowsManager()->Open(WindowIDsStatic::BossRushRankWindow(), m_CurBossInfo); });
    UIExtension::OnClickSet(m_BtnGuildRank, [this] {
        // Without a guild the player gets a tip and the window isn't opened.
        if (!NetGuild::sharedInstance().GetGuildInfo()) {
            CommonUtils::ShowTips(kTipNoGuild);
            return;
        }
        windowsManager()->Open(WindowIDsStatic::BossRushRankWindow());
    });
    RedPointSystem::sharedInstance().BindRedPointPara(m_BtnStartBattle->transform(), CondType::BossRushChallenge,
                                                      SValue::Ctor(info));
}

void BossRushWindow::ShowModel(std::string_view path)
{
    // Refilling the list shows the selected boss again, so a model already in place is kept
    // instead of being loaded once more.
    if (path == m_BossPath) {
        return;
    }
    if (m_BossObj) {
        OrvenKit::PrefabLoader::Unload(m_BossObj);
    }
    // Emptied before the loading, so that a failed load leaves no stale object or path behind and
    // the next call tries again.
    m_BossObj = nullptr;
    m_BossPath.clear();
    const OrvenKit::ResHolder model = OrvenKit::PrefabLoader::LoadModelFromFile(
        path, AssetLoadOption::InstantiatePrefab, AssetLoadFlag::StrongReferences, 0);
    if (!model) {
        return;
    }
    m_BossObj = model.go;
    m_BossPath = path;
    const Ref<Transform> placed = model.transform();
    // The parent's space applies, not the old place in the world; scale and position are then set
    // so that the model sits at its node.
    placed->SetParent(m_BossNode, Engine::KeepWorld::No);
    placed->SetLocalScale({1, 1, 1});
    if (const Ref<RectTransform> rect = placed.As<RectTransform>()) {
        rect->SetAnchoredPosition({0, 0});
    }
}

// Sets what depends on the state alone: a battle can be started only while the boss is open, and
// the sign of its death shows only after the end.
void BossRushWindow::SetBossState(BossState state)
{
    m_BtnStartBattle->sceneObject()->SetActive(state == BossState::Runing);
    m_Died->SetActive(state == BossState::End);
    switch (state) {
    case BossState::NotBegin:
        // The line about the arrival isn't written here; SetTime fills it at its next turn.
        m_TxtCount->SetText("");
        break;
    case BossState::Runing:
        m_TxtBossRushStateDesc->SetText("");
        break;
    case BossState::End:
        m_TxtCount->SetText("");
        m_TxtBossRushStateDesc->SetTextById(kTextGone);
        break;
    }
}

void BossRushWindow::SetBossHP()
{
    // The row is looked up by the selected record, so with no boss selected the bar is left as it
    // is.
    const Row<DBConfig::BossRush> boss = m_CurBossInfo ? DBConfig::BossRush::Get(m_CurBossInfo->m_type) : nullptr;
    if (!boss) {
        return;
    }
    const float health = HealthOf(*boss);
    m_HpBar->SetFillAmount(health);
    // An ended boss reads "0%" and the others have two decimals: a quarter left reads "25.00%".
    m_TxtHpProgress->SetText(health <= 0 ? std::string("0%")
                                         : OrvenKit::StringUtils::Format("{0:F2}%", health * UIValues::kPercent));
}

void BossRushWindow::SetTime()
{
    const Row<DBConfig::BossRush> boss = m_CurBossInfo ? DBConfig::BossRush::Get(m_CurBossInfo->m_type) : nullptr;
    if (!boss) {
        return;
    }
    const int32_t now = GameTime::GetServerTime(true);
    // Writes the time left to the opening, or empties the bar after the end. While the boss is
    // open there is nothing to do here, as SetBossHP moves the bar.
    if (now < OpensAt(*boss)) {
        m_TxtBossRushStateDesc->SetText(
            DBConfig::Language::GetStringFormat(kTextArrivesIn, CommonUtils::GetShortTimeStr(OpensAt(*boss) - now)));
    } else if (now >= ClosesAt(*boss)) {
        m_HpBar->SetFillAmount(0);
        m_TxtHpProgress->SetText("0%");
    }
}

void BossRushWindow::OnFrame()
{
    if (!m_CurBossInfo) {
        return;
    }
    const float now = Engine::Time::now();
    // m_lastTime5 paces the one-second step and m_lastTime the five-second one below.
    if (now - m_lastTime5 >= kHpRefreshSeconds) {
        m_lastTime5 = now;
        SetBossHP();
        const Row<DBConfig::BossRush> boss = DBConfig::BossRush::Get(m_CurBossInfo->m_type);
        // The stored state dates from the selection. Once the clock has moved past it, a refill
        // renews the marks of the entries and the state that their handlers carry.
        if (boss && StateOf(*boss) != m_CurBossState) {
            SetBossList();
        }
    }
    if (now - m_lastTime >= kTimeRefreshSeconds) {
        m_lastTime = now;
        SetTime();
    }
}

void BossRushWindow::OnBossRushBaseRankInfo(const Msg::G2U_BossRushBaseRankInfo& message)
{
    const Row<DBConfig::BossRushMaps> look = DBConfig::BossRushMaps::Get(message.m_type);
    if (!look) {
        return;
    }
    const OrvenKit::TArrayView<int32_t> shown = look->ItemShow;
    m_RewardList->SetListData(shown.Length(), [shown](int32_t i, Ref<Transform> cell) {
        if (const Ref<EquipItem> item = cell->GetComponent<EquipItem>()) {
            item->SetData(shown[i], 0, true);
        }
    });
    // The day's best damage on the boss, written as its ranking and the battle's result write it.
    m_TxtBossScore->SetText(CommonUtils::ConvertNumber(message.m_score, kBossRushScoreShortFrom));
    const int64_t uid = NetPlayer::sharedInstance().playerData().uid;
    for (int32_t i = 0; i < message.m_userRank.Count(); ++i) {
        // Ranks follow from the order of the list: index 4 is rank 5. Empty records are skipped
        // but still take up a place.
        if (message.m_userRank[i] && message.m_userRank[i]->m_userId == uid) {
            m_TxtRank->SetText(std::to_string(i + 1));
            return;
        }
    }
    // Reached only when the player isn't in the list, as a match returns above.
    m_TxtRank->SetTextById(UITexts::kUnranked);
}

// Starts the way into a battle. With no unfinished battle it goes straight to the choice of
// partners; otherwise a dialog first asks whether to resume the old one or give it up.
void BossRushWindow::StartBattle()
{
    // Until the server's records come after an opening, there is no boss to fight.
    if (!m_CurBossInfo) {
        return;
    }
    const Ref<BossRushWindow> self = this;
    // The free attempts come first; the day's purchases matter only once they are used.
    const auto choosePartners = [self] {
        // Tested again because this may run much later, from the dialog's answer, and closing the
        // window empties m_CurBossInfo.
        if (!self || !self->m_CurBossInfo) {
            return;
        }
        // Either way in is enough: with no free attempt but a purchase still possible, the choice
        // of partners opens.
        if (FreeAttempts(*self->m_CurBossInfo) < 1 && !CanBuy()) {
            CommonUtils::ShowTips(UITexts::kNoPurchaseLeft);
            return;
        }
        self->windowsManager()->Open(WindowIDsStatic::SelectPartnerWindow(), self->m_CurBossInfo);
    };
    const Shared<BattleCache> cache = BattleCache::Get();
    if (!cache) {
        choosePartners();
        return;
    }
    // Goes back into the stored battle with the type and map from the cache, not with the boss
    // selected here.
    const Delegate<> resume{[cache] {
        const auto args = MakeShared<BattleArgs>(static_cast<BattleArgs::Type>(cache->mapType), cache->mapId);
        NetShell::current().ChangeStateToBattle(args);
        CommonUtils::SetBattleResult(args->type);
    }};
    // The captured cache keeps the record alive, so its fields can still be read after Clear. The
    // old battle is reported as ended before the new one is prepared.
    const Delegate<> giveUp{[cache, choosePartners] {
        BattleCache::Clear();
        CommonUtils::RequestBattleEnd(static_cast<BattleArgs::Type>(cache->mapType), cache->mapId,
                                      static_cast<int32_t>(cache->gameTime), 0, {});
        choosePartners();
    }};
    CommonUtils::OpenConfirmWindow(
        TextManager::GetText(UITexts::kUnfinishedBattle), TextManager::GetText(UITexts::kResumeOrGiveUp),
        TextManager::GetText(UITexts::kDialogOk), TextManager::GetText(UITexts::kDialogCancel), resume, giveUp);
}

// -- The rankings ----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(BossRushRankWindow)
{
    ENGINE_FIELDS(m_RankList, m_BossGuildRankList, m_BossRankList, m_TxtName, m_TxtName1, m_Desc, m_TxtMyRank,
                  m_MyRankNode, m_NullRank, m_waiting);
}

void BossRushRankWindow::OnBeforeOpen()
{
    const Shared<Msg::BossRushInfo> record = GetArg<Shared<Msg::BossRushInfo>>(0);
    NetBossRush& rush = Rush();
    // No record means the ranking of the guilds, which is asked for at each opening.
    if (!record) {
        rush.RequestBossRushGuildRank();
        ShowWaiting(true);
    }
    // The boss rows and tabs and the guild rows take turns; the player's own rank goes with the
    // bosses.
    m_RankList->sceneObject()->SetActive(record != nullptr);
    m_BossRankList->sceneObject()->SetActive(record != nullptr);
    m_BossGuildRankList->sceneObject()->SetActive(record == nullptr);
    if (m_MyRankNode) {
        m_MyRankNode->SetActive(record != nullptr);
    }
    // Subscribed before ShowBoss sends its request, so that the answer finds its handler.
    WhileOpen(Sig().BossRush.BossRushRankInfo.Subscribe(this, &BossRushRankWindow::OnRefresBossRankData));
    WhileOpen(Sig().BossRush.BossRushGuildRankInfo.Subscribe(this, &BossRushRankWindow::OnRefreshBossGuildRankData));
    if (!record) {
        return;
    }
    // Decided once for each opening, by the boss it was opened with; the tabs chosen later follow
    // the same answer.
    m_refresh = rush.IsNeedRefreshRank(record->m_type);
    ShowBoss(record->m_type);
    const auto keys = DBConfig::BossRush::GetKeys();
    m_BossRankList->SetListData(keys.Count(), [this, keys](int32_t k, Ref<Transform> tab) {
        const int32_t type = keys[k];
        const Ref<Toggle> toggle = tab->GetComponent<Toggle>();
        if (!toggle) {
            return;
        }
        UIExtension::OnValueChangeSet(toggle, Delegate<bool>([this, type](bool isOn) {
                                          if (isOn) {
                                              ShowBoss(type);
                                          }
                                      }),
                                      DBConfig::Language::GetString(kTextFirstTab + k));
        for (const char* label : {"LabelOn", "LabelOff"}) {
            if (const Ref<Transform> text = tab->Find(label)) {
                text->GetComponent<UIText>()->SetTextById(kTextFirstTab + k);
            }
        }
    });
    // Marks the tab of the boss that the window was opened with. A type that isn't among the keys
    // leaves the tabs as they are.
    for (int32_t k = 0; k < keys.Count(); ++k) {
        if (keys[k] == record->m_type) {
            if (const Ref<Toggle> toggle = m_BossRankList->transform()->child(k)->GetComponent<Toggle>()) {
                toggle->SetOn(true);
            }
            break;
        }
    }
}

// Both ways end in OnRefresBossRankData: through the signal after a request, or directly with the
// ranking that NetBossRush already holds.
void BossRushRankWindow::ShowBoss(int32_t type)
{
    if (m_refresh) {
        Rush().RequestBossRushBossRank(type);
        ShowWaiting(true);
    } else {
        OnRefresBossRankData(type);
    }
}

void BossRushRankWindow::OnRefresBossRankData(int32_t type)
{
    m_SelectedBossType = type;
    ShowWaiting(false);
    const NetBossRush::UserRanks* found = Rush().GetBossRankData(type);
    // A boss without a stored ranking counts as an empty one, so the sign for no ranks appears.
    // The copy also lets the fill run after this method has returned.
    const NetBossRush::UserRanks ranks = found ? *found : NetBossRush::UserRanks();
    m_RankList->SetListData(ranks.Count(), [ranks, type](int32_t j, Ref<Transform> row) {
        if (const Ref<BossRushRankItem> item = row->GetComponent<BossRushRankItem>()) {
            // Places start at 1: the row at index 0 is rank 1.
            item->SetRankData(type, *ranks[j], j + 1);
        }
    });
    m_NullRank->SetActive(ranks.Count() < 1);
    SetSelfRank(type);
    m_TxtName1->SetTextById(kTextDamageRanking);
    m_TxtName->SetTextById(kTextDamageRanking);
    m_Desc->SetTextById(kTextDamageRankingDesc);
}

// Switching the waiting on empties both rankings; switching it off leaves the rows alone, as the
// caller fills them next.
void BossRushRankWindow::ShowWaiting(bool waiting)
{
    // The rows of the ranking shown before would read as the one asked for.
    if (waiting) {
        m_RankList->SetListData(0, LoopList::Fill{});
        m_BossGuildRankList->SetListData(0, LoopList::Fill{});
        // Hidden while waiting, because an empty list doesn't yet mean that there are no ranks.
        m_NullRank->SetActive(false);
    }
    if (m_waiting) {
        m_waiting->SetActive(waiting);
    }
}

void BossRushRankWindow::SetSelfRank(int32_t type)
{
    // Null when there is no ranking for the boss; the player then counts as unranked, as when
    // missing from it.
    const NetBossRush::UserRanks* ranks = Rush().GetBossRankData(type);
    const int32_t code = NetPlayer::sharedInstance().playerData().code;
    if (ranks) {
        for (int32_t i = 0; i < ranks->Count(); ++i) {
            // Here the player is found by code, while the base ranking in the other window goes by
            // user id. The first match gives the rank.
            if ((*ranks)[i] && (*ranks)[i]->m_code == code) {
                m_TxtMyRank->SetText(std::to_string(i + 1));
                return;
            }
        }
    }
    m_TxtMyRank->SetTextById(UITexts::kUnranked);
}

// Shows the guilds' ranking straight from the message, where the bosses' rankings are read back
// from NetBossRush.
void BossRushRankWindow::OnRefreshBossGuildRankData(const Msg::G2U_BossRushGuildRank& message)
{
    ShowWaiting(false);
    const OrvenKit::List<Shared<Msg::BossRushGuildRank>> ranks = message.m_rank;
    m_BossGuildRankList->SetListData(ranks.Count(), [ranks](int32_t j, Ref<Transform> row) {
        if (const Ref<BossRushGuildRankItem> item = row->GetComponent<BossRushGuildRankItem>()) {
            item->SetRankData(*ranks[j], j + 1);
        }
    });
    m_NullRank->SetActive(ranks.Count() < 1);
    m_TxtName1->SetTextById(kTextGuildRanking);
    m_TxtName->SetTextById(kTextGuildRanking);
    m_Desc->SetTextById(kTextGuildRankingDesc);
}

} // namespace TansyGame
