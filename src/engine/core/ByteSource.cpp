/*
 * Checks ranges and serves pieces of bytes at hand as views, without copying.
 */
#include "engine/core/ByteSource.h"

#include <stdexcept>

namespace Engine {

void CheckRange(size_t offset, size_t size, size_t total)
{
    // Subtracting cannot wrap, as offset + size could; an empty read at the very end passes.
    if (offset > total || size > total - offset) {
        throw std::out_of_range("a read passes the end of the bytes");
    }
}

ByteView ByteViewSource::Read(size_t offset, size_t size)
{
    CheckRange(offset, size, m_bytes.size());
    return m_bytes.subspan(offset, size);
}

} // namespace Engine
