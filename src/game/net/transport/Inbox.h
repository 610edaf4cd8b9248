#pragma once

#include "engine/core/Shared.h"
#include "engine/platform/net/Link.h"
#include "game/net/transport/FrameCutter.h"
#include "game/net/transport/MessageData.h"
#include "kit/base/collections/RingBuffer.h"

#include <map>
#include <mutex>

namespace TansyGame {

/// Where a link's thread leaves what it has received, for the main thread to fetch. The link's thread only finds the
/// frames' boundaries. What comes in while a frame of the game runs is fetched from the next one on (Arrivals).
class Inbox final : public Engine::Link::Listener {
public:
    static constexpr int32_t DefaultReceiveBufferSize = 204800;

    struct News {
        bool hasOpened = false;
        bool hasClosed = false;
        bool hasFrames = false;
        /// Why it has closed; empty when the server did so in good order.
        std::string error;
    };

    /// Runs on the link's thread for each complete frame. It must not call the inbox, and what it throws is ignored.
    using FrameListener = std::function<void(const DataHeader&)>;

    void OnOpened() override;
    void OnReceived(Engine::ByteView bytes) override;
    void OnClosed(std::string error) override;

    News news() const;
    bool hasClosed() const;
    int32_t totalRecvBytes() const;
    int32_t capacity() const;

    /// Appends the complete frames, still masked, to `frames`.
    void TakeFrames(std::vector<Engine::Shared<MessageData>>& frames);
    /// Gives back the memory that a surge has taken.
    void Trim();
    /// Makes it ready for the next link, and returns a list of what is thrown away, if anything is.
    std::string Reset();

    void AddFrameListener(const void* owner, FrameListener listener);
    void RemoveFrameListener(const void* owner);

private:
    void Cut(Engine::ByteView bytes);
    std::string Dump();

    /// A frame that is complete, and when it was.
    struct Arrived {
        DataHeader header;
        uint64_t stamp = 0;
    };

    bool hasClosedByNow() const;

    mutable std::mutex m_mutex;
    FrameCutter m_cutter;
    /// Every byte, headers included, and a record for each frame that is complete in it.
    OrvenKit::RingBuffer m_bytes{DefaultReceiveBufferSize};
    std::vector<Arrived> m_arrived;
    int32_t m_totalRecvBytes = 0;
    std::optional<uint64_t> m_openedStamp;
    std::optional<std::string> m_closeReason;
    uint64_t m_closedStamp = 0;
    std::map<const void*, FrameListener> m_frameListeners;
};

} // namespace TansyGame
