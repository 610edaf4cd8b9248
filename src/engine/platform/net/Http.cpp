/*
 * Runs each HTTP request on a thread of its own and builds multipart form bodies. HttpRequest owns
 * the transfer and its worker; its accessors ask the transfer, and response() gives a shared empty
 * response until the transfer is done. Wait joins the worker, and Abort asks it to stop first.
 * HttpForm gathers its parts in one string, which PostTo closes and wraps into options for a
 * request.
 */
#include "engine/platform/net/Http.h"

#include "engine/core/Text.h"
#include "engine/platform/net/HttpTransfer.h"

#include <fmt/format.h>

#include <atomic>
#include <random>

namespace Engine {

namespace {

constinit std::atomic<int32_t> runningRequests = 0;

/// A name as it may stand between the quotes of a part's header.
std::string Quotable(std::string_view name)
{
    // A quote or line break in a name would end the header early, so a"b is written as a%22b.
    return Text::Replace(Text::Replace(Text::Replace(name, "\"", "%22"), "\r", "%0D"), "\n", "%0A");
}

} // namespace

std::string_view ToString(HttpResult result)
{
    constexpr std::array kNames{"InProgress", "Success", "ConnectionError", "ProtocolError", "DataProcessingError"};
    // Indexed by the enum's value, so the names must keep its order; at() throws for a value
    // beyond them.
    return kNames.at(static_cast<size_t>(result));
}

std::string_view HttpResponse::text() const
{
    return Text::WithoutByteOrderMark(AsText(body));
}

std::optional<std::string_view> HttpResponse::Header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (Text::EqualsIgnoreCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

HttpRequest::HttpRequest(HttpOptions options) : m_transfer(std::make_unique<HttpTransfer>(std::move(options)))
{
    // Raised before the thread starts, so that the worker's decrement cannot come first. The
    // worker borrows the transfer by raw pointer, so the transfer must outlive it.
    ++runningRequests;
    m_worker = std::jthread([transfer = m_transfer.get()](std::stop_token stop) {
        transfer->Run(std::move(stop));
        --runningRequests;
    });
}

// Destroying the jthread requests a stop and joins, so this blocks until a running transfer
// returns.
HttpRequest::~HttpRequest() = default;

int32_t HttpRequest::runningCount()
{
    return runningRequests;
}

const HttpOptions& HttpRequest::options() const
{
    return m_transfer->options();
}

bool HttpRequest::isDone() const
{
    return m_transfer->isDone();
}

bool HttpRequest::hasEnded() const
{
    return m_transfer->hasEnded();
}

uint64_t HttpRequest::downloadedBytes() const
{
    return m_transfer->receivedBytes();
}

float HttpRequest::progress() const
{
    if (isDone()) {
        return 1;
    }
    const uint64_t expected = m_transfer->expectedBytes();
    // With 50 of 200 bytes received this is 0.25. An expected size of 0 gives 0 instead of a
    // division by zero.
    return expected == 0 ? 0 : static_cast<float>(downloadedBytes()) / static_cast<float>(expected);
}

const HttpResponse& HttpRequest::response() const
{
    static const HttpResponse kPending;
    return isDone() ? m_transfer->response() : kPending;
}

const HttpResponse& HttpRequest::Wait()
{
    // A thread can be joined only once, so a second Wait, or one after Abort, skips this.
    if (m_worker.joinable()) {
        m_worker.join();
    }
    m_transfer->SetWaited();
    return response();
}

void HttpRequest::Abort()
{
    m_worker.request_stop();
    Wait();
}

HttpForm::HttpForm()
{
    // Unpredictable, so that no content can hold it.
    std::random_device entropy;
    m_boundary = fmt::format("{:08x}{:08x}{:08x}{:08x}", entropy(), entropy(), entropy(), entropy());
}

void HttpForm::AddField(std::string_view name, std::string_view value)
{
    m_parts += fmt::format("--{}\r\nContent-Disposition: form-data; name=\"{}\"\r\n\r\n{}\r\n", m_boundary,
                           Quotable(name), value);
}

void HttpForm::AddFile(std::string_view name, std::string_view fileName, ByteView content, std::string_view contentType)
{
    m_parts += fmt::format("--{}\r\nContent-Disposition: form-data; name=\"{}\"; filename=\"{}\"\r\n", m_boundary,
                           Quotable(name), Quotable(fileName));
    m_parts += fmt::format("Content-Type: {}\r\n\r\n{}\r\n", contentType, AsText(content));
}

HttpOptions HttpForm::PostTo(std::string url) const
{
    // The closing boundary goes into a copy and m_parts stays open, so more parts can be added and
    // PostTo called again.
    return {.url = std::move(url),
            .headers = {{"Content-Type", "multipart/form-data; boundary=" + m_boundary}},
            .body = ToBytes(m_parts + "--" + m_boundary + "--\r\n")};
}

} // namespace Engine
