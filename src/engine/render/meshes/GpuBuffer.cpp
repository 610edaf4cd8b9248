/*
 * Keeps a buffer's bytes in main memory at a size fixed on construction; each write raises the
 * revision, by which the device can tell that its copy is old.
 */
#include "engine/render/meshes/GpuBuffer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Engine {

GpuBuffer::GpuBuffer(int32_t count, int32_t stride) : m_stride(stride)
{
    // Dividing the limit avoids overflowing count * stride: at a stride of 16, up to 134217727
    // elements pass.
    if (count < 1 || stride < 1 || count > std::numeric_limits<int32_t>::max() / stride) {
        throw std::invalid_argument(fmt::format("A GPU buffer cannot have {} elements of {} bytes.", count, stride));
    }
    m_bytes.resize(static_cast<size_t>(count * stride));
}

void GpuBuffer::SetBytes(std::span<const std::byte> bytes)
{
    if (bytes.size() > m_bytes.size()) {
        throw std::out_of_range(fmt::format("{} bytes do not fit a GPU buffer of {}.", bytes.size(), m_bytes.size()));
    }
    std::ranges::copy(bytes, m_bytes.begin());
    ++m_revision;
}

std::optional<IndirectArguments> GpuBuffer::AsArguments() const
{
    IndirectArguments arguments;
    if (m_bytes.size() < sizeof(arguments)) {
        return std::nullopt;
    }
    std::memcpy(&arguments, m_bytes.data(), sizeof(arguments));
    return arguments;
}

} // namespace Engine
