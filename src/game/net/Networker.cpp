/*
 * Owns the link to the game server, from address and keys to the frames that go out. A message is
 * serialized into one reused buffer, given its header, masked with the session key and handed to
 * the socket client, which also reports the status. Handlers are kept by message id, while frame
 * listeners go straight to the client's inbox. An address must be set before connecting, and each
 * attempt starts from cleared connection state.
 */
#include "game/net/Networker.h"

#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "game/net/messages/MessageFactory.h"
#include "game/net/transport/SocketClient.h"
#include "game/signals/NetworkSignals.h"
#include "game/signals/Sig.h"
#include "kit/base/data/FastestBinaryWriter.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/base/runtime/types/EnumInt32.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

struct InstanceIds {
    ID32Generator generator;
};

// The cast keeps the bit pattern, so -1 becomes 255.
Bytes KeyBytes(const List<int8_t>& key)
{
    Bytes bytes;
    for (const int8_t byte : key) {
        bytes.push_back(static_cast<uint8_t>(byte));
    }
    return bytes;
}

Bytes KeyBytes(const Value& numbers)
{
    Bytes bytes;
    for (size_t i = 0; i < numbers.size(); ++i) {
        bytes.push_back(static_cast<uint8_t>(numbers[i].AsInteger()));
    }
    return bytes;
}

// Negative bounds become 0 and swapped ones are put in order: {5, -1} gives {0, 5}.
Networker::DelayRange InOrder(Networker::DelayRange range)
{
    const auto [min, max] = std::minmax({std::max(range.min, 0.0F), std::max(range.max, 0.0F)});
    return {min, max};
}

} // namespace

Networker::Networker() : m_net(std::make_unique<SocketClient>()), m_serializeBuffer(BaseMessage::BYTE_BUFFER_SIZE) {}

// Defaulted here because the header only declares `SocketClient`, and destroying the `unique_ptr`
// needs the whole type.
Networker::~Networker() = default;

void Networker::OnInitialize()
{
    MessageFactory::Initialize();
    onStateChanged().Add(this, [](SocketStatus status) { Sig().Network.NetStatusChanged.Raise(status); });

    const Value& settings = ApplicationStreamingAssetsLoader::Config::Get("Network", false);
    // The port keeps its default, so a configured address is enough for `AsyncConnect`.
    m_ip = settings["defaultIP"].StringOr("");
    SetDecodeKey(KeyBytes(settings["receiveKey"]));
}

void Networker::OnUninitialize()
{
    // The hook and the handlers are emptied before the link is closed, and the close asks for no
    // notification.
    postMessageHook.Clear();
    for (auto& [id, handlers] : m_handlers) {
        handlers.Clear();
    }
    m_net->Close(false);
    ResetConnectionState();
}

SocketStatus Networker::status() const
{
    return m_net->status();
}

Event<SocketStatus>& Networker::onStateChanged()
{
    return m_net->onStatusChanged;
}

// Only stores the address for the next `AsyncConnect`; an open link is left as it is. The port is
// not checked here, but one of 0 or less keeps `AsyncConnect` from starting.
bool Networker::SetIPAddress(std::string ip, int32_t port)
{
    if (ip.empty()) {
        return false;
    }
    m_ip = std::move(ip);
    m_port = port;
    ULogFile::sharedInstance().Log("[Networker] SetIPAddress( '{0}', {1} ), connected = {2}", m_ip, port,
                                   isConnected());
    return true;
}

bool Networker::AsyncConnect(int32_t timeoutInMS)
{
    // Happens even when no attempt follows, so messages still queued are dropped either way.
    ResetConnectionState();
    const bool starts = hasConnectionInfo();
    if (starts) {
        m_net->AsyncConnect(m_ip, m_port, timeoutInMS);
    }
    ULogFile::sharedInstance().Log("[Networker] AsyncConnect( '{0}', {1}, timeout: {2} ) -> {3}", m_ip, m_port,
                                   timeoutInMS, starts);
    return starts;
}

void Networker::Disconnect(bool notify, bool clearConnectionInfo)
{
    // Raised while the address is still set and the link not yet closed by this call.
    onBeginDisconnect.Raise(clearConnectionInfo);
    m_net->Close(notify);
    // Ticking at once lets listeners hear of the close within this call. They run before the queue
    // and the address are cleared.
    m_net->Tick();
    ResetConnectionState();
    m_curMsgTimeStamp = 0;
    if (clearConnectionInfo) {
        m_ip.clear();
        m_port = 0;
    }
}

void Networker::ResetConnectionState()
{
    ClearRecvQueue();
    m_packer.Clear();
    m_skipFrame = 0;
    m_totalSmoothTimeMS = 0;
}

// Applies to frames masked from now on, so an acknowledgement that belongs under the old key has
// to be sent before this call.
void Networker::SetSignedKey(const List<int8_t>& key)
{
    m_packer.Clear();
    m_packer.SetKey(KeyBytes(key));
}

