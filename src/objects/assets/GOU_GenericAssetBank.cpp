/*
 * Holds the handles of a list of assets and answers how far their loading has got. ReloadAll walks
 * the list, lets go of each handle and asks the loader for a new one, while Unload only lets go.
 * Enabling and disabling call these two when the matching flag is set; teardown and quitting
 * unload whatever the flags say. The state queries read the handles afresh on each call, so there
 * is no stored progress to keep in step.
 */
#include "objects/assets/GOU_GenericAssetBank.h"

#include "engine/core/types/Register.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/records/AssetReference.h"

#include <algorithm>

namespace GOUtility {

using namespace Engine;
using namespace OrvenKit;

ENGINE_REGISTER(GOU_GenericAssetBank::GenericAssetRef)
{
    type.Field("m_pathReference", &GOU_GenericAssetBank::GenericAssetRef::m_pathReference);
    type.Field("async", &GOU_GenericAssetBank::GenericAssetRef::async);
}

ENGINE_REGISTER(GOU_GenericAssetBank)
{
    type.Field("m_genericAssetRefList", &GOU_GenericAssetBank::m_genericAssetRefList);
    type.Field("m_autoLoad", &GOU_GenericAssetBank::m_autoLoad);
    type.Field("m_unloadWhenDisabled", &GOU_GenericAssetBank::m_unloadWhenDisabled);
    type.Method("ReloadAll", &GOU_GenericAssetBank::ReloadAll);
    type.Method("Unload", &GOU_GenericAssetBank::Unload);
    type.Property("isLoading", &GOU_GenericAssetBank::isLoading);
    type.Property("isFullLoaded", &GOU_GenericAssetBank::isFullLoaded);
    type.Property("isAllLoaded", &GOU_GenericAssetBank::isAllLoaded);
    type.Property("genericAssetCount", &GOU_GenericAssetBank::genericAssetCount);
}

bool GOU_GenericAssetBank::GenericAssetRef::isLoaded() const
{
    return handleRef && handleRef->isLoaded();
}

bool GOU_GenericAssetBank::GenericAssetRef::isLoading() const
{
    return handleRef && handleRef->isLoading();
}

void GOU_GenericAssetBank::OnEnabled()
{
    if (m_autoLoad) {
        ReloadAll();
    }
}

void GOU_GenericAssetBank::OnDisabled()
{
    if (m_unloadWhenDisabled) {
        Unload();
    }
}

void GOU_GenericAssetBank::ReloadAll()
{
    for (GenericAssetRef& entry : m_genericAssetRefList) {
        // The old handle is released before the check, so this happens even when nothing is loaded
        // in its place.
        AssetLoader::ReleaseAssetHandle(entry.handleRef);
        const Type* type = AssetReferencePath::GetAssetType(entry.m_pathReference.assetType);
        // The path is worked out anew on each call, so a change of language reaches the list only
        // through another ReloadAll.
        const std::string path = GetAssetFullPathByCurrentLanguage(entry.m_pathReference.fullPath);
        if (AssetLoader::Exists(path, type)) {
            entry.handleRef = AssetLoader::LoadGeneric(path, type, {.async = entry.async});
        }
    }
}

void GOU_GenericAssetBank::Unload()
{
    for (GenericAssetRef& entry : m_genericAssetRefList) {
        AssetLoader::ReleaseAssetHandle(entry.handleRef);
    }
}

void GOU_GenericAssetBank::AddGenericAssetRef(const GenericAssetRef& ref)
{
    const AssetReferencePath& path = ref.m_pathReference;
    // The async flag and the handle are not compared: adding a known reference with another async
    // flag leaves the first entry as it is.
    const bool known = std::ranges::any_of(m_genericAssetRefList, [&](const GenericAssetRef& entry) {
        const AssetReferencePath& other = entry.m_pathReference;
        return other.pathType == path.pathType && other.loaderType == path.loaderType && other.region == path.region &&
               other.language == path.language && other.assetType == path.assetType &&
               other.fullPath == path.fullPath && other.guid == path.guid;
    });
    if (!known) {
        // Nothing is loaded here; the entry waits for the next ReloadAll.
        m_genericAssetRefList.push_back(ref);
    }
}

bool GOU_GenericAssetBank::CheckResourcesExisted(const GenericAssetRef& ref) const
{
    // An entry without a type counts as missing before any lookup, so it does not hold
    // isFullLoaded back.
    if (ref.m_pathReference.assetType.empty()) {
        return false;
    }
    return AssetLoader::Exists(GetAssetFullPathByCurrentLanguage(ref.m_pathReference.fullPath),
                               AssetReferencePath::GetAssetType(ref.m_pathReference.assetType));
}

std::string GOU_GenericAssetBank::GetAssetFullPathByCurrentLanguage(std::string_view assetFullPath) const
{
    return m_fixPathFunc ? m_fixPathFunc(assetFullPath) : std::string(assetFullPath);
}

bool GOU_GenericAssetBank::isLoading() const
{
    return std::ranges::any_of(m_genericAssetRefList, &GenericAssetRef::isLoading);
}

bool GOU_GenericAssetBank::isFullLoaded() const
{
    // The handle is tested first, so the lookup runs only for entries that are not loaded. With
    // two entries loaded and a third whose asset is missing, this is true while isAllLoaded is
    // false. An empty list makes both true.
    return std::ranges::none_of(m_genericAssetRefList, [this](const GenericAssetRef& entry) {
        return !entry.isLoaded() && CheckResourcesExisted(entry);
    });
}

bool GOU_GenericAssetBank::isAllLoaded() const
{
    return std::ranges::all_of(m_genericAssetRefList, &GenericAssetRef::isLoaded);
}

} // namespace GOUtility
