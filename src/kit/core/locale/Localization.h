#pragma once

#include "kit/core/locale/Language.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Which languages each region offers, by the "Locale" configuration. What that lacks or gets wrong is replaced by the
/// built-in defaults. Lists of languages are ascending. Main thread only.
namespace OrvenKit::Localization {

inline constexpr DistributionRegion DefaultRegion = DistributionRegion::Universal;
inline constexpr Language DefaultLanguage = Language::zh;
inline constexpr Language DefaultCVLanguage = Language::ja;
inline constexpr int32_t DefaultLanguagesMask = 1;
inline constexpr std::string_view DefaultLanguagesTag = "zh";
inline constexpr char LanguagesTagSeparator = '-';
/// The error of a choice that neither the region's languages nor its default fit, with the language that would have
/// been taken, the region and the region's first installed language, which is taken in its place.
inline constexpr std::string_view LanguageRepairedLine = "语言 '{0}' 不属于当前地区 '{1}' 支持语言，已修正为 '{2}'";

/// Between languages, masks and tags such as "zh-en". What names no language adds no bit.
namespace Helper {

int32_t ConvertLanguageToMask(Language language);
int32_t ConvertLanguageListToMask(std::span<const Language> languages);
int32_t ConvertLanguageTagToMask(std::string_view tag);
std::string ConvertLanguageMaskToTag(int32_t mask, char separator = LanguagesTagSeparator);
std::vector<Language> ConvertLanguageMaskToList(int32_t mask);
std::vector<std::string> ConvertLanguageMaskToNameList(int32_t mask);
std::vector<int32_t> ConvertLanguageMaskToIntList(int32_t mask);
/// The lowest of them, or `NotSet`.
Language ConvertMaskToLanguage(int32_t mask);

} // namespace Helper

std::vector<Language> GetDefaultRegionLanguages(DistributionRegion region);
Language GetDefaultRegionLanguage(DistributionRegion region);

/// May be empty, and holds `NotSet` if the configuration lists that.
std::vector<Language> ReadRegionLanguages(DistributionRegion region);
/// The same, with the default language in place of either.
std::vector<Language> GetRegionLanguages(DistributionRegion region);
Language ReadDefaultLanguage(DistributionRegion region);
std::map<DistributionRegion, std::vector<Language>> ReadAllRegionLanguages();

using CVSettings = std::map<DistributionRegion, std::vector<CVLanguageData>>;
CVSettings LoadCVLanguageSettings();

/// Makes a stored choice fit its region, and gives the mask of the corrected tag.
int32_t FixLocaleSettings(std::string_view region, std::string& languagesTag, std::string& language);

} // namespace OrvenKit::Localization
