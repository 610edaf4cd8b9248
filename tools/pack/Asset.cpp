/*
 * Turns the short names that content uses into full asset paths, and builds the stored value by
 * which one asset refers to another.
 */
#include "pack/Asset.h"

#include "engine/assets/format/BundleFormat.h"
#include "engine/assets/format/ObjectFormat.h"

#include <filesystem>

#include <fmt/format.h>

namespace Pack {

using namespace Engine;

std::string FullPath(std::string_view path)
{
    // A path that already starts with "Assets/" passes unchanged, so expanding twice does no harm;
    // "UI/Atlas/hud.png" gains the root.
    return fmt::format("{}{}", path.starts_with("Assets/") ? "" : BundleFormat::kResourcesRoot, path);
}

std::string AtlasPath(std::string_view atlas)
{
    return FullPath(fmt::format("UI/Atlas/{}.png", atlas));
}

std::string StemOf(const std::string& path)
{
    return std::filesystem::path(path).stem();
}

Value AssetReference(const std::string& path, const Type& type, std::string_view name)
{
    Value reference;
    reference.Set(ObjectFormat::kAsset, path);
    reference.Set(ObjectFormat::kType, type.fullName());
    if (!name.empty()) {
        reference.Set(ObjectFormat::kName, name);
    }
    return reference;
}

} // namespace Pack
