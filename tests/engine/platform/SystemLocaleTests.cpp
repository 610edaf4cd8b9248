/*
 * Checks how a locale name is parsed and which environment variable supplies it. The first test
 * feeds names straight to ParseLocaleName. The second hands LocaleOfEnvironment a lookup function
 * over a map, so the process's own environment plays no part in the outcome.
 */
#include "engine/platform/SystemLocale.h"

#include <gtest/gtest.h>

#include <map>

namespace Engine {
namespace {

TEST(SystemLocale, ReadsTheLanguageAndRegionOfALocaleName)
{
    struct Case {
        std::string_view name;
        SystemLanguage language;
        std::string_view culture, region;
    };
    // The region picks the script for Chinese: TW gives Traditional, while CN, SG or no region
    // gives Simplified. A modifier outweighs the region, so HK with @hans is Simplified.
    for (const Case& c : {
             Case{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified, "zh-CN", "CN"},
             Case{"zh_TW.UTF-8", SystemLanguage::ChineseTraditional, "zh-TW", "TW"},
             Case{"zh_SG", SystemLanguage::ChineseSimplified, "zh-SG", "SG"},
             Case{"zh_HK.UTF-8@hans", SystemLanguage::ChineseSimplified, "zh-HK", "HK"},
             Case{"zh", SystemLanguage::ChineseSimplified, "zh", ""},
             Case{"en_GB.UTF-8", SystemLanguage::English, "en-GB", "GB"},
             Case{"fr_FR@euro", SystemLanguage::French, "fr-FR", "FR"},
             Case{"ja_JP.eucJP", SystemLanguage::Japanese, "ja-JP", "JP"},
         }) {
        SCOPED_TRACE(c.name);
        const std::optional<SystemLocale> locale = ParseLocaleName(c.name);
        // An assertion rather than an expectation, because the lines below dereference the
        // optional.
        ASSERT_TRUE(locale);
        EXPECT_EQ(locale->language, c.language);
        EXPECT_EQ(locale->culture, c.culture);
        EXPECT_EQ(locale->region, c.region);
    }
    for (std::string_view none : {"", "C", "C.UTF-8", "POSIX", "de_DE.UTF-8"}) {
        EXPECT_FALSE(ParseLocaleName(none)) << none;
    }
}

TEST(SystemLocale, TheFirstVariableThatIsSetDecides)
{
    struct Case {
        std::map<std::string, std::string> environment;
        std::optional<SystemLanguage> language;
    };
    // The order is LC_ALL, LC_MESSAGES, LANG. With all three set, the Japanese of LC_ALL wins;
    // with LC_ALL set to C, the Chinese of LANG is not consulted.
    const Case cases[] = {
        {{{"LANG", "zh_CN.UTF-8"}}, SystemLanguage::ChineseSimplified},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, SystemLanguage::English},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}},
         SystemLanguage::Japanese},
        // An empty variable counts as unset; a set one that names no language leaves the profile's.
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", ""}}, SystemLanguage::ChineseSimplified},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", "C"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Null stands for an unset variable, as with getenv. The pointer returned belongs to the
        // case's map, which outlives the call.
        const auto variable = [&c](const char* key) -> const char* {
            const auto found = c.environment.find(key);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        const std::optional<SystemLocale> locale = LocaleOfEnvironment(variable);
        EXPECT_EQ(locale ? std::optional(locale->language) : std::nullopt, c.language);
    }
}

} // namespace
} // namespace Engine
