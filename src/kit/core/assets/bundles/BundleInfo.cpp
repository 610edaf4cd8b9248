/*
 * Renders a bundle's manifest entry: `DumpToText` as lines of text with one level of dependencies,
 * `ToJSON` as a tree whose depth the caller bounds. Both skip a dependency that no longer exists,
 * since `deps` holds weak pointers.
 */
#include "kit/core/assets/bundles/BundleInfo.h"

#include "engine/core/Value.h"
#include "kit/base/runtime/types/EnumInt32.h"

namespace OrvenKit {

namespace {

std::string BundleInfoDescribe(const BundleInfo& bundle)
{
    return StringUtils::Format("id = {0}, type = {1}, flags = {2}, pathId = {3}\n", bundle.id, bundle.assetType,
                               StringUtils::EnumFlagsToString(bundle.flags), bundle.path());
}

} // namespace

std::string BundleInfo::DumpToText(std::string_view title) const
{
    std::string text = title.empty() ? "" : std::string(title) + "\n";
    text += BundleInfoDescribe(*this);
    if (!deps.empty()) {
        text += "  Dependencies:\n";
    }
    for (const Weak<BundleInfo>& dependency : deps) {
        text += dependency ? "    " + BundleInfoDescribe(*dependency.Lock()) : "";
    }
    return text;
}

Value BundleInfo::ToJSON(int32_t maxDepth) const
{
    Value json;
    json.Set("id", id);
    if (debugInfo) {
        json.Set("path", debugInfo->path);
    }
    json.Set("assetType", StringUtils::ToString(assetType));
    json.Set("flags", StringUtils::EnumFlagsToString(flags));

    Value dependencies;
    for (const Weak<BundleInfo>& dependency : deps) {
        // The depth falls by one at each level: with the default of 1, direct dependencies are
        // written but theirs are not. The bound also ends the recursion if bundles depend on each
        // other.
        if (dependency && maxDepth > 0) {
            dependencies.Add(dependency->ToJSON(maxDepth - 1));
        }
    }
    if (!dependencies.isNull()) {
        json.Set("deps", std::move(dependencies));
    }
    return json;
}

} // namespace OrvenKit
