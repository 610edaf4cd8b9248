/*
 * Grows a table on demand and lists it for logs, for both kinds of table value.
 */
#include "kit/base/data/DataTable.h"

#include <algorithm>

#include "kit/base/data/TableListing.h"

namespace OrvenKit {

template <class TValue>
TValue& BasicDataTable<TValue>::FindOrAddValue(size_t index)
{
    // Never shrinks. Index 4 in a table of two entries makes five, with 2 and 3 left null.
    m_array.resize(std::max(m_array.size(), index + 1));
    if (!m_array[index]) {
        m_array[index] = MakeShared<TValue>();
    }
    return *m_array[index];
}

template <class TValue>
std::string BasicDataTable<TValue>::ToString(int32_t level) const
{
    TableListing listing(level);
    if (!m_array.empty()) {
        listing.BeginArray();
    }
    for (size_t index = 0; index < m_array.size(); ++index) {
        const Shared<TValue>& value = m_array[index];
        if (value && value->valueType() == DataKind::Table) {
            listing.AddNested(TableListing::LabelOf(index), value->ToTable().get());
        } else if (value) {
            listing.Add(TableListing::LabelOf(index), value->ToString());
        }
    }
    return listing.text();
}

// The header declares these instantiations extern, so another value type needs a line here as well
// as there.
template class BasicDataTable<DataTableValue>;
template class BasicDataTable<DataTableExValue>;

} // namespace OrvenKit
