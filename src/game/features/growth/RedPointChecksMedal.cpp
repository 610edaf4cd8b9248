/*
 * Answers whether a medal task's reward can be claimed and whether the medal itself can go up a
 * level. Both work from the level in NetMedal's info, capped by the last row of the medal table.
 * They follow one another: a task reaches its target, its reward is claimed, and only when every
 * task is claimed does the level-up check look at the item cost.
 */
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/RedPointGrowthCosts.h"
#include "game/guides/RedPointChecks.h"
#include "game/messages/MedalMessages.h"
#include "game/net/messages/ClaimedProgress.h"
#include "game/tables/Cond.h"
#include "game/tables/Medal.h"

#include <algorithm>

namespace TansyGame::RedPointChecks {

namespace {

constexpr int32_t kMedalTasks = 3;

int32_t MedalLevel()
{
    const Engine::Shared<Msg::G2U_MedalInfo>& medal = NetMedal::sharedInstance().medalInfo();
    return medal ? medal->m_level : 0;
}

int32_t TopMedalLevel()
{
    const auto keys = DBConfig::Medal::GetKeys();
    // Takes the last key for the highest level, so the table's keys must be in ascending order.
    return keys.Count() > 0 ? DBConfig::Medal::Get(keys[keys.Count() - 1])->Level : 0;
}

} // namespace

int32_t CheckMedalOneTaskReward(int32_t index)
{
    const int32_t progress = NetMedal::sharedInstance().GetProgress(index);
    // The claimed marker is not an amount of progress, so it is ruled out before progress is
    // compared with the target.
    if (progress == Msg::kClaimedProgress) {
        return 0;
    }
    const int32_t level = MedalLevel();
    // At the top the cap makes target equal to level: with a top of 10, level 10 gives 10 and no
    // next row, while level 4 gives 5.
    const int32_t target = std::min(TopMedalLevel(), level + 1);
    const Row<DBConfig::Medal> next = level == target ? nullptr : DBConfig::Medal::Get(target);
    if (!next || index < 0 || index >= kMedalTasks) {
        return 0;
    }
    const int32_t condIds[kMedalTasks] = {next->Cond1Id, next->Cond2Id, next->Cond3Id};
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(condIds[index]);
    return cond && progress >= cond->Count ? 1 : 0;
}

int32_t CheckMedalTaskReward(const SValue& para)
{
    if (const std::optional<int32_t> index = BoundNumber(para)) {
        return CheckMedalOneTaskReward(*index);
    }
    for (int32_t index = 0; index < kMedalTasks; ++index) {
        if (CheckMedalOneTaskReward(index) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckMedalCanUpLevel(const SValue& /*para*/)
{
    const int32_t level = MedalLevel();
    const int32_t top = TopMedalLevel();
    // With no medal info and an empty table both are 0, so this also returns before a row is
    // looked up.
    if (level == top) {
        return 0;
    }
    const NetMedal& medal = NetMedal::sharedInstance();
    for (int32_t index = 0; index < kMedalTasks; ++index) {
        if (medal.GetProgress(index) != Msg::kClaimedProgress) {
            return 0;
        }
    }
    const Row<DBConfig::Medal> next = DBConfig::Medal::Get(std::min(top, level + 1));
    return CommonUtils::CheckResEnough(next->CostItem, next->CostItemNum, false) ? 1 : 0;
}

} // namespace TansyGame::RedPointChecks
