#include "kit/base/data/DatasetValue.h"

#include "kit/base/data/Dataset.h"
#include "kit/base/pools/SimplePool.h"

namespace OrvenKit {
namespace {

using Pool = SimplePool<DatasetValue>;

ID64Generator g_ids;

} // namespace

const DatasetValueView DatasetValueView::Null;

Shared<DatasetValue> DatasetValue::FromPool()
{
    return Pool::sharedInstance().Allocate();
}

void DatasetValue::SetUpPool()
{
    Pool::CreateInstance = [] { return MakeShared<DatasetValue>(); };
    Pool::CtorFunc = [](DatasetValue& cell) { cell.m_id = g_ids.GenerateUUID(); };
    Pool::DtorCheckFunc = [](DatasetValue& cell) { return cell.m_id > ID64::Zero; };
    Pool::DtorFunc = [](DatasetValue& cell) {
        cell.m_id = ID64::Zero;
        cell.Reset();
    };
    Pool::ReleaseFunc = Pool::DtorFunc;
}

void DatasetValue::Dispose()
{
    if (m_id > ID64::Zero) {
        Shared<DatasetValue> self = shared_from_this();
        Pool::sharedInstance().Free(self);
    } else if (m_id < ID64::Zero) {
        Reset();
    }
}

Shared<Dataset> DatasetValue::MoveoutDataset()
{
    if (Type() != ValueKind::Dataset) {
        return nullptr;
    }
    return std::exchange(m_value, SValue::nil).Get<Shared<Dataset>>();
}

} // namespace OrvenKit
