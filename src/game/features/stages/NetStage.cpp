/*
 * Carries campaign, patrol, revive and trial traffic between the game and its server: requests are
 * sent without waiting, and the handlers bound in OnInitialize store the answers and raise
 * signals. The centre of it is m_StageMainInfo, null until the first OnStageMainInfo; the queries
 * read it, and the end, reward and patrol handlers patch it in place. A main stage runs from begin
 * request to granted begin, which opens the battle and raises isEnterBattle, then to end request
 * and end answer, which moves the progress and lowers the flag. Trials are kept apart, as bits in
 * m_TrialRewards addressed by the Index of their table row.
 */
#include "game/features/stages/NetStage.h"

#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/BattleResult.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/RedPointSystem.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/SideStageMessages.h"
#include "game/messages/StageMessages.h"
#include "game/net/GameStateId.h"
#include "game/net/GameTime.h"
#include "game/net/NetShell.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/MainSignals.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/MainAward.h"
#include "game/tables/MainMaps.h"
#include "game/tables/TrialMaps.h"
#include "game/tables/system/Global.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UITexts.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>
#include <utility>

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr int32_t kBitsInTrialWord = 32;
constexpr int32_t kRatingEveryAwards = 3;

constexpr int32_t kTextLobbyTitle = 1000134;
constexpr int32_t kTextBackToLobby = 1010022;
constexpr int32_t kTextBackToLobbyLater = 1010103;

} // namespace

// Reads the campaign record of the singleton, not a field of this struct, so a copy of PatrolData
// taken earlier still reports the current count. Before the first snapshot the count is 0.
int32_t PatrolData::dayEnergyPatrolCount() const
{
    const Shared<Msg::StageMain>& info = NetStage::sharedInstance().stageMainInfo();
    return info ? info->m_dayEnergyRewardCount : 0;
}

int32_t PatrolData::dayAdvPatrolCount() const
{
    const Shared<Msg::StageMain>& info = NetStage::sharedInstance().stageMainInfo();
    return info ? info->m_dayAdvRewardCount : 0;
}

void NetStage::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    // Handlers are listed here and nowhere else in this class, so a new one needs its entry here
    // as well as its declaration.
    m_Reg.Bind(this, &NetStage::OnStageMainInfo, &NetStage::OnStageMainBeginResult, &NetStage::OnStageMainEndResult,
               &NetStage::OnStageMainRewardResult, &NetStage::OnStageMainPatrolReward,
               &NetStage::OnStageMainFastPatrolReward, &NetStage::OnStageMainPatrolInfo, &NetStage::OnStageRevive,
               &NetStage::OnStageTrialInfo, &NetStage::OnStageTrialResult, &NetStage::OnStageTrialEndResult,
               &NetStage::OnStageMapFix);
    m_theNextDay = Sig().Main.TheNextDay.Subscribe(this, &NetStage::TheNextDay);
}

void NetStage::OnUninitialize()
{
    // The bindings and the day subscription both point at this object, so both are released here.
    m_Reg.Dispose();
    m_theNextDay.Reset();
    m_Net = nullptr;
}

void NetStage::Init()
{
    m_TrialRewards.Clear();
    finishTrialMapId = 0;
    // A begin whose end was never answered belongs to the last login: it must not block this one's stages.
    isEnterBattle = false;
    // Makes the next OnStageMainInfo count as a login snapshot, which resets historyFinishStageId
    // and the selected stage. The old m_StageMainInfo stays readable until then.
    m_progressArrived = false;
}

// Zeroes the local counts that PatrolData reads and OnStageMainFastPatrolReward raises. Nothing is
// requested from the server and no refresh signal is raised here.
void NetStage::TheNextDay()
{
    if (m_StageMainInfo) {
        m_StageMainInfo->m_dayEnergyRewardCount = 0;
        m_StageMainInfo->m_dayAdvRewardCount = 0;
    }
}

// Requests.

