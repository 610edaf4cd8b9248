#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_GoldInfo;
struct G2U_GoldShakeResult;
} // namespace Msg

/// Today's shakes of the gold tree.
class NetGoldTree final : public OrvenKit::Singleton<NetGoldTree> {
public:
    /// Today's count starts again.
    void Init();

    /// Made empty when the server has sent none.
    Msg::G2U_GoldInfo& goldTreeInfo();
    /// The next shake of the day.
    void RequestGoldShake();

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void TheNextDay();
    void OnGoldInfo(const Engine::Shared<Msg::G2U_GoldInfo>& msg);
    void OnGoldShakeResult(const Msg::G2U_GoldShakeResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    Engine::Shared<Msg::G2U_GoldInfo> m_GoldInfo;
    Engine::Subscription m_theNextDay;
};

} // namespace TansyGame
