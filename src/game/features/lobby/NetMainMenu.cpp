/*
 * Tracks the claimed one-time rewards as a set of indexes: the dictionary's keys matter, and the
 * stored 1 is only a filler. The server's flag words rebuild the set and an accepted claim adds to
 * it; both then recheck the red dot. Claims travel by row id while the set goes by the row's
 * `Index`, so the two numbers must not be swapped.
 */
#include "game/features/lobby/NetMainMenu.h"

#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/MainMenuMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/messages/FlagWords.h"
#include "game/signals/MainMenuSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/MainMenu.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

void NetMainMenu::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetMainMenu::OnMainMenuInfo, &NetMainMenu::OnMainMenuRewardResult);
}

void NetMainMenu::OnUninitialize()
{
    m_mainMenuRewards.Clear();
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetMainMenu::Init()
{
    m_mainMenuRewards.Clear();
}

void NetMainMenu::RequestGetReward(int32_t cfgId)
{
    Send<Msg::U2G_MainMenuReward>({.id = cfgId});
}

bool NetMainMenu::CheckRewardGotState(int32_t index) const
{
    return m_mainMenuRewards.ContainsKey(index);
}

void NetMainMenu::OnMainMenuInfo(const Msg::G2U_MainMenuInfo& msg)
{
    m_mainMenuRewards.Clear();
    for (int32_t word = 0; word < msg.m_reward.Count(); ++word) {
        // Unsigned, so that the right shifts below bring in zeros whatever the word's top bit is.
        const auto bits = static_cast<uint64_t>(msg.m_reward[word]);
        for (int32_t bit = 0; bit < FlagWords::kFlagsInWord; ++bit) {
            if (((bits >> bit) & 1U) != 0) {
                // Indexes start at 1: bit 0 of word 0 is index 1, bit 4 is index 5, and bit 0 of
                // word 1 is `kFlagsInWord` + 1.
                m_mainMenuRewards.Set(word * FlagWords::kFlagsInWord + bit + 1, 1);
            }
        }
    }
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::SystemPreviewLabel);
}

void NetMainMenu::OnMainMenuRewardResult(const Msg::G2U_MainMenuRewardResult& msg)
{
    if (msg.m_result == 0) {
        if (const Row<DBConfig::MainMenu> row = DBConfig::MainMenu::Get(msg.m_id)) {
            m_mainMenuRewards.Set(row->Index, 1);
        }
        // The signal carries the row id, not the index stored above.
        Sig().MainMenu.MainMenuGetReward.Raise(msg.m_id);
        RedPointSystem::sharedInstance().TriggerCondCheck(CondType::SystemPreviewLabel);
        return;
    }
    auto& log = OrvenKit::ULogFile::sharedInstance();
    if (const ResultTip* refusal = Msg::MainMenuRefusal::Find(msg.m_result)) {
        CommonUtils::ShowTips(refusal->tip);
        log.LogError(refusal->logged);
        return;
    }
    log.LogError(kUnknownRefusalLine);
}

} // namespace TansyGame
