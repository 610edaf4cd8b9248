#pragma once

#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <deque>
#include <functional>
#include <string>

namespace DBConfig {
class ADpush;
class ADpushList;
} // namespace DBConfig

namespace TansyGame {

/// The moments of play at which offers pop up.
enum class ADPushType : int32_t {
    Login = 1,
    PlayAD = 2,
    MainStageSuccess = 3,
    MainStageFailed = 4,
    ArenaWin = 5,
    WarGame = 6,
    WorldBoss = 7,
    UpLevel = 8,
    EnergyPatrol = 9,
    TowerChallenge = 10,
    ArenaChallengeMax = 11,
};

/// What decides whether an offer may pop up. Only some have a check; the others never pass one.
enum class ADPushCheckType : int32_t {
    Menu = 0,
    MonthCard = 1,
    Fund = 2,
    ArenaFund = 3,
    Vip = 4,
    FireExpantion = 5,
    Shop = 6
};

/// The checks of the kinds that read a feature's state, each defined beside its feature.
namespace ADPushChecks {
/// Whether the month card has run out.
bool CheckMonthCard(int32_t id);
/// Whether the goods is not sold out.
bool CheckShop(int32_t id);
} // namespace ADPushChecks

/// Opens feature windows on its own at fixed moments: each moment names candidates, of which those that are unlocked,
/// out of their cool-down and pass their check are queued and shown one at a time, each as a top-layer window closes
/// once the one shown before it has closed. Nothing shows while an unlock is presented, a tutorial step runs or it is
/// switched off. Main thread only.
class ADPushManager final : public OrvenKit::Singleton<ADPushManager> {
public:
    using Check = std::function<bool(int32_t value)>;

    /// At every login.
    void Init();
    void ADPush(ADPushType type);
    /// Shows the next queued offer, when nothing holds it back.
    void Push();
    /// Queues one candidate and shows it.
    void Push(int32_t id);
    void CompletePush();
    bool IsPushCD(const DBConfig::ADpush& row, int32_t id) const;
    bool RechargeChecker(ADPushCheckType type, int32_t value) const;
    void StartPush(const DBConfig::ADpush& row);

    int32_t queueLength() const { return static_cast<int32_t>(m_PushQueue.size()); }

    /// An offer's window is on show.
    bool isPushing = false;
    bool IsOn = false;

private:
    /// Whether the window that the last push opened is still on show.
    bool IsShowingOne() const;

    bool m_pushLogin = true;
    /// The class of the window that the last push opened; empty when it opened none.
    std::string m_shownWindow;
    OrvenKit::Dictionary<int32_t, Row<DBConfig::ADpush>> m_AllAdPush;
    OrvenKit::Dictionary<int32_t, Check> m_PushChecker;
    std::deque<Row<DBConfig::ADpushList>> m_PushQueue;
};

} // namespace TansyGame
