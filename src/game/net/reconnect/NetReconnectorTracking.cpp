/*
 * Records outgoing requests, ends them when their answers come, and replays the open ones on a new
 * link. A send goes through OnNetMessageSend and MayRecord into Record; OnRecvMessage only marks a
 * record done, and RemoveDone later takes it off the list and hides its indicator. CheckResponses
 * finds late requests and starts the reconnection, which calls ReSendPendingMessages once the
 * session is restored. There m_taskId keeps a record from being replayed twice in the same
 * reconnection.
 */
#include "game/net/reconnect/NetReconnector.h"

#include "engine/platform/Device.h"
#include "engine/platform/Json.h"
#include "game/messages/LoginMessages.h"
#include "game/net/NetShell.h"
#include "game/net/Networker.h"
#include "game/net/messages/MessageDump.h"
#include "game/net/reconnect/Markers.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"

namespace TansyGame {

using namespace OrvenKit;
using enum MessageType;

namespace {

constexpr int32_t kSecondMS = 1000;

/// How a send was recorded, as the log shows it.
constexpr int32_t kModeMerged = 1;
constexpr int32_t kModeRequest = 2;
constexpr int32_t kModePlain = 4;

/// These belong to one link, and mean nothing on the next.
bool IsLinkBusiness(MessageType type)
{
    constexpr MessageType kTypes[] = {
        MSG_U2G_Reconect,     MSG_U2G_ClientMsgKeySetSuccess, MSG_U2G_ReconectSign, MSG_G2U_ReconectSign,
        MSG_G2U_ClientMsgKey, MSG_G2U_ReconectResult,         MSG_G2U_KickOut,      MSG_G2U_RefreshClientMsgKey,
    };
    return std::ranges::count(kTypes, type) > 0;
}

/// The request that an answer names; zero for the many that name none.
ID32 GetRequestID(const BaseMessage& msg)
{
    return msg.GetId() == MSG_G2U_Ping ? static_cast<const Msg::G2U_Ping&>(msg).m_serial : 0;
}

/// A message without fields shows as "{}"; the fields of the others only in debug mode.
std::string DumpForQueuing(const BaseMessage& msg)
{
    const Value fields = DumpMessage(msg);
    return UDebug::enabled() || fields.size() == 0 ? Json::Write(fields) : "";
}

int32_t ReplaysOf(const RequestDef& def)
{
    // At least one, so that a definition with a retry of 0 still gets a replay.
    return std::max(def.retry, 1);
}

} // namespace

void NetReconnector::OnNetMessageSend(ID32 msgInstanceId, const BaseMessage& msg, bool succeeded)
{
    const MessageType type = msg.GetId();
    // Comes before the tracking checks, so the button is also held for sends that are not
    // recorded.
    if (succeeded) {
        NoteTapSend(type);
    }
    if (!MayRecord(msgInstanceId, type)) {
        return;
    }
    const Shared<const RequestDef> def = m_requestDefs.FindByRequest(type);
    // A message without a definition has no answer to wait for, so it is kept only when it failed
    // to go out and the link is down.
    if (!def && (succeeded || IsNetworkConnected())) {
        return;
    }
    LogFile& log = ULogFile::sharedInstance();
    if (m_status < Status::Established && type != MSG_U2G_Heart) {
        log.Log("[NetReconnector] Send message '{0}' when the network has not been fully initialized.", type);
    }
    const int32_t mode = Record(msgInstanceId, msg, def);
    if (type != MSG_U2G_Heart || !def || UDebug::enabled()) {
        log.Log("[NetReconnector] Queuing {0}[{1}]: '{2}', mode = {3}\n{4}\n", def ? "NetRequest" : "NetMessage",
                m_pendingMessages.size(), type, mode, DumpForQueuing(msg));
    }
    // A plain message has no timeout that would notice the loss later, so the reconnection starts
    // now; a request is left to CheckResponses.
    if (!def) {
        StartReconnect();
    }
}

bool NetReconnector::MayRecord(ID32 msgInstanceId, MessageType type) const
{
    // ReSendPendingMessages sends under the negated id, 42 as -42, so a replay is not recorded as
    // a new request.
    const bool isReplay = msgInstanceId.Value() < 0;
    return UDebug::Ensure(enabled()) && !isReplay && !DisableScope::isOpen() && !kickout() && !IsLinkBusiness(type) &&
           Networker::sharedInstance().hasConnectionInfo();
}

int32_t NetReconnector::Record(ID32 msgInstanceId, const BaseMessage& msg, const Shared<const RequestDef>& def)
{
    const int32_t now = Utils::GetSystemTicksMS();
    // An open record of the same definition takes over the new send: it keeps its first message
    // but gets the new id and time. Sent at 1000 and again at 4000 with a timeout of 5 seconds, it
    // is late at 9000, not 6000.
    if (def && def->overlapAble) {
        for (const Shared<PendingMessage>& pending : m_pendingMessages) {
            if (pending->reqDef == def && !pending->done) {
                ++pending->reqOverlaps;
                pending->instanceId = msgInstanceId;
                pending->timestampInMS = now;
                pending->retry = std::max(pending->retry, def->retry);
                return kModeMerged;
            }
        }
    }
    m_pendingMessages.push_back(MakeShared<PendingMessage>(PendingMessage{.instanceId = msgInstanceId,
                                                                          .timestampInMS = def ? now : 0,
                                                                          .type = msg.GetId(),
                                                                          .msg = msg.Clone(),
                                                                          .retry = def ? ReplaysOf(*def) : 1,
                                                                          .reqDef = def}));
    return def ? kModeRequest : kModePlain;
}

void NetReconnector::OnRecvMessage(const BaseMessage& msg, int32_t seen, int32_t /*refId*/)
{
    const MessageType type = msg.GetId();
    // Comes before the returns below, because a tap's ping ends its wait whether or not requests
    // are tracked.
    if (type == MSG_G2U_Ping) {
        EndTapWait(static_cast<const Msg::G2U_Ping&>(msg).m_serial);
    }
    if (!UDebug::Ensure(enabled()) || seen != 0 || m_pendingMessages.empty() || IsLinkBusiness(type)) {
        return;
    }
    const Shared<const RequestDef> def = m_requestDefs.FindByResponse(type);
    if (!def) {
        return;
    }
    const ID32 requestId = GetRequestID(msg);
    for (const Shared<PendingMessage>& pending : m_pendingMessages) {
        if (pending->reqDef != def) {
            continue;
        }
        // An answer without an id fits any open record of the definition. A ping's answer must
        // carry the record's current id: once sends 7 and 8 are merged, answer 7 leaves the record
        // open and 8 ends it.
        const bool isAnswered = !pending->done && (requestId == ID32::Zero || requestId == pending->instanceId);
        pending->done = pending->done || isAnswered;
        if (!pending->done) {
            continue;
        }
        if (type != MSG_G2U_Heart || UDebug::enabled()) {
            ULogFile::sharedInstance().Log("[NetReconnector] finish request  '{0}' -> '{1}'", type, def->type);
        }
        // Only the record that this answer completes ends the walk: one done before must not use up the answer of a
        // later one, which would then time out and be sent twice.
        if (isAnswered && def->overlapAble) {
            break;
        }
    }
}

Shared<PendingMessage> NetReconnector::GetRequest(ID32 instanceId) const
{
    const auto found = std::ranges::find(m_pendingMessages, instanceId, &PendingMessage::instanceId);
    return found != m_pendingMessages.end() ? *found : nullptr;
}

int32_t NetReconnector::ClearPendingList()
{
    const auto count = static_cast<int32_t>(m_pendingMessages.size());
    // The token goes with the record, so an indicator not hidden here could not be hidden later.
    for (const Shared<PendingMessage>& pending : std::exchange(m_pendingMessages, {})) {
        HideWaitingUI(pending->waitUI);
    }
    ULogFile::sharedInstance().Log("[NetReconnector] Clear pending messages. count: {0}", count);
    return count;
}

void NetReconnector::EndRefused(MessageType type)
{
    for (const Shared<PendingMessage>& pending : m_pendingMessages) {
        if (pending->type == type && pending->isRequest() && !pending->done) {
            ULogFile::sharedInstance().Log("[NetReconnector] The server could not serve '{0}'.", type);
            pending->done = true;
        }
    }
}

void NetReconnector::OnBeginDisconnect(bool clearConnectionInfo)
{
    // Nothing more comes on this link: what waited is told by the reconnection, or the way back to the login.
    EndTapWaits();
    // Without connection info TryStartReconnect refuses, so these would not be replayed; otherwise
    // they are kept for the next link.
    if (clearConnectionInfo) {
        ClearPendingList();
    }
}

void NetReconnector::CheckResponses()
{
    // Answers may still lie unread in the queue, so no request is judged late until it is empty.
    const bool mayHaveAnswers = Networker::valid() && !Networker::sharedInstance().isRecvQueueEmpty();
    if (!enabled() || kickout() || m_pendingMessages.empty() || isReconnecting() || mayHaveAnswers) {
        return;
    }
    RemoveDone();
    const int32_t now = Utils::GetSystemTicksMS();
    const bool isCounting = IsReconnectableGameState();
    // Walks a copy, so the list may change on the way. The test for a reconnection is repeated for
    // each record, because the first late one starts it.
    for (const Shared<PendingMessage>& pending : std::vector(m_pendingMessages)) {
        if (!pending->isRequest() || isReconnecting()) {
            continue;
        }
        if (isCounting) {
            CheckLateness(*pending, now);
        } else {
            // Outside the lobby and the world, waiting does not count. The timestamp moves up to
            // now or beyond: 5000 becomes 9000 when now is 9000, and 6000 when now is 5400.
            pending->timestampInMS = std::max(pending->timestampInMS + kSecondMS, now);
        }
    }
}

// The definition's times are in seconds. With a blockUIDelay of 3 and a timeout of 10, the
// indicator shows once more than 3000 ms have passed, and the reconnection starts at 10000, still
// counting from the request's own timestamp.
void NetReconnector::CheckLateness(PendingMessage& request, int32_t now)
{
    const int32_t elapsed = now - request.timestampInMS;
    const int32_t blockUIDelayInMS = request.reqDef->blockUIDelay * kSecondMS;
    if (request.waitUI == 0 && elapsed > blockUIDelayInMS) {
        request.waitUI = NetShell::current().ShowWaitingUI();
    }
    if (elapsed >= request.reqDef->timeout * kSecondMS) {
        UDebug::Ensure(StartReconnect(0, blockUIDelayInMS, request.timestampInMS));
    }
}

void NetReconnector::RemoveDone()
{
    for (const Shared<PendingMessage>& pending : std::vector(m_pendingMessages)) {
        if (pending->done) {
            std::erase(m_pendingMessages, pending);
            HideWaitingUI(pending->waitUI);
        }
    }
}

void NetReconnector::CheckNetStatus(bool checkInternetReachability)
{
    if (!enabled() || kickout() || !Networker::valid() || m_reconnectSign.empty() || !IsReconnectableGameState()) {
        return;
    }
    // The link can still look connected when the device has lost its network, so this is asked
    // first.
    if (checkInternetReachability && Device::current().reachability() == Reachability::NotReachable) {
        ULogFile::sharedInstance().Log("[NetReconnector] internetReachability = NotReachable");
        StartReconnect();
    } else if (!IsNetworkConnected()) {
        StartReconnect();
    }
}

/// Returns the number of requests that have no replay left.
int32_t NetReconnector::ReSendPendingMessages(Marker marker)
{
    int32_t exhausted = 0;
    for (const Shared<PendingMessage>& pending : std::vector(m_pendingMessages)) {
        // A message replayed in this reconnection carries its number and is skipped: sent in task
        // 4, it can go out again in task 5.
        if (pending->done || pending->ownerTaskId >= m_taskId) {
            continue;
        }
        // With a retry of 2, a request goes out in two reconnections and counts as exhausted in
        // the third, which leads to the player's question.
        if (pending->retry < 1) {
            ++exhausted;
            continue;
        }
        if (m_status != Status::Established) {
            continue;
        }
        const int32_t total = pending->isRequest() ? pending->reqDef->retry : 1;
        ULogFile::sharedInstance().Log("[NetReconnector] re-send[{0}/{1}]: '{2}' at line: ({3})",
                                       total - pending->retry, total, pending->type, static_cast<int32_t>(marker));
        --pending->retry;
        pending->ownerTaskId = m_taskId;
        Networker::sharedInstance().SendMessage(*pending->msg, -pending->instanceId.Value(), 0, false);
        // A request's lateness now counts from its replay; a plain message expects no answer and
        // is done once sent.
        if (pending->isRequest()) {
            pending->timestampInMS = Utils::GetSystemTicksMS();
        } else {
            pending->done = true;
        }
    }
    RemoveDone();
    return exhausted;
}

void NetReconnector::ResetRetryCountForAllRequests()
{
    for (const Shared<PendingMessage>& pending : m_pendingMessages) {
        // Only requests that ran out get new replays; the others keep what they have left.
        if (!pending->done && pending->isRequest() && pending->retry == 0) {
            pending->retry = ReplaysOf(*pending->reqDef);
        }
    }
}

} // namespace TansyGame
