#pragma once

#include <curl/curl.h>

#include <optional>
#include <string>

namespace Engine {

/// One transfer of the HTTP library, advanced step by step so that it can be dropped at any moment.
/// Private to this folder.
class Connection {
public:
    explicit Connection(const std::string& url);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    template <typename T>
    void Set(CURLoption option, T value)
    {
        curl_easy_setopt(m_easy, option, value);
    }

    template <typename T>
    T Get(CURLINFO what) const
    {
        T value{};
        curl_easy_getinfo(m_easy, what, &value);
        return value;
    }

    void AddHeader(const std::string& line);

    /// Does what can be done without blocking; gives the outcome once the transfer has ended.
    std::optional<CURLcode> Step();
    /// Blocks until there is something to do.
    void Sleep();
    /// Ends a Sleep, from any thread.
    void Wake();

private:
    CURL* m_easy = nullptr;
    CURLM* m_multi = nullptr;
    curl_slist* m_headers = nullptr;
    bool m_started = false;
    std::optional<CURLcode> m_outcome;
};

} // namespace Engine
