/*
 * Holds the current locale in one `LocaleState` service and answers questions about it. Most
 * getters go through `localeState()`, which reads the locale on first use. Reading takes the
 * stored strings, with the shipped configuration as fallback, and `Interpret` turns them into a
 * region, a language and a mask that fit together. Changing the language takes three calls: set
 * it, save it, notify the listeners.
 */
#include "kit/core/locale/Locale.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/locale/LocalizedAssetPathHelper.h"

#include <algorithm>

namespace OrvenKit::Locale {
namespace {

using namespace Localization::Helper;

constexpr std::string_view kRegionKey = "Locale.region";
constexpr std::string_view kLanguageKey = "Locale.language";
constexpr std::string_view kLanguagesKey = "Locale.languagesMask";

struct LocaleState {
    bool isInitialized = false;
    // These defaults stand until `Initialize` has assigned what it read.
    LocaleInfo current{Localization::DefaultRegion, Localization::DefaultLanguage, Localization::DefaultLanguagesMask};
    std::vector<Language> regionLanguages;
    Localization::CVSettings cvSettings;
    Event<Language> onLanguageChanged;
};

LocaleState& localeState()
{
    // `Service<LocaleState>()` alone would hand out the defaults if nothing had been read yet.
    Ensure();
    return Service<LocaleState>();
}

bool Offers(DistributionRegion region, Language language)
{
    // `NotSet` is refused even if the region's list should contain it.
    return language != Language::NotSet && std::ranges::count(Localization::ReadRegionLanguages(region), language) > 0;
}

// Repairs in order, since the language and the mask are judged by the region. With the default
// settings, "USA", "zh" and "zh-en" give region USA; zh is not offered there, so the language
// becomes en; the mask 1 | 256 = 257 is cut by the offered 256 to 256, which is en alone.
LocaleInfo Interpret(std::string_view regionName, std::string_view languageName, std::string_view languagesTag)
{
    LocaleInfo info;
    info.region = ParseEnum<DistributionRegion>(Text::Trim(regionName)).value_or(DistributionRegion::NotSet);
    if (info.region == DistributionRegion::NotSet) {
        info.region = Localization::DefaultRegion;
    }
    info.language = ParseEnum<Language>(Text::Trim(languageName)).value_or(Language::NotSet);
    if (!Offers(info.region, info.language)) {
        info.language = Localization::ReadDefaultLanguage(info.region);
    }
    const int32_t offered = ConvertLanguageListToMask(Localization::ReadRegionLanguages(info.region));
    info.languagesMask = ConvertLanguageTagToMask(languagesTag) & offered;
    // Nothing installed fits the region, or the tag was empty: the current language then counts as
    // the one installed, so the mask is not left at 0 while there is a language.
    if (info.languagesMask == 0) {
        info.languagesMask = ConvertLanguageToMask(info.language);
    }
    return info;
}

} // namespace

bool Ensure()
{
    if (!Service<LocaleState>().isInitialized) {
        Initialize();
    }
    return true;
}

void Initialize(std::source_location where)
{
    LocaleState& locale = Service<LocaleState>();
    // Set before the reads, so that a getter called while they run returns the state as it is
    // instead of starting `Initialize` again.
    locale.isInitialized = true;
    ULogFile::sharedInstance().Log("Locale.Initialize\n\tLocale[{0}] : ({1})\n\t{2}\n", where.function_name(),
                                   where.line(), where.file_name());
    Utils::PCall([&] {
        // Must come first: the region read here selects the list that is loaded two lines below.
        locale.current = ReadLocaleInfo();
        locale.cvSettings = Localization::LoadCVLanguageSettings();
        locale.regionLanguages = Localization::ReadRegionLanguages(locale.current.region);
    });
}

DistributionRegion curRegion()
{
    return localeState().current.region;
}

Language curLanguage()
{
    return localeState().current.language;
}

void SetCurLanguage(Language language)
{
    // The installed mask is left alone, so the new language need not be among the installed ones.
    if (IsValidLanguage(language)) {
        localeState().current.language = language;
    }
}

Language curDefaultLanguage()
{
    return Localization::ReadDefaultLanguage(curRegion());
}

int32_t curLanguageIndex()
{
    const std::vector<Language>& languages = localeState().regionLanguages;
    const auto found = std::ranges::find(languages, curLanguage());
    // Counts from 1, and a language missing from the list also gives 1. The list is sorted by
    // enumeration value: with the defaults for Universal, zh, zh_Hant and en have the places 1, 2
    // and 3.
    return found != languages.end() ? static_cast<int32_t>(found - languages.begin()) + 1 : 1;
}

int32_t curLanguagesMask()
{
    return localeState().current.languagesMask;
}

std::string curLanguagesTag()
{
    return ConvertLanguageMaskToTag(curLanguagesMask());
}

std::vector<std::string> GetValidLanguageNames()
{
    return ConvertLanguageMaskToNameList(curLanguagesMask());
}

bool IsValidLanguage(Language language)
{
    return Offers(curRegion(), language);
}

const Localization::CVSettings& cvSettings()
{
    return localeState().cvSettings;
}

bool isLocalizedEnv()
{
    // One difference is enough: the default language in another region counts as localized too.
    return curRegion() != Localization::DefaultRegion || curLanguage() != Localization::DefaultLanguage;
}

std::string localizeVariant()
{
    return GetAssetPathVariant(curLanguage());
}

std::string GetAssetPathVariant(Language language)
{
    return LocalizedAssetPathHelper::GetVariant(curRegion(), language);
}

std::vector<std::string> GetAssetPathVariantList()
{
    std::vector<std::string> variants;
    // Follows the bits of the mask from the lowest, so the order is that of the enumeration and
    // not that of the stored tag.
    for (const Language language : ConvertLanguageMaskToList(curLanguagesMask())) {
        variants.push_back(GetAssetPathVariant(language));
    }
    return variants;
}

std::string GetBundleFilePathVariant()
{
    return StringUtils::Format("{0}/{1}", curRegion(), curLanguagesTag());
}

Event<Language>& onLanguageChanged()
{
    // Bypasses `localeState()`, so subscribing does not cause the locale to be read.
    return Service<LocaleState>().onLanguageChanged;
}

void NotifyLanguageChanged()
{
    onLanguageChanged().Raise(curLanguage());
}

LocaleInfo ReadLocaleInfo()
{
    // Each shipped value is the default for its own key, so a stored region can meet a shipped
    // language. `Interpret` brings such a mixture into line.
    const Value shipped = ApplicationStreamingAssetsLoader::Config::locale()["current"];
    return Interpret(LocalPrefs::GetString(kRegionKey, shipped["region"].StringOr("")),
                     LocalPrefs::GetString(kLanguageKey, shipped["language"].StringOr("")),
                     LocalPrefs::GetString(kLanguagesKey, shipped["languagesMask"].StringOr("")));
}

void SaveLocaleInfo(const LocaleInfo& localeInfo)
{
    // Region and language are stored by name and the mask as a tag, the forms that `Interpret`
    // parses. Renaming an enumerator would therefore make values already stored unreadable, and
    // they would fall back to defaults.
    LocalPrefs::SetString(kRegionKey, EnumName(localeInfo.region));
    LocalPrefs::SetString(kLanguageKey, EnumName(localeInfo.language));
    LocalPrefs::SetString(kLanguagesKey, ConvertLanguageMaskToTag(localeInfo.languagesMask));
    // Flushes the three writes together. An exception from it reaches the caller.
    LocalPrefs::Save();
}

void Save()
{
    SaveLocaleInfo(localeState().current);
}

} // namespace OrvenKit::Locale
