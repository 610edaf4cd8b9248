#pragma once

#include "engine/core/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace Engine::Descriptors {

/// Throws the system's error of that number.
[[noreturn]] void ThrowSystemError(int code);

/// Reads what the socket has, at least a byte, or 0 at its end; retries when a signal interrupts.
size_t ReadSome(int descriptor, std::span<uint8_t> buffer);

/// Writes every byte to the socket, raising no signal when the peer has gone.
void WriteAll(int descriptor, ByteView bytes);

} // namespace Engine::Descriptors