Shared<Msg::StageCheatValue> NetStage::NewCheatValue()
{
    // With no battle on record the value is returned with its fields as constructed, so callers
    // get an object in either case.
    auto value = Engine::MakeShared<Msg::StageCheatValue>();
    if (const std::optional<BattleResult::Record>& battle = BattleResult::Lobby()->record) {
        // Bosses count as monsters too: 40 monsters and 2 bosses give 42 here and 2 in m_bossKill.
        value->m_monsterKill = battle->monsterKills + battle->bossKills;
        // The bytes keep the low bits.
        value->m_bossKill = static_cast<uint8_t>(battle->bossKills);
        value->m_healthNum = static_cast<uint8_t>(battle->healthbagsUsed);
        value->m_bombNum = static_cast<uint8_t>(battle->boomsUsed);
        value->m_score = battle->score;
        value->m_superSkill = static_cast<uint8_t>(battle->superSkillCount);
    }
    return value;
}

// The flag goes up in OnStageMainBeginResult on a granted begin, and comes down in
// OnStageMainEndResult or Init. A refused begin therefore does not block another try.
void NetStage::RequestMainStageBegin()
{
    if (isEnterBattle) {
        return;
    }
    // Goes through the getter, not the field, so that an unpicked stage (0) becomes the starting
    // stage before it is sent.
    const int32_t stageId = selectedMapId();
    Send<Msg::U2G_StageMainBegin>({.cfgId = stageId});
    ULogFile::sharedInstance().Log("RequestChallengeMainStageBegin stage id:" + std::to_string(stageId));
}

void NetStage::RequestMainStageEnd(int32_t stageId, int32_t time, int32_t result,
                                   const List<Shared<Msg::Item>>& rewards)
{
    // StageEnd fills what main and challenge stages share, the battle's counts included; only the
    // reward list is added here.
    auto fields = StageEnd<Msg::U2G_StageMainEnd>(stageId, time, result);
    fields.rewardList = rewards;
    // The fields are moved away by this call, so the log below reads the parameters instead.
    Send<Msg::U2G_StageMainEnd>(std::move(fields));
    ULogFile::sharedInstance().Log("RequestStageMainEnd stage id:{0},time:{1},result :{2}", stageId, time, result);
}

void NetStage::RequestMainStageReward()
{
    Send<Msg::U2G_StageMainReward>({});
}

void NetStage::RequestPatrolInfo()
{
    Send<Msg::U2G_StageMainPatrolInfo>({});
}

void NetStage::RequestMainStagePatrolReward()
{
    Send<Msg::U2G_StageMainPatrolReward>({});
}

// The daily counts are not touched here: they go up in OnStageMainFastPatrolReward, once the
// server has granted the patrol.
void NetStage::RequestQuickPatrol(int32_t type)
{
    Send<Msg::U2G_StageMainFastPatrolReward>({.type = type});
}

void NetStage::RequestRevive(int32_t type, int32_t count)
{
    Send<Msg::U2G_StageRevive>({.type = type, .count = count});
    ULogFile::sharedInstance().Log("RequestRevive type:{0} count:{1}", type, count);
}

void NetStage::RequestTrialBegin(int32_t cid)
{
    Send<Msg::U2G_StageTrialBegin>({.cfgId = cid});
}

// Unlike a main stage's end, this carries neither battle counts nor rewards, so it does not go
// through StageEnd.
void NetStage::RequestTrialEnd(int32_t cid, int32_t time, int32_t result)
{
    Send<Msg::U2G_StageTrialEnd>({.cfgId = cid, .usedTime = time, .result = result});
}

// Queries.

int32_t NetStage::selectedMapId()
{
    // 0 stands for no choice yet. It is filled in on first use and then kept, which is why this
    // getter cannot be const.
    if (m_SelectedMapId == 0) {
        m_SelectedMapId = DBConfig::Global::GetIntValue("MainStart");
    }
    return m_SelectedMapId;
}

void NetStage::ClearStageFixData()
{
    m_curentStageFix = nullptr;
}

