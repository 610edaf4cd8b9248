#include "game/features/stages/NetBackDataService.h"

#include "game/features/stages/BattleLink.h"
#include "game/messages/StageMessages.h"
#include "game/net/Networker.h"

namespace TansyGame {

void NetBackDataService::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
}

void NetBackDataService::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetBackDataService::SendStageChallengeSkills(int32_t result)
{
    auto& request = Msg::U2G_StageSelectSkill::sharedInstance();
    request.m_type = static_cast<int8_t>(result);
    request.m_skillGroupIdList.Clear();
    request.m_skillGroupPassiveIdList.Clear();
    if (BattleLink::ownedSkillGroups) {
        for (const int32_t group : BattleLink::ownedSkillGroups(false)) {
            request.m_skillGroupIdList.Add(group);
        }
        for (const int32_t group : BattleLink::ownedSkillGroups(true)) {
            request.m_skillGroupPassiveIdList.Add(group);
        }
    }
    m_Net->SendMessage(request);
}

} // namespace TansyGame
