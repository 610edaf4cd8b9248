/*
 * Counts one load's references on a set of bundle records. Add takes them one by one, dependencies
 * first and root last, and the destructor gives each back; the position in m_records tells the two
 * kinds apart. The state queries and MakeReference rely on that order.
 */
#include "dynamo/bundles/BundleLock.h"

#include "dynamo/common/Settings.h"
#include "kit/base/data/Dataset.h"

#include <algorithm>

namespace Dynamo {
namespace {

bool IsOpen(const Shared<AssetBundleItem>& record)
{
    return static_cast<bool>(record->tryAssetBundle());
}

} // namespace

BundleLock::BundleLock(Shared<BundleInfo> root, bool strong, std::string_view cue)
    : m_root(std::move(root)), m_cue(cue), m_strong(strong)
{}

// The argument is taken by value and swapped in, so the references held before are released with
// their old cue when it is destroyed. The flags play no part in that and are simply overwritten.
BundleLock& BundleLock::operator=(BundleLock other)
{
    std::swap(m_root, other.m_root);
    std::swap(m_cue, other.m_cue);
    std::swap(m_records, other.m_records);
    m_rootFlags = other.m_rootFlags;
    m_depFlags = std::move(other.m_depFlags);
    m_strong = other.m_strong;
    return *this;
}

BundleLock::~BundleLock()
{
    for (const Shared<AssetBundleItem>& record : m_records) {
        record->dec_ref(m_cue);
    }
}

void BundleLock::Add(const Shared<AssetBundleItem>& record)
{
    const size_t index = m_records.size();
    // With two dependencies, indexes 0 and 1 are theirs and index 2 is the root, so the index must
    // be read before push_back.
    const bool isRoot = index == m_root->depGuids.size();
    m_records.push_back(record);
    record->inc_ref();

    const BundleRefFlags flags =
        m_strong ? AssetBundleRef::FromBundleInfo(*record->bundleInfo, isRoot ? nullptr : m_root.get())
                 : BundleRefFlags::Disable;
    if (HasFlag(flags, BundleRefFlags::Disable)) {
        record->inc_weakref();
    } else if (isRoot) {
        m_rootFlags = flags;
    } else {
        // Sized in full at the first use, so that entry i belongs to depGuids[i].
        m_depFlags.resize(m_root->depGuids.size());
        m_depFlags[index] = flags;
    }
}

bool BundleLock::hasFailed() const
{
    return std::ranges::any_of(m_records, &AssetBundleItem::hasFailed);
}

bool BundleLock::isOpen() const
{
    // An empty lock also counts as open, so the answer means something only once the records have
    // been added.
    return std::ranges::all_of(m_records, &IsOpen);
}

float BundleLock::dependencyProgress() const
{
    const auto count = std::ssize(m_root->depGuids);
    // Counting stops at the first closed record: with four dependencies of which the first and
    // third are open, the result is 1/4. The comparison below also covers a count of zero, which
    // would otherwise be a divisor.
    const auto open = std::ranges::find_if_not(m_records, &IsOpen) - m_records.begin();
    return open >= count ? 1 : static_cast<float>(open) / static_cast<float>(count);
}

std::optional<AssetBundleRef> BundleLock::MakeReference(const HandleRef<IRefable>& owner) const
{
    if (!m_strong) {
        return std::nullopt;
    }
    return AssetBundleRef{.guid = m_root->guid,
                          .flags = m_rootFlags,
                          .depGuids = m_root->depGuids,
                          .depFlags = m_depFlags,
                          .details = settings().DebugTraceBundleDetails ? GetABRefSnapshot() : nullptr,
                          .owner = owner,
                          .vtable = hooks().bundleRefVTable};
}

Shared<Dataset> BundleLock::GetABRefSnapshot() const
{
    const Shared<Dataset> details = Dataset::FromPool(Dataset::Type::HashTable);
    // The root is the last record, so the lock must hold at least one. Its dependencies go under
    // "__deps", which is left out when there are none.
    m_records.back()->Snapshot(*details);
    if (m_records.size() > 1) {
        const Shared<Dataset> deps = Dataset::FromPool(Dataset::Type::Array);
        for (const Shared<AssetBundleItem>& record : records().first(m_records.size() - 1)) {
            const Shared<Dataset> snapshot = Dataset::FromPool(Dataset::Type::HashTable);
            record->Snapshot(*snapshot);
            deps->Add(snapshot);
        }
        details->Set("__deps", deps);
    }
    return details;
}

} // namespace Dynamo
