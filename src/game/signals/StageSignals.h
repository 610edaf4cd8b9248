#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

// The signals of the battle and the game modes.

namespace TansyGame {

struct MainStage_SigGroup : SigGroup {
    Signal<> StageMainBegin{this};
    /// The server has answered the end of a battle of any kind, won or not.
    Signal<int32_t /*result*/, const OrvenKit::List<Engine::Shared<Msg::Item>>& /*rewards*/> StageMainEnd{this};
    Signal<> StageAwardChange{this};
    Signal<> RefreshPatrolReward{this};
    Signal<> SelectStage{this};
    /// A main stage was won. `StageMainEnd` follows.
    Signal<int32_t /*stageId*/> StageSuccess{this};
};

struct ChallengeStage_SigGroup : SigGroup {
    Signal<> RefreshChallengeInfo{this};
    Signal<> ChallengeStageEnd{this};
};

struct DailyStage_SigGroup : SigGroup {
    Signal<const Msg::StageDailyInfo&> RefreshStageInfo{this};
    Signal<const Msg::G2U_StageChallengeDayInfo&> RefreshDailyChallenge{this};
};

struct Battle_SigGroup : SigGroup {
    Signal<> QuitBattle{this};
    Signal<int32_t /*skillGroup*/> SkillUp{this};
    /// The hero has a skill to choose.
    Signal<> LevelUp{this};
    /// Comes before any `LevelUp` that it causes.
    Signal<> AddExp{this};
    /// The hero picked up a box.
    Signal<int32_t /*boxType*/> GetBattleBox{this};
    Signal<> RefreshJoystickShow{this};
    Signal<> BattleBackWindow{this};
    Signal<> OnWeaponChange{this};
};

struct Competition_SigGroup : SigGroup {
    /// The id is -1 when none of that group was held.
    Signal<int32_t /*cid*/> CompetitionRemove{this};
    Signal<> CompetitionSignUp{this};
    Signal<const Msg::G2U_CompetitionRankInfo&> CompetitionRank{this};
    Signal<> CompetitionGetReward{this};
    /// Comes before the change is merged.
    Signal<const Msg::CompetitionInfo&> CompetitionChange{this};
};

struct BossRush_SigGroup : SigGroup {
    Signal<> BossRushInfo{this};
    Signal<const Msg::G2U_BossRushBaseRankInfo&> BossRushBaseRankInfo{this};
    Signal<int32_t /*bossType*/> BossRushRankInfo{this};
    Signal<const Msg::G2U_BossRushGuildRank&> BossRushGuildRankInfo{this};
    Signal<> BossRushReward{this};
};

struct Tower_SigGroup : SigGroup {
    Signal<> SweepResult{this};
    Signal<> TowerStageRank{this};
};

struct WarGame_SigGroup : SigGroup {
    Signal<> GetWarDayReward{this};
    Signal<> WarGameRank{this};
    /// Comes before the wave is recorded.
    Signal<> WarWaveSuccess{this};
    Signal<const Msg::G2U_WarMainUi&> WarGameOpenUI{this};
};

struct Arena_SigGroup : SigGroup {
    Signal<> ArenaBaseInfo{this};
    Signal<> ArenaSetDefend{this};
    Signal<> ArenaDefendInfo{this};
    Signal<> ArenaRankInfo{this};
    Signal<> ArenaFightPlayers{this};
    Signal<int32_t /*id*/> ArenaGetRankReward{this};
    Signal<> ArenaRecords{this};
    Signal<int32_t /*id*/> ArenaTaskChange{this};
    Signal<int32_t /*id*/> ArenaTaskGetReward{this};
};

} // namespace TansyGame
