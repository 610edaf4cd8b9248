#pragma once

#include "kit/core/locale/Language.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Turns asset paths into their localized forms and back. A localized asset lies under a tag, a region and a language:
/// "Assets/Resources/Localized/USA/en/UI/Title.png". Main thread only.
namespace OrvenKit::LocalizedAssetPathHelper {

inline constexpr std::string_view Localized_AssetPathTag_Default = "Localized";
/// The tag of voices.
inline constexpr std::string_view Localized_AssetPathTag_CV = "CVLocalized";
inline constexpr std::string_view ResourcesRoot = "Assets/Resources/";

namespace Font {

inline constexpr std::string_view DefaultTMPFontName = "DefaultSDF";
inline constexpr std::string_view DefaultFontName = "DefaultSDF.otf";
inline constexpr std::string_view Format_Localized_DefaultTMPPath = "Assets/Resources/{0}/UI/Font/{1}.asset";
inline constexpr std::string_view Format_DefaultTMPFontPath = "Assets/Resources/UI/Font/{0}.asset";
inline constexpr std::string_view Format_Localized_DefaultFontPath = "Assets/Resources/{0}/UI/Font/TextFonts/{1}";
inline constexpr std::string_view Format_DefaultFontPath = "Assets/Resources/UI/Font/TextFonts/{0}";

} // namespace Font

/// Puts a tag in force for everything here, until the scope ends.
class [[nodiscard]] TagScope {
public:
    explicit TagScope(std::string_view tag);
    TagScope(const TagScope&) = delete;
    TagScope& operator=(const TagScope&) = delete;
    ~TagScope();

private:
    std::string_view m_previous;
};

TagScope DefaultTagScope();
TagScope CVTagScope();
std::string_view Localized_AssetPathTag();

/// Formats whose one argument is "region/language".
std::string Localized_AssetsPath();
std::string Localized_StreamingAssetsPath();
std::string Localized_ResourcesPath();
std::string Localized_DefaultResourcesPath();
/// A format of a region and a language; and the same, filled.
std::string Format_LocalizedAssetPathVariant();
std::string GetVariant(DistributionRegion region, Language language);
/// For every language of every region.
std::vector<std::string> GetAllLocalizedAssetPathVariants();

/// These only look whether the names occur somewhere in the path.
bool IsLocalizedPath(std::string_view assetPath);
bool IsLocalizedLanguagePath(std::string_view assetPath, DistributionRegion region, Language language);

/// The path without its three folders. One that has none comes back as it is, with `NotSet` twice.
std::string DeLocalizedLanguageTags(std::string_view assetPath, DistributionRegion& region, Language& language);
/// With `NotSet`, the plain path. One outside "Assets/" stays as it is.
std::string ToLocalizedPath(std::string_view assetPath, DistributionRegion region, Language language);

} // namespace OrvenKit::LocalizedAssetPathHelper
