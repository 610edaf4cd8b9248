#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace DBConfig {
class LoopActivityBox;
class LoopActivityShow;
} // namespace DBConfig

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_LoopActivityBoxInfo;
struct G2U_LoopActivityBoxOpenResult;
struct G2U_LoopActivityBoxRewardResult;
struct G2U_LoopActivityExchangeInfo;
struct G2U_LoopActivityExchangeResult;
struct G2U_LoopActivityGachaInfo;
struct G2U_LoopActivityGachaTotalRewardResult;
struct G2U_LoopActivityInfo;
struct G2U_LoopActivityTaskGetResult;
struct G2U_LoopActivityTaskInfo;
struct G2U_LoopActivityTaskInfoChange;
struct LoopActivityExchangeInfo;
struct LoopActivityExchangeItem;
struct LoopActivityGacha;
struct LoopActivityTaskInfo;
} // namespace Msg

/// One level reward of a box row, as the box page lists it.
class ActivityBoxRewardData {
public:
    ActivityBoxRewardData() = default;
    ActivityBoxRewardData(Row<DBConfig::LoopActivityBox> cfg, int32_t index) : m_cfg(cfg), m_index(index) {}

    Row<DBConfig::LoopActivityBox> cfg() const { return m_cfg; }
    /// Which of the row's level rewards.
    int32_t index() const { return m_index; }
    int32_t itemId() const;
    int32_t itemNum() const;
    /// The player's box has reached the row's level, in the row's loop or a later one.
    bool isUnlock() const;

private:
    Row<DBConfig::LoopActivityBox> m_cfg;
    int32_t m_index = 0;
};

/// The rotating activity: one at a time, open until its end, with pages of tasks, an exchange shop, a gacha with
/// rewards for the draws made, and a treasure box that levels up.
class NetLoopActivity final : public OrvenKit::Singleton<NetLoopActivity> {
public:
    /// Called at the start of every login. The last gacha snapshot stays.
    void Init();

    void ReqLoopActivityInfo();
    void ReqLoopActivityTaskGet(int32_t cfgId);
    void ReqLoopActivityExchange(int32_t cfgId);
    void ReqLoopActivityBoxReward(int32_t cid, int32_t index);
    void ReqLoopActivityGachaTotalReward(int32_t cfgId);
    void ReqLoopActivityBoxOpen(int32_t cid, int32_t pos);

    const Engine::Shared<Msg::G2U_LoopActivityInfo>& activityLoopInfo() const { return m_LoopActivityInfo; }
    /// A box of level 1 with nothing opened, until the server sends one.
    Msg::G2U_LoopActivityBoxInfo& loopActivityBoxInfo();
    const Engine::Shared<Msg::G2U_LoopActivityGachaInfo>& loopActivityGachaInfo() const
    {
        return m_LoopActivityGachaInfo;
    }
    /// Seconds left, never below 0.
    int32_t GetLoopActivityTime() const;
    bool CheckActivityIsOpen() const;
    /// The pages of one kind of window, by their sort.
    OrvenKit::List<Row<DBConfig::LoopActivityShow>> GetLoopActivityInfo(int32_t windowType) const;
    const Msg::LoopActivityTaskInfo* GetLoopTaskInfo(int32_t cid) const;
    /// -1 once claimed; a task the server has not reported is measured here.
    int32_t GetLoopTaskProgress(int32_t cid) const;
    int32_t GetLoopActivityExchangeCount(int32_t cid) const;
    /// How much of an item the exchanges have cost.
    int32_t GetLoopActivityExchangeItemCount(int32_t cid) const;
    /// The page's row of the player's box level, or else its highest.
    Row<DBConfig::LoopActivityBox> GetLoopActivityBox(int32_t showId);
    static bool IsLoopGacha(int32_t gachaId);
    void AddGachaCount(int32_t gachaId, int32_t count);
    Msg::LoopActivityGacha& GetTotalInfo(int32_t gachaId);

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    int32_t CurrentLoop() const;

    void OnLoopActivityInfo(const Engine::Shared<Msg::G2U_LoopActivityInfo>& msg);
    void OnLoopActivityTaskInfo(const Msg::G2U_LoopActivityTaskInfo& msg);
    void OnLoopActivityTaskInfoChange(const Msg::G2U_LoopActivityTaskInfoChange& msg);
    void OnLoopActivityTaskGetResult(const Msg::G2U_LoopActivityTaskGetResult& msg);
    void OnLoopActivityExchangeInfo(const Msg::G2U_LoopActivityExchangeInfo& msg);
    void OnLoopActivityExchangeResult(const Msg::G2U_LoopActivityExchangeResult& msg);
    void OnLoopActivityBoxInfo(const Engine::Shared<Msg::G2U_LoopActivityBoxInfo>& msg);
    void OnLoopActivityBoxOpenResult(const Msg::G2U_LoopActivityBoxOpenResult& msg);
    void OnLoopActivityBoxRewardResult(const Msg::G2U_LoopActivityBoxRewardResult& msg);
    void OnLoopActivityGachaInfo(const Engine::Shared<Msg::G2U_LoopActivityGachaInfo>& msg);
    void OnLoopActivityGachaTotalRewardResult(const Msg::G2U_LoopActivityGachaTotalRewardResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    Engine::Shared<Msg::G2U_LoopActivityInfo> m_LoopActivityInfo;
    OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::LoopActivityTaskInfo>> m_LoopTaskInfos;
    OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::LoopActivityExchangeInfo>> m_LoopActivityExchangeInfos;
    OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::LoopActivityExchangeItem>> m_LoopActivityExchangeItems;
    Engine::Shared<Msg::G2U_LoopActivityBoxInfo> m_LoopActivityBoxInfo;
    OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::LoopActivityGacha>> m_LoopGachaInfo;
    Engine::Shared<Msg::G2U_LoopActivityGachaInfo> m_LoopActivityGachaInfo;
};

} // namespace TansyGame
