/*
 * Socket reads and writes that start again after an interrupting signal and turn other failures
 * into std::system_error.
 */
#include "engine/platform/net/Descriptors.h"

#include <sys/socket.h>

#include <cerrno>
#include <system_error>

namespace Engine::Descriptors {

void ThrowSystemError(int code)
{
    throw std::system_error(code, std::generic_category());
}

size_t ReadSome(int descriptor, std::span<uint8_t> buffer)
{
    for (;;) {
        const ssize_t count = recv(descriptor, buffer.data(), buffer.size(), 0);
        if (count >= 0) {
            return static_cast<size_t>(count);
        }
        if (errno != EINTR) {
            ThrowSystemError(errno);
        }
    }
}

void WriteAll(int descriptor, ByteView bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count >= 0) {
            // The system may accept only part: if 4 of 10 bytes went out, the next round sends the
            // other 6. An empty view sends nothing.
            bytes = bytes.subspan(static_cast<size_t>(count));
        } else if (errno != EINTR) {
            ThrowSystemError(errno);
        }
    }
}

} // namespace Engine::Descriptors