Row<DBConfig::MainMaps> NetStage::GetCurMapConfig() const
{
    // The keys are taken to be in ascending order: the first is the opening stage and the last is
    // the upper limit.
    const auto keys = DBConfig::MainMaps::GetKeys();
    if (keys.Count() == 0) {
        return nullptr;
    }
    // A missing snapshot is treated like a player who has cleared nothing, and both lead to the
    // first stage.
    const int32_t finished = m_StageMainInfo ? m_StageMainInfo->m_nowFinishStageId : 0;
    if (finished == 0) {
        return DBConfig::MainMaps::Get(keys[0]);
    }
    // Progress past the end of the table falls back to the last row: with 50 as the last key, a
    // finished stage of 53 gives row 50.
    return DBConfig::MainMaps::Get(std::min(finished, keys[keys.Count() - 1]));
}

Row<DBConfig::MainMaps> NetStage::GetNextStageConfig(int32_t stage) const
{
    const auto keys = DBConfig::MainMaps::GetKeys();
    if (keys.Count() == 0) {
        return nullptr;
    }
    if (stage == 0) {
        return DBConfig::MainMaps::Get(keys[0]);
    }
    const int32_t last = keys[keys.Count() - 1];
    // Relies on stage ids being consecutive. With 50 as the last key, 12 gives 13, 49 gives 50,
    // and 50 stays 50. A gap in the ids would find no next row, so callers test the result.
    return DBConfig::MainMaps::Get(stage < last ? stage + 1 : last);
}

int32_t NetStage::GetMainMapsOpenMenuId() const
{
    if (!m_StageMainInfo) {
        return 0;
    }
    // The menus come from the row of the highest cleared stage, not from the stage just lost.
    const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(m_StageMainInfo->m_nowFinishStageId);
    if (!stage) {
        return 0;
    }
    // The order of LoseJump is the order of preference: the first menu that exists and is unlocked
    // wins, and later ones are not looked at.
    for (const int32_t menuId : stage->LoseJump) {
        const Shared<IUnlock> menu = UnlockManager::sharedInstance().GetMenu(menuId);
        if (menu && menu->IsUnlock()) {
            return menuId;
        }
    }
    return 0;
}

bool NetStage::IsPlayable(int32_t stage) const
{
    const Row<DBConfig::MainMaps> row = DBConfig::MainMaps::Get(stage);
    if (!row || !m_StageMainInfo) {
        return false;
    }
    const int32_t finished = m_StageMainInfo->m_nowFinishStageId;
    // A PassNum of 0 lets a stage be repeated; any other value closes it once cleared. Since
    // finished is the highest clear, every id up to it counts as cleared.
    const bool spent = row->PassNum != 0 && stage <= finished;
    // With stage 12 finished, a stage 13 with UnlockId 12 and UnlockLevel 5 is open from level 5
    // on, while a stage 12 with PassNum 1 is spent.
    return !spent && finished >= row->UnlockId && NetPlayer::sharedInstance().playerData().level >= row->UnlockLevel;
}

bool NetStage::IsGetTrialStageReward(int32_t cid) const
{
    const Row<DBConfig::TrialMaps> trial = DBConfig::TrialMaps::Get(cid);
    if (!trial) {
        return true;
    }
    // Index counts from 1 and bits from 0. Index 38 is bit 37, found in word 37 / 32 = 1 at place
    // 37 % 32 = 5.
    const int32_t bit = trial->Index - 1;
    // An Index below 1 must be stopped here, or the list would be read with a negative shift. The
    // list may also be shorter than the table; a trial beyond its words has no bit yet and reads
    // as false.
    if (bit < 0 || bit / kBitsInTrialWord >= m_TrialRewards.Count()) {
        return false;
    }
    return ((static_cast<uint32_t>(m_TrialRewards[bit / kBitsInTrialWord]) >> (bit % kBitsInTrialWord)) & 1U) != 0;
}

// The campaign.

