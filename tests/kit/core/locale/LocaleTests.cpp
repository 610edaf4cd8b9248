/*
 * Exercises the locale layer from stored preferences and configuration files up to the current
 * language and localized asset paths. RestartWithPackage starts the kit over a given set of
 * package files, while Restart starts it again and shows what outlasts the running state. Bad
 * input is part of most tests: it is repaired or replaced by a fallback, and log.Take counts the
 * lines that tell of it. Preferences feed Locale at start, so a stored choice has to be written
 * before the restart that should see it.
 */
#include "engine/platform/Files.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/locale/Localization.h"
#include "kit/core/locale/LocalizedAssetPathHelper.h"
#include "support/kit/KitTest.h"

namespace OrvenKit {
namespace {

using namespace ApplicationStreamingAssetsLoader;
using enum Language;
// Regions are named one by one because both enumerations have a NotSet, and opening the second
// with using enum as well would make the names clash.
constexpr auto Japan = DistributionRegion::Japan;
constexpr auto Korea = DistributionRegion::Korea;
using Locales = Testing::KitTest;

TEST_F(Locales, PreferencesFallBackWhereAHookIsEmptyOrThrows)
{
    // Just two hooks are filled in. SetInt throws, GetString answers with the current depth, and
    // the rest stay empty, so SetString and SetFloat must go to the built-in store.
    LocalPrefs::SetHooks(
        {.SetInt = [](std::string_view, int32_t) { throw std::runtime_error("broken"); },
         .GetString = [](std::string_view, std::string_view) { return std::to_string(LocalPrefs::depth()); }});
    LocalPrefs::SetInt("level", 3);
    LocalPrefs::SetString("name", "stored");
    LocalPrefs::SetFloat("volume", 0.75F);
    EXPECT_EQ(log.Take("broken"), 1);
    // The hook's answer wins over the stored text. It is 1 because depth() counts the hook call in
    // progress; outside a hook it reads 0.
    EXPECT_EQ(LocalPrefs::GetString("name"), "1");
    Restart();
    // The value arrived in the built-in store although the hook threw, so a broken hook costs a
    // log line and not the player's setting.
    EXPECT_EQ(LocalPrefs::GetInt("level"), 3);
    EXPECT_EQ(LocalPrefs::GetString("name"), "stored");
    EXPECT_EQ(LocalPrefs::GetFloat("volume"), 0.75F);
    EXPECT_EQ(LocalPrefs::depth(), 0);
}

TEST_F(Locales, AConfigurationIsReadOnceAndAPatchedCopyWins)
{
    RestartWithPackage({{"Global.cfg", R"({"n": 1})"},
                        {"Other.cfg", R"({"n": 1})"},
                        {"List.cfg", "[1]"},
                        {"Broken.cfg", "[2]"},
                        {"Named.json", R"({"n": 4})"}});
    const std::string patched = ProjectPath::persistentDataPath_StreamingAssets() + "/Other.cfg";
    Files::WriteText(patched, R"({"n": 2})");
    // Compares addresses: the name is matched without regard to case and leads to the one built-in
    // object, not to a second copy.
    EXPECT_EQ(&Config::Get("global"), &Config::global());
    const Value& other = Config::Get("Other");
    // Changes the file after the first read. The next Get must still give 2, since a loaded
    // configuration is served from memory until it is removed.
    Files::WriteText(patched, R"({"n": 3})");
    EXPECT_EQ(Config::Get("Other")["n"], Value(2));

    EXPECT_EQ(Config::RemoveAllNonBuiltinConfigs(), 1);
    EXPECT_FALSE(Config::IsDirty());
    EXPECT_EQ(Config::Get("Other")["n"], Value(3));
    // The reference taken before the removal still reads the old value, so code that holds one is
    // not left dangling or changed under its hands.
    EXPECT_EQ(other["n"], Value(2));

    EXPECT_EQ(Config::Get("Optional", false), Value(Value::Map{{"__name__", "Optional"}}));
    EXPECT_TRUE(Config::Get("List").isMap() && Config::Get("Needed").isMap());
    EXPECT_TRUE(Config::Get("Broken", false).isMap()) << "an optional one that is there but unreadable is told of";
    // The three are List, which is an array, Needed, which is missing, and Broken, which is
    // optional but present. Optional is simply absent and logs nothing.
    EXPECT_EQ(log.Take("does not exist!"), 3);
    EXPECT_EQ(Config::Get("Named.json")["n"], Value(4)) << "a name with its own extension";
}

TEST_F(Locales, SimpleTextsFallBackToTheirKey)
{
    // The table has a byte order mark, CRLF and LF line ends, a blank line and a quoted cell with
    // a comma and doubled quotes. Language names are case-sensitive, so EN is rejected and its
    // column skipped while en is read.
    RestartWithPackage({{"SimpleText.csv", "\xEF\xBB\xBFzh,EN,en,th\r\n\n甲,x,\"One, \"\"1\"\"\",\n乙,,,สอง\n"}});
    using Result = std::pair<Language, std::string>;
    EXPECT_EQ(SimpleText::GetLocalizedText("甲", en), Result(en, "One, \"1\""));
    EXPECT_EQ(SimpleText::GetLocalizedText("乙", th), Result(th, "สอง"));
    // The returned language tells whether a text was found. The th cell of this row is empty, zh
    // is the key column, and NotSet has no column, so all three give NotSet with the key itself.
    for (const Language language : {th, zh, Language::NotSet}) {
        EXPECT_EQ(SimpleText::GetLocalizedText("甲", language), Result(Language::NotSet, "甲"));
    }
    EXPECT_EQ(log.Take("Invalid language name 'EN' has been found in column 2"), 1);
}

TEST_F(Locales, RegionSettingsAreRepairedAndChoicesFitted)
{
    RestartWithPackage({{"Locale.cfg", R"({
        "regions": {"Japan": {"languages": ["ja", "en", "ja", 3], "default_language": "Jp"}, "Korea": {"languages": 1}},
        "cv_settings": {"japan": [{"language": "JA", "cfgId": 1}, {"language": "en", "cfgId": 2}, {"language": "ko"}]}})"}});
    using namespace Localization;
    // The repeated ja and the number 3 are dropped and the rest sorted. Korea is left out
    // altogether because its languages are not a list.
    EXPECT_EQ(ReadAllRegionLanguages(), (std::map<DistributionRegion, std::vector<Language>>{{Japan, {en, ja}}}));
    EXPECT_EQ(ReadDefaultLanguage(Japan), ja);
    EXPECT_EQ(GetRegionLanguages(Korea), std::vector{zh});
    EXPECT_EQ(ReadRegionLanguages(DistributionRegion::HongKong), (std::vector{en, ca}));
    // Region and language names match here in any case. The first entry is the one marked true,
    // and ko is dropped for want of a cfgId.
    EXPECT_EQ(LoadCVLanguageSettings(), (CVSettings{{Japan, {{ja, 1, true}, {en, 2, false}}}}));
    // Empty and unknown parts of a tag are skipped. The tag is written from the lowest bit up,
    // whatever the input order, and a bit without a name appears as its number plus one, so bit 17
    // becomes 18.
    EXPECT_EQ(Helper::ConvertLanguageMaskToTag(1 << 17 | Helper::ConvertLanguageTagToMask("en--xx-zh")), "zh-en-18");

    struct Case {
        std::string region, tag, language, expected;
    };
    // Each case is taken by value because FixLocaleSettings rewrites the tag and language in
    // place. In the last row th is not installed, so the mask keeps zh_Hant (128) and en (256),
    // 384 in all, and the language moves to zh_Hant.
    for (Case c : {Case{"Mars", "", "", "1 zh zh"}, Case{"USA", "zh", "zh", "256 en en"},
                   Case{"Universal", "en-th-zh_Hant", "th", "384 zh_Hant-en zh_Hant"}}) {
        const int32_t mask = FixLocaleSettings(c.region, c.tag, c.language);
        EXPECT_EQ(std::to_string(mask) + " " + c.tag + " " + c.language, c.expected);
    }
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(LanguageRepairedLine, "zh", "Universal", "zh_Hant")), 1)
        << "neither th nor the default is installed in the region";
}

TEST_F(Locales, TheStoredChoiceOverridesThePackagesAndLasts)
{
    RestartWithPackage({{"Locale.cfg", R"({"current": {"region": "USA", "language": "en", "languagesMask": "en"}})"}});
    EXPECT_EQ(Locale::localizeVariant(), "Localized/USA/en");

    // The stray spaces must be trimmed for the region and the tag to be recognized. The stored th
    // is not offered in Universal, so the variant after the restart names zh_Hant.
    LocalPrefs::SetString("Locale.region", " Universal ");
    LocalPrefs::SetString("Locale.language", "th");
    LocalPrefs::SetString("Locale.languagesMask", "th- en-zh_Hant");
    Restart();
    EXPECT_EQ(Locale::GetBundleFilePathVariant(), "Universal/zh_Hant");
    EXPECT_FALSE(Locale::isLocalizedEnv());

    std::vector<Language> announced;
    Locale::onLanguageChanged() += [&](Language language) { announced.push_back(language); };
    Locale::SetCurLanguage(en);
    Locale::SetCurLanguage(th);
    Locale::Save();
    Locale::NotifyLanguageChanged();
    // Two languages were set and a notification asked for, yet the listener hears en once. The th
    // that the region lacks is not announced.
    EXPECT_EQ(announced, std::vector{en});
    Restart();
    EXPECT_EQ(Locale::curLanguageIndex(), 3);
    EXPECT_EQ(Locale::curLanguagesTag(), "zh_Hant");
}

// A plain TEST, since these functions work on the path text and need no kit running.
TEST(LocalizedPaths, GoThereAndBack)
{
    using namespace LocalizedAssetPathHelper;
    // The localized part goes after Default where the path has it, otherwise after Resources. A
    // path that is already localized has its region and language replaced instead of gaining a
    // second pair, and one outside Assets is returned unchanged.
    for (const auto& [path, expected] :
         {std::pair{"Assets/Resources/Default/x", "Assets/Resources/Default/Localized/Japan/ja/x"},
          {"Assets/Resources/x", "Assets/Resources/Localized/Japan/ja/x"},
          {"Assets/Localized/Universal/zh_Hant/x", "Assets/Localized/Japan/ja/x"},
          {"Other/x", "Other/x"}}) {
        EXPECT_EQ(ToLocalizedPath(path, Japan, ja), expected);
    }
    // Without a region or a language a path goes back to the one of every language.
    EXPECT_EQ(ToLocalizedPath("Assets/Resources/Localized/Japan/ja/x", Japan, Language::NotSet), "Assets/Resources/x");
    EXPECT_EQ(ToLocalizedPath("Assets/Resources/x", DistributionRegion::NotSet, ja), "Assets/Resources/x");
    const std::string voice = "Assets/CVLocalized/USA/en/x";
    LocaleInfo found;
    {
        // The tag is switched to CVLocalized for as long as the scope object lives, so the braces
        // set where it ends. After them the same voice path is no longer recognized and comes back
        // whole.
        const TagScope scope = CVTagScope();
        EXPECT_EQ(DeLocalizedLanguageTags(voice, found.region, found.language), "Assets/x");
        EXPECT_EQ(found, (LocaleInfo{DistributionRegion::USA, en}));
        EXPECT_EQ(Localized_ResourcesPath(), "Assets/Resources/CVLocalized/{0}/");
    }
    EXPECT_EQ(DeLocalizedLanguageTags(voice, found.region, found.language), voice);
}

} // namespace
} // namespace OrvenKit
