/*
 * Keeps each allocated cell in a table under its id, so that handles, which own nothing, resolve
 * until Delete.
 */
#include "kit/base/data/Veakref.h"

#include "kit/base/collections/Dictionary.h"
#include "kit/base/pools/Immortal.h"

namespace OrvenKit::Veakref {
namespace {

/// Handles own nothing, so the cells are kept here.
struct LiveCells : Dictionary<ID64, Shared<DatasetValue>> {};

} // namespace

Handle AllocValue(const SValue& value)
{
    const Shared<DatasetValue> cell = DatasetValue::FromPool();
    cell->Set(value);
    Immortal<LiveCells>().Add(cell->GetRefID(), cell);
    return cell.get();
}

bool Delete(Handle& handle)
{
    DatasetValue* cell = std::exchange(handle, {}).refvalue();
    if (!cell) {
        return false;
    }
    // Read before Dispose, because the pool's cleanup zeroes the id that is the table's key.
    const ID64 id = cell->GetRefID();
    cell->Dispose();
    Immortal<LiveCells>().Remove(id);
    return true;
}

Handle Realloc(Handle& oldHandle)
{
    // The value must be copied out before Delete, which clears the old cell.
    const Handle fresh = AllocValue(DatasetValueView(oldHandle.refvalue()).ToSValue());
    Delete(oldHandle);
    return fresh;
}

} // namespace OrvenKit::Veakref
