#pragma once

#include "engine/core/Bytes.h"
#include "engine/core/Object.h"

namespace Engine {

/// A text or binary file, as an asset.
class TextAsset final : public Object {
    ENGINE_TYPE(TextAsset, Object);

public:
    explicit TextAsset(ByteView bytes) : m_bytes(bytes.begin(), bytes.end()) {}

    ByteView bytes() const { return m_bytes; }

    /// Without a byte-order mark.
    std::string_view text() const;

private:
    Bytes m_bytes;
};

} // namespace Engine
