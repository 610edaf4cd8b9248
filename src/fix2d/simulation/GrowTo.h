#pragma once

#include <span>
#include <vector>

namespace Rook::Fix2D {

/// The first `size` items of a scratch buffer that only grows. They hold whatever the last step left in them.
template <class T>
std::span<T> GrowTo(std::vector<T>& buffer, size_t size)
{
    if (buffer.size() < size) {
        buffer.resize(size);
    }
    return {buffer.data(), size};
}

} // namespace Rook::Fix2D
