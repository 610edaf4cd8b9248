/*
 * Connects dataset cells to their pool: the functions set in SetUpPool number a cell and later
 * clear its id and value. The sign of that id then tells Dispose whether to free the cell, only
 * reset it, or do nothing.
 */
#include "kit/base/data/DatasetValue.h"

#include "kit/base/data/Dataset.h"
#include "kit/base/pools/SimplePool.h"

namespace OrvenKit {
namespace {

using DatasetValuePool = SimplePool<DatasetValue>;

ID64Generator g_datasetValueIds;

} // namespace

const DatasetValueView DatasetValueView::Null;

Shared<DatasetValue> DatasetValue::FromPool()
{
    return DatasetValuePool::sharedInstance().Allocate();
}

void DatasetValue::SetUpPool()
{
    DatasetValuePool::CreateInstance = [] { return MakeShared<DatasetValue>(); };
    DatasetValuePool::CtorFunc = [](DatasetValue& cell) { cell.m_id = g_datasetValueIds.GenerateUUID(); };
    DatasetValuePool::DtorCheckFunc = [](DatasetValue& cell) { return cell.m_id > ID64::Zero; };
    DatasetValuePool::DtorFunc = [](DatasetValue& cell) {
        cell.m_id = ID64::Zero;
        cell.Reset();
    };
    DatasetValuePool::ReleaseFunc = DatasetValuePool::DtorFunc;
}

void DatasetValue::Dispose()
{
    if (m_id > ID64::Zero) {
        // Free takes a shared owner, and shared_from_this needs one to exist already.
        Shared<DatasetValue> self = shared_from_this();
        DatasetValuePool::sharedInstance().Free(self);
    } else if (m_id < ID64::Zero) {
        Reset();
    }
}

Shared<Dataset> DatasetValue::MoveoutDataset()
{
    if (Type() != ValueKind::Dataset) {
        return nullptr;
    }
    // The exchange leaves nil behind, so a later Reset of this cell can't empty the dataset just
    // handed over.
    return std::exchange(m_value, SValue::nil).Get<Shared<Dataset>>();
}

} // namespace OrvenKit
