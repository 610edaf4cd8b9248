#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PetData.h"
#include "game/features/social/NetArena.h"
#include "game/messages/ArenaMessages.h"
#include "game/tables/Role.h"
#include "game/tables/growth/PetsBreak.h"
#include "game/tables/social/ArenaRobot.h"

// The rival's fighting data, built when a challenge begins.

namespace TansyGame {

using Engine::Shared;

void NetArena::CreateFightPlayer(int32_t top)
{
    const int32_t arenaLevel = level();
    const Row<DBConfig::ArenaRobot> robot = GetRobotCfg(arenaLevel, top);
    if (!robot) {
        return;
    }
    auto data = Engine::MakeShared<ArenaPlayerData>();
    for (const auto& prop : robot->RobotProp) {
        if (prop.Length() == 2 && prop[0] > 0 && prop[1] > 0 && !data->baseProp.ContainsKey(prop[0])) {
            data->baseProp.Add(prop[0], static_cast<float>(prop[1]));
        }
    }
    const Shared<Msg::ArenaDefendInfo> lineUp = CreateRobotFightInfo(arenaLevel, top);
    const Shared<MasterData> leader = NetRole::CreateMaster(lineUp->m_roleLeader, true);
    if (!leader) {
        return;
    }
    data->masterRoleId = leader->roleCfg() ? leader->roleCfg()->id : 0;
    for (const int32_t id : {lineUp->m_rolePartner1, lineUp->m_rolePartner2, lineUp->m_rolePartner3}) {
        const Shared<PartnerData> partner = NetRole::CreateDefaultPartnerData(id);
        if (!partner) {
            continue;
        }
        partner->Init(1, 0, 0);
        partner->Unlock();
        if (!data->activeSkills.ContainsKey(partner->skillId2())) {
            data->activeSkills.Add(partner->skillId2(), 1);
        }
    }
    if (const Shared<PetData> pet = NetPet::CreateDefaultPet(lineUp->m_pet, false, 1, 0)) {
        if (const Row<DBConfig::PetsBreak> level = DBConfig::PetsBreak::GetByPetIdAndLv(pet->id(), pet->breakLevel())) {
            if (!data->activeSkills.ContainsKey(level->BaseSkill)) {
                data->activeSkills.Add(level->BaseSkill, level->BaseSkillLv);
            }
        }
    }
    data->weaponId = robot->RobotWeapon;
    m_curPlayer = data;
}

void NetArena::CreateFightPlayer(const Msg::ArenaRivalFightInfo& info)
{
    MasterData::SetCurLevel(info.m_leaderLv == 0 ? 1 : info.m_leaderLv, true);
    if (!info.m_defendInfo) {
        return;
    }
    if (info.m_defendInfo->m_roleLeader == 0) {
        info.m_defendInfo->m_roleLeader = NetRole::GetDefaultMasterId();
    }
    const Shared<MasterData> leader = NetRole::CreateMaster(info.m_defendInfo->m_roleLeader, true);
    if (!leader) {
        return;
    }
    auto data = Engine::MakeShared<ArenaPlayerData>();
    data->masterRoleId = leader->roleCfg() ? leader->roleCfg()->id : 0;
    for (const Shared<Msg::ArenaRivalFightEquip>& equip : info.m_equipList) {
        const bool weaponPlace = equip->m_pos == 1 || equip->m_pos == 7 || equip->m_pos == 8;
        if (weaponPlace && equip->m_cfgId > 0) {
            data->weaponId = equip->m_cfgId;
            break;
        }
    }
    // TODO(PropertyCalculator): the totals P, flat additions F and percent additions R (room for 5 each) from the
    // role, the leader's bonds (position i + 1 of each bit i of leaderTrammels), the leader and its evolution, the
    // equipment and its weapon skills, the talents (NetTalent::GetTalentId), the heads, the collection and its bonds,
    // the partners (those of the line-up add their skillId2 at level 1), the partners' bonds and the pets
    // (NetPet::CreateDefaultPet); then each R of a key in P makes P (r / 10000 + 1) times larger, and each F of a key
    // in P is added. baseProp = P.
    m_curPlayer = data;
}

} // namespace TansyGame
