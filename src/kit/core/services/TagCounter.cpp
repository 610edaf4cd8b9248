#include "kit/core/services/TagCounter.h"

#include <numeric>

namespace OrvenKit {

int32_t TagCounter::Add(int32_t tag)
{
    return IsSmall(tag) ? ++m_arrayPart[static_cast<size_t>(tag)] : ++m_hashPart[tag];
}

int32_t TagCounter::Remove(int32_t tag)
{
    const int32_t count = Get(tag);
    if (count <= 0) {
        return kAbsent;
    }
    if (count == 1) {
        Clear(tag);
        return 0;
    }
    return IsSmall(tag) ? --m_arrayPart[static_cast<size_t>(tag)] : --m_hashPart[tag];
}

int32_t TagCounter::Get(int32_t tag) const
{
    if (IsSmall(tag)) {
        return m_arrayPart[static_cast<size_t>(tag)];
    }
    const auto found = m_hashPart.find(tag);
    return found != m_hashPart.end() ? found->second : kAbsent;
}

int32_t TagCounter::GetTotalCount() const
{
    int32_t total = std::accumulate(m_arrayPart.begin(), m_arrayPart.end(), 0);
    for (const auto& [tag, count] : m_hashPart) {
        total += count;
    }
    return total;
}

void TagCounter::Clear(int32_t tag)
{
    if (IsSmall(tag)) {
        m_arrayPart[static_cast<size_t>(tag)] = 0;
    } else {
        m_hashPart.erase(tag);
    }
}

void TagCounter::ClearAll()
{
    m_arrayPart.fill(0);
    m_hashPart.clear();
}

} // namespace OrvenKit
