#pragma once

#include "devserver/game/realm/Player.h"
#include "devserver/wire/CommonWire.h"

namespace DevServer {

/// The kinds of goal that the server counts itself, by the `type` of their `Cond` rows. The client measures the others.
enum class Goal : int32_t {
    /// Days on which the player logged in.
    LoginDays = 1,
    /// The player's level.
    Level = 2,
    /// Whether the campaign's stage `value_1` is finished: 0 or 1.
    StageFinished = 30,
    /// Campaign battles fought to their end, won or lost.
    CampaignBattles = 90,
};

/// A goal's progress once its reward is taken, as the records of the tasks, the medal's conditions and the bosses'
/// rewards carry it.
constexpr int32_t kClaimedProgress = static_cast<int32_t>(Wire::Progress::Claimed);

/// Counts `amount` more of a goal, today, this week and in all, and tells the client of every task and achievement
/// whose progress that changes.
void CountGoal(Player& player, Goal goal, int32_t amount = 1);

/// Tells the client of what changed the goals that are not counted here, such as the level and the campaign.
void RefreshGoals(Player& player);

/// A `Cond` row's progress over all time, as the server measures it; 0 for a goal that only the client measures.
int32_t GoalProgress(Player& player, int32_t condId);
/// The same over today alone, for goals that start again each day.
int32_t DayGoalProgress(Player& player, int32_t condId);

} // namespace DevServer
