#pragma once

#include "engine/core/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpOptions {
    /// http, https, or a local address (see Url::ReadLocal).
    std::string url;
    HttpHeaders headers;
    /// With a body the request is a POST, without one a GET.
    std::optional<Bytes> body;
    /// For the whole request, on the wall clock; 0 means no limit.
    float timeoutSeconds = 0;
    /// A connection that delivers nothing for this long has failed.
    int32_t stallSeconds = 30;
    /// Where the answer goes in place of memory. The file is not touched unless the server answers with success.
    std::filesystem::path saveTo;
    /// Asks only for the bytes that `saveTo` lacks. If the server sends everything anyway, the file is replaced.
    bool resume = false;
    /// The longest answer taken, in bytes; a longer one fails as too large. 0 means no bound of the caller's.
    uint64_t maxBytes = 0;
    /// A PEM file of certificates to trust in place of the system's. Certificates are always verified.
    std::filesystem::path trustedCertificates;
};

enum class HttpResult {
    InProgress,
    Success,
    /// No complete answer: unreachable, refused, untrusted, cut, timed out or aborted.
    ConnectionError,
    /// The server answered with an error status.
    ProtocolError,
    /// The answer could not be stored.
    DataProcessingError,
};

std::string_view ToString(HttpResult result);

struct HttpResponse {
    HttpResult result = HttpResult::InProgress;
    /// 0 when no server answered. A local file answers 200 or 404.
    int32_t status = 0;
    /// Empty on success.
    std::string error;
    bool timedOut = false;
    /// The answer was longer than the request's `maxBytes`.
    bool tooLarge = false;
    HttpHeaders headers;
    /// Empty when the answer went to a file.
    Bytes body;

    bool succeeded() const { return result == HttpResult::Success; }
    /// The body without a byte-order mark.
    std::string_view text() const;
    /// The name's case does not matter.
    std::optional<std::string_view> Header(std::string_view name) const;
};

class HttpTransfer;

/// One request. It starts when it is made, runs in the background and is polled by its owner.
/// Destroying it aborts it; nothing is written to its file afterwards.
class HttpRequest {
public:
    explicit HttpRequest(HttpOptions options);
    ~HttpRequest();

    /// How many requests are under way, for a driven clock that should not outrun the network.
    static int32_t runningCount();

    const HttpOptions& options() const;
    /// In the frames of a driven run, from the frame after the one that the answer came in (Arrivals).
    bool isDone() const;
    /// At once, for a thread that waits for the answer in place rather than polls it frame by frame; Wait() then
    /// returns without blocking.
    bool hasEnded() const;
    /// Bytes of the answer received so far by this request.
    uint64_t downloadedBytes() const;
    /// From 0 to 1; exactly 1 once done.
    float progress() const;
    /// Blank, with the result InProgress, until the request is done.
    const HttpResponse& response() const;

    /// Blocks until the request is done.
    const HttpResponse& Wait();
    /// The request is done when this returns.
    void Abort();

private:
    std::unique_ptr<HttpTransfer> m_transfer;
    std::jthread m_worker;
};

/// Builds the body of a multipart/form-data POST.
class HttpForm {
public:
    HttpForm();

    void AddField(std::string_view name, std::string_view value);
    void AddFile(std::string_view name, std::string_view fileName, ByteView content,
                 std::string_view contentType = "application/octet-stream");
    /// A request that posts the form.
    HttpOptions PostTo(std::string url) const;

private:
    std::string m_boundary;
    std::string m_parts;
};

} // namespace Engine
