/*
 * Answers HTTP requests from registered routes or, failing those, from files below a root folder,
 * and spoils replies on demand. The listener's thread enters through Answer, which records the
 * request, takes a matching fault, picks a route or a file, and then applies the fault to the
 * finished reply. Routes, faults and the request log are shared with callers on other threads
 * under one mutex, which each helper takes for itself and releases before a handler runs.
 */
#include "devserver/http/ContentServer.h"

#include "engine/core/Text.h"
#include "engine/platform/Files.h"

#include <fmt/format.h>

#include <algorithm>

namespace DevServer {

using namespace Engine;

namespace {

constexpr int32_t kStatusPartialContent = 206;
constexpr int32_t kStatusNotFound = 404;
constexpr int32_t kStatusMethodNotAllowed = 405;
constexpr int32_t kStatusRangeNotSatisfiable = 416;
// Beyond this many the oldest request is dropped, so the log stays bounded when nobody calls
// TakeRequests.
constexpr size_t kRequestsKept = 4096;

// Half open: `end` is one past the last byte, whereas the last byte in an HTTP range header is
// included.
struct ByteRange {
    size_t begin = 0;
    size_t end = 0;
};

/// Reads "bytes=A-B", "bytes=A-" or "bytes=-N". Anything else counts as no range.
std::optional<ByteRange> ParseRange(std::string_view header, size_t size)
{
    constexpr std::string_view kUnit = "bytes=";
    if (!header.starts_with(kUnit)) {
        return std::nullopt;
    }
    const std::vector<std::string> bounds = Text::Split(header.substr(kUnit.size()), '-');
    // Several ranges in one header, as in "bytes=0-1,4-5", split into three pieces here and so
    // count as no range.
    if (bounds.size() != 2) {
        return std::nullopt;
    }
    const auto first = Text::ParseInteger<size_t>(bounds[0]);
    const auto last = Text::ParseInteger<size_t>(bounds[1]);
    if (first && bounds[1].empty()) {
        return ByteRange{*first, size};
    }
    if (last && bounds[0].empty()) {
        // Counts back from the end: of 10 bytes, "bytes=-3" gives 7 to 10. The minimum keeps a
        // longer suffix, such as "bytes=-50", from wrapping below zero; it gives the whole file.
        return ByteRange{size - std::min(*last, size), size};
    }
    if (first && last && *first <= *last) {
        // "bytes=2-5" of 10 bytes becomes 2 to 6. Comparing before adding one cuts the end to the
        // size, and keeps the largest possible number from wrapping to zero.
        return ByteRange{*first, *last < size ? *last + 1 : size};
    }
    return std::nullopt;
}

/// A client may refuse a file whose kind it is not told.
std::string_view ContentTypeOf(std::string_view name)
{
    if (name.ends_with(".json")) {
        return "application/json";
    }
    if (name.ends_with(".txt") || name.ends_with(".csv") || name.ends_with(".lua")) {
        return "text/plain; charset=utf-8";
    }
    return name.ends_with(".zip") ? "application/zip" : "application/octet-stream";
}

WebReply ServeFile(const std::filesystem::path& root, const WebRequest& request, bool honourRange)
{
    if (request.method != "GET" && request.method != "HEAD") {
        return {kStatusMethodNotAllowed, "Files can only be read"};
    }
    const std::string_view name = Text::TrimStart(request.path, "/");
    // The name is checked before the disk is asked, and a rejected name gets the same reply as an
    // absent file.
    if (!Files::IsSafeRelativeName(name) || !Files::Exists(root / name)) {
        return {kStatusNotFound, "No such file"};
    }
    std::string content = Files::ReadText(root / name);
    const size_t size = content.size();
    const std::optional<ByteRange> range = honourRange ? ParseRange(request.Header("range"), size) : std::nullopt;
    if (!range) {
        return {.body = std::move(content),
                .headers = {{"Accept-Ranges", "bytes"}, {"Content-Type", std::string(ContentTypeOf(name))}}};
    }
    // Also catches every range of an empty file and the suffix "bytes=-0". Past this point the
    // range holds at least one byte, so `end - 1` below cannot fall under `begin`.
    if (range->begin >= size) {
        return {kStatusRangeNotSatisfiable, "", {{"Content-Range", fmt::format("bytes */{}", size)}}};
    }
    return {kStatusPartialContent,
            content.substr(range->begin, range->end - range->begin),
            {{"Content-Range", fmt::format("bytes {}-{}/{}", range->begin, range->end - 1, size)},
             {"Content-Type", std::string(ContentTypeOf(name))}}};
}

// A cut or a stall leaves the body whole and only limits what is sent, so the announced length
// still counts all of it. Inverting each byte changes every one and keeps the length, so that only
// a check of the content can notice.
void Spoil(WebReply& reply, const HttpFault& fault)
{
    if (fault.kind == HttpFault::Kind::Cut || fault.kind == HttpFault::Kind::Stall) {
        reply.sendOnly = fault.afterBytes;
        reply.stall = fault.kind == HttpFault::Kind::Stall;
    } else if (fault.kind == HttpFault::Kind::WrongBytes) {
        std::ranges::transform(reply.body, reply.body.begin(), [](char byte) { return static_cast<char>(~byte); });
    }
}

} // namespace

ContentServer::ContentServer(std::filesystem::path root, uint16_t port)
    : m_root(std::move(root)), m_listener(port, [this](const WebRequest& request) { return Answer(request); })
{}

std::string ContentServer::Url(std::string_view path) const
{
    return fmt::format("http://127.0.0.1:{}{}{}", port(), path.empty() ? "" : "/", Text::TrimStart(path, "/"));
}

void ContentServer::Route(std::string path, HttpListener::Handler handler)
{
    const std::lock_guard lock(m_mutex);
    m_routes[std::move(path)] = std::move(handler);
}

void ContentServer::AddFault(HttpFault fault)
{
    const std::lock_guard lock(m_mutex);
    m_faults.push_back(std::move(fault));
}

void ContentServer::ClearFaults()
{
    const std::lock_guard lock(m_mutex);
    m_faults.clear();
}

std::vector<WebRequest> ContentServer::TakeRequests()
{
    const std::lock_guard lock(m_mutex);
    // Taken and emptied under one lock, so a request that arrives meanwhile goes to the next call
    // and none is returned twice.
    const std::deque<WebRequest> requests = std::exchange(m_requests, {});
    return {requests.begin(), requests.end()};
}

WebReply ContentServer::Answer(const WebRequest& request)
{
    // Comes before the fault is taken, so that requests which are made to fail are logged too.
    Record(request);
    const std::optional<HttpFault> fault = TakeFault(request.path);
    if (fault && fault->kind == HttpFault::Kind::ErrorStatus) {
        return {fault->status, "Failing on request"};
    }
    const bool honourRange = !fault || fault->kind != HttpFault::Kind::IgnoreRange;
    const HttpListener::Handler route = FindRoute(request.path);
    WebReply reply = route ? route(request) : ServeFile(m_root, request, honourRange);
    if (fault) {
        Spoil(reply, *fault);
    }
    return reply;
}

void ContentServer::Record(const WebRequest& request)
{
    const std::lock_guard lock(m_mutex);
    m_requests.push_back(request);
    if (m_requests.size() > kRequestsKept) {
        m_requests.pop_front();
    }
}

std::optional<HttpFault> ContentServer::TakeFault(std::string_view path)
{
    const std::lock_guard lock(m_mutex);
    for (HttpFault& fault : m_faults) {
        // A spent fault stays in the list with a count of zero and is passed over, which lets a
        // later match strike. With two matching faults of one time each, the first request meets
        // the older, the second the newer, and the third none.
        if (fault.times > 0 && Text::Contains(path, fault.pathPart)) {
            --fault.times;
            return fault;
        }
    }
    return std::nullopt;
}

HttpListener::Handler ContentServer::FindRoute(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    auto route = m_routes.find(path);
    if (route == m_routes.end()) {
        route = m_routes.find("*/" + path.substr(path.rfind('/') + 1));
    }
    return route == m_routes.end() ? nullptr : route->second;
}

} // namespace DevServer
