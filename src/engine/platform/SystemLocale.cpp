/*
 * Turns a POSIX locale name into a language, a culture and a region, and copies them into a device
 * profile. Control runs from ApplyEnvironmentLocale through LocaleOfEnvironment, which picks one
 * variable, to ParseLocaleName, which takes the name apart. An empty optional at either step
 * leaves the profile as it was.
 */
#include "engine/platform/SystemLocale.h"

#include "engine/core/Text.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace Engine {

namespace {

/// The languages that the device profile knows, by their two letters.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 9> kLanguages{{
    {"en", SystemLanguage::English},
    {"fr", SystemLanguage::French},
    {"id", SystemLanguage::Indonesian},
    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},
    {"ru", SystemLanguage::Russian},
    {"th", SystemLanguage::Thai},
    {"vi", SystemLanguage::Vietnamese},
    {"zh", SystemLanguage::ChineseSimplified},
}};

/// Where Chinese is written in its traditional characters, unless the locale says otherwise.
bool WritesTraditional(std::string_view region, std::string_view modifier)
{
    // Both arguments arrive normalised, the modifier in lower case and the region in upper case.
    // The modifier is asked first, so "zh_CN@hant" is traditional although CN is not in the list
    // below.
    if (modifier == "hant" || modifier == "traditional") {
        return true;
    }
    if (modifier == "hans" || modifier == "simplified") {
        return false;
    }
    return region == "TW" || region == "HK" || region == "MO";
}

} // namespace

std::optional<SystemLocale> ParseLocaleName(std::string_view name)
{
    // language[_territory][.codeset][@modifier]
    std::string_view modifier;
    // The modifier comes off before the codeset, since cutting at the dot first would lose it:
    // "zh_CN.UTF-8@hant" leaves "hant" here and "zh_CN" after the next cut.
    if (const size_t at = name.find('@'); at != std::string_view::npos) {
        modifier = name.substr(at + 1);
        name = name.substr(0, at);
    }
    name = name.substr(0, name.find('.'));
    const size_t underscore = name.find_first_of("_-");
    const std::string language = Text::ToLower(name.substr(0, underscore));
    const std::string region =
        underscore == std::string_view::npos ? std::string() : Text::ToUpper(name.substr(underscore + 1));
    // "zh_TW.UTF-8" gives the language "zh" and the region "TW", so it leaves as
    // ChineseTraditional with the culture "zh-TW". "C" becomes "c", matches no row and gives
    // nothing.
    for (const auto& [code, known] : kLanguages) {
        if (language != code) {
            continue;
        }
        SystemLocale locale{.language = known, .culture = language, .region = region};
        if (known == SystemLanguage::ChineseSimplified && WritesTraditional(region, Text::ToLower(modifier))) {
            locale.language = SystemLanguage::ChineseTraditional;
        }
        if (!region.empty()) {
            locale.culture += "-" + region;
        }
        return locale;
    }
    return std::nullopt;
}

std::optional<SystemLocale> LocaleOfEnvironment(const std::function<const char*(const char*)>& variable)
{
    const auto read = [&variable](const char* key) -> const char* {
        return variable ? variable(key) : std::getenv(key); // NOLINT(concurrency-mt-unsafe): read once at the start
    };
    for (const char* key : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = read(key);
        if (value != nullptr && *value != '\0') {
            // The first that is set decides, as it does for every other program of the desktop.
            return ParseLocaleName(value);
        }
    }
    // Reached when the three variables are unset or empty. With LC_ALL=C and LANG=fr_FR the loop
    // has already returned nothing, because a set variable ends the search even if its name is not
    // understood.
    return std::nullopt;
}

void ApplyEnvironmentLocale(DeviceProfile& profile)
{
    const std::optional<SystemLocale> locale = LocaleOfEnvironment();
    if (!locale) {
        return;
    }
    profile.language = locale->language;
    profile.culture = locale->culture;
    // A bare "fr" names no region, so the profile keeps the one it had.
    if (!locale->region.empty()) {
        profile.region = locale->region;
    }
}

} // namespace Engine
