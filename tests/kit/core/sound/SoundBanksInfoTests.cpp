/*
 * Checks the reading of a sound bank description and the questions asked of it: events and banks
 * by name, GUID and language, durations, and the files an event depends on. Most tests load the
 * same description from a temporary file into an instance of their own, while the last also goes
 * through the shared instance and its reload. A voice event exists once for each language under
 * one name, with its own id and GUID, so much of the checking is about which variant an answer
 * comes from. The hook for the current language is static and has to be put back.
 */
#include "kit/core/sound/banks/SoundBanksInfo.h"

#include "engine/platform/Json.h"
#include "support/engine/TempDir.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

using namespace OrvenKit::AudioSystem;
using OrvenKit::Shared;

namespace {

/// Two voice languages of one line (and a third language's file of it), a neutral hit that plays memory and stream
/// media and posts the line and itself, music that sets a state, and a later bank that lists the hit's GUID again.
constexpr std::string_view kDescription = R"json({"SoundBanksInfo": {
  "StreamedFiles": [
    {"Id": "9001", "Language": "SFX"},
    {"Id": "9002", "Language": "Chinese(CHS)"},
    {"Id": "9002", "Language": "Japanese(JPN)"},
    {"Id": "9002", "Language": "English(US)"}
  ],
  "SoundBanks": [
    {"Language": "SFX", "ShortName": "Switches",
     "SwitchGroups": [{"Id": "40", "Name": "Surface", "GUID": "{G-SURFACE}",
                       "Switches": [{"Id": "41", "Name": "Stone", "GUID": "{SW-STONE}", "ObjectPath": "\\Surface\\Stone"}]}]},
    {"Language": "SFX", "ShortName": "Common",
     "IncludedEvents": [
       {"Id": "100", "Name": "Play_Hit", "GUID": "{E-HIT}", "DurationType": "OneShot", "DurationMin": "0.25",
        "DurationMax": "0.5", "DefaultSwitchValue": "{SW-STONE}",
        "IncludedMemoryFiles": [{"Id": "5001"}],
        "ReferencedStreamedFiles": [{"Id": "9001", "Language": "SFX"}],
        "ActionPostEvent": [{"Id": "300"}, {"Id": "100"}]},
       {"Id": "110", "Name": "Play_Music", "GUID": "{E-MUSIC}", "DurationType": "infinite",
        "ActionSetState": [{"Id": "700"}, {"Name": "without its id"}]}
     ]},
    {"Language": "Chinese(CHS)", "ShortName": "Voice",
     "IncludedEvents": [{"Id": "300", "Name": "Play_Line", "GUID": "{E-LINE-CHS}", "DurationMax": "2.5",
                         "ReferencedStreamedFiles": [{"Id": "9002", "Language": "Chinese(CHS)"}],
                         "SwitchContainers": [{"SwitchValue": "{SW-STONE}"}]}]},
    {"Language": "Japanese(JPN)", "ShortName": "Voice",
     "IncludedEvents": [{"Id": "301", "Name": "Play_Line", "GUID": "{E-LINE-JPN}", "DurationMax": "3",
                         "ReferencedStreamedFiles": [{"Id": "9002", "Language": "Japanese(JPN)"}]}]},
    {"Language": "SFX", "ShortName": "States",
     "StateGroups": [{"Id": "70", "Name": "Mood", "GUID": "{SG-MOOD}",
                      "States": [{"Id": "700", "Name": "Calm", "GUID": "{ST-CALM}"}]},
                     {"GUID": "{SG-EMPTY}"}]},
    {"ShortName": "Extra",
     "IncludedEvents": [{"Id": "100", "Name": "Play_Hit", "GUID": "{E-HIT}"}]}
  ]}})json";

class SoundBanksInfoTest : public Testing::KitTest {
protected:
    // Each call writes over the same file. The time of writing must be given even when the text
    // cannot be read, since the test of broken files comes through here too.
    std::unique_ptr<SoundBanksInfo> Load(std::string_view text)
    {
        int64_t written = 0;
        auto info = SoundBanksInfo::CreateFromFile(m_dir.Write("SoundbanksInfo.json", text), written);
        EXPECT_GT(written, 0);
        return info;
    }

    Testing::TempDir m_dir;
};

