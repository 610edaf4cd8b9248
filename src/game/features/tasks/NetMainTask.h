#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_MainTaskInfo;
struct G2U_MainTaskInfoChange;
struct G2U_MainTaskRewardResult;
} // namespace Msg

/// The chain of main tasks, one at a time. It lasts across logins until the server sends the next.
class NetMainTask final : public OrvenKit::Singleton<NetMainTask> {
public:
    void RequestMainTaskReward();

    /// Empty when the server has sent none.
    Msg::G2U_MainTaskInfo& mainTaskInfo();
    /// The server's progress when above 0, else what the client measures itself.
    int32_t GetMainTaskProgress() const;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnMainTaskInfo(const Engine::Shared<Msg::G2U_MainTaskInfo>& msg);
    void OnMainTaskInfoChange(const Msg::G2U_MainTaskInfoChange& msg);
    void OnMainTaskRewardResult(const Msg::G2U_MainTaskRewardResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    Engine::Shared<Msg::G2U_MainTaskInfo> m_MainTaskInfo;
};

} // namespace TansyGame
