#pragma once

#include "game/net/NetMessageReg.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_Flag;
struct G2U_HeadActive;
struct G2U_HeadList;
struct G2U_HeadSetResult;
} // namespace Msg

/// The player's portrait: the head and frame shown, those owned and those not yet looked at, and the flag.
class NetHead final : public OrvenKit::Singleton<NetHead> {
public:
    using Owned = OrvenKit::Dictionary<int32_t, bool>;

    void Init();

    /// Heads and frames alike.
    void RequestSetHead(int32_t cid);
    void RequestSetFlag(int32_t id);

    /// The default one's id while none is chosen.
    int32_t head() const;
    int32_t headFrame() const;
    int32_t flagId() const { return m_flagId; }
    /// The server's ownership words.
    const OrvenKit::List<int64_t>& headList() const { return m_HeadList; }
    const Owned& newHeads() const { return m_NewHeads; }
    /// Before the snapshot, the free rows that are listed.
    const Owned& playerActiveHeads();
    bool GetHeadIsActive(int32_t cid) const;
    /// Whether each `Head` row is owned by these words; free rows always are.
    static Owned GetActiveHeads(const OrvenKit::List<int64_t>& words);
    /// It has been looked at.
    void RemoveNewHead(int32_t cid);

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnHeadList(const Msg::G2U_HeadList& msg);
    void OnHeadActive(const Msg::G2U_HeadActive& msg);
    void OnHeadSetResult(const Msg::G2U_HeadSetResult& msg);
    void OnFlag(const Msg::G2U_Flag& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    Owned m_PlayerActiveHeads;
    OrvenKit::List<int64_t> m_HeadList;
    int32_t m_Head = 0;
    int32_t m_HeadFrame = 0;
    int32_t m_flagId = 0;
    Owned m_NewHeads;
};

} // namespace TansyGame