TEST_F(SoundBanksInfoTest, FindsTheVariantOfTheLanguageAskedForAndFallsBackToTheDefault)
{
    const auto info = Load(kDescription);
    ASSERT_NE(info, nullptr);
    // The line has no English variant, so that request falls back to Japanese, the default voice,
    // and does not fail.
    const struct {
        Language asked;
        std::string_view guid;
    } cases[] = {
        {Language::CHS, "{E-LINE-CHS}"},
        {Language::US, "{E-LINE-JPN}"},
        {Language::JPN, "{E-LINE-JPN}"},
        // No neutral variant and no current language: the default voice.
        {Language::NotSet, "{E-LINE-JPN}"},
    };
    for (const auto& [asked, guid] : cases) {
        Shared<Event> event;
        ASSERT_TRUE(info->TryGetEventByName("Play_Line", event, asked)) << static_cast<int>(asked);
        EXPECT_EQ(event->GUID, guid) << static_cast<int>(asked);
    }
    double length = 0;
    EXPECT_TRUE(info->TryGetEventLengthByNameAndLanguageName("Play_Line", length, Language::CHS));
    EXPECT_EQ(length, 2.5);
    EXPECT_FALSE(info->TryGetEventLengthByNameAndLanguageName("Play_None", length));
    // A failed lookup overwrites the 2.5 from before with -1.
    EXPECT_EQ(length, -1);

    // With a current language, a neutral request tries it before the default.
    SoundBanksInfo::GetCurrentLanguageAPI = [] { return std::pair{Language::CHS, std::string("Chinese(CHS)")}; };
    Shared<Event> event;
    EXPECT_TRUE(info->TryGetEventByName("Play_Line", event));
    EXPECT_EQ(event->GUID, "{E-LINE-CHS}");
    // The hook is static and would otherwise decide the language for whatever runs after this.
    SoundBanksInfo::GetCurrentLanguageAPI = nullptr;

    Shared<SoundBank> bank;
    // The fallback leads to the default voice and not to the neutral files, so a bank that exists
    // only as neutral is not found for English.
    EXPECT_FALSE(info->TryGetBankByName("Switches", bank, Language::US));
    EXPECT_TRUE(info->TryGetBankByName("Switches", bank, Language::NotSet));
    EXPECT_TRUE(info->TryGetBankByName("Voice", bank, Language::US));
    EXPECT_EQ(bank->Language, Language::JPN);
    EXPECT_TRUE(info->IsBankValid("Voice", Language::CHS));
    // The check is exact: it does not fall back to the Japanese bank that the lookup above
    // returned for the same request.
    EXPECT_FALSE(info->IsBankValid("Voice", Language::US));
}

TEST_F(SoundBanksInfoTest, ReadsRecordsAsTheFileWritesThem)
{
    const auto info = Load(kDescription);
    ASSERT_NE(info, nullptr);

    std::string name;
    EXPECT_TRUE(info->TryGetEventNameByGUID("{E-HIT}", name));
    EXPECT_EQ(name, "Play_Hit");
    // GUIDs are compared with their case, and a miss clears the name left by the lookup before.
    EXPECT_FALSE(info->TryGetEventNameByGUID("{e-hit}", name));
    EXPECT_EQ(name, "");

    EXPECT_TRUE(info->IsInfiniteEvent("Play_Music"));
    EXPECT_FALSE(info->IsInfiniteEvent("Play_Hit"));
    std::pair<float, float> range;
    EXPECT_TRUE(info->GetEventDurationRange("Play_Hit", range));
    EXPECT_EQ(range, std::pair(0.25f, 0.5f));
    // The music has no durations in the description, so the call fails and resets the range to
    // zeros.
    EXPECT_FALSE(info->GetEventDurationRange("Play_Music", range));
    EXPECT_EQ(range, std::pair(0.0f, 0.0f));

    EXPECT_EQ(info->GetBankNameFromEvent("Play_Hit"), "Common");
    EXPECT_EQ(info->GetBankNameFromState("Calm"), "States");
    EXPECT_EQ(info->GetBankNameFromState(""), "");

    // The hit's GUID again in a neutral bank is not read a second time; a bank without a language is neutral.
    Shared<SoundBank> extra;
    ASSERT_TRUE(info->TryGetFirstBankByName("Extra", extra));
    EXPECT_TRUE(extra->IncludedEvents.empty());
    // A neutral bank lies directly in the root, without the language folder that voice banks have.
    EXPECT_EQ(SoundBanksInfo::GetSoundBankFilePath(*extra), "Extra.bnk");

    // A state group without states keeps its place in the bank but nothing else.
    Shared<SoundBank> states;
    ASSERT_TRUE(info->TryGetFirstBankByName("States", states));
    ASSERT_EQ(states->StateGroups.size(), 2U);
    EXPECT_EQ(states->StateGroups[1]->Id, 0U);
    EXPECT_EQ(states->StateGroups[1]->Name, "");

    Shared<SoundBank> switches;
    ASSERT_TRUE(info->TryGetFirstBankByName("Switches", switches));
    // The description writes each backslash twice as JSON requires, so the value read has single
    // ones, the same as this literal.
    EXPECT_EQ(switches->SwitchGroups.at(0)->Switches.at(0)->ObjectPath, "\\Surface\\Stone");
    Shared<Event> music;
    ASSERT_TRUE(info->TryGetEventByName("Play_Music", music));
    EXPECT_EQ(music->ActionSetState, std::vector<uint32_t>{700}) << "an entry without its id is left out";
    Shared<Event> line;
    ASSERT_TRUE(info->TryGetEventByName("Play_Line", line, Language::CHS));
    EXPECT_EQ(line->SwitchContainers.at(0)->SwitchValue, "{SW-STONE}");

    // The old entry shows that the list is emptied before it is filled. Names come in the order of
    // the description and only once, though 'Play_Line' and 'Voice' each occur in two languages.
    std::vector<std::string> names{"stale"};
    EXPECT_EQ(info->GetAllEventNames(names), (std::vector<std::string>{"Play_Hit", "Play_Music", "Play_Line"}));
    EXPECT_EQ(info->GetAllBankNames(names),
              (std::vector<std::string>{"Switches", "Common", "Voice", "States", "Extra"}));
}

