/*
 * Carries out one request on a background thread and leaves the outcome in m_response. Run chooses
 * between a local read and a libcurl download, and both pass the answer to ReceiveBody, whose
 * first piece has BeginBody judge the status and headers and open the file. Errors travel as
 * exceptions: a Failure names the result to report, and one raised inside a libcurl callback waits
 * in m_failure until Download rethrows it. m_done is set last, which makes the response ready for
 * other threads to read.
 */
#include "engine/platform/net/HttpTransfer.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Arrivals.h"
#include "engine/core/Text.h"
#include "engine/platform/net/Connection.h"
#include "engine/platform/net/Url.h"

#include <fmt/format.h>

namespace Engine {

namespace {

constexpr int32_t kStatusOk = 200;
constexpr int32_t kStatusPartialContent = 206;
constexpr int32_t kStatusNotFound = 404;
constexpr long kMaxRedirects = 16;
/// A server that never stops sending must not exhaust the memory.
constexpr size_t kMaxBodyInMemory = size_t{1} << 30;
// Counted for one answer of a redirect chain, as each status line clears the list.
constexpr size_t kMaxHeaders = 1000;

/// Ends a transfer.
class Failure : public std::runtime_error {
public:
    Failure(HttpResult result, const std::string& reason) : runtime_error(reason), result(result) {}

