/*
 * Writes the tag, region and language folders into asset paths and takes them out again. The
 * file-wide `g_tag` decides which family of folders the functions write or look for, and a
 * `TagScope` swaps it and later puts the former one back. `ToLocalizedPath` first sends its path
 * through `DeLocalizedLanguageTags`, so folders already there are replaced instead of stacked.
 */
#include "kit/core/locale/LocalizedAssetPathHelper.h"

#include "engine/core/Text.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/locale/Localization.h"

#include <array>

namespace OrvenKit::LocalizedAssetPathHelper {
namespace {

constexpr std::string_view kAssetsRoot = "Assets/";
constexpr std::string_view kStreamingAssetsRoot = "Assets/StreamingAssets/";
constexpr std::string_view kDefaultResourcesRoot = "Assets/Resources/Default/";
// The first match wins in `ToLocalizedPath`, so a root has to stand before its own prefixes. With
// "Assets/" in front, "Assets/Resources/UI/A.png" would get its folders before "Resources/".
constexpr std::array kRootsLongestFirst{kDefaultResourcesRoot, ResourcesRoot, kStreamingAssetsRoot, kAssetsRoot};

// Only a view, so text given to a `TagScope` has to outlive that scope.
std::string_view g_tag = Localized_AssetPathTag_Default;

std::string FormatUnder(std::string_view root)
{
    // Doubled braces come out single, so the result is a format again: "Assets/" gives
    // "Assets/Localized/{0}/".
    return StringUtils::Format("{0}{1}/{{0}}/", root, g_tag);
}

/// Only where a folder's name begins, so that one tag is not found inside the other.
size_t FindFolders(std::string_view path, std::string_view folders)
{
    // In "Assets/CVLocalized/USA/en/a.ogg" a search for "Localized/USA/en/" hits just after "CV".
    // The 'V' before the hit rejects it, and the search goes on one character later.
    size_t position = path.find(folders);
    while (position != std::string_view::npos && position > 0 && path[position - 1] != '/') {
        position = path.find(folders, position + 1);
    }
    return position;
}

} // namespace

// Storing the former tag lets scopes nest, as long as they end in reverse order.
TagScope::TagScope(std::string_view tag) : m_previous(std::exchange(g_tag, tag)) {}

TagScope::~TagScope()
{
    g_tag = m_previous;
}

TagScope DefaultTagScope()
{
    // The class cannot be copied, so the object is built directly in the caller's variable, and
    // the tag holds as long as that variable lives.
    return TagScope(Localized_AssetPathTag_Default);
}

TagScope CVTagScope()
{
    return TagScope(Localized_AssetPathTag_CV);
}

std::string_view Localized_AssetPathTag()
{
    return g_tag;
}

std::string Localized_AssetsPath()
{
    return FormatUnder(kAssetsRoot);
}

std::string Localized_StreamingAssetsPath()
{
    return FormatUnder(kStreamingAssetsRoot);
}

std::string Localized_ResourcesPath()
{
    return FormatUnder(ResourcesRoot);
}

std::string Localized_DefaultResourcesPath()
{
    return FormatUnder(kDefaultResourcesRoot);
}

std::string Format_LocalizedAssetPathVariant()
{
    return StringUtils::Format("{0}/{{0}}/{{1}}", g_tag);
}

std::string GetVariant(DistributionRegion region, Language language)
{
    return StringUtils::Format("{0}/{1}/{2}", g_tag, region, language);
}

std::vector<std::string> GetAllLocalizedAssetPathVariants()
{
    std::vector<std::string> variants;
    // The first entry of the region enum is left out, so its order matters here.
    for (const EnumEntry& entry : EnumEntries<DistributionRegion>().subspan(1)) {
        const auto region = static_cast<DistributionRegion>(entry.value);
        for (const Language language : Localization::ReadRegionLanguages(region)) {
            if (language != Language::NotSet) {
                variants.push_back(GetVariant(region, language));
            }
        }
    }
    return variants;
}

bool IsLocalizedPath(std::string_view assetPath)
{
    return Text::Contains(assetPath, g_tag);
}

bool IsLocalizedLanguagePath(std::string_view assetPath, DistributionRegion region, Language language)
{
    return IsLocalizedPath(assetPath) && Text::Contains(assetPath, EnumName(region)) &&
           Text::Contains(assetPath, EnumName(language));
}

std::string DeLocalizedLanguageTags(std::string_view assetPath, DistributionRegion& region, Language& language)
{
    // Set before anything else, so that each return without a match reports `NotSet` for both.
    region = DistributionRegion::NotSet;
    language = Language::NotSet;
    std::string path(assetPath);
    // Only a quick way out. Under the default tag a "CVLocalized" path passes too, and
    // `FindFolders` then rejects it.
    if (!IsLocalizedPath(path)) {
        return path;
    }
    for (const EnumEntry& regionEntry : EnumEntries<DistributionRegion>()) {
        for (const EnumEntry& languageEntry : EnumEntries<Language>()) {
            // The closing slash makes the language match a whole folder name, not just the start
            // of a longer one.
            const std::string folders =
                StringUtils::Format("{0}/{1}/{2}/", g_tag, regionEntry.name, languageEntry.name);
            if (const size_t position = FindFolders(path, folders); position != std::string::npos) {
                region = static_cast<DistributionRegion>(regionEntry.value);
                language = static_cast<Language>(languageEntry.value);
                return path.erase(position, folders.size());
            }
        }
    }
    return path;
}

std::string ToLocalizedPath(std::string_view assetPath, DistributionRegion region, Language language)
{
    LocaleInfo previous;
    std::string path = DeLocalizedLanguageTags(assetPath, previous.region, previous.language);
    if (region == DistributionRegion::NotSet || language == Language::NotSet) {
        return path;
    }
    for (const std::string_view root : kRootsLongestFirst) {
        if (path.starts_with(root)) {
            // For USA and en, "Assets/Resources/UI/Title.png" matches the root of 17 characters,
            // and "Localized/USA/en/" goes in at offset 17.
            return path.insert(root.size(), GetVariant(region, language) + "/");
        }
    }
    return path;
}

} // namespace OrvenKit::LocalizedAssetPathHelper