void NetStage::OnStageMainInfo(const Shared<Msg::G2U_StageMainInfo>& msg)
{
    // The old record is kept in held because the resume test below compares both. A message
    // without a record yields a blank one, so from here on m_StageMainInfo is never null.
    const Shared<Msg::StageMain> held =
        std::exchange(m_StageMainInfo, msg->m_info ? msg->m_info : Engine::MakeShared<Msg::StageMain>());
    const Msg::StageMain& info = *m_StageMainInfo;
    // The exchange returns the old flag, so this is true just once after each Init. On a resume
    // the history can only stay or fall: with 11 shown and 12 now cleared it stays 11, so the
    // unlock of 12 is still due; if the server reports 9, it drops to 9.
    const bool isLoginSnapshot = !std::exchange(m_progressArrived, true);
    // Only the login's snapshot says which clears the player has seen unlock something. A resume keeps what the game
    // has shown, so that a clear made just before the link dropped still shows its unlock; it never stays above the
    // progress itself.
    historyFinishStageId =
        isLoginSnapshot ? info.m_nowFinishStageId : std::min(historyFinishStageId, info.m_nowFinishStageId);
    // The login's snapshot, or progress the game had not heard of, brings the next stage; a session that resumes with
    // the progress unchanged leaves the player's choice as it was, as long as that stage can still be played.
    const bool resumed = !isLoginSnapshot && held && held->m_nowFinishStageId == info.m_nowFinishStageId;
    // IsPlayable reads m_StageMainInfo, so this has to follow the exchange above. It also rejects
    // a selection that has no row. If no next row is found, the selection stays as it was.
    if (!resumed || !IsPlayable(m_SelectedMapId)) {
        if (const Row<DBConfig::MainMaps> next = GetNextStageConfig(info.m_nowFinishStageId)) {
            m_SelectedMapId = next->id;
        }
    }
    ULogFile::sharedInstance().Log("OnStageMainInfo m_nowFinishStageId:{0},m_haveGetRewardId:{1},"
                                   "m_nowFinishRewardId:{2},m_patrolBeginTime:{3}",
                                   info.m_nowFinishStageId, info.m_haveGetRewardId, info.m_nowFinishRewardId,
                                   info.m_patrolBeginTime);
}

void NetStage::OnStageMainBeginResult(const Msg::G2U_StageMainBeginResult& msg)
{
    if (msg.m_result == 0) {
        // The battle opens on the stage named by the answer, not on m_SelectedMapId, which may
        // have changed since the request.
        NetShell::current().ChangeStateToBattle(MakeShared<BattleArgs>(BattleArgs::Type::Main, msg.m_cfgId));
        ULogFile::sharedInstance().Log("OnStageMainBeginResult mapId:{0}", msg.m_cfgId);
        isEnterBattle = true;
        return;
    }
    // ShowRefusal must stand first: it shows the tip for every refusal, and the second test only
    // decides whether the energy window follows. Swapped, the other refusals would pass in
    // silence.
    if (CommonUtils::ShowRefusal(Msg::StageBeginRefusal::TipOf(msg.m_result), true) &&
        msg.m_result == Msg::StageBeginRefusal::kTooLittleEnergy) {
        WindowLink::Get().Open(WindowNames::BuyEnergyWindow);
    }
}