    HttpResult result;
};

// A line break would make the rest of the value a header of its own, so the request fails before
// anything is sent.
std::string HeaderLine(const std::string& name, const std::string& value)
{
    std::string line = name + ": " + value;
    if (line.find_first_of("\r\n") != std::string::npos) {
        throw Failure(HttpResult::ConnectionError, "A request header holds a line break");
    }
    return line;
}

} // namespace

void HttpTransfer::Run(std::stop_token stop)
{
    m_stop = std::move(stop);
    try {
        if (Url::IsLocal(m_options.url)) {
            ReadLocalFile();
        } else {
            Download();
        }
        // An empty answer still makes its file.
        BeginBody();
        m_response.result = HttpResult::Success;
    } catch (const Failure& failure) {
        m_response.result = failure.result;
        m_response.error = failure.what();
    } catch (const std::exception& error) {
        // An exception that names no result counts as a failure to store the answer.
        m_response.result = HttpResult::DataProcessingError;
        m_response.error = error.what();
    }
    // The file is let go and the stamp written before m_done, so that whoever sees the flag finds
    // both finished.
    m_file.reset();
    m_doneStamp = Arrivals::Stamp();
    m_done = true;
}

bool HttpTransfer::isDone() const
{
    // m_done is tested first because m_doneStamp is not atomic and may be read only once the flag
    // is set.
    return m_done && (m_isWaited || Arrivals::IsDue(m_doneStamp));
}

void HttpTransfer::ReadLocalFile()
{
    // Set before the first piece, because BeginBody opens the file only for a success status.
    // m_resumeOffset stays 0 here, so a local source is copied whole.
    m_response.status = kStatusOk;
    try {
        Url::ReadLocal(m_options.url, [this](ByteView piece) {
            ThrowIfAborted();
            ReceiveBody(piece);
        });
    } catch (const std::exception& error) {
        // Only a failure before the first piece means "not found". BeginBody sets m_bodyBegun
        // before it can throw, so an answer that is too large keeps its own result.
        if (m_bodyBegun || m_stop.stop_requested()) {
            throw;
        }
        m_response.status = kStatusNotFound;
        throw Failure(HttpResult::ProtocolError, error.what());
    }
}

void HttpTransfer::Download()
{
    // A URL may not hold a raw space: "a b" is sent as "a%20b".
    Connection connection(Text::Replace(m_options.url, " ", "%20"));
    Configure(connection);
    // Declared after the connection and so destroyed before it, which keeps a late stop from
    // waking a connection that is gone.
    const std::stop_callback wake(m_stop, [&] { connection.Wake(); });

    std::optional<CURLcode> outcome;
    while (!(outcome = connection.Step())) {
        ThrowIfAborted();
        connection.Sleep();
    }
    // Checked first, because libcurl's own code would say only that a callback failed, not why.
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
    if (*outcome != CURLE_OK) {
        // libcurl gives this one code for the overall limit, the connect limit and a stall alike.
        m_response.timedOut = *outcome == CURLE_OPERATION_TIMEDOUT;
        throw Failure(HttpResult::ConnectionError, curl_easy_strerror(*outcome));
    }
    // Judged after the transfer has ended, so the body of an error answer can be kept in memory
    // for the caller.
    if (!hasSuccessStatus()) {
        throw Failure(HttpResult::ProtocolError, fmt::format("HTTP status {}", m_response.status));
    }
}

void HttpTransfer::Configure(Connection& connection)
{
    connection.Set(CURLOPT_HEADERFUNCTION, &Callback<&HttpTransfer::ReceiveHeader>);
    connection.Set(CURLOPT_HEADERDATA, this);
    connection.Set(CURLOPT_WRITEFUNCTION, &Callback<&HttpTransfer::ReceiveBody>);
    connection.Set(CURLOPT_WRITEDATA, this);

    // Rounded up, since libcurl takes 0 as no limit: 0.0004 seconds become 1 ms, not 0. A negative
    // timeout becomes 0.
    connection.Set(CURLOPT_TIMEOUT_MS, long{std::max(0, CeilToInt(m_options.timeoutSeconds * 1000))});
    connection.Set(CURLOPT_CONNECTTIMEOUT, long{m_options.stallSeconds});
    // Less than 1 byte a second over stallSeconds counts as a stall.
    connection.Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    connection.Set(CURLOPT_LOW_SPEED_TIME, long{m_options.stallSeconds});

    // A redirect never takes a secure request off TLS.
    const bool secure = Text::StartsWithIgnoreCase(m_options.url, "https://");
    // Not among the allowed protocols, so that an address without one is refused and not taken for a host's name.
    connection.Set(CURLOPT_DEFAULT_PROTOCOL, "file");
    connection.Set(CURLOPT_FOLLOWLOCATION, 1L);
    connection.Set(CURLOPT_MAXREDIRS, kMaxRedirects);
    connection.Set(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    if (!m_options.trustedCertificates.empty()) {
        connection.Set(CURLOPT_CAINFO, m_options.trustedCertificates.c_str());
        // Otherwise libcurl could still accept certificates from its default directory.
        connection.Set(CURLOPT_CAPATH, nullptr);
    }

    for (const auto& [name, value] : m_options.headers) {
        connection.AddHeader(HeaderLine(name, value));
    }
    // A file of 500 bytes holds bytes 0 to 499, so the request asks for "bytes=500-". A missing or
    // empty file gives 0 and a plain request for everything.
    m_resumeOffset = m_options.resume ? Files::Size(m_options.saveTo).value_or(0) : 0;
    if (m_resumeOffset > 0) {
        connection.AddHeader(fmt::format("Range: bytes={}-", m_resumeOffset));
    }
    if (const std::optional<Bytes>& body = m_options.body) {
        // The size is given because the body may contain zero bytes. libcurl does not copy the
        // data, so it must stay in m_options throughout. An empty body passes "" because a null
        // pointer would make libcurl ask a read callback for data.
        connection.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        connection.Set(CURLOPT_POSTFIELDS, body->empty() ? "" : AsText(*body).data());
        // Send the body at once, without asking for leave.
        connection.AddHeader("Expect:");
    }
}

template <auto Receive>
size_t HttpTransfer::Callback(char* data, size_t size, size_t count, void* transfer)
{
    auto& self = *static_cast<HttpTransfer*>(transfer);
    // An exception must not pass through libcurl's C code, so it is stored and the error value
    // makes libcurl give up.
    try {
        (self.*Receive)(AsBytes({data, size * count}));
        return size * count;
    } catch (const std::exception&) {
        self.m_failure = std::current_exception();
        return CURL_WRITEFUNC_ERROR;
    }
}

void HttpTransfer::ReceiveHeader(ByteView bytes)
{
    const std::string_view line = AsText(bytes);
    if (line.starts_with("HTTP/")) {
        // Each redirect starts a new answer.
        const std::vector<std::string> words = Text::Split(line, ' ', Text::EmptyPieces::Drop);
        m_response.status = words.size() > 1 ? Text::ParseInt32(words[1]).value_or(0) : 0;
        m_response.headers.clear();
    } else if (m_response.headers.size() == kMaxHeaders) {
        throw Failure(HttpResult::DataProcessingError, "The answer has too many headers");
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        m_response.headers.emplace_back(line.substr(0, colon), Text::Trim(line.substr(colon + 1)));
    }
}

void HttpTransfer::BeginBody()
{
    // Runs once, at the first piece or, for an empty answer, from Run.
    if (std::exchange(m_bodyBegun, true)) {
        return;
    }
    // A missing or malformed length becomes 0, meaning unknown. For a resumed download it covers
    // only the remainder, so maxBytes bounds what this request fetches, not the whole file.
    m_expected = Text::ParseInteger<uint64_t>(m_response.Header("Content-Length").value_or("")).value_or(0);
    if (hasSuccessStatus()) {
        // Refused before a byte of it is kept.
        ThrowIfTooLarge(m_expected);
    }
    if (m_options.saveTo.empty() || !hasSuccessStatus()) {
        return;
    }
    // A server that ignores the range answers 200 with everything, and the file is then replaced.
    const bool continues = m_resumeOffset > 0 && m_response.status == kStatusPartialContent;
    const std::string_view range = m_response.Header("Content-Range").value_or("");
    // Appending at the wrong offset would corrupt the file. With 500 bytes present, "bytes
    // 500-999/1000" is accepted; the hyphen keeps 500 from matching 5000.
    if (continues && !range.starts_with(fmt::format("bytes {}-", m_resumeOffset))) {
        throw Failure(HttpResult::ProtocolError, "The server sent another range than the one asked for");
    }
    m_file.emplace(m_options.saveTo, continues ? File::Mode::Append : File::Mode::Replace);
}

void HttpTransfer::ReceiveBody(ByteView piece)
{
    BeginBody();
    if (hasSuccessStatus()) {
        // Checked again for each piece, before it is stored, because the length may have been
        // absent or wrong.
        ThrowIfTooLarge(m_received + piece.size());
    }
    if (m_file) {
        m_file->Write(piece);
    } else if (!m_options.saveTo.empty()) {
        // An error page is no part of the download.
        return;
    } else if (m_response.body.size() + piece.size() <= kMaxBodyInMemory) {
        m_response.body.insert(m_response.body.end(), piece.begin(), piece.end());
    } else {
        throw Failure(HttpResult::DataProcessingError, "The answer is too large to keep in memory");
    }
    m_received += piece.size();
}

void HttpTransfer::ThrowIfTooLarge(uint64_t bytes)
{
    // With a limit of 100, 100 bytes pass and 101 fail.
    if (m_options.maxBytes > 0 && bytes > m_options.maxBytes) {
        m_response.tooLarge = true;
        throw Failure(
            HttpResult::DataProcessingError,
            fmt::format("The answer is longer than the {} bytes that were expected at most", m_options.maxBytes));
    }
}

void HttpTransfer::ThrowIfAborted() const
{
    if (m_stop.stop_requested()) {
        throw Failure(HttpResult::ConnectionError, "Request aborted");
    }
}

} // namespace Engine
