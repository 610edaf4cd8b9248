/*
 * Takes received frames from the socket, turns them into messages and offers them to the handlers
 * one at a time, in order. Update drives it: tick the socket, unpack new frames into m_recvQueue,
 * check for a pause, then run Dispatch until the queue empties or the rest has to wait. m_recvHead
 * marks the first unhandled record, so a pop just moves the index and the next DecodingMessage
 * trims the front. A message that nobody handles holds back those behind it until its blocking
 * limits pass.
 */
#include "game/net/Networker.h"

#include "engine/core/Random.h"
#include "game/net/messages/MessageFactory.h"
#include "game/net/transport/SocketClient.h"
#include "kit/base/data/FastestBinaryReader.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/ProfilerAPI.h"
#include "kit/base/logging/StandardLogUtils.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/pools/SimplePool.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/lua/netproto/LuaNetProto.h"

namespace TansyGame {

using namespace OrvenKit;
using StandardLogUtils::PrintNetworkError;

namespace {

/// A frame is long once it has spent more than this on messages, or on loading.
constexpr int32_t kBudgetMS = 8;
/// The budget puts off no message that is this old, and no more than so much time in a row.
constexpr int32_t kOldMessageMS = 1000;
constexpr int32_t kMostSmoothTimeMS = 500;
constexpr float kLowFrameRate = 10;
/// What an update without a time step counts for, to a message that waits for a handler.
constexpr float kUntimedUpdateSeconds = 0.5F;
constexpr int32_t kLongestReportedDelayMS = 10000;

std::string ClassNameOf(const BaseMessage& msg)
{
    return StringUtils::ToString(msg.GetId()).substr(std::string_view("MSG_").size());
}

// Half the average or the fixed floor, whichever is higher: at an average of 60 a rate below 30 is
// low, and at an average of 16 a rate of 9 is low although half is 8.
bool IsFrameRateLow()
{
    return ABMApi::fps() < ABMApi::avgFps() / 2 || ABMApi::fps() < kLowFrameRate;
}

} // namespace

void Networker::Update(float deltaTime)
{
    // A handler that calls Update from inside Offer gets no nested dispatch, which would offer the
    // same head again.
    if (m_isDispatching) {
        return;
    }
    const FunctionCallStackScope scope;
    m_net->Tick(!isRecvQueueEmpty());
    if (!isConnected()) {
        return;
    }
    m_isLinkUp = !m_net->isDraining();
    DecodingMessage();
    if (IsPaused(deltaTime)) {
        return;
    }
    Dispatch(deltaTime);
    // On a draining link Dispatch ignores the budget and the blocking limits, so the queue may
    // have emptied; the second tick tells the socket in this same update.
    if (!m_isLinkUp) {
        m_net->Tick(!isRecvQueueEmpty());
    }
}

void Networker::DecodingMessage()
{
    ProfilerAPI::BeginSample("DecodingMessage");
    // The handled records go first, so that waiting counts just the unhandled ones. With 5 records
    // and a head of 3, 2 stay, and unpacking starts at index 2, since the older ones are unpacked
    // already.
    m_recvQueue.erase(m_recvQueue.begin(), m_recvQueue.begin() + static_cast<ptrdiff_t>(std::exchange(m_recvHead, 0)));
    const size_t waiting = m_recvQueue.size();
    m_net->inbox().TakeFrames(m_recvQueue);
    for (const Shared<MessageData>& record : std::span(m_recvQueue).subspan(waiting)) {
        m_packer.Unpack(record->data);
        m_unparsedBytes += std::ssize(record->data);
    }
    ProfilerAPI::EndSample();
}

// An update without a time step is never paused. With a drawn delay of 0.25 and steps of 0.1 three
// updates are paused (0.15, 0.05, -0.05 left); the fourth draws the next delay and goes on to the
// frame skip check.
bool Networker::IsPaused(float deltaTime)
{
    if (deltaTime <= 0) {
        return false;
    }
    if (m_enableHandleDelay && m_handleDelay.max > 0) {
        if (m_netDelayTime > 0) {
            m_netDelayTime -= deltaTime;
            return true;
        }
        m_netDelayTime = Random::Global().Range(m_handleDelay.min, m_handleDelay.max);
    }
    if (m_skipFrame > 0) {
        --m_skipFrame;
        return true;
    }
    return false;
}

void Networker::Dispatch(float deltaTime)
{
    const int32_t start = Utils::GetSystemTicksMS();
    while (Shared<MessageData> head = PeekMessage()) {
        if (deltaTime > 0 && m_isLinkUp && IsOverBudget(*head, start)) {
            return;
        }
        m_totalSmoothTimeMS = 0;
        Shared<BaseMessage> msg;
        bool isDone = true;
        {
            // Scripts read the message from its start, while it is created and handled.
            FastestBinaryReader scriptReader(head->data);
            const Network::LuaNetProto::ReadScope scripts(scriptReader);
            msg = Parse(*head);
            // A message that could not be created counts as done and is popped. It follows that
            // msg is set whenever isDone is false, as KeepsBlocking needs.
            isDone = !msg || Offer(msg, *head);
        }
        // A handler that disconnects empties the queue.
        if (isRecvQueueEmpty() || (!isDone && KeepsBlocking(*msg, deltaTime))) {
            return;
        }
        head = nullptr;
        PopMessage();
        if (m_skipFrame > 0) {
            return;
        }
    }
}

// 12 ms into the frame, a message 300 ms old waits and adds 12 to the total, which Dispatch zeroes
// once a message goes through. One that is 1200 ms old waits only at a low frame rate and with a
// total of 0; the total then becomes 1, so the next check lets it pass.
bool Networker::IsOverBudget(const MessageData& head, int32_t start)
{
    const int32_t now = Utils::GetSystemTicksMS();
    if (now - start <= kBudgetMS && ABMApi::loadingTimeMSPerFrame() <= kBudgetMS) {
        return false;
    }
    const bool isOld = now - head.timeStamp >= kOldMessageMS;
    if (!isOld && m_totalSmoothTimeMS < kMostSmoothTimeMS) {
        m_totalSmoothTimeMS += now - start;
        return true;
    }
    if (isOld && m_totalSmoothTimeMS == 0 && IsFrameRateLow()) {
        m_totalSmoothTimeMS = 1;
        return true;
    }
    return false;
}

Shared<BaseMessage> Networker::Parse(MessageData& record)
{
    FastestBinaryReader reader(record.data);
    Shared<BaseMessage> msg;
    try {
        msg = MessageFactory::Create(record.id, reader);
    } catch (const std::exception& error) {
        PrintNetworkError(StringUtils::Format("Serialize NetMessage failed: {0}", error.what()));
    }
    // A waiting message is parsed again when it is next offered, so its bytes are taken off the
    // count just the first time.
    if (!std::exchange(record.wasParsed, true)) {
        m_unparsedBytes -= reader.Position();
        Trace("receive", record.id, record.data.size());
    }
    // Also for a frame that could not be read: its id and size say what the server sent that the client lacks.
    if (reader.Remaining() > 0) {
        ULogFile::sharedInstance().LogError("[Native] Deserialize net message '{0}:{1}' incorrect! size = {2}/{3}",
                                            record.id, static_cast<int32_t>(record.id), reader.Position(),
                                            record.data.size());
    }
    return msg;
}

// True lets Dispatch pop the message, false keeps it at the head. One that the filter refuses, or
// whose handler throws, counts as handled, so neither can hold up the queue. The hook gets 0 the
// first time and 1 when the message is offered again.
bool Networker::Offer(const Shared<BaseMessage>& msg, MessageData& record)
{
    ProfilerAPI::BeginSample("HandleNetMessage");
    m_isDispatching = true;
    bool handled = true;
    try {
        if (!messageFilter || messageFilter(*msg)) {
            handleMessageHook.Raise(*msg, std::exchange(record.wasOffered, true) ? 1 : 0, record.instanceId.Value());
            handled = HandleNetMessage(msg);
        }
    } catch (const std::exception& error) {
        PrintNetworkError(StringUtils::Format("HandleNetMessage failed: {0}", error.what()), ClassNameOf(*msg));
    }
    m_isDispatching = false;
    ProfilerAPI::EndSample();
    return handled;
}

bool Networker::HandleNetMessage(const Shared<BaseMessage>& msg)
{
    const auto found = m_handlers.find(msg->GetId());
    if (found == m_handlers.end() || !found->second) {
        return defaultHandler && defaultHandler(*msg);
    }
    const FunctionCallStackScope scope(static_cast<int32_t>(found->first));
    found->second.Raise(msg);
    return true;
}

// Both limits must be passed before the message is given up, so one long frame does not use up the
// wait. Four updates without a time step count as 2 seconds and 4 frames. On a draining link
// nothing waits.
bool Networker::KeepsBlocking(const BaseMessage& msg, float deltaTime)
{
    if (m_isLinkUp && (m_blockingTime <= MaxMsgBlockingTime || m_blockingFrame <= MaxMsgBlockingFrame)) {
        m_blockingTime += deltaTime > 0 ? deltaTime : kUntimedUpdateSeconds;
        ++m_blockingFrame;
        return true;
    }
    PrintNetworkError(StringUtils::Format("Netmsg:{0} not handled, out of blocking time, pop it.", ClassNameOf(msg)),
                      ClassNameOf(msg));
    return false;
}

Shared<MessageData> Networker::PeekMessage()
{
    if (isRecvQueueEmpty()) {
        m_curMsgTimeStamp = 0;
        return nullptr;
    }
    const Shared<MessageData>& head = m_recvQueue[m_recvHead];
    m_curMsgTimeStamp = head->timeStamp;
    if (UDebug::enabled() && Utils::GetSystemTicksMS() - head->timeStamp < 0) {
        PrintNetworkError(StringUtils::Format("PeekMessage '{0}' time stamp error!", head->id));
    }
    return head;
}

void Networker::PopMessage()
{
    m_blockingTime = 0;
    m_blockingFrame = 0;
    Shared<MessageData>& head = m_recvQueue[m_recvHead++];
    // The count grows by each unpacked size and shrinks by what is read: frames of 40 and 60 bytes
    // read to 40 and 58 leave 2. The record named is the last one popped, not necessarily the one
    // read short.
    if (isRecvQueueEmpty() && std::exchange(m_unparsedBytes, 0) != 0 && UDebug::enabled()) {
        ULogFile::sharedInstance().LogError("Deserialize net messages incorrect: '{0}:{1}'", head->id,
                                            static_cast<int32_t>(head->id));
    }
    SimplePool<MessageData>::sharedInstance().Free(head);
}

int32_t Networker::curMsgTimeDelay() const
{
    if (m_curMsgTimeStamp <= 0) {
        return 0;
    }
    return std::clamp(Utils::GetSystemTicksMS() - m_curMsgTimeStamp, 0, kLongestReportedDelayMS);
}

void Networker::ClearRecvQueue()
{
    // Dumped first, while there is still something to list.
    DumpRecvQueue();
    m_recvQueue = std::vector<Shared<MessageData>>();
    m_recvHead = 0;
    m_unparsedBytes = 0;
}

void Networker::DumpRecvQueue() const
{
    if (isRecvQueueEmpty()) {
        return;
    }
    std::string text = StringUtils::Format("Dump Message Queue: {0}\n", m_recvQueue.size() - m_recvHead);
    for (const Shared<MessageData>& record : std::span(m_recvQueue).subspan(m_recvHead)) {
        text += StringUtils::Format("\t{0}: size = {1}\n", record->id, record->data.size());
    }
    ULogFile::sharedInstance().LogWarning(text + "Dump Message Queue end.\n");
}

void Networker::ClearSkipFrame()
{
    if (std::exchange(m_skipFrame, 0) != 0) {
        ULogFile::sharedInstance().Log("[Networker] Clear Networker frame skipping.");
    }
}

} // namespace TansyGame