void NetStage::OnStageMainEndResult(const Msg::G2U_StageMainEndResult& msg)
{
    const int32_t mainStart = DBConfig::Global::GetIntValue("MainStart");
    // One number carries either the battle's outcome or a refusal code, so both kinds are cases of
    // the same switch.
    switch (msg.m_result) {
    case static_cast<int8_t>(Msg::BattleOutcome::Win):
        if (!m_StageMainInfo) {
            ULogFile::sharedInstance().LogError("G2U_StageMainEndResult before G2U_StageMainInfo: stage {0}",
                                                msg.m_cfgId);
        } else if (msg.m_cfgId > m_StageMainInfo->m_nowFinishStageId) {
            // Reached only by a win above the highest clear; replaying an older stage leaves the
            // progress alone. With 12 finished, winning 13 stores 13 and selects 14, or keeps 13
            // if it is the last.
            Msg::StageMain& info = *m_StageMainInfo;
            info.m_nowFinishStageId = msg.m_cfgId;
            info.m_nowFinishRewardId = msg.m_nowFinishRewardId;
            // Best time and best score describe attempts at the stage not yet cleared, so they
            // start again from 0 with each advance.
            info.m_nowChallengeStageTime = 0;
            if (const Row<DBConfig::MainMaps> next = GetNextStageConfig(msg.m_cfgId)) {
                m_SelectedMapId = next->id;
            }
            info.m_nowChallengeMaxScore = 0;
            CommonUtils::DataCollect(DataCollectType::Stage, msg.m_cfgId, -1);
        }
        // Stands outside the progress test, so a repeated win of the starting stage gets here too.
        if (msg.m_cfgId == mainStart) {
            CommonUtils::OpenGogglePlayEvaluate();
        }
        Sig().MainStage.StageSuccess.Raise(msg.m_cfgId);
        break;
    case static_cast<int8_t>(Msg::BattleOutcome::Lose):
        if (!m_StageMainInfo) {
            ULogFile::sharedInstance().LogError("G2U_StageMainEndResult before G2U_StageMainInfo: stage {0}",
                                                msg.m_cfgId);
        } else if (msg.m_cfgId > m_StageMainInfo->m_nowFinishStageId) {
            // A loss on a stage already cleared is not recorded, since the best time and score
            // belong to the next uncleared one.
            RecordLostAttempt(*m_StageMainInfo, msg.m_cfgId);
        }
        ADPushManager::sharedInstance().ADPush(ADPushType::MainStageFailed);
        break;
    case Msg::StageEndRefusal::kNotBegun:
    case Msg::StageEndRefusal::kTooLate:
        CommonUtils::ShowRefusal(Msg::StageEndRefusal::TipOf(msg.m_result), true);
        break;
    case Msg::StageEndRefusal::kToLobby:
    case Msg::StageEndRefusal::kToLobbyLater:
        // The switch to the lobby sits in the confirm callback, so it waits for the player's
        // answer and does not happen here.
        CommonUtils::OpenConfirmWindow(
            DBConfig::Language::GetString(kTextLobbyTitle),
            DBConfig::Language::GetString(msg.m_result == Msg::StageEndRefusal::kToLobby ? kTextBackToLobby
                                                                                         : kTextBackToLobbyLater),
            DBConfig::Language::GetString(UITexts::kDialogOk), "",
            Delegate<>([] { NetShell::current().ChangeState(GameStateId::Lobby); }), {}, ConfirmType::Yes);
        break;
    default:
        break;
    }
    // Raised for each result, refusals included, and after the progress has been updated, so that
    // listeners find the new values.
    Sig().MainStage.StageMainEnd.Raise(msg.m_result, msg.m_rewardList);
    // Refused ends lower the flag as well; left up, it would keep RequestMainStageBegin from
    // sending until the next Init.
    isEnterBattle = false;
}

// Raises the stored best time, best score and reachable award after a loss. The caller has already
// checked that info exists and that cfgId lies above the highest clear.
void NetStage::RecordLostAttempt(Msg::StageMain& info, int32_t cfgId)
{
    // Without a battle nothing was survived.
    const std::optional<BattleResult::Record>& battle = BattleResult::Lobby()->record;
    const float gameTime = battle ? battle->gameTime : 0;
    const int32_t gameScore = battle ? battle->score : 0;
    if (gameTime > static_cast<float>(info.m_nowChallengeStageTime)) {
        // The fraction is cut off: 95.7 seconds are stored as 95, so an award at 95 is reached and
        // one at 96 is not.
        info.m_nowChallengeStageTime = static_cast<int32_t>(gameTime);
        for (const int32_t id : DBConfig::MainAward::GetKeys()) {
            const Row<DBConfig::MainAward> award = DBConfig::MainAward::Get(id);
            // An award qualifies if it belongs to this stage, has a survival time, and that time
            // has been reached. Because only a higher id replaces the stored one, the loop ends on
            // the highest qualifying id whatever the order of the keys.
            if (award->MainMaps == cfgId && award->Times > 0 && award->Times <= info.m_nowChallengeStageTime &&
                award->id > info.m_nowFinishRewardId) {
                info.m_nowFinishRewardId = award->id;
            }
        }
    }
    // Judged apart from the time: a shorter attempt with a higher score still raises the best
    // score.
    if (gameScore > info.m_nowChallengeMaxScore) {
        info.m_nowChallengeMaxScore = gameScore;
    }
}

