/*
 * Asks the server for the talent tree or for one talent to be activated, and keeps the last talent
 * id of each branch from the answers. A full list replaces both ids, while an accepted activation
 * changes only the branch that its row names. Both raise TalentRefresh after the ids are stored,
 * so listeners read the new ones.
 */
#include "game/features/growth/NetTalent.h"

#include "game/guides/RedPointSystem.h"
#include "game/messages/TalentMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/RoleTalentSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/growth/RoleTalent.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/SFX.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

void NetTalent::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetTalent::OnRoleTalentActiveResult, &NetTalent::OnRoleTalent);
}

void NetTalent::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetTalent::Init()
{
    m_CurLeftTalentId = 0;
    m_CurRighTalentId = 0;
}

void NetTalent::ReqRoleTalent()
{
    Send<Msg::U2G_RoleTalent>({});
}

void NetTalent::ReqRoleTalentActive(int32_t cfgId)
{
    Send<Msg::U2G_RoleTalentActive>({.cfgId = cfgId});
    OrvenKit::ULogFile::sharedInstance().Log("ReqRoleTalentActive:{0}", cfgId);
}

int32_t NetTalent::GetUnlockTalentIdByGroup(int32_t group) const
{
    return group == kLeftTalentBranch ? m_CurLeftTalentId : m_CurRighTalentId;
}

std::pair<int32_t, int32_t> NetTalent::GetTalentId(const OrvenKit::List<Engine::Shared<Msg::RoleTalent>>& list)
{
    std::pair<int32_t, int32_t> ids{0, 0};
    // Later records replace earlier ones of the same branch, so the list's order matters: rows 11
    // and 12 of group 1 and row 21 of group 2 give (12, 21). A branch without records gives 0.
    for (const auto& record : list) {
        // The row's group decides the branch; the record's own is not trusted.
        if (const Row<DBConfig::RoleTalent> row = DBConfig::RoleTalent::Get(record->m_cfgId)) {
            (row->Group == kLeftTalentBranch ? ids.first : ids.second) = row->id;
        }
    }
    return ids;
}

void NetTalent::OnRoleTalent(const Msg::G2U_RoleTalent& msg)
{
    std::tie(m_CurLeftTalentId, m_CurRighTalentId) = GetTalentId(msg.m_list);
    Sig().RoleTalent.TalentRefresh.Raise();
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::TalentUpLevel);
}

void NetTalent::OnRoleTalentActiveResult(const Msg::G2U_RoleTalentActiveResult& msg)
{
    if (msg.m_result != 0) {
        OrvenKit::ULogFile::sharedInstance().Log("OnRoleTalentActiveResult:{0}", int32_t{msg.m_result});
        if (const int32_t tip = Msg::TalentRefusal::TipOf(msg.m_result); tip != 0) {
            CommonUtils::ShowTips(tip, true);
        }
    } else {
        // Set before the signal and cleared right after it, so a listener has to read it during
        // its call.
        CurUnlockCid = msg.m_cfgId;
        if (const Row<DBConfig::RoleTalent> row = DBConfig::RoleTalent::Get(msg.m_cfgId)) {
            (row->Group == kLeftTalentBranch ? m_CurLeftTalentId : m_CurRighTalentId) = row->id;
        }
        Sig().RoleTalent.TalentRefresh.Raise();
        CurUnlockCid = 0;
        SFX::PostUI("powerup");
    }
    // Runs after a refusal as well as after a success.
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::TalentUpLevel);
}

} // namespace TansyGame
