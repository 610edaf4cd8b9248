/*
 * Stores, finds and recycles the cells of a dataset, and recycles datasets themselves. Writes go
 * through FindOrAddCell, which creates a cell on demand, or through RawSet and RawAdd, which take
 * over a cell made elsewhere. Cells that are replaced, removed or cleared return to their own pool
 * through GiveBack. The id tells whether a dataset is in use, pooled or independent, and Dispose
 * acts on it.
 */
#include "kit/base/data/Dataset.h"

#include "kit/base/data/TableListing.h"
#include "kit/base/pools/SimplePool.h"

namespace OrvenKit {
namespace {

using DatasetPool = SimplePool<Dataset>;

ID64Generator g_datasetIds;

/// Takes the cell out of its slot first: resetting it clears nested datasets, which may lead back to this one.
void GiveBack(Shared<DatasetValue>& slot)
{
    Shared<DatasetValue> cell = std::exchange(slot, nullptr);
    SimplePool<DatasetValue>::sharedInstance().Free(cell);
}

void ListCell(TableListing& listing, std::string_view label, const DatasetValue& cell)
{
    if (cell.Type() == ValueKind::Dataset) {
        listing.AddNested(label, cell.Get<Shared<Dataset>>().get());
    } else {
        listing.Add(label, cell.ToString());
    }
}

} // namespace

Shared<Dataset> Dataset::FromPool(Type type)
{
    Shared<Dataset> dataset = DatasetPool::sharedInstance().Allocate();
    dataset->m_type = type;
    return dataset;
}

void Dataset::SetUpPool()
{
    DatasetPool::CreateInstance = [] { return MakeShared<Dataset>(); };
    DatasetPool::CtorFunc = [](Dataset& dataset) {
        dataset.m_id = g_datasetIds.GenerateUUID();
        // Somebody may have written through a reference that they kept after giving the dataset back.
        dataset.Clear();
    };
    DatasetPool::DtorCheckFunc = [](Dataset& dataset) { return dataset.m_id > ID64::Zero; };
    DatasetPool::DtorFunc = [](Dataset& dataset) {
        // The id goes to zero before the contents are cleared, so if a nested dataset leads back
        // here, Dispose finds zero and does nothing.
        dataset.m_id = ID64::Zero;
        dataset.m_type = Type::Default;
        dataset.Clear();
    };
    DatasetPool::ReleaseFunc = DatasetPool::DtorFunc;
}

void Dataset::Dispose()
{
    // A positive id goes back to the pool, a negative one is only cleared, and zero means that the
    // dataset already rests in the pool.
    if (m_id > ID64::Zero) {
        Shared<Dataset> self = shared_from_this();
        DatasetPool::sharedInstance().Free(self);
    } else if (m_id < ID64::Zero) {
        Clear();
    }
}

Dataset::Value* Dataset::FindCell(Key key) const
{
    // A name key carries index -1, so the sign tells the two apart. Any other negative index ends
    // up as a search for the empty name, which no write accepts.
    if (key.m_index >= 0) {
        return key.m_index < GetArrayCount() ? m_array[key.m_index].get() : nullptr;
    }
    const Shared<Value>* slot = m_table.Find(key.m_name);
    return slot ? slot->get() : nullptr;
}

Dataset::Value* Dataset::FindOrAddCell(Key key)
{
    Shared<Value>* slot = nullptr;
    if (AcceptsIndex(key.m_index)) {
        m_array.resize(std::max(m_array.size(), static_cast<size_t>(key.m_index) + 1));
        slot = &m_array[key.m_index];
    } else if (AcceptsName(key.m_name)) {
        slot = &m_table.GetOrAdd(key.m_name);
    } else {
        return nullptr;
    }
    // The slot is null when the name is new or when an earlier write skipped over this index.
    if (!*slot) {
        *slot = Value::FromPool();
    }
    return slot->get();
}

Dataset::ValueView Dataset::RawSet(std::string_view name, Shared<Value>& value)
{
    if (!value || !AcceptsName(name)) {
        return ValueView::Null;
    }
    const ValueView view(value.get());
    Shared<Value> replaced = std::exchange(m_table.GetOrAdd(name), value);
    // Clears the caller's reference and compares in one step. Setting the cell that is already
    // under this name must not give it back to the pool while the table still holds it.
    if (replaced != std::exchange(value, nullptr)) {
        GiveBack(replaced);
    }
    return view;
}

Dataset& Dataset::RawAdd(Shared<Value>& value)
{
    if (value && AcceptsIndex(GetArrayCount())) {
        m_array.push_back(std::exchange(value, nullptr));
    }
    return *this;
}

bool Dataset::Remove(std::string_view name)
{
    // The cell is held across the removal and given back last, when the name no longer leads to
    // it.
    Shared<Value> cell = m_table.GetValueOrDefault(name);
    const bool removed = m_table.Remove(name);
    GiveBack(cell);
    return removed;
}

void Dataset::ClearArray()
{
    // The size is read anew each round, because giving back a cell may lead to this dataset again
    // and empty the array; an iterator would not survive that.
    for (size_t index = 0; index < m_array.size(); ++index) {
        GiveBack(m_array[index]);
    }
    m_array.clear();
}

void Dataset::ClearTable()
{
    for (auto& [name, cell] : m_table) {
        GiveBack(cell);
    }
    m_table.Clear();
}

void Dataset::Clear()
{
    ClearArray();
    ClearTable();
}

std::string Dataset::ToString(int32_t level) const
{
    TableListing listing(level);
    for (const auto& [name, cell] : m_table) {
        // Needs no null test, since FindOrAddCell and RawSet leave a cell under each name they
        // add. Array slots can be null, hence the test below.
        ListCell(listing, name, *cell);
    }
    if (!m_array.empty()) {
        listing.BeginArray();
    }
    for (size_t index = 0; index < m_array.size(); ++index) {
        if (m_array[index] && m_array[index]->HasValue()) {
            ListCell(listing, TableListing::LabelOf(index), *m_array[index]);
        }
    }
    return listing.text();
}

} // namespace OrvenKit