TEST_F(SoundBanksInfoTest, DependenciesAreBanksThenStreamsOfTheLanguagesAskedFor)
{
    const auto info = Load(kDescription);
    ASSERT_NE(info, nullptr);

    std::vector<std::string> paths;
    std::vector<Language> languages;
    // The default switch value brings in the bank of its switch group, which goes before the
    // event's own bank, and the posted line adds its voice bank. The streams follow in the same
    // order. The memory file 5001 gets no path of its own. The languages run parallel to the
    // paths, one for each.
    info->GetDependencies("Play_Hit", &paths, static_cast<int32_t>(LanguageMask::CHS), true, &languages);
    EXPECT_EQ(paths, (std::vector<std::string>{"Switches.bnk", "Common.bnk", "Chinese(CHS)/Voice.bnk", "9001.wem",
                                               "Chinese(CHS)/9002.wem"}));
    EXPECT_EQ(languages, (std::vector{Language::SFX, Language::SFX, Language::CHS, Language::SFX, Language::CHS}));
    // The hit posts itself: the walk ends, and the repeat is reported.
    EXPECT_EQ(log.Take("ActionPostEvent = 100"), 1);
    // The middle one of the three files under one id.
    info->GetDependencies("Play_Hit", &paths, static_cast<int32_t>(LanguageMask::JPN), true);
    // The hit posts the line by 300, the id of the Chinese variant, but the mask decides, and the
    // walk ends at the Japanese file.
    EXPECT_EQ(paths.back(), "Japanese(JPN)/9002.wem");
    EXPECT_EQ(log.Take("ActionPostEvent = 100"), 1);

    // Without a voice language or the neutral files, the walk still runs but names nothing.
    info->GetDependencies("Play_Hit", &paths, 0, false, &languages);
    // The paths of the call before are gone as well, so the list is cleared on each call.
    EXPECT_TRUE(paths.empty());
    EXPECT_EQ(log.Take("ActionPostEvent = 100"), 1);
    info->GetDependencies("Play_None", &paths, 0, true);
    EXPECT_EQ(log.Take("Event 'Play_None' not found."), 1);
    info->GetDependencies("Play_Music", &paths, 0, true);
    // A state that the event sets works like a switch: the bank of its group comes before the
    // event's own.
    EXPECT_EQ(paths, (std::vector<std::string>{"States.bnk", "Common.bnk"}));
}

