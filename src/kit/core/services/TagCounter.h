#pragma once

#include <array>
#include <cstdint>
#include <map>

namespace OrvenKit {

/// Counts integer tags. Those from 0 to 31 cost no allocation.
class TagCounter {
public:
    static constexpr int32_t kAbsent = -1;

    /// These give the new count; `Remove` gives `kAbsent` when there was nothing to remove.
    int32_t Add(int32_t tag);
    int32_t Remove(int32_t tag);
    /// A tag that is not counted gives 0 from 0 to 31, and `kAbsent` outside.
    int32_t Get(int32_t tag) const;
    int32_t GetTotalCount() const;

    void Clear(int32_t tag);
    void ClearAll();

private:
    bool IsSmall(int32_t tag) const { return static_cast<uint32_t>(tag) < m_arrayPart.size(); }

    std::array<int32_t, 32> m_arrayPart{};
    std::map<int32_t, int32_t> m_hashPart;
};

} // namespace OrvenKit
