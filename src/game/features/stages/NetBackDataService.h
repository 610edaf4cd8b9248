#pragma once

#include "game/net/NetMessageReg.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace TansyGame {

class Networker;

/// Tells the server, after every battle, which of the battle's own skills the player ended it with. It handles no
/// reply and keeps nothing.
class NetBackDataService final : public OrvenKit::Singleton<NetBackDataService> {
public:
    /// `result` is the battle's, as its end request sent it.
    void SendStageChallengeSkills(int32_t result);

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
};

} // namespace TansyGame
