/*
 * Registers the fields of several kinds of asset path list and keeps the sortable one in order.
 */
#include "objects/assets/GOU_AssetPathList.h"

#include "engine/core/types/Register.h"

#include <algorithm>

namespace GOUtility {

using namespace Engine;

ENGINE_REGISTER(GOU_AssetPathList::Item)
{
    type.Field("assetPath", &GOU_AssetPathList::Item::assetPath);
}

ENGINE_REGISTER(GOU_AssetPathList)
{
    type.Field("m_pathList", &GOU_AssetPathList::m_pathList);
}

ENGINE_REGISTER(GOU_AssetReferencePathList)
{
    type.Field("m_tag", &GOU_AssetReferencePathList::m_tag);
    type.Field("m_pathList", &GOU_AssetReferencePathList::m_pathList);
}

ENGINE_REGISTER(AssetPathListPro::Item)
{
    type.Field("withDependencies", &AssetPathListPro::Item::withDependencies);
    type.Field("assetPath", &AssetPathListPro::Item::assetPath);
}

ENGINE_REGISTER(GOU_AssetPathListPro) {}

ENGINE_REGISTER(GOU_AssetsGroup::Asset)
{
    type.Field("asset", &GOU_AssetsGroup::Asset::asset);
    type.Field("assetPath", &GOU_AssetsGroup::Asset::assetPath);
}

ENGINE_REGISTER(GOU_AssetsGroup)
{
    type.Field("m_assets", &GOU_AssetsGroup::m_assets);
}

void AssetPathListPro::SortList()
{
    // A list that was never set stays so, and an empty one is reset to match it, so after sorting
    // a set list has at least one entry.
    if (!m_pathList) {
        return;
    }
    if (m_pathList->empty()) {
        m_pathList.reset();
        return;
    }
    // Loaders 1 "b", 0 "z", 1 "a" become 0 "z", 1 "a", 1 "b". Entries equal in both keep their
    // order and are not merged, even when withDependencies differs. The views spare a string copy
    // at each comparison.
    std::ranges::stable_sort(*m_pathList, [](const Item& a, const Item& b) {
        return std::pair(a.loaderType(), std::string_view(a.fullPath())) <
               std::pair(b.loaderType(), std::string_view(b.fullPath()));
    });
}

void GOU_AssetPathListPro::OnCreate()
{
    // Reset before Awake(), because the assignment also clears the owner that Awake() sets.
    data = {};
    data.Awake(sceneObject());
}

} // namespace GOUtility