void NetStage::OnStageMainRewardResult(const Msg::G2U_StageMainRewardResult& msg)
{
    if (msg.m_result != 0) {
        CommonUtils::ShowRefusal(Msg::StageAwardRefusal::TipOf(msg.m_result), true);
        return;
    }
    if (!m_StageMainInfo) {
        ULogFile::sharedInstance().LogError("G2U_StageMainRewardResult before G2U_StageMainInfo: award {0}",
                                            msg.m_cfgId);
    } else {
        // A single id is kept, that of the latest award claimed, not a set of all claims.
        m_StageMainInfo->m_haveGetRewardId = msg.m_cfgId;
    }
    Sig().MainStage.StageAwardChange.Raise();
    const Row<DBConfig::MainAward> award = DBConfig::MainAward::Get(msg.m_cfgId);
    // Holds for each Order divisible by 3, such as 3, 6 and 9. The row is tested first because the
    // id comes from the server.
    if (award && award->Order % kRatingEveryAwards == 0) {
        CommonUtils::OpenGogglePlayEvaluate();
    }
}

// The patrol.

void NetStage::OnStageMainPatrolInfo(const Msg::G2U_StageMainPatrolInfo& msg)
{
    // The values are matched by position, so they must keep the order in which PatrolData declares
    // its fields.
    m_PatrolData = {msg.m_patrolBeginTime, msg.m_patrolNormalCount, msg.m_patrolDrop1Count, msg.m_patrolDrop2Count,
                    msg.m_patrolDrop3Count};
    Sig().MainStage.RefreshPatrolReward.Raise();
    // Runs after m_PatrolData has been replaced, so that a check reading it sees the new patrol.
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::PatrolAward);
}

void NetStage::OnStageMainPatrolReward(const Msg::G2U_StageMainPatrolReward& msg)
{
    if (msg.m_result != 0) {
        CommonUtils::ShowRefusal(Msg::PatrolRefusal::TipOf(msg.m_result), true);
        return;
    }
    // Patrol start times are held in whole minutes, and the division drops the rest: at 60 seconds
    // to a minute, 7265 becomes 121.
    const int32_t beginTime = GameTime::GetServerTime(false) / GameTime::MINUTE_SECONDS;
    if (m_StageMainInfo) {
        m_StageMainInfo->m_patrolBeginTime = beginTime;
    }
    // A granted claim starts a new patrol locally, with all counts at 0, without asking for fresh
    // patrol info. A refused claim has returned above and keeps what was gathered.
    m_PatrolData = {beginTime, 0, 0, 0, 0};
    Sig().MainStage.RefreshPatrolReward.Raise();
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::PatrolAward);
}

void NetStage::OnStageMainFastPatrolReward(const Msg::G2U_StageMainFastPatrolReward& msg)
{
    ULogFile::sharedInstance().Log("G2U_StageMainFastPatrolReward，领取结果:{0},type {1}", int32_t{msg.m_result},
                                   int32_t{msg.m_type});
    if (msg.m_result != 0) {
        CommonUtils::ShowRefusal(Msg::QuickPatrolRefusal::TipOf(msg.m_result), true);
    } else if (!m_StageMainInfo) {
        ULogFile::sharedInstance().LogError("G2U_StageMainFastPatrolReward before G2U_StageMainInfo");
    } else if (msg.m_type == kPatrolWithEnergy) {
        ++m_StageMainInfo->m_dayEnergyRewardCount;
        ADPushManager::sharedInstance().ADPush(ADPushType::EnergyPatrol);
    } else if (msg.m_type == kPatrolAfterAdvert) {
        ++m_StageMainInfo->m_dayAdvRewardCount;
    }
    // Raised after a refusal too, although no count has changed then.
    Sig().MainStage.RefreshPatrolReward.Raise();
}

// In battle.

