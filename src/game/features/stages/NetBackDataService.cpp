#include "game/features/stages/NetBackDataService.h"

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
    // TODO(SkillHelper): fill skillGroupIdList with the group of each skill of GetOwnerSkillsByType(Active, map), in
    // the map's order, then skillGroupPassiveIdList the same way from GetOwnerSkillsByType(Passive, map).
    m_Net->SendMessage(request);
}

} // namespace TansyGame
