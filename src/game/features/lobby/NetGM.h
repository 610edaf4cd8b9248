#pragma once

#include "game/net/NetMessageReg.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <string_view>

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_GmLevel;
struct G2U_GmOrderResult;
} // namespace Msg

/// The account's game-master level, which shows the debug entries of windows from 1 on, and its commands.
class NetGM final : public OrvenKit::Singleton<NetGM> {
public:
    int32_t GmLevel() const { return m_GmLevel; }
    /// The type of a `Gm` row, which goes as 16 bits, and the text typed for it.
    void SendOrder(int32_t type, std::string_view value);

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnGmOrderResult(const Msg::G2U_GmOrderResult& msg);
    void OnGmLevel(const Msg::G2U_GmLevel& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    int32_t m_GmLevel = 0;
};

} // namespace TansyGame
