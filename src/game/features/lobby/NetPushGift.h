#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace TansyGame {

class Networker;

namespace Msg {
enum class GiftState : int32_t;
struct G2U_PushCondChange;
struct G2U_PushGiftInfo;
struct G2U_PushGiftResult;
struct PushInfo;
} // namespace Msg

/// Time-limited offers that the client proposes when the player's progress meets an offer's conditions or an item
/// is lacking. An offer stays on show for its hours; offers of one group exclude each other, only so many are on
/// show at once, and a refused or expired offer waits out its cool-down.
class NetPushGift final : public OrvenKit::Singleton<NetPushGift> {
public:
    using Info = Engine::Shared<Msg::PushInfo>;

    NetPushGift();
    ~NetPushGift() override;

    /// Called at the start of every login.
    void Init();

    /// Reports the offer's state, and records it here at once.
    void RequestPushGift(int32_t cid, Msg::GiftState state);
    /// Proposes the offer when it is due; true when it was.
    bool TryPushGift(int32_t cid);
    /// Proposes each offer that no shortage of an item brings up and that is due; true when one was.
    bool TryPushOffers();
    /// The offer was taken up.
    void BuyGift(int32_t id) { m_PushInfos.Remove(id); }

    const OrvenKit::Dictionary<int32_t, Info>& GetGiftInfos() const { return m_PushInfos; }
    Info GetGiftInfo(int32_t cid) const;
    static bool IsValidGift(const Msg::PushInfo& info);
    OrvenKit::List<Info> GetAllValidGift() const;
    /// Seconds until the first of the offers on show ends, or 0.
    int32_t GetPushTime() const;
    bool CheckPushProgress(int32_t cid) const;
    /// The server's progress or the client's own, whichever reaches the condition's count.
    bool CheckPushCond(int32_t cid, int32_t cond) const;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    Info GetOrAdd(int32_t cid);

    void OnPushGiftInfo(const Msg::G2U_PushGiftInfo& msg);
    void OnPushGiftResult(const Msg::G2U_PushGiftResult& msg);
    void OnPushCondChange(const Msg::G2U_PushCondChange& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    OrvenKit::Dictionary<int32_t, Info> m_PushInfos;
};

} // namespace TansyGame
