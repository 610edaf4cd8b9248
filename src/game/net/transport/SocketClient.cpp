/*
 * Drives one link through its states on the main thread. Connecting opens a link that writes into
 * the inbox, and each tick reads the inbox's news, moves the status on and then reports a change
 * to the listeners. Methods that change the status outside a tick raise nothing themselves; the
 * next tick compares it with the last one reported.
 */
#include "game/net/transport/SocketClient.h"

#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"

#include <filesystem>
#include <source_location>

namespace TansyGame {

using namespace OrvenKit;

namespace {

/// Names the place that saw the end, as every report of a lost link does.
void LogDisconnected(const std::string& error, bool wasOpen, std::source_location at = std::source_location::current())
{
    constexpr std::string_view kLine = "[Socket] OnDisconnected: {0}, {1}\n{2}, {3}:({4})";
    const std::string file = std::filesystem::path(at.file_name()).filename().string();
    const uint32_t line = at.line();
    if (error.empty()) {
        ULogFile::sharedInstance().Log(kLine, "Disconnect", "received bytes <= 0, close by server.", at.function_name(),
                                       file, line);
    } else if (!wasOpen) {
        // The caller tries again, and says so once it gives up: an attempt that found no server is no fault itself.
        ULogFile::sharedInstance().Log("[Socket] Could not connect: {0}", error);
    } else {
        ULogFile::sharedInstance().LogError(kLine, "Exception", error, at.function_name(), file, line);
    }
}

} // namespace

void SocketClient::AsyncConnect(const std::string& host, int32_t port, int32_t timeoutInMS)
{
    // Ends the old link and empties the inbox before the new link starts to write there.
    CloseLink(Status::Disconnected);
    ULogFile::sharedInstance().Log("[Socket] AsyncConnect: {0}, {1}", host, port);
    // Zero or a negative timeout means 10000 ms.
    m_connectTimeoutMS = timeoutInMS > 0 ? timeoutInMS : DefaultConnectingTimeoutMS;
    m_connectStartTimeMS = Utils::GetSystemTicksMS();
    SetStatus(Status::Connecting);
    // The outcome of this attempt is news, even when it is the same as that of the last.
    if (m_reportedStatus != Status::Connecting) {
        m_reportedStatus = Status::None;
    }
    if (!Utils::PCall([&] { m_link = Link::Open(host, port, m_inbox); })) {
        // A link that fails to open at once is reported at the next tick like any other failure.
        SetStatus(Status::Disconnected);
    }
}

bool SocketClient::Write(ByteView frame, int32_t delayInMS)
{
    // The status may still say connected while the last frames are being drained, so the inbox is
    // asked as well.
    if (!connected() || m_inbox.hasClosed()) {
        return false;
    }
    m_link->Send(frame, delayInMS);
    return true;
}

void SocketClient::Close(bool notify)
{
    CloseLink(Status::Disconnected);
    if (!notify) {
        // Marks the present status as reported, so the next tick sees no change.
        m_reportedStatus = m_status;
    }
}

void SocketClient::Tick(bool callerHasFrames)
{
    if (m_link) {
        FollowLink(callerHasFrames);
    }
    // The new status is recorded before the event is raised. A listener may therefore start a new
    // attempt from inside it, and that change is reported at the next tick.
    if (std::exchange(m_reportedStatus, m_status) != m_status) {
        onStatusChanged.Raise(m_status);
    }
    TrimRingBuffer();
}

void SocketClient::FollowLink(bool callerHasFrames)
{
    const Inbox::News news = m_inbox.news();
    // While frames remain, a closed link falls through to the next branch. One that opened and
    // closed between two ticks thus still becomes connected, and its frames can be fetched.
    if (news.hasClosed && !news.hasFrames && !callerHasFrames) {
        LogDisconnected(news.error, connected());
        CloseLink(Status::Disconnected);
    } else if (news.hasOpened) {
        // The news of the opening stays until the reset, so this repeats harmlessly and keeps the
        // timeout below from applying to an open link.
        SetStatus(Status::Connected);
    } else if (Utils::GetSystemTicksMS() - m_connectStartTimeMS > m_connectTimeoutMS) {
        CloseLink(Status::ConnectingTimeout);
    }
}

void SocketClient::CloseLink(Status status)
{
    if (!m_link) {
        return;
    }
    // Must be read before the status changes, as connected() depends on it.
    const bool isOpen = connected() && !m_inbox.hasClosed();
    SetStatus(status);
    if (isOpen) {
        ULogFile::sharedInstance().Log("[Socket] Disconnect");
    }
    // The link goes first: its threads may write to the inbox until it is destroyed, and would
    // spoil the reset.
    m_link.reset();
    if (const std::string dump = m_inbox.Reset(); !dump.empty()) {
        ULogFile::sharedInstance().Log(dump);
    }
}

void SocketClient::SetStatus(Status status)
{
    if (status != m_status) {
        // The call stack is gathered just when debugging is on.
        const std::string callers = UDebug::enabled() ? UDebug::GetCallStack() : "";
        ULogFile::sharedInstance().Log("[Socket] Status Changed: {0} -> {1}\n{2}", m_status, status, callers);
        m_status = status;
    }
}

void SocketClient::TrimRingBuffer()
{
    // Compares before it subtracts: after a trim sets 900, 901 ticks pass without one and the next
    // trims again.
    if (m_ringBufferCheckInterval-- < 0) {
        m_ringBufferCheckInterval = BufferCheckInterval;
        m_inbox.Trim();
    }
}

} // namespace TansyGame