TEST_F(SoundBanksInfoTest, NumbersAndLanguagesReadAsTheMiddlewareWritesThem)
{
    const struct {
        std::string_view text;
        bool ok;
        uint32_t value;
    } ids[] = {{"12a3", true, 123}, {"abc", true, 0}, {"", false, 0}, {"4294967297", true, 1}};
    // Characters other than digits are skipped, so "12a3" reads as 123 and "abc" as a valid 0;
    // only the empty text fails. Larger numbers wrap around at 32 bits: 4294967297 is 2^32 + 1 and
    // gives 1. The 7 set before each call shows that a failure writes 0.
    for (const auto& [text, ok, value] : ids) {
        uint32_t read = 7;
        EXPECT_EQ(SoundBanksInfo::uint_TryParse(text, read), ok) << text;
        EXPECT_EQ(read, value) << text;
    }
    const struct {
        std::string_view text;
        bool ok;
        double value;
    } decimals[] = {{"-3.25", true, -3.25}, {"2e-3", true, -23}, {"x", false, 0}, {"1.5.5", true, 2}};
    // A minus sign counts wherever it stands and letters are skipped, so "2e-3" is -23 and not
    // 0.002. Every dot starts the tenths again, so "1.5.5" is 1 + 0.5 + 0.5 = 2. A text without
    // digits fails and gives 0.
    for (const auto& [text, ok, value] : decimals) {
        double read = 7;
        EXPECT_EQ(SoundBanksInfo::double_TryParse(text, read), ok) << text;
        EXPECT_DOUBLE_EQ(read, value) << text;
    }
    const struct {
        std::string_view json;
        Language language;
        std::string_view name;
    } languages[] = {{R"j({"Language": "Chinese(CHS)"})j", Language::CHS, "Chinese(CHS)"},
                     {R"j({"Language": "NotSet"})j", Language::NotSet, "NotSet"},
                     {R"j({"Language": "Klingon"})j", Language::SFX, "SFX"},
                     {R"j({})j", Language::SFX, "SFX"}};
    // Japanese is set first because no row expects it, so a call that wrote nothing would show. An
    // unknown or absent language becomes the neutral one, and the name is replaced along with it.
    for (const auto& [json, language, name] : languages) {
        Language read = Language::JPN;
        std::string readName;
        SoundBanksInfo::Language_TryParseFromJSON(*Engine::Json::TryParse(json), "Language", read, readName);
        EXPECT_EQ(read, language) << json;
        EXPECT_EQ(readName, name) << json;
    }
    std::vector<Language> order;
    SoundBanksInfo::GetLanguageSearchOrderList(Language::CHS, order);
    // The list is added to and not cleared. Chinese gives itself and then the default, Japanese is
    // the default already and gives one entry, so three stand in the list.
    SoundBanksInfo::GetLanguageSearchOrderList(Language::JPN, order);
    EXPECT_EQ(order, (std::vector{Language::CHS, Language::JPN, Language::JPN}));
    EXPECT_TRUE(SoundBanksInfo::CheckLanguageMask(Language::US, 2, false));
    // Neutral files are not chosen by the mask, here 7, but by the flag that follows it, which is
    // false.
    EXPECT_FALSE(SoundBanksInfo::CheckLanguageMask(Language::SFX, 7, false));
    // A value outside the enumeration gives an empty name and no error.
    EXPECT_EQ(SoundBanksInfo::ToLanguageFullName(static_cast<Language>(9)), "");
    EXPECT_EQ(SoundBanksInfo::GetRootPath(Engine::Platform::Android, false, "/data"),
              "/data/Audio/GeneratedSoundBanks/Android");
    EXPECT_EQ(SoundBanksInfo::GetRootPath(Engine::Platform::Linux, false, "/data"), "");
}

TEST_F(SoundBanksInfoTest, AFileThatCannotBeReadLeavesAnEmptyInstanceOrTheOldOne)
{
    const struct {
        std::string_view name;
        std::string_view text;
    } broken[] = {
        {"no banks", R"({"SoundBanksInfo": {"SoundBanks": []}})"},
        {"no root", R"({"Other": {}})"},
        {"not json", "{"},
        {"event without id", R"({"SoundBanksInfo": {"SoundBanks": [{"IncludedEvents": [{"Name": "A"}]}]}})"},
    };
    // One event without its id is enough to refuse the whole description, as is one that names no
    // banks.
    for (const auto& [name, text] : broken) {
        EXPECT_EQ(Load(text), nullptr) << name;
    }

    SoundBanksInfo::ForceReloadForEditor = true;
    EXPECT_FALSE(SoundBanksInfo::Reload(m_dir / "missing.json"));
    EXPECT_EQ(log.Take("Load SoundBanksInfo failed: '" + (m_dir / "missing.json") + "', exists = False"), 1);
    std::string eventName;
    // After a failed first load the shared instance can still be asked, and it knows no events.
    EXPECT_FALSE(SoundBanksInfo::sharedInstance().TryGetEventNameByGUID("{E-HIT}", eventName));

    EXPECT_TRUE(SoundBanksInfo::Reload(m_dir.Write("good.json", kDescription)));
    // The second failure comes after a good load and must leave that one in place, which the
    // lookup below proves.
    EXPECT_FALSE(SoundBanksInfo::Reload(m_dir / "missing.json"));
    // Takes the expected error out of the log; its wording was checked above.
    log.Take("exists = False");
    EXPECT_TRUE(SoundBanksInfo::sharedInstance().TryGetEventNameByGUID("{E-HIT}", eventName));
}

} // namespace
