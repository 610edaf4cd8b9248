#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/platform/Files.h"
#include "engine/platform/KeyStore.h"
#include "engine/platform/Preferences.h"
#include "support/engine/EngineTest.h"
#include "support/engine/TempDir.h"

#include <gmock/gmock.h>

using namespace Engine;
using namespace testing;
namespace fs = std::filesystem;

namespace {

class Storage : public Testing::EngineTest {
protected:
    Testing::TempDir m_dir;
    const fs::path m_file = m_dir / "new folder/file";
};

} // namespace

TEST(Files, TellsSafeNamesFromThoseThatEscape)
{
    for (const std::string_view name : {"a", "a/b.c", "a..b/..c", "补/丁"}) {
        EXPECT_TRUE(Files::IsSafeRelativeName(name)) << name;
    }
    for (const std::string_view name : {"", "/a", "\\a", "..", "a/../../b", "a\\..\\b", "C:a", "a\nb"}) {
        EXPECT_FALSE(Files::IsSafeRelativeName(name)) << name;
    }
    EXPECT_FALSE(Files::IsSafeRelativeName(std::string_view("..\0a", 4)));
}

TEST_F(Storage, AnAtomicWriteNeverTouchesTheOldFileAndLeavesNoDraft)
{
    Files::WriteText(m_file, "old");
    File reader(m_file, File::Mode::Read);
    Files::WriteAtomically(m_file, AsBytes("newer"));

    Bytes seen(9);
    seen.resize(reader.Read(seen));
    EXPECT_EQ(AsText(seen), "old");
    EXPECT_EQ(Files::ReadText(m_file), "newer");

    EXPECT_THROW(Files::WriteAtomically(m_file.parent_path(), seen), fs::filesystem_error);
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(m_dir.path()), {}), 2);
    EXPECT_EQ(Files::TryRead(m_dir.path()), std::nullopt);
}

TEST_F(Storage, PreferencesKeepTheirTypesBetweenRuns)
{
    {
        Preferences first(m_file);
        first.SetInt("count", 2);
        first.SetFloat("count as float", 2);
        first.SetFloat("volume", 0.1f);
        first.SetString("", "补\n");
        first.SetInt("gone", 1);
        first.Save();
        first.DeleteKey("gone");
    }
    const Preferences second(m_file);
    EXPECT_EQ(second.GetInt("count"), 2);
    EXPECT_EQ(second.GetFloat("count", -1), -1);
    EXPECT_EQ(second.GetFloat("count as float"), 2);
    EXPECT_EQ(second.GetFloat("volume"), 0.1f);
    EXPECT_EQ(second.GetString(""), "补\n");
    EXPECT_FALSE(second.HasKey("gone"));
}

TEST_F(Storage, PreferencesAreSavedWhenTheApplicationPauses)
{
    Service<Preferences>().SetInt("level", 7);
    EXPECT_FALSE(Preferences().HasKey("level"));
    Application::SetPaused(true);
    EXPECT_EQ(Preferences().GetInt("level"), 7);
}

TEST_F(Storage, DamagedPreferencesAreSetAside)
{
    for (const std::string_view damaged : {"{\"level\": 7", "[7]"}) {
        Files::WriteText(m_file, damaged);
        Preferences(m_file).SetInt("level", 1);
        EXPECT_EQ(Files::ReadText(m_file.string() + ".damaged"), damaged);
        EXPECT_EQ(Preferences(m_file).GetInt("level"), 1);
    }
}

TEST_F(Storage, ASecretOpensOnlyUnalteredAndWithItsKey)
{
    KeyStore store(m_file);
    std::string stored = store.Protect("guest token");
    EXPECT_NE(stored, store.Protect("guest token"));
    EXPECT_EQ(fs::status(m_file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(KeyStore(m_file).Unprotect(stored), "guest token");
    EXPECT_EQ(store.Unprotect(store.Protect("")), "");
    EXPECT_FALSE(KeyStore::IsProtected("guest token"));

    Files::WriteText(m_file, "torn");
    KeyStore renewed(m_file);
    EXPECT_EQ(renewed.Unprotect(renewed.Protect("next")), "next");
    EXPECT_EQ(renewed.Unprotect(stored), std::nullopt);

    EXPECT_EQ(store.Unprotect(stored.substr(0, stored.find(':') + 5)), std::nullopt);
    char& digit = stored[stored.size() - 6];
    digit = digit == 'A' ? 'B' : 'A';
    EXPECT_EQ(store.Unprotect(stored), std::nullopt);
}
