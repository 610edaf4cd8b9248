#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_GachaInfo;
struct G2U_GachaLotteryFaield;
struct G2U_GachaLotterySuccess;
struct GachaGroupInfo;
struct GachaInfo;
} // namespace Msg

/// The gacha's draws, paid with items or free after a wait or an advert. It keeps when each gacha's free draws were
/// last used, and how many draws each group of gachas has had.
class NetGacha final : public OrvenKit::Singleton<NetGacha> {
public:
    /// Called at the start of every login.
    void Init();

    /// `type` is a `GachaType`.
    void RequestGachaLottery(int32_t id, int8_t type);
    void RequestGachaInfo();

    /// Made, with no free draw used, when the server has sent none.
    Msg::GachaInfo& GetGachaInfo(int32_t cfgId);
    /// Groups travel as bytes: 200 and -56 are one group.
    Msg::GachaGroupInfo& GetGachaGroupInfo(int8_t group);
    /// The draws of a `count_group`.
    int32_t GetGachaCountByCfgId(int32_t groupId) const;
    /// Sets the count of the gacha's group.
    void SetGachaCount(int32_t cfgId, int32_t count);

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnGachaInfo(const Msg::G2U_GachaInfo& msg);
    void OnGachaLotteryFaield(const Msg::G2U_GachaLotteryFaield& msg);
    void OnGachaLotterySuccess(const Msg::G2U_GachaLotterySuccess& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::GachaInfo>> m_GachaInfo;
    /// Under the group's unsigned byte.
    OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::GachaGroupInfo>> m_GachaGroupInfo;
};

} // namespace TansyGame
