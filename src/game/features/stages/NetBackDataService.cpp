#include "game/features/stages/NetBackDataService.h"

#include "game/features/stages/BattleLink.h"
#include "game/messages/StageMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"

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
    Msg::U2G_StageSelectSkill::Fields fields{.type = result};
    if (BattleLink::Get().ownedSkillGroups) {
        for (const int32_t group : BattleLink::Get().ownedSkillGroups(false)) {
            fields.skillGroupIdList.Add(group);
        }
        for (const int32_t group : BattleLink::Get().ownedSkillGroups(true)) {
            fields.skillGroupPassiveIdList.Add(group);
        }
    }
    Send<Msg::U2G_StageSelectSkill>(std::move(fields));
}

} // namespace TansyGame