void Networker::CheckSignedKey(const List<int8_t>& key) const
{
    UDebug::Ensure(KeyBytes(key) == m_packer.GetSessionKey(), "[Networker] decode key is mismatch.");
}

ID32 Networker::AllocInstanceId()
{
    return Service<InstanceIds>().generator.GenerateUUID();
}

// The hook is raised for a failed send too, with `sent` false, but not for an undefined id. Unless
// told otherwise the message is reset even after a failure, so a caller who wants to retry must
// keep its contents.
bool Networker::SendMessage(BaseMessage& msg, std::optional<ID32> msgInstanceId, int32_t delayInMS, bool resetAfterSent)
{
    if (msg.GetId() == MessageType::MSG_Undefined) {
        return false;
    }
    const ID32 instanceId = msgInstanceId ? *msgInstanceId : AllocInstanceId();
    const bool sent = SendFrame(msg.GetId(), &msg, delayInMS);
    postMessageHook.Raise(instanceId, msg, sent);
    if (resetAfterSent) {
        msg.DoReset();
    }
    return sent;
}

bool Networker::SendByType(MessageType type, int32_t delayInMS)
{
    return type != MessageType::MSG_Undefined && SendFrame(type, nullptr, delayInMS);
}

bool Networker::SendFrame(MessageType type, const BaseMessage* body, int32_t delayInMS)
{
    if (!isConnected()) {
        return false;
    }
    FastestBinaryWriter writer(m_serializeBuffer);
    // The payload is written first, behind room for the header, because the header's length and
    // checksum depend on it.
    writer.SetPosition(GetSendLoadOffset());
    // A body that does not fit throws.
    if (body && !Utils::PCall([&] { body->Serialize(writer); })) {
        return false;
    }
    // A view of the shared buffer, which the next send overwrites. Its size has to be taken before
    // the writer is rewound.
    const std::span frame = std::span(m_serializeBuffer).first(static_cast<size_t>(writer.Position()));
    writer.SetPosition(0);
    // The length covers the whole frame, header included; without a body it equals the payload
    // offset.
    writer.Write(static_cast<uint32_t>(frame.size()));
    writer.Write(static_cast<uint16_t>(type));
    // Taken after the length and type are in place, and before `SendBytes` masks the frame.
    writer.Write(CheckSum(frame));
    Trace("send", type, frame.size() - GetSendLoadOffset());
    return SendBytes(frame, true, delayInMS);
}

bool Networker::SendBytes(std::span<uint8_t> frame, bool encrypt, int32_t delayInMS)
{
    if (m_enableSendDelay && m_sendDelay.max > 0) {
        // The longer delay wins: 500 ms asked for and 3 s drawn give 3000 ms.
        delayInMS = std::max(delayInMS, Utils::TimeSecToMS(Random::Global().Range(m_sendDelay.min, m_sendDelay.max)));
    }
    if (encrypt) {
        // Masked before the delay begins, so a delayed frame carries the key that was current when
        // it was sent.
        m_packer.Pack(frame);
    }
    return m_net->Write(frame, delayInMS);
}

void Networker::Register(MessageType id, const NetMessageHandler& handler)
{
    m_handlers[id].Add(handler);
}

void Networker::UnRegister(MessageType id, const NetMessageHandler& handler)
{
    m_handlers[id].Remove(handler);
}

void Networker::AddNetMsgPackRecvCallback(const void* owner, std::function<void(const DataHeader&)> listener)
{
    m_net->inbox().AddFrameListener(owner, std::move(listener));
}

void Networker::RemoveNetMsgPackRecvCallback(const void* owner)
{
    m_net->inbox().RemoveFrameListener(owner);
}

void Networker::SetSendDelayRange(DelayRange range)
{
    m_sendDelay = InOrder(range);
}

void Networker::SetHandleDelayRange(DelayRange range)
{
    m_handleDelay = InOrder(range);
}

bool Networker::SetTracingMsgs(std::string_view msgs)
{
    if (msgs.empty()) {
        return false;
    }
    // The new list replaces the old one, whereas empty input has already returned and left it
    // alone. Separators alone clear it and give false.
    m_tracingMsgIds.clear();
    const std::vector<std::string> names = Text::SplitAny(Text::Trim(msgs), ", ;", Text::EmptyPieces::Drop);
    for (const std::string& name : names) {
        MessageType id{};
        // "u2g_heart" is looked up as "MSG_u2g_heart", ignoring case. An unknown name is logged
        // and skipped, and the result is still true.
        if (EnumInt32<MessageType>::TryParse("MSG_" + std::string(Text::Trim(name)), id, TextComparison::IgnoreCase)) {
            m_tracingMsgIds.insert(id);
        } else {
            ULogFile::sharedInstance().LogError("[Networker] There is no message '{0}' to trace.", name);
        }
    }
    return !names.empty();
}

void Networker::Trace(std::string_view what, MessageType id, size_t size) const
{
    if (m_logsMessages || m_tracingMsgIds.contains(id)) {
        ULogFile::sharedInstance().Log("[Networker] {0} {1}: size = {2}", what, id, size);
    }
}

} // namespace TansyGame
