/*
 * Takes and gives back an asset record's references on a bundle and its dependencies, through the
 * record's own vtable or else `ABMApi`. `Take` stores the lock hash it is answered, and `Release`
 * hands that hash back so that the counting side can compare. The flags come from the manifest's
 * bundle flags unless a converter is set.
 */
#include "kit/core/assets/bundles/AssetBundleRef.h"

#include "kit/base/data/Dataset.h"
#include "kit/core/assets/bundles/ABMApi.h"

namespace OrvenKit {

namespace {

struct Converter {
    AssetBundleRef::FlagsConverter function;
};

} // namespace

AssetBundleRef::FlagsConverter& AssetBundleRef::ABRefFlagsConverter()
{
    return Service<Converter>().function;
}

BundleRefFlags AssetBundleRef::FromBundleInfo(const BundleInfo& bundleInfo, const BundleInfo* parent)
{
    if (ABRefFlagsConverter()) {
        return ABRefFlagsConverter()(bundleInfo, parent);
    }
    const auto carry = [&](BundleFlags from, Flags to) { return HasFlag(bundleInfo.flags, from) ? to : Flags::None; };
    return carry(BundleFlags::Ref_0, Flags::Ref_0) | carry(BundleFlags::Ref_1, Flags::Ref_1) |
           carry(BundleFlags::Immortal, Flags::Immortal);
}

void AssetBundleRef::Take(std::string_view cue)
{
    if (owner) {
        hash = vtable ? vtable->addRef(guid, depGuids, flags, depFlags, cue)
                      : ABMApi::RefBundle(guid, depGuids, flags, depFlags, cue);
    }
}

void AssetBundleRef::Release(std::string_view cue)
{
    // Zeroed before the call, so a second `Release` finds 0 and returns without lowering the
    // counts again.
    const int32_t checkhash = std::exchange(hash, 0);
    // A dead owner's table has been cleared, and its counts with it.
    if (checkhash == 0 || !owner) {
        return;
    }
    if (vtable) {
        vtable->decRef(guid, depGuids, flags, depFlags, checkhash, cue);
    } else {
        ABMApi::UnrefBundle(guid, depGuids, flags, depFlags, checkhash, cue);
    }
}

void AssetBundleRef::Reset()
{
    // The whole reference is emptied before the details are disposed of, so nothing finds them
    // through it meanwhile.
    if (const Shared<Dataset> owned = std::exchange(*this, {}).details) {
        owned->Dispose();
    }
}

} // namespace OrvenKit
