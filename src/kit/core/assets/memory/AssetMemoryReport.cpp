/*
 * Publishes the ledger's totals, the budget's bounds and the memory level under fixed names,
 * together with a way to start a full collection. Nothing is stored here: each read asks the
 * ledger or the memory control again.
 */
#include "kit/core/assets/memory/AssetMemoryReport.h"

#include "engine/core/types/Register.h"
#include "kit/core/assets/memory/AssetMemoryProfilerMethods.h"
#include "kit/core/assets/memory/AssetMemoryRecordsManager.h"

namespace OrvenKit {

// The quoted names are what callers look up, so changing one breaks them even though the C++ still
// compiles.
ENGINE_REGISTER(AssetMemoryReport)
{
    type.Property("totalSize", &AssetMemoryReport::totalSize);
    type.Property("totalSizeInMB", &AssetMemoryReport::totalSizeInMB);
    type.Property("assetObjectCount", &AssetMemoryReport::assetObjectCount);
    type.Property("assetRefCount", &AssetMemoryReport::assetRefCount);
    type.Property("budgetLow", &AssetMemoryReport::budgetLow);
    type.Property("budgetHigh", &AssetMemoryReport::budgetHigh);
    type.Property("level", &AssetMemoryReport::level);
    type.Method("FullGC", &AssetMemoryReport::FullGC);
}

namespace {

// Null while there is no ledger, which the figures below turn into 0.
const AssetMemoryRecordsManager* Ledger()
{
    return AssetMemoryRecordsManager::valid() ? &AssetMemoryRecordsManager::sharedInstance() : nullptr;
}

} // namespace

int64_t AssetMemoryReport::totalSize()
{
    return Ledger() ? Ledger()->totalSize() : 0;
}

int32_t AssetMemoryReport::totalSizeInMB()
{
    return Ledger() ? Ledger()->totalSizeInMB() : 0;
}

int32_t AssetMemoryReport::assetObjectCount()
{
    return Ledger() ? Ledger()->assetObjectCount() : 0;
}

int32_t AssetMemoryReport::assetRefCount()
{
    return Ledger() ? Ledger()->assetRefCount() : 0;
}

int32_t AssetMemoryReport::budgetLow()
{
    return AssetMemoryProfilerMethods::maxAssetMemorySizeRangeInMB().x;
}

int32_t AssetMemoryReport::budgetHigh()
{
    return AssetMemoryProfilerMethods::maxAssetMemorySizeRangeInMB().y;
}

// The mask as a number: `Assets` with `Scene` gives 3, and `All` gives -1.
int32_t AssetMemoryReport::level()
{
    return static_cast<int32_t>(AssetMemoryProfilerMethods::GetLevel());
}

// Callers by name cannot choose: the collection is always a forced one.
void AssetMemoryReport::FullGC()
{
    AssetMemoryProfilerMethods::FullGC(true);
}

} // namespace OrvenKit
