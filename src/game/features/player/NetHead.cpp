/*
 * Keeps the player's head, frame and flag as the server reports them. Requests only send; the
 * On... handlers store the answers and then raise signals or recheck the red points. OnHeadList
 * brings the full snapshot and OnHeadActive adds single unlocks to it. Until the snapshot comes,
 * ownership is judged from the table's free rows alone.
 */
#include "game/features/player/NetHead.h"

#include "game/guides/RedPointSystem.h"
#include "game/messages/HeadMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/messages/FlagWords.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Head.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr int32_t kTypeHead = 1;
constexpr int32_t kTypeFrame = 2;

bool IsFree(const DBConfig::Head& row)
{
    constexpr int32_t kUnlockByDefault = 1;
    return row.UnlockType == kUnlockByDefault && row.UnlockValue == 0;
}

/// The row at `position` of the key list takes its word by position and its bit by its own number.
bool IsOwned(const DBConfig::Head& row, int32_t position, const List<int64_t>& words)
{
    if (IsFree(row)) {
        return true;
    }
    const int32_t word = position / FlagWords::kFlagsInWord;
    // Rows beyond the words sent count as not owned. A TypeIndex below 1 would make the shift
    // negative.
    if (word >= words.Count() || row.TypeIndex < 1) {
        return false;
    }
    const int32_t bit = (row.TypeIndex - 1) % FlagWords::kFlagsInWord;
    return ((static_cast<uint64_t>(words[word]) >> bit) & 1U) != 0;
}

} // namespace

void NetHead::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    using Self = NetHead;
    m_Reg.Bind(this, &Self::OnHeadList, &Self::OnHeadActive, &Self::OnHeadSetResult, &Self::OnFlag);
}

void NetHead::OnUninitialize()
{
    // Unbinds the handlers before the rest is reset, so that no message reaches a closed object.
    m_Reg.Dispose();
    m_flagId = 0;
    m_Net = nullptr;
}

void NetHead::Init()
{
    m_PlayerActiveHeads.Clear();
    m_NewHeads.Clear();
    m_HeadList.Clear();
    m_Head = 0;
    m_HeadFrame = 0;
    m_flagId = 0;
}

void NetHead::RequestSetHead(int32_t cid)
{
    Send<Msg::U2G_HeadSet>({.cfgId = cid});
}

void NetHead::RequestSetFlag(int32_t id)
{
    Send<Msg::U2G_Flag>({.flagId = id});
}

int32_t NetHead::head() const
{
    // 0 means none chosen. The stored value stays 0, so the default is looked up on each call.
    if (m_Head != 0) {
        return m_Head;
    }
    const Row<DBConfig::Head> fallback = DBConfig::Head::GetDefaultHead();
    return fallback ? fallback->id : 0;
}

int32_t NetHead::headFrame() const
{
    if (m_HeadFrame != 0) {
        return m_HeadFrame;
    }
    const Row<DBConfig::Head> fallback = DBConfig::Head::GetDefaultHeadFrame();
    return fallback ? fallback->id : 0;
}

const NetHead::Owned& NetHead::playerActiveHeads()
{
    // An empty dictionary means that no ownership is known yet. This getter then fills it itself,
    // and OnHeadList later replaces the whole of it.
    if (m_PlayerActiveHeads.Count() == 0) {
        for (const Row<DBConfig::Head> row : DBConfig::Head::All()) {
            if (IsFree(*row) && row->Hide != 0) {
                m_PlayerActiveHeads.Set(row->id, true);
            }
        }
    }
    return m_PlayerActiveHeads;
}

bool NetHead::GetHeadIsActive(int32_t cid) const
{
    // An entry may hold false, which is a firm no. Only an id without an entry falls back on the
    // table.
    if (const bool* owned = m_PlayerActiveHeads.Find(cid)) {
        return *owned;
    }
    const Row<DBConfig::Head> row = DBConfig::Head::Get(cid);
    return row && IsFree(*row);
}

NetHead::Owned NetHead::GetActiveHeads(const List<int64_t>& words)
{
    Owned owned;
    int32_t position = 0;
    for (const Row<DBConfig::Head> row : DBConfig::Head::All()) {
        // The position must advance for free rows too, as it counts table rows; skipping one would
        // shift the word of those after it.
        owned.Set(row->id, IsOwned(*row, position++, words));
    }
    return owned;
}

void NetHead::RemoveNewHead(int32_t cid)
{
    // An entry already looked at triggers no checks.
    if (m_NewHeads.Remove(cid)) {
        RedPointSystem::sharedInstance().TriggerCondCheck(CondType::NewHead);
        // The tab of its kind holds nothing new once its last new entry is looked at.
        RedPointSystem::sharedInstance().TriggerCondCheck(CondType::HeadOrFrame);
    }
}

void NetHead::OnHeadList(const Msg::G2U_HeadList& msg)
{
    m_Head = msg.m_head;
    m_HeadFrame = msg.m_headBox;
    m_HeadList = msg.m_list;
    m_flagId = msg.m_flagId;
    m_PlayerActiveHeads = GetActiveHeads(m_HeadList);
}

void NetHead::OnHeadActive(const Msg::G2U_HeadActive& msg)
{
    m_PlayerActiveHeads.Set(msg.m_cfgId, true);
    // Both dictionaries are updated before the checks and the signal, so that whoever reads them
    // in answer sees the new entry.
    m_NewHeads.Set(msg.m_cfgId, true);
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::NewHead);
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::HeadOrFrame);
    Sig().Player.HeadChange.Raise();
}

void NetHead::OnHeadSetResult(const Msg::G2U_HeadSetResult& msg)
{
    // A refusal leaves the shown head and frame alone and raises nothing.
    if (msg.m_result != 0) {
        return;
    }
    if (const Row<DBConfig::Head> row = DBConfig::Head::Get(msg.m_cfgId)) {
        // Heads and frames share one request and one answer, so the row's Type decides which of
        // the two fields changes.
        if (row->Type == kTypeFrame) {
            m_HeadFrame = msg.m_cfgId;
        } else if (row->Type == kTypeHead) {
            m_Head = msg.m_cfgId;
        }
    }
    Sig().Player.UpdatePlayerInfo.Raise();
}

void NetHead::OnFlag(const Msg::G2U_Flag& msg)
{
    // Stored first, so that a listener calling flagId() gets the new flag.
    m_flagId = msg.m_flagId;
    Sig().Player.SetFlag.Raise(msg.m_flagId);
}

} // namespace TansyGame
