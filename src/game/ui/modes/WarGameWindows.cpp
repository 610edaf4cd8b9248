/*
 * Drives the war game's page, its sweep dialog and the pop-up of a cleared wave's rewards, all
 * reading the state that NetWarGame keeps. The page asks for its data on opening and sets little
 * more than the reset time until the reply signal arrives. The reply names a main stage, the
 * stage's rank group selects the waves, and the wave counter selects which of them fill the slots.
 * The dialog works out its numbers afresh after a sweep, while the pop-up closes on a timer and
 * sets the next wave going from its closing.
 */
#include "game/ui/modes/WarGameWindows.h"
#include "game/features/stages/CommonUtilsBattle.h"
#include "game/tools/CommonUtils.h"

#include "engine/core/Random.h"
#include "game/battle/session/BattleEvents.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/NetWarGame.h"
#include "game/guides/CondType.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/WarGameMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/Sig.h"
#include "game/signals/WarGameSignals.h"
#include "game/tables/MainMaps.h"
#include "game/tables/MapsEffect.h"
#include "game/tables/WarGame.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/system/Global.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/EquipItem.h"
#include "kit/core/services/DeferredActionQueue.h"

#include <algorithm>
#include <fmt/format.h>

namespace TansyGame {

namespace {

// Must not exceed the length of the array that GetWarMaps returns, since RefreshWarWave indexes
// that array with it.
constexpr int32_t kWaveSlots = 3;
/// The rank type of the war game among the common rankings.
constexpr int32_t kRankTypeWarGame = 0;

// The two wave texts are filled with the wave's Order. The challenge and sweep texts take what is
// left first and the day's total second.
constexpr int32_t kTextWarWave = 1000527;
constexpr int32_t kTextChallenges = 1000510;
constexpr int32_t kTextSweepWave = 1000541;
constexpr int32_t kTextWarSweeps = 1000542;
constexpr int32_t kTipNoEffects = 1000543;
constexpr int32_t kTipNoAttemptLeft = 1000544;
constexpr int32_t kTipNoWaveReached = 1000545;
constexpr int32_t kTipAllWavesWon = 3957012;
constexpr int32_t kTextNextWaveRewards = 3957006;
constexpr int32_t kTextAllWavesWon = 3957013;

/// How long the wave's rewards stay.
constexpr float kWaveRewardSeconds = 3;
constexpr float kRevealInterval = 0.1F;

NetWarGame& War()
{
    return NetWarGame::sharedInstance();
}

Ref<Transform> Find(const Ref<Transform>& parent, std::string_view path)
{
    return parent ? parent->Find(path) : Ref<Transform>();
}

} // namespace

// -- The war game ----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(WarGameWindow)
{
    ENGINE_FIELDS(m_ListWave, m_RewardList, m_TxtRewardsTitle, m_TxtCount, m_TxtRank, m_ActiveTime, m_HeadIcon,
                  m_HeadFrame, m_BtnStartBattle, m_BtnEffects, m_BtnReward, m_BtnRank, m_BtnBuff);
    // Optional, so SetRewards tests it before use and can tell the same news without it.
    type.Field("m_AllWon", &Self::m_AllWon).Optional();
}

// nowWave serves as a zero-based index into the list, so positions count here and not ids: the
// waves have to be in the order in which they are fought.
std::array<int32_t, 3> WarGameWindow::GetWarMaps(const Waves& waves, int32_t nowWave)
{
    const int32_t count = waves.Count();
    // An index outside the list gives 0, the mark of an empty slot, so short lists need no case of
    // their own: a single wave at nowWave 0 gives 0, its id, 0.
    const auto id = [&waves, count](int32_t k) { return k >= 0 && k < count ? waves[k]->id : 0; };
    if (nowWave < 1) {
        return {0, id(0), id(1)};
    }
    // With ten waves this begins at nowWave 8: the slots hold indices 8 and 9, and the right one
    // is empty. The result is the same for 9 and 10, so the counter may run past the end of the
    // list.
    if (nowWave >= count - 2) {
        return {id(count - 2), id(count - 1), 0};
    }
    // With ten waves and nowWave 4 the slots hold indices 3, 4 and 5.
    return {id(nowWave - 1), id(nowWave), id(nowWave + 1)};
}

void WarGameWindow::OnBeforeOpen()
{
    War().RequestWarMainUi();
    WhileOpen(Sig().WarGame.WarGameOpenUI.Subscribe(this, &WarGameWindow::OnOpenUI));
    WhileOpen(Sig().WarGame.WarGameRank.Subscribe(this, &WarGameWindow::OnGameRank));
    // The reset time needs no reply from the server. It is written once, here, and does not count
    // down while the page is open.
    SetTime();
}

void WarGameWindow::SetTime()
{
    const Vector4Int left = GameTime::GetWeekRefreshTime();
    m_ActiveTime->SetText(DBConfig::Language::GetStringFormat(UITexts::kResetsIn, CommonUtils::GetShortTimeStr(left)));
}

void WarGameWindow::OnOpenUI(const Msg::G2U_WarMainUi& message)
{
    War().GetWarInfo().m_rankRewardId = -1;
    SetRank(message.m_rank);
    const int32_t buff = message.m_qucikEffectId;
    m_BtnBuff->sceneObject()->SetActive(buff > 0);
    // The id is copied into the handler because the message is only a reference and need not
    // outlive this call. An id without a row shows nothing.
    UIExtension::OnClickSet(m_BtnBuff, [this, buff] {
        if (const Row<DBConfig::MapsEffect> effect = DBConfig::MapsEffect::Get(buff)) {
            CommonUtils::ShowBuffInfo(m_BtnBuff->transform(), effect);
        }
    });
    const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(message.m_mainStageId);
    if (!stage) {
        return;
    }
    // The order matters: the group filters the wave table, and RefreshWarWave picks its slots from
    // the filtered list.
    m_Group = stage->RankGroup;
    GetWarGameList();
    RefreshWarWave();
}

// The place is the position in the list plus one, so the list must arrive sorted: a match at index
// 2 reads 3. An empty entry is skipped but still takes up its place.
void WarGameWindow::SetRank(const OrvenKit::List<Shared<Msg::WarBase>>& ranks)
{
    if (ranks.Count() == 0) {
        m_TxtRank->SetText(DBConfig::Language::GetString(UITexts::kUnranked));
        return;
    }
    const int64_t uid = NetPlayer::sharedInstance().playerData().uid;
    for (int32_t i = 0; i < ranks.Count(); ++i) {
        if (ranks[i] && ranks[i]->m_userId == uid) {
            m_TxtRank->SetText(std::to_string(i + 1));
            return;
        }
    }
    // Others are ranked and the player is not: the place says so, as it does when nobody is ranked.
    m_TxtRank->SetText(DBConfig::Language::GetString(UITexts::kUnranked));
}

// Cleared first because another reply runs this again and would append the same waves a second
// time. The table's own order is kept, and GetWarMaps relies on it.
void WarGameWindow::GetWarGameList()
{
    m_WarGameList.Clear();
    for (const Row<DBConfig::WarGame>& wave : DBConfig::WarGame::All()) {
        if (wave->GroupId == m_Group) {
            m_WarGameList.Add(wave);
        }
    }
}

void WarGameWindow::RefreshWarWave()
{
    const Msg::G2U_WarInfo& info = War().GetWarInfo();
    m_WarMaps = GetWarMaps(m_WarGameList, info.m_nowWave);
    for (int32_t i = 0; i < kWaveSlots; ++i) {
        const Ref<Transform> slot = i < m_ListWave->childCount() ? m_ListWave->child(i) : Ref<Transform>();
        UIExtension::Show(slot, m_WarMaps[i] > 0);
        const Row<DBConfig::WarGame> wave = DBConfig::WarGame::Get(m_WarMaps[i]);
        if (!slot || !wave) {
            continue;
        }
        if (const Ref<Transform> icon = Find(slot, "waveIcon")) {
            CommonUtils::SetSpriteByConfigPath(icon->GetComponent<Image>(), wave->Icon);
        }
        if (const Ref<Transform> text = Find(slot, "icon/txtWave")) {
            text->GetComponent<UIText>()->SetText(DBConfig::Language::GetStringFormat(kTextWarWave, wave->Order));
        }
    }
    SetRewards();
    SetChallengeCount();
    if (NetHead::valid()) {
        CommonUtils::SetHeadIcon(m_HeadIcon, NetHead::sharedInstance().head());
        CommonUtils::SetHeadFrame(m_HeadFrame, NetHead::sharedInstance().headFrame());
    }

    // This handler and the next read the war info when clicked, so they respect counts that
    // changed since the refresh.
    UIExtension::OnClickSet(m_BtnEffects, [this] {
        if (War().GetWarInfo().m_effectId.Count() == 0) {
            CommonUtils::ShowTips(kTipNoEffects);
            return;
        }
        windowsManager()->Open(WindowIDsStatic::WarEffectWindow());
    });
    UIExtension::OnClickSet(m_BtnReward, [this] {
        const Msg::G2U_WarInfo& war = War().GetWarInfo();
        if (NetWarGame::GetWarGameSweepCount() - war.m_dayRewardCount < 1) {
            CommonUtils::ShowTips(kTipNoAttemptLeft);
        } else if (war.m_nowWave == 0) {
            CommonUtils::ShowTips(kTipNoWaveReached);
        } else {
            windowsManager()->Open(WindowIDsStatic::WarGameRewardWindow(), int32_t{war.m_nowWave});
        }
    });
    // The click only sends the request; OnGameRank opens the ranking window when its signal
    // arrives.
    UIExtension::OnClickSet(m_BtnRank, [] { NetWarGame::sharedInstance().RequestWarRank(); });
    UIExtension::OnClickSet(m_BtnStartBattle, {this, &WarGameWindow::StartBattle});
    RedPointSystem::sharedInstance().BindRedPointPara(m_BtnStartBattle->transform(), CondType::WarGameChallenge,
                                                      SValue::Ctor(0));
}

void WarGameWindow::SetRewards()
{
    // Once the week's waves are all won no wave is next: the box says so in its middle, in place of its title and
    // rewards, and Start, which then only says why it starts nothing, wears the grey of a button that waits.
    const bool allWon = War().AllWavesWon();
    m_TxtRewardsTitle->SetTextById(allWon ? kTextAllWavesWon : kTextNextWaveRewards);
    m_RewardList->SetItemListData(allWon ? List<Shared<Msg::Item>>()
                                         : NetWarGame::GetWarGameWaveReward(War().GetWarGameId()));
    // Without the optional box the title stays visible and carries the all-won text above an empty
    // list. With it, the box and the title with its list are switched in opposite directions.
    if (m_AllWon) {
        m_AllWon->SetActive(allWon);
        m_TxtRewardsTitle->sceneObject()->SetActive(!allWon);
        m_RewardList->sceneObject()->SetActive(!allWon);
    }
    UISprites::SetSprite(m_BtnStartBattle->GetComponent<Image>(), "@Common", allWon ? "button_grey" : "button_green");
}

void WarGameWindow::SetChallengeCount()
{
    // Once the week's waves are all won no challenge can be begun, whatever the day has left: the count would promise
    // what Start refuses, so it says nothing until the week's next.
    if (War().AllWavesWon()) {
        m_TxtCount->SetText("");
        return;
    }
    const int32_t challenges = NetWarGame::GetWarGameChallengeCount();
    const int32_t used = War().GetWarInfo().m_dayChallengeCount;
    m_TxtCount->SetText(DBConfig::Language::GetStringFormat(kTextChallenges, challenges - used, challenges));
}

void WarGameWindow::StartBattle()
{
    if (War().GetWarInfo().m_dayChallengeCount >= NetWarGame::GetWarGameChallengeCount()) {
        CommonUtils::ShowTips(kTipNoAttemptLeft);
        return;
    }
    // The server refuses a battle once the week's waves are all won: the player hears why, not that none is left today.
    if (War().AllWavesWon()) {
        CommonUtils::ShowTips(kTipAllWavesWon);
        return;
    }
    // The request sits in a callback given to StartBattle and is sent when that callback runs. The
    // map is drawn at random from the WarGameMaps setting; an empty setting ends the callback
    // first, as there is no index to draw.
    CommonUtils::StartBattle(BattleArgs::Type::WarGame, Delegate<>([] {
                                 const auto maps = DBConfig::Global::GetIntArrayValue("WarGameMaps");
                                 if (maps.Length() == 0) {
                                     return;
                                 }
                                 const int32_t pick = Random::Global().Range(0, maps.Length());
                                 NetWarGame::sharedInstance().RequestWarChanllengeBegin(maps[pick]);
                             }));
}

void WarGameWindow::OnGameRank()
{
    windowsManager()->Open(WindowIDsStatic::CommonRankWindow(), kRankTypeWarGame);
}

// -- A sweep ---------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(WarGameRewardWindow)
{
    ENGINE_FIELDS(m_TxtWave, m_TxtChallengeCount, m_RewardList, m_BtnCost, m_TxtGetObj, m_BtnGet);
}

void WarGameRewardWindow::OnBeforeOpen()
{
    RefreshWindow();
    WhileOpen(Sig().WarGame.GetWarDayReward.Subscribe(this, &WarGameRewardWindow::OnGetWarDayReward));
}

void WarGameRewardWindow::RefreshWindow()
{
    const Row<DBConfig::WarGame> wave = DBConfig::WarGame::Get(War().GetWarGameFinishId());
    // Without the furthest wave's row there is nothing to sweep, and the wave and its drop stay empty.
    m_TxtWave->SetText(wave ? DBConfig::Language::GetStringFormat(kTextSweepWave, wave->Order) : std::string());
    m_RewardList->SetItemListData(wave ? DBConfig::Drop::GetDropItems(wave->QuickDrop)
                                       : OrvenKit::List<Shared<Msg::Item>>());
    const int32_t sweeps = NetWarGame::GetWarGameSweepCount();
    const int32_t free = DBConfig::Global::GetWarGameQucikFreeNum();
    const int32_t swept = War().GetWarInfo().m_dayRewardCount;
    m_TxtChallengeCount->SetText(DBConfig::Language::GetStringFormat(kTextWarSweeps, sweeps - swept, sweeps));
    // Take 5 sweeps a day with 2 free. At swept 1 the free label shows. At swept 2 it gives way to
    // the cost button, priced for step 0, the first paid sweep. At swept 5 the button is hidden as
    // well.
    if (swept < free) {
        m_BtnCost->sceneObject()->SetActive(false);
        m_TxtGetObj->SetActive(true);
    } else {
        m_TxtGetObj->SetActive(false);
        m_BtnCost->sceneObject()->SetActive(swept < sweeps);
        m_BtnCost->SetCostInfo(CommonUtils::kItemDiamonds, DBConfig::Global::GetWarGameQucikCost(swept - free), 0);
        // Replaces the count written above, so the numbers are shown only while free sweeps
        // remain.
        m_TxtChallengeCount->SetText("");
    }
    // What the server would refuse is said here, and nothing is asked.
    const int32_t price = swept >= free && swept < sweeps ? DBConfig::Global::GetWarGameQucikCost(swept - free) : 0;
    // The handler keeps the values of this refresh, which runs again after a sweep. A price of 0
    // skips the diamond check, as for a free sweep; it is also 0 when no sweep is left, which is
    // why that case is tested first.
    UIExtension::OnClickSet(m_BtnGet, [hasWave = static_cast<bool>(wave), left = sweeps - swept, price] {
        if (left < 1) {
            CommonUtils::ShowTips(kTipNoAttemptLeft);
        } else if (!hasWave) {
            CommonUtils::ShowTips(kTipNoWaveReached);
        } else if (price <= 0 || CommonUtils::CheckResEnough(CommonUtils::kItemDiamonds, price, true)) {
            NetWarGame::sharedInstance().RequestWarDayReward();
        }
    });
    RedPointSystem::sharedInstance().BindRedPointPara(m_BtnGet->transform(), CondType::WarGameSweep, SValue::Ctor(0));
}

// With 5 sweeps a day, the fourth redraws the dialog for the next one, and after the fifth 5 < 5
// is false and it closes.
void WarGameRewardWindow::OnGetWarDayReward()
{
    // The manager has counted the sweep already.
    if (War().GetWarInfo().m_dayRewardCount < NetWarGame::GetWarGameSweepCount()) {
        RefreshWindow();
    } else {
        Close();
    }
}

// -- A cleared wave's rewards ----------------------------------------------------------------------------------------

ENGINE_REGISTER(WarGameWaveRewardWindow)
{
    // Without the list no items are shown, but the timer still closes the window and the battle
    // goes on.
    ENGINE_OPTIONAL_FIELDS(m_ItemList);
}

int32_t WarGameWaveRewardWindow::NextTimeLine()
{
    // The wave to fight is the one just cleared only when the group has no wave after it.
    NetWarGame& war = War();
    const int32_t next = war.GetWarGameId();
    // With wave id 12 cleared and 13 next this gives 13; with 12 for both it gives 0.
    return next == war.GetWarGameFinishId() ? 0 : next;
}

void WarGameWaveRewardWindow::OnAfterOpen()
{
    if (m_ItemList) {
        m_Items = GetArg<OrvenKit::List<Shared<Msg::Item>>>(0);
        // Sorts by item id and keeps items of the same id in the order they came. Entries are
        // dereferenced, so the list must hold no empty ones.
        std::stable_sort(m_Items.begin(), m_Items.end(), [](const Shared<Msg::Item>& a, const Shared<Msg::Item>& b) {
            return a->m_cfgId < b->m_cfgId;
        });
        m_ItemList->SetListData(
            m_Items.Count(),
            [this](int32_t i, Ref<Transform> cell) {
                if (const Ref<EquipItem> view = cell->GetComponent<EquipItem>()) {
                    view->SetData(m_Items[i], true);
                    view->PlayItemAnima();
                }
                PlayUIEffect(vfxPlayer(), "UI/item_get_show", cell);
            },
            true, kRevealInterval);
    }
    // A timer left from an earlier opening would close this one too soon, so it is cancelled
    // before a new one is posted.
    DeferredActionQueue::Cancel(m_closing);
    m_closing = DeferredActionQueue::PostSmoothAction(
        this,
        [this] {
            m_closing = 0;
            Close();
            return true;
        },
        kWaveRewardSeconds, DeferredActionQueue::kDefaultMaxDelay, UpdateType::LateUpdate);
}

void WarGameWaveRewardWindow::OnAfterClose()
{
    // A window closed before its time still has its timer pending. The next wave is announced here
    // and not in the timer, so it also begins after an early close.
    DeferredActionQueue::Cancel(m_closing);
    BattleEvents::NotifyGameWarTimeLineBegin(NextTimeLine());
}

void WarGameWaveRewardWindow::OnDisabled()
{
    // The game may be quitting, with the guides gone before the windows.
    if (GuideSystem::valid()) {
        GuideSystem::sharedInstance().SetIsOn(true);
    }
}

} // namespace TansyGame
