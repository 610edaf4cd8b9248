/*
 * Works out how far a group of partners is from becoming active and from its next level. GetRoles
 * fills the list of partners from the group's row on first use, and the progress and check methods
 * go through that list. The checks only answer; the state changes through Active and LevelUp.
 */
#include "game/features/growth/PartnerTrammalData.h"

#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/tables/PartnerMain.h"
#include "game/tables/growth/PartnerTrammels.h"

namespace TansyGame {

void PartnerTrammalData::AddRole(int32_t partnerId)
{
    Engine::Shared<PartnerData> partner = NetRole::sharedInstance().GetPartnerData(partnerId);
    if (partner && partner->partnerMainCfg()->IfHide == 0) {
        m_roles.Add(partner);
    }
}

const OrvenKit::List<Engine::Shared<PartnerData>>& PartnerTrammalData::GetRoles()
{
    // An empty list counts as not looked up yet, so a group whose row or partners were not found
    // is tried again at the next call.
    if (m_roles.Count() == 0) {
        if (const Row<DBConfig::PartnerTrammels> row = DBConfig::PartnerTrammels::Get(id())) {
            for (const int32_t partnerId : {row->Partner1Mainid, row->Partner2Mainid, row->Partner3Mainid,
                                            row->Partner4Mainid, row->Partner5Mainid}) {
                AddRole(partnerId);
            }
        }
    }
    return m_roles;
}

std::pair<int32_t, int32_t> PartnerTrammalData::GetActiveProgress()
{
    const auto& roles = GetRoles();
    int32_t unlocked = 0;
    for (const auto& partner : roles) {
        unlocked += partner->IsUnlocked() ? 1 : 0;
    }
    return {unlocked, roles.Count()};
}

std::pair<int32_t, int32_t> PartnerTrammalData::GetLevelUpProgress()
{
    const auto& roles = GetRoles();
    const Row<DBConfig::PartnerTrammels> next = DBConfig::PartnerTrammels::Get(nextId());
    int32_t reached = 0;
    if (next) {
        // A locked partner counts here too if it has the stars. Without a next row the first
        // number stays 0.
        for (const auto& partner : roles) {
            reached += partner->starLv() >= next->Stars ? 1 : 0;
        }
    }
    return {reached, roles.Count()};
}

bool PartnerTrammalData::CheckActive()
{
    if (m_active) {
        return false;
    }
    const auto& roles = GetRoles();
    // An empty group has to be refused here, or the loop below would meet no locked partner and
    // report it as ready.
    if (roles.Count() == 0) {
        return false;
    }
    for (const auto& partner : roles) {
        if (!partner->IsUnlocked()) {
            return false;
        }
    }
    return true;
}

bool PartnerTrammalData::CheckLevelUp()
{
    if (!m_active) {
        return false;
    }
    const Row<DBConfig::PartnerTrammels> next = DBConfig::PartnerTrammels::Get(nextId());
    const auto& roles = GetRoles();
    if (!next || roles.Count() == 0) {
        return false;
    }
    // With 3 stars needed, unlocked partners at 3 and 4 and a locked one at 0 pass the check.
    for (const auto& partner : roles) {
        if (partner->IsUnlocked() && partner->starLv() < next->Stars) {
            return false;
        }
    }
    return true;
}

} // namespace TansyGame
