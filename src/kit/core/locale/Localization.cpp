/*
 * Answers which languages a region offers and which is its default, reads the voice languages, and
 * converts between languages, bit masks and tags. The settings come from the "Locale"
 * configuration; what is missing there is filled in from a built-in table and written back to the
 * configuration in memory, so a plain read can change it. The mask helpers are the common ground:
 * a set of languages is cut to what a region offers by a bitwise and. `FixLocaleSettings` combines
 * all this to repair a region, tag and language given as text.
 */
#include "kit/core/locale/Localization.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Text.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"

#include <algorithm>
#include <set>

namespace OrvenKit::Localization {
namespace {

namespace Config = ApplicationStreamingAssetsLoader::Config;
using Region = DistributionRegion;

// The width of the `int32_t` masks.
constexpr int32_t kMaskBits = 32;

struct RegionDefaults {
    std::vector<Language> languages;
    Language language = DefaultLanguage;
};

// Each enumerator has its case, so the return after the switch serves a value outside the
// enumeration: an empty list with `DefaultLanguage`. Add a case here along with a new region, or
// it gets that answer.
RegionDefaults DefaultsOf(Region region)
{
    using enum Language;
    switch (region) {
    case Region::NotSet:
    case Region::CN_WeChat:
        return {{zh}, zh};
    case Region::Universal:
        return {{zh, zh_Hant, en}, zh};
    case Region::China:
        return {{zh, zh_Hant}, zh};
    case Region::Taiwan:
        return {{zh_TW}, zh_TW};
    case Region::HongKong:
        return {{en, ca}, ca};
    case Region::USA:
        return {{en}, en};
    case Region::Thailand:
        return {{th}, th};
    case Region::Russian:
        return {{ru}, ru};
    case Region::Korea:
        return {{ko}, ko};
    case Region::Japan:
        return {{ja}, ja};
    case Region::Vietnam:
        return {{vi}, vi};
    case Region::SG_MY_TH:
        return {{zh_SG, en, th, id}, en};
    case Region::HK_MO_TW:
        return {{zh_Hant, en, ca}, zh_Hant};
    }
    return {};
}

bool HasMembers(const Value& value)
{
    // An empty object counts as missing, so a region written as {} gets the defaults.
    return value.isMap() && value.size() > 0;
}

// Builds the same shape as the configuration has, with enumeration names as text, so that the
// readers below need not tell a filled-in region from a configured one.
Value DefaultSettingsOf(Region region)
{
    Value::List languages;
    for (const Language language : GetDefaultRegionLanguages(region)) {
        languages.emplace_back(EnumName(language));
    }
    return Value::Map{{"languages", languages}, {"default_language", EnumName(GetDefaultRegionLanguage(region))}};
}

/// The configuration's "regions", which is filled with the defaults when it is missing.
const Value& EnsureSettings()
{
    Value& locale = Config::locale();
    if (!HasMembers(locale["regions"])) {
        Value regions;
        // Skips the first entry, `NotSet`, which is no region to configure.
        for (const EnumEntry& region : EnumEntries<Region>().subspan(1)) {
            regions.Set(region.name, DefaultSettingsOf(static_cast<Region>(region.value)));
        }
        locale.Set("regions", std::move(regions));
    }
    return locale["regions"];
}

void SetRegionSettings(Region region, Value settings)
{
    // Works on a copy and puts the whole object back, because `EnsureSettings` gives read access
    // only.
    Value regions = EnsureSettings();
    regions.Set(StringUtils::ToString(region), std::move(settings));
    Config::locale().Set("regions", std::move(regions));
}

// Returns a copy, which stays usable when a later repair replaces "regions". A region without
// settings is filled in first, and that includes `NotSet` when it is asked for.
Value GetRegionSettings(Region region)
{
    const std::string name = StringUtils::ToString(region);
    if (!HasMembers(EnsureSettings()[name])) {
        SetRegionSettings(region, DefaultSettingsOf(region));
    }
    // Looked up afresh, since the call above may have replaced the object.
    return EnsureSettings()[name];
}

template <NamedEnum E>
std::optional<E> ParseIgnoringCase(std::string_view name)
{
    for (const EnumEntry& entry : EnumEntries<E>()) {
        if (Text::EqualsIgnoreCase(entry.name, name)) {
            return static_cast<E>(entry.value);
        }
    }
    // No match is reported as empty rather than as `NotSet`, so callers can drop the entry.
    return std::nullopt;
}

std::vector<CVLanguageData> ReadCVLanguages(const Value::List& entries)
{
    std::vector<CVLanguageData> kept;
    for (const Value& entry : entries) {
        const auto language = ParseIgnoringCase<Language>(entry["language"].StringOr(""));
        // Read as 64 bits so that the range can be checked before the cast. A missing id reads as
        // -1 and drops the entry, as an unknown language name does.
        const int64_t cfgId = entry["cfgId"].IntegerOr(-1);
        if (language && cfgId >= 0 && cfgId <= INT32_MAX) {
            kept.push_back({*language, static_cast<int32_t>(cfgId), entry["isDefault"].BoolOr(false)});
        }
    }
    const auto isDefault = [](const Value& entry) { return entry["isDefault"].BoolOr(false); };
    // A single remaining language is the default whatever its entry says. Among several, the first
    // becomes the default when no entry of the list is marked.
    if (kept.size() == 1 || (!kept.empty() && std::ranges::none_of(entries, isDefault))) {
        kept.front().isDefault = true;
    }
    return kept;
}

} // namespace

int32_t Helper::ConvertLanguageToMask(Language language)
{
    const auto value = static_cast<int32_t>(language);
    // The shift is one less than the value: zh is 1 and gives 1, en is 9 and gives 1 << 8 = 256.
    // `NotSet` gives 0, so it adds nothing to a mask and matches none.
    return value > 0 ? ShiftLeft(1, value - 1) : 0;
}

int32_t Helper::ConvertLanguageListToMask(std::span<const Language> languages)
{
    int32_t mask = 0;
    for (const Language language : languages) {
        mask |= ConvertLanguageToMask(language);
    }
    return mask;
}

int32_t Helper::ConvertLanguageTagToMask(std::string_view tag)
{
    int32_t mask = 0;
    for (const std::string& name : Text::Split(tag, LanguagesTagSeparator)) {
        // An unknown name adds no bit and does not spoil the rest: "zh-xx-en" gives 1 | 0 | 256 =
        // 257.
        mask |= ConvertLanguageToMask(ParseEnum<Language>(name).value_or(Language::NotSet));
    }
    return mask;
}

std::string Helper::ConvertLanguageMaskToTag(int32_t mask, char separator)
{
    // Names come out in bit order without duplicates, so going to a mask and back normalizes a
    // tag: "en-zh-en" becomes 257 and then "zh-en".
    return Text::Join(ConvertLanguageMaskToNameList(mask), std::string(1, separator));
}

std::vector<int32_t> Helper::ConvertLanguageMaskToIntList(int32_t mask)
{
    std::vector<int32_t> values;
    for (int32_t bit = 0; bit < kMaskBits; ++bit) {
        // The shift binds tighter than the and. Taking one bit at a time also makes the top bit of
        // a negative mask count once.
        if ((mask >> bit & 1) != 0) {
            values.push_back(bit + 1);
        }
    }
    return values;
}

std::vector<Language> Helper::ConvertLanguageMaskToList(int32_t mask)
{
    std::vector<Language> languages;
    for (const int32_t value : ConvertLanguageMaskToIntList(mask)) {
        languages.push_back(static_cast<Language>(value));
    }
    return languages;
}

std::vector<std::string> Helper::ConvertLanguageMaskToNameList(int32_t mask)
{
    std::vector<std::string> names;
    for (const Language language : ConvertLanguageMaskToList(mask)) {
        names.push_back(StringUtils::ToString(language));
    }
    return names;
}

Language Helper::ConvertMaskToLanguage(int32_t mask)
{
    // The lowest bit wins: 384 = 128 + 256 holds zh_Hant and en and gives zh_Hant. Zero is handled
    // apart because `front()` on an empty list is undefined.
    return mask != 0 ? ConvertLanguageMaskToList(mask).front() : Language::NotSet;
}

std::vector<Language> GetDefaultRegionLanguages(Region region)
{
    auto [languages, language] = DefaultsOf(region);
    // The table has a list for each region, so this concerns a value outside the enumeration. It
    // still gets one language, and callers can count on a list that is not empty.
    if (!UDebug::Ensure(!languages.empty(), "指定地区的默认语言不符合默认配置, {0}, {1}", region, language)) {
        languages.push_back(language);
    }
    return languages;
}

Language GetDefaultRegionLanguage(Region region)
{
    return DefaultsOf(region).language;
}

std::vector<Language> ReadRegionLanguages(Region region)
{
    const Value names = GetRegionSettings(region)["languages"];
    // The set drops duplicates and sorts by enumeration value, so the order in the file is lost:
    // en, zh, en is read as zh, en. Names that do not parse are skipped, and the result can be
    // empty.
    std::set<Language> languages;
    for (size_t i = 0; i < names.size(); ++i) {
        if (const auto language = ParseEnum<Language>(names[i].StringOr(""))) {
            languages.insert(*language);
        }
    }
    return {languages.begin(), languages.end()};
}

std::vector<Language> GetRegionLanguages(Region region)
{
    const std::vector<Language> languages = ReadRegionLanguages(region);
    // In a sorted list `NotSet` can only stand in front, so one look finds it. In that case, as
    // for an empty list, the answer is `DefaultLanguage` alone.
    return languages.empty() || languages.front() == Language::NotSet ? std::vector{DefaultLanguage} : languages;
}

Language ReadDefaultLanguage(Region region)
{
    Value settings = GetRegionSettings(region);
    Language language = ParseEnum<Language>(settings["default_language"].StringOr("")).value_or(Language::NotSet);
    if (language == Language::NotSet) {
        language = GetDefaultRegionLanguage(region);
        // Changes this one member of the copy and stores it back, so the region's list is kept and
        // the next read finds a valid default.
        settings.Set("default_language", EnumName(language));
        SetRegionSettings(region, std::move(settings));
    }
    return language;
}

std::map<Region, std::vector<Language>> ReadAllRegionLanguages()
{
    std::map<Region, std::vector<Language>> all;
    // A copy, since reading a region may repair it.
    const Value regions = EnsureSettings();
    for (const Value::Entry& entry : regions.AsMap()) {
        if (const auto region = ParseEnum<Region>(entry.key)) {
            all[*region] = ReadRegionLanguages(*region);
        }
    }
    // Regions that offer no language are left out, so each list in the result has a front.
    std::erase_if(all, [](const auto& entry) { return entry.second.empty(); });
    return all;
}

CVSettings LoadCVLanguageSettings()
{
    // A reference is enough here, unlike with the regions above, because nothing in the loop
    // writes to the configuration.
    const Value& configured = Config::locale()["cv_settings"];
    if (!configured.isMap()) {
        return {};
    }
    CVSettings settings;
    for (const auto& [name, entries] : configured.AsMap()) {
        const auto region = ParseIgnoringCase<Region>(name);
        if (!region || !entries.isList()) {
            continue;
        }
        if (auto languages = ReadCVLanguages(entries.AsList()); !languages.empty()) {
            // Names are matched without regard to case, so two keys that differ only in case mean
            // the same region and the later one replaces the earlier.
            settings[*region] = std::move(languages);
        }
    }
    return settings;
}

// Rewrites both strings in place and returns the mask that matches the new tag. With the default
// settings, "USA", "zh-en" and "zh" leave the mask 257 & 256 = 256, the tag "en" and the language
// en.
int32_t FixLocaleSettings(std::string_view regionName, std::string& languagesTag, std::string& languageName)
{
    const Region region = ParseEnum<Region>(regionName).value_or(DefaultRegion);
    const Language regionDefault = ReadDefaultLanguage(region);
    Language language = ParseEnum<Language>(languageName).value_or(regionDefault);
    // Filled from the language before the mask is built, so an empty tag means that this language
    // is installed.
    if (languagesTag.empty()) {
        languagesTag = language != Language::NotSet ? EnumName(language) : DefaultLanguagesTag;
    }

    int32_t mask =
        Helper::ConvertLanguageTagToMask(languagesTag) & Helper::ConvertLanguageListToMask(ReadRegionLanguages(region));
    // The tag and the region have no language in common, so the region's default is taken as
    // installed.
    if (mask == 0) {
        mask = Helper::ConvertLanguageToMask(regionDefault);
    }
    languagesTag = Helper::ConvertLanguageMaskToTag(mask);

    const auto isInstalled = [mask](Language candidate) {
        return (Helper::ConvertLanguageToMask(candidate) & mask) != 0;
    };
    // The region's default is tried first, without a log entry. It may itself not be installed:
    // for Universal with the tag "en" and the language "fr", zh is tried, is not in the mask 256,
    // and the next step settles on en.
    if (!isInstalled(language)) {
        language = regionDefault;
    }
    if (!isInstalled(language)) {
        const Language first = Helper::ConvertMaskToLanguage(mask);
        // Logged before the assignment, while `language` still holds the one being given up.
        ULogFile::sharedInstance().LogError(LanguageRepairedLine, language, region, first);
        language = first;
    }
    languageName = EnumName(language);
    return mask;
}

} // namespace OrvenKit::Localization