void NetStage::OnStageRevive(const Msg::G2U_StageRevive& msg)
{
    // Closed before the result is looked at, so the window goes away whether the revive is granted
    // or refused.
    WindowLink::Get().Close(WindowNames::ReviveWindow);
    // Both 0 and 1 count as granted. The signal then carries true for type 0, the revive that
    // follows an advert, and false for any other type.
    if (msg.m_result == 0 || msg.m_result == 1) {
        Sig().Battle.Revive.Raise(msg.m_type == 0);
        ULogFile::sharedInstance().Log(kRevivedLine);
        return;
    }
    ULogFile::sharedInstance().Log(kReviveRefusedLine, int32_t{msg.m_result});
    // A refused revive ends the battle as a loss, even when the result has no tip to show.
    Sig().Battle.Lose.Raise();
    if (const int32_t tip = Msg::ReviveRefusal::TipOf(msg.m_result); tip != 0) {
        CommonUtils::ShowTips(tip, true);
    }
}

void NetStage::OnStageMapFix(const Shared<Msg::G2U_StageMapFix>& msg)
{
    // The message itself is kept, not copied field by field, hence the Shared parameter. It is
    // stored before the signal so that listeners can read it through curentStageFix.
    m_curentStageFix = msg;
    Sig().Battle.StageFixChanged.Raise();
    ULogFile::sharedInstance().Log(kStageFixLine, msg->m_atk, msg->m_hp);
}

// Trials.

void NetStage::OnStageTrialInfo(const Msg::G2U_StageTrialInfo& msg)
{
    // Replaces the whole list, including bits that OnStageTrialResult has set locally.
    m_TrialRewards = msg.m_reward;
}

void NetStage::OnStageTrialResult(const Msg::G2U_StageTrialResult& msg)
{
    if (msg.m_result != 0) {
        ULogFile::sharedInstance().LogError("OnStageTrialResult fail : id = {0}", msg.m_cfgId);
        return;
    }
    const Row<DBConfig::TrialMaps> trial = DBConfig::TrialMaps::Get(msg.m_cfgId);
    // An Index below 1 has no bit to set, so such a trial opens no battle either.
    if (!trial || trial->Index < 1) {
        return;
    }
    const int32_t bit = trial->Index - 1;
    // The list grows with empty words until the bit fits: Index 70 is bit 69, in word 2 at place
    // 5, so an empty list grows to three words.
    while (m_TrialRewards.Count() <= bit / kBitsInTrialWord) {
        m_TrialRewards.Add(0);
    }
    // Taken only after the growth above, since adding to the list could move its elements and
    // leave the reference dangling.
    int32_t& word = m_TrialRewards[bit / kBitsInTrialWord];
    // The bit is set when the begin is granted, before the battle, so IsGetTrialStageReward is
    // true from then on. The shift is done unsigned because place 31 is the sign bit of the stored
    // word.
    word = static_cast<int32_t>(static_cast<uint32_t>(word) | (uint32_t{1} << (bit % kBitsInTrialWord)));
    NetShell::current().ChangeStateToBattle(MakeShared<BattleArgs>(BattleArgs::Type::Trial, msg.m_cfgId));
    ULogFile::sharedInstance().Log("OnStageTrialResult mapId:{0}", msg.m_cfgId);
}

void NetStage::OnStageTrialEndResult(const Msg::G2U_StageTrialEndResult& msg)
{
    // A refused end is no clear: the battle window is told the refusal, and the trial is not taken as finished.
    if (const ResultTip* refusal = Msg::TrialRefusal::Find(msg.m_result)) {
        ULogFile::sharedInstance().LogError(refusal->logged);
        Sig().MainStage.StageMainEnd.Raise(msg.m_result, {});
        return;
    }
    // A trial played to its end is finished whether it was won or lost, and its result says which.
    finishTrialMapId = msg.m_cfgId;
    // Refusals have returned above, so each remaining result other than Lose is passed on as a
    // win.
    const bool lost = static_cast<Msg::BattleOutcome>(msg.m_result) == Msg::BattleOutcome::Lose;
    // Shares the main stage's signal, with an empty reward list. isEnterBattle is left alone,
    // because a trial's begin does not raise it.
    Sig().MainStage.StageMainEnd.Raise(static_cast<int32_t>(lost ? Msg::BattleOutcome::Lose : Msg::BattleOutcome::Win),
                                       {});
}

} // namespace TansyGame
