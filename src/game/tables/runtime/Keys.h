#pragma once

#include "kit/base/collections/ArrayView.h"
#include "kit/base/collections/IndexIterator.h"
#include "kit/base/collections/List.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace DBConfig {

using OrvenKit::List;
using OrvenKit::TArrayView;
using OrvenKit::TArrayView2D;

/// The ids of a table, each in as few bytes as the largest needs. Copies share their storage, which never changes.
class IKeys {
public:
    using value_type = int32_t;
    static constexpr int32_t MaxValue24 = 0xFFFFFF;

    IKeys() = default;
    /// Keeps the order. A negative key fails an assertion, and is kept all the same.
    explicit IKeys(TArrayView<int32_t> raw);

    int32_t Count() const { return m_count; }
    int32_t operator[](int64_t index) const;
    List<int32_t> ToList() const;
    int32_t bytesPerKey() const { return m_width; }

    auto begin() const { return OrvenKit::IndexIterator(*this, 0); }
    auto end() const { return OrvenKit::IndexIterator(*this, m_count); }

private:
    std::shared_ptr<const std::vector<uint8_t>> m_bytes;
    int32_t m_count = 0;
    int32_t m_width = 1;
};

/// The ids of a table that is keyed by strings. They are interned, so they stay valid.
using SKeys = List<std::string_view>;

} // namespace DBConfig
