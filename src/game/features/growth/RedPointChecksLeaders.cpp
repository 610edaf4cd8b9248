/*
 * Answers whether the leader can gain a level, a skill level, an evolution or a bond. Skill checks
 * meet in CheckMasterOneSkillUpLevel: a bound skill row goes there directly, while a leader is
 * first turned into the rows of its skills' next levels. The other checks read the tables and
 * NetRole themselves, and walks end at the first hit.
 */
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/RedPointGrowthCosts.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/guides/RedPointChecks.h"
#include "game/messages/RoleMessages.h"
#include "game/tables/LeaderEvolution.h"
#include "game/tables/LeaderLevel.h"
#include "game/tables/LeaderSkill.h"
#include "game/tables/LeaderTrammels.h"
#include "game/tools/CommonUtils.h"

namespace TansyGame::RedPointChecks {

int32_t CheckMasterUpLevel(const SValue& /*para*/)
{
    const int32_t level = MasterData::curLv();
    const Row<DBConfig::LeaderLevel> row = DBConfig::LeaderLevel::Get(level);
    // The next row only proves that the leader is not at the last level; the costs come from the
    // current level's row.
    return DBConfig::LeaderLevel::Get(level + 1) && row && NamedCostsAffordable(*row) ? 1 : 0;
}

int32_t CheckMasterOneSkillUpLevel(Row<DBConfig::LeaderSkill> row)
{
    if (!row) {
        return 0;
    }
    // The row describes the level to be reached, and it is measured against the fighting leader
    // whichever leader the caller started from. A row of another leader gives 0.
    const Engine::Shared<MasterData> leader = NetRole::sharedInstance().GetFightMaster();
    return leader && row->LeaderMainid == leader->id() && leader->lv() >= row->Unlocklv &&
                   CommonUtils::CheckResEnough(row->CostItem, row->CostItemNum, false)
               ? 1
               : 0;
}

int32_t CheckOneMasterSkillUp(const MasterData& master)
{
    for (const int32_t pos : master.skills()) {
        const MasterData::Skill skill = master.GetSkillData(pos);
        if (!skill) {
            continue;
        }
        // Asks for the row one level up, so a skill at level 4 is tested with the row of level 5.
        // No row there means that the skill cannot go higher and the next position is tried.
        const Row<DBConfig::LeaderSkill> row =
            DBConfig::LeaderSkill::GetSkillByLvAndPos(master.id(), pos, skill->m_skillLv + 1);
        if (row && CheckMasterOneSkillUpLevel(row) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckMasterSkillUpLevel(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::LeaderSkill>>(para)) {
        return CheckMasterOneSkillUpLevel(*row);
    }
    const Engine::Shared<MasterData> leader = NetRole::sharedInstance().GetFightMaster();
    return leader ? CheckOneMasterSkillUp(*leader) : 0;
}

int32_t CheckMasterRedPoint(const SValue& para)
{
    // Without a bound leader the answer is 0; unlike CheckMasterSkillUpLevel, this does not fall
    // back to the fighting one.
    const auto leader = Bound<Engine::Shared<MasterData>>(para);
    return leader && *leader ? CheckOneMasterSkillUp(**leader) : 0;
}

int32_t CheckMasterEvolveItem(const SValue& /*para*/)
{
    const NetRole& roles = NetRole::sharedInstance();
    for (const Row<DBConfig::LeaderEvolution> row : DBConfig::LeaderEvolution::All()) {
        // One item in hand is enough, as long as uses remain: with a limit of 5, 4 uses still pass
        // and 5 do not.
        if (CommonUtils::GetItemNum(row->CostItem) > 0 &&
            roles.GetUsedLeaderEvolutionNum(row->id) < NetRole::GetLeaderEvolutionMaxNum(row->MaxNumType)) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckMasterOneTrammal(Row<DBConfig::LeaderTrammels> row)
{
    return row && NetRole::sharedInstance().CheckMasterTrammalCanBeActive(row->id) ? 1 : 0;
}

int32_t CheckMasterTrammal(const SValue& para)
{
    if (const auto row = Bound<Row<DBConfig::LeaderTrammels>>(para)) {
        return CheckMasterOneTrammal(*row);
    }
    for (const Row<DBConfig::LeaderTrammels> row : DBConfig::LeaderTrammels::All()) {
        if (CheckMasterOneTrammal(row) == 1) {
            return 1;
        }
    }
    return 0;
}

} // namespace TansyGame::RedPointChecks
