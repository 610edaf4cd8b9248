#pragma once

#include "engine/platform/Files.h"
#include "engine/platform/net/Http.h"

#include <atomic>
#include <exception>
#include <optional>
#include <stop_token>

namespace Engine {

class Connection;

/// The background half of an HttpRequest. Other threads read the counters at any time, the response once it is done.
class HttpTransfer {
public:
    explicit HttpTransfer(HttpOptions options) : m_options(std::move(options)) {}

    void Run(std::stop_token stop);

    const HttpOptions& options() const { return m_options; }
    /// Seen by the main thread from the frame after the one it ended in (Arrivals), unless it was waited for.
    bool isDone() const;
    bool hasEnded() const { return m_done; }
    /// The request has waited for the transfer's thread to end.
    void SetWaited() { m_isWaited = true; }
    uint64_t receivedBytes() const { return m_received; }
    /// 0 while unknown.
    uint64_t expectedBytes() const { return m_expected; }
    const HttpResponse& response() const { return m_response; }

private:
    void ReadLocalFile();
    void Download();
    void Configure(Connection& connection);
    void ReceiveHeader(ByteView bytes);
    void BeginBody();
    void ReceiveBody(ByteView piece);
    void ThrowIfTooLarge(uint64_t bytes);
    void ThrowIfAborted() const;
    bool hasSuccessStatus() const { return m_response.status / 100 == 2; }

    template <auto Receive>
    static size_t Callback(char* data, size_t size, size_t count, void* transfer);

    const HttpOptions m_options;
    std::stop_token m_stop;
    HttpResponse m_response;
    std::optional<File> m_file;
    uint64_t m_resumeOffset = 0;
    bool m_bodyBegun = false;
    /// Thrown inside a callback, and kept until the library has returned.
    std::exception_ptr m_failure;
    std::atomic<uint64_t> m_received = 0;
    std::atomic<uint64_t> m_expected = 0;
    std::atomic<bool> m_done = false;
    /// When it was done; written before m_done.
    uint64_t m_doneStamp = 0;
    std::atomic<bool> m_isWaited = false;
};

} // namespace Engine
