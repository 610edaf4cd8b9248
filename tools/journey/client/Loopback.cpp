/*
 * Send starts a request on a worker thread and TakeAnswer polls for its result; the two share
 * g_exchange without a lock, so both must be called from one thread.
 */
#include "journey/client/Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <optional>

namespace Journey::Loopback {

namespace {

std::optional<std::future<std::string>> g_exchange;

std::string Exchange(int32_t port, const std::string& bytes)
{
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval patience{.tv_sec = 30};
    setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    const sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port)), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(descriptor);
        throw std::runtime_error("nothing listens on port " + std::to_string(port));
    }
    send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // Closes only the sending half: a peer that reads to the end of input then sees the request
    // whole, and its answer can still come in.
    shutdown(descriptor, SHUT_WR);
    std::string answer;
    char buffer[4096];
    for (ssize_t count = 0; (count = recv(descriptor, buffer, sizeof buffer, 0)) > 0;) {
        answer.append(buffer, static_cast<size_t>(count));
    }
    close(descriptor);
    return answer;
}

} // namespace

void Send(int32_t port, std::string bytes)
{
    // A finished answer that has not been taken still blocks the next Send.
    if (g_exchange) {
        throw std::logic_error("an exchange is still under way");
    }
    g_exchange = std::async(std::launch::async, [port, bytes = std::move(bytes)] { return Exchange(port, bytes); });
}

Engine::Value TakeAnswer()
{
    if (!g_exchange || g_exchange->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return {};
    }
    // Emptied before get(), which rethrows what Exchange threw, so a failed exchange does not
    // block the next one.
    std::future<std::string> done = std::move(*g_exchange);
    g_exchange.reset();
    return done.get();
}

} // namespace Journey::Loopback
