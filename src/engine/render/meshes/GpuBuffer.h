#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace Engine {

/// What an instanced draw reads from its arguments buffer. The last two must be 0.
struct IndirectArguments {
    uint32_t indexCount = 0;
    uint32_t instanceCount = 0;
    uint32_t firstIndex = 0;
    uint32_t baseVertex = 0;
    uint32_t firstInstance = 0;
};

/// An array for shaders to read, or the arguments of an instanced draw. It starts as zeros; Destroy releases it.
class GpuBuffer final : public Object {
    ENGINE_TYPE(GpuBuffer, Object);

public:
    /// Throws unless both are positive.
    GpuBuffer(int32_t count, int32_t stride);

    int32_t count() const { return static_cast<int32_t>(m_bytes.size()) / m_stride; }
    int32_t stride() const { return m_stride; }

    /// Overwrites the start of the buffer. Throws unless the data fits.
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void SetData(std::span<const T> data)
    {
        SetBytes(std::as_bytes(data));
    }

    std::span<const std::byte> bytes() const { return m_bytes; }
    /// Nothing when the buffer is too short.
    std::optional<IndirectArguments> AsArguments() const;

    /// For the device.
    uint64_t revision() const { return m_revision; }

private:
    void SetBytes(std::span<const std::byte> bytes);

    std::vector<std::byte> m_bytes;
    int32_t m_stride;
    uint64_t m_revision = 1;
};

} // namespace Engine
