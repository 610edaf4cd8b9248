#pragma once

#include "game/net/NetMessageReg.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <string_view>

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_MainMenuInfo;
struct G2U_MainMenuRewardResult;
} // namespace Msg

/// The one-time rewards of the main menu's entries: which are claimed, by the `MainMenu` row's index.
class NetMainMenu final : public OrvenKit::Singleton<NetMainMenu> {
public:
    /// The error of a claim's answer whose result no refusal names.
    static constexpr std::string_view kUnknownRefusalLine = "领取奖励错误：error code:";

    /// Called at the start of every login.
    void Init();

    /// Claims the reward of a `MainMenu` row.
    void RequestGetReward(int32_t cfgId);
    /// `index`: the row's index, from 1.
    bool CheckRewardGotState(int32_t index) const;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnMainMenuInfo(const Msg::G2U_MainMenuInfo& msg);
    void OnMainMenuRewardResult(const Msg::G2U_MainMenuRewardResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    OrvenKit::Dictionary<int32_t, uint8_t> m_mainMenuRewards;
};

} // namespace TansyGame
