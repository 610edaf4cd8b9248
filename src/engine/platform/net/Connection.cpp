/*
 * Drives one libcurl easy handle through a multi handle of its own, so that the owner can
 * alternate Step and Sleep and give up between them. Options and headers belong before the first
 * Step, which starts the transfer. Once there is an outcome, further Steps return it again.
 */
#include "engine/platform/net/Connection.h"

namespace Engine {

namespace {

constexpr int kLongestSleepMs = 1000;

// Compares the parsed host, so a matching word in the path does not count. A URL that cannot be
// parsed leaves host null and gives false.
bool IsOnThisMachine(const std::string& url)
{
    CURLU* parts = curl_url();
    char* host = nullptr;
    curl_url_set(parts, CURLUPART_URL, url.c_str(), 0);
    curl_url_get(parts, CURLUPART_HOST, &host, 0);
    const std::string name = host ? host : "";
    curl_free(host);
    curl_url_cleanup(parts);
    return name == "127.0.0.1" || name == "localhost" || name == "[::1]";
}

} // namespace

Connection::Connection(const std::string& url)
{
    // The static makes this run once per process, before the first handle is created.
    [[maybe_unused]] static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    m_easy = curl_easy_init();
    m_multi = curl_multi_init();
    Set(CURLOPT_URL, url.c_str());
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_NOSIGNAL, 1L);
    // Dropping the connection must not wait for a name lookup that hangs.
    Set(CURLOPT_QUICK_EXIT, 1L);
    if (IsOnThisMachine(url)) {
        // An empty string switches proxies off, including one named by the environment.
        Set(CURLOPT_PROXY, "");
    }
}

Connection::~Connection()
{
    curl_multi_remove_handle(m_multi, m_easy);
    curl_easy_cleanup(m_easy);
    curl_multi_cleanup(m_multi);
    // Freed after the easy handle, which refers to the list without copying it.
    curl_slist_free_all(m_headers);
}

void Connection::AddHeader(const std::string& line)
{
    m_headers = curl_slist_append(m_headers, line.c_str());
    Set(CURLOPT_HTTPHEADER, m_headers);
}

std::optional<CURLcode> Connection::Step()
{
    if (!m_started) {
        m_started = true;
        if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK) {
            m_outcome = CURLE_FAILED_INIT;
        }
    }
    int count = 0;
    if (!m_outcome && curl_multi_perform(m_multi, &count) != CURLM_OK) {
        m_outcome = CURLE_FAILED_INIT;
    }
    if (const CURLMsg* ended = curl_multi_info_read(m_multi, &count)) {
        // The multi handle reports the end only once, so the result is kept.
        m_outcome = ended->data.result;
    }
    return m_outcome;
}

void Connection::Sleep()
{
    curl_multi_poll(m_multi, nullptr, 0, kLongestSleepMs, nullptr);
}

void Connection::Wake()
{
    curl_multi_wakeup(m_multi);
}

} // namespace Engine
