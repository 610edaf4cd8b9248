/*
 * Copies the skill groups and passive skill groups of the lobby's battle record into one message
 * and sends it with the given result.
 */
#include "game/features/stages/NetBackDataService.h"

#include "game/features/stages/BattleResult.h"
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
    // The record is optional: without one both lists stay empty and the message still goes out,
    // carrying the result alone.
    if (const std::optional<BattleResult::Record>& battle = BattleResult::Lobby()->record) {
        for (const int32_t group : battle->skillGroups) {
            fields.skillGroupIdList.Add(group);
        }
        for (const int32_t group : battle->passiveSkillGroups) {
            fields.skillGroupPassiveIdList.Add(group);
        }
    }
    Send<Msg::U2G_StageSelectSkill>(std::move(fields));
}

} // namespace TansyGame
