#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/KeyStore.h"
#include "engine/platform/Preferences.h"
#include "support/engine/EngineTest.h"
#include "support/engine/TempDir.h"

#include <gmock/gmock.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

/// Room made for keys not stored yet stores nothing, and their first setting, of either kind, stores them as any other.
TEST_F(Storage, PreferencesRoomForKeysNotThereYetStoresNothingUntilTheyAreSet)
{
    {
        Preferences first(m_file);
        first.SetInt("kept", 7);
        first.MakeRoom("record", 64);
        first.MakeRoom("guide", 0);
        first.MakeRoom("never set", 8);
        first.MakeRoom("record", 64);
        EXPECT_FALSE(first.HasKey("record"));
        EXPECT_EQ(first.GetString("record", "none"), "none");
        first.Save();
        first.Flush();
        EXPECT_FALSE(Preferences(m_file).HasKey("record")) << "nor on the disk";

        first.SetString("record", "a battle's state");
        first.SetInt("guide", 1);
        EXPECT_EQ(first.GetString("record"), "a battle's state");
        EXPECT_EQ(first.GetInt("guide"), 1);
        first.SetString("record", "written over");
    }
    const Preferences second(m_file);
    EXPECT_EQ(second.GetInt("kept"), 7);
    EXPECT_EQ(second.GetString("record"), "written over");
    EXPECT_EQ(second.GetInt("guide"), 1);
    EXPECT_FALSE(second.HasKey("never set"));
}

TEST_F(Storage, PreferencesAreSavedWhenTheApplicationPauses)
{
    Service<Preferences>().SetInt("level", 7);
    EXPECT_FALSE(Preferences().HasKey("level"));
    Application::SetPaused(true);
    EXPECT_EQ(Preferences().GetInt("level"), 7);
}

namespace {

/// The file that the note's test saves, which its line looks for.
fs::path g_notedFile;

const Preferences::SaveNote kNote{
    .written =
        [] {
            Log::Info(Files::Exists(g_notedFile) ? "the note's save is written, the file there"
                                                 : "the note's save is written, no file");
        },
    .failed = [](const char* what) { Log::Error(std::string("the note's save failed: ") + what); },
};

} // namespace

TEST_F(Storage, PreferencesAreWrittenOffTheSavingThreadAndAFailedWriteIsTriedAgain)
{
    g_notedFile = m_file;
    // A folder where the file goes: the draft is written and its rename fails.
    fs::create_directories(m_file);
    Preferences prefs(m_file);
    prefs.SetInt("level", 7);
    EXPECT_NO_THROW(prefs.Save());
    EXPECT_THROW(prefs.Flush(), fs::filesystem_error);
    EXPECT_EQ(log.Take("Saving the preferences"), 1);

    // A save that carries a note logs the note's failure, with the failure's text, in place of the store's line.
    prefs.SetInt("level", 8);
    prefs.Save(kNote);
    EXPECT_THROW(prefs.Flush(), fs::filesystem_error);
    EXPECT_EQ(log.Take("the note's save failed: filesystem error: cannot replace"), 1);
    EXPECT_EQ(log.Take("Saving the preferences"), 0);
    EXPECT_EQ(log.Take("the note's save is written"), 0);

    // A disk that stays full fails every save: the failures after the first are not logged again.
    prefs.SetInt("level", 9);
    prefs.Save();
    EXPECT_THROW(prefs.Flush(), fs::filesystem_error);
    EXPECT_EQ(log.Take("Saving the preferences"), 0);

    fs::remove(m_file);
    // Nothing has changed since, but what did not reach the disk is written again, and its note's line comes once
    // the file is there.
    prefs.Save(kNote);
    prefs.Flush();
    EXPECT_EQ(log.Take("the note's save is written, the file there"), 1);
    EXPECT_EQ(Preferences(m_file).GetInt("level"), 9);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_file.parent_path()), {}), 1) << "no draft is left";

    // A save that changes nothing writes nothing, and its note is told that its text is on the disk.
    const fs::file_time_type written = fs::last_write_time(m_file);
    prefs.Save(kNote);
    prefs.Flush();
    EXPECT_EQ(log.Take("the note's save is written, the file there"), 1);
    EXPECT_EQ(fs::last_write_time(m_file), written);
}

/// Holds the writing thread in its write until released, as a disk that has stalled would.
std::atomic<bool> g_isWriteHeld = false;
std::atomic<bool> g_isWriteReleased = false;

const Preferences::SaveNote kStalledNote{
    .written =
        [] {
            g_isWriteHeld = true;
            while (!g_isWriteReleased) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        },
    .failed = nullptr,
};

TEST_F(Storage, AWriteThatDoesNotEndKeepsNoFrameWaiting)
{
    g_isWriteHeld = false;
    g_isWriteReleased = false;
    Preferences prefs(m_file);
    prefs.SetInt("level", 7);
    prefs.Save(kStalledNote);
    while (!g_isWriteHeld) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The room for a battle's record, and the save of a pause, come back while the write goes on.
    const auto start = std::chrono::steady_clock::now();
    prefs.MakeRoom("record", 4096);
    EXPECT_THROW(prefs.Flush(), std::runtime_error);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(log.Take("still in a write"), 1);

    g_isWriteReleased = true;
    prefs.SetString("record", "a battle's state");
    prefs.Save();
    prefs.Flush();
    EXPECT_EQ(Preferences(m_file).GetString("record"), "a battle's state");
}

/// The file as it is on the disk: complete, with the text that goes with its number.
int64_t StoredNumber(const fs::path& file)
{
    const Engine::Value stored = Json::Parse(Files::ReadText(file));
    const int64_t number = stored["n"].AsInteger();
    EXPECT_EQ(stored["text"].AsString(), std::string(static_cast<size_t>(number) * 40, 'x')) << number;
    return number;
}

/// A number and a text as long as forty times the number.
void SaveNumber(Preferences& prefs, int32_t number)
{
    prefs.SetInt("n", number);
    prefs.SetString("text", std::string(static_cast<size_t>(number) * 40, 'x'));
    prefs.Save();
}

TEST_F(Storage, PreferencesSavedAgainAndAgainNeverGoBackNorTear)
{
    {
        Preferences prefs(m_file);
        int64_t seen = 0;
        for (int32_t i = 1; i <= 300; ++i) {
            SaveNumber(prefs, i);
            if (Files::Exists(m_file)) {
                const int64_t stored = StoredNumber(m_file);
                EXPECT_GE(stored, seen);
                seen = stored;
            }
        }
        prefs.Flush();
        EXPECT_EQ(StoredNumber(m_file), 300);
    }

    // A process killed at any moment of its saves, between a draft and its rename as well, leaves a complete file.
    for (const int delayMs : {5, 10, 20, 40}) {
        SCOPED_TRACE(delayMs);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Preferences prefs(m_file);
            for (int32_t i = 1; i < 1'000'000; ++i) {
                SaveNumber(prefs, i);
            }
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        EXPECT_GE(StoredNumber(m_file), 1);
        EXPECT_GT(Preferences(m_file).GetInt("n"), 0);
        EXPECT_FALSE(Files::Exists(m_file.string() + ".damaged"));
    }
}

/// A writer killed between its draft and the rename leaves the draft, named after its thread, and no later writer has
/// that name: the preferences' writer removes those of threads that have ended, and nothing else beside the file.
TEST_F(Storage, PreferencesRemoveTheDraftsThatKilledWritersLeft)
{
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) {
        _exit(0);
    }
    waitpid(ended, nullptr, 0);
    const auto draftOf = [&](const std::string& writer) { return fs::path(m_file.string() + "." + writer + ".tmp"); };
    const fs::path abandoned = draftOf(std::to_string(ended));
    const fs::path ofALiveThread = draftOf(std::to_string(gettid()));
    const std::vector<fs::path> others = {ofALiveThread,
                                          draftOf("notes"),
                                          draftOf(""),
                                          m_file.string() + ".tmp",
                                          m_file.string() + "." + std::to_string(ended) + ".txt",
                                          m_file.parent_path() / ("other." + std::to_string(ended) + ".tmp")};
    for (const fs::path& file : others) {
        Files::WriteText(file, "kept");
    }
    Files::WriteText(abandoned, R"({"n": 1)");

    Preferences prefs(m_file);
    SaveNumber(prefs, 2);
    prefs.Flush();
    EXPECT_FALSE(Files::Exists(abandoned));
    for (const fs::path& file : others) {
        EXPECT_TRUE(Files::Exists(file)) << file;
    }
    EXPECT_EQ(StoredNumber(m_file), 2);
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

    // Only with both copies of the key gone is a new one made, which opens nothing of the old one's.
    Files::WriteText(m_file, "torn");
    Files::WriteText(store.copyFile(), "torn");
    KeyStore renewed(m_file);
    EXPECT_EQ(renewed.Unprotect(renewed.Protect("next")), "next");
    EXPECT_EQ(renewed.Unprotect(stored), std::nullopt);
    EXPECT_EQ(log.Take("is damaged and has been set aside"), 2);

    EXPECT_EQ(store.Unprotect(stored.substr(0, stored.find(':') + 5)), std::nullopt);
    char& digit = stored[stored.size() - 6];
    digit = digit == 'A' ? 'B' : 'A';
    EXPECT_EQ(store.Unprotect(stored), std::nullopt);
}

TEST_F(Storage, ASecretSurvivesTheLossOrDamageOfEitherCopyOfItsKey)
{
    const fs::path copy = m_file.parent_path() / "backup" / m_file.filename();
    for (const bool isCopy : {false, true}) {
        for (const std::string_view how : {"delete", "flip", "half"}) {
            SCOPED_TRACE(std::string(isCopy ? "copy " : "key ") + std::string(how));
            fs::remove_all(m_dir.path());
            const std::string stored = KeyStore(m_file).Protect("guest id");
            const Bytes key = Files::Read(m_file);
            const Bytes copied = Files::Read(copy);
            ASSERT_EQ(key.size(), 32);
            ASSERT_EQ(copied.size(), 48);
            Testing::Damage(isCopy ? copy : m_file, how);

            EXPECT_EQ(KeyStore(m_file).Unprotect(stored), "guest id");
            // Both are whole again, so that the other may be lost next.
            EXPECT_EQ(Files::Read(m_file), key);
            EXPECT_EQ(Files::Read(copy), copied);
            EXPECT_EQ(fs::status(copy).permissions(), fs::perms::owner_read | fs::perms::owner_write);
            log.Take("is damaged and has been set aside");
            log.Take("has been written again");
        }
    }

    // A folder of before the copy was kept: the key file alone serves, and its copy is made.
    fs::remove_all(m_dir.path());
    const std::string stored = KeyStore(m_file).Protect("guest id");
    fs::remove(copy);
    EXPECT_EQ(KeyStore(m_file).Unprotect(stored), "guest id");
    EXPECT_EQ(Files::Read(copy).size(), 48);
    fs::remove(m_file);
    EXPECT_EQ(KeyStore(m_file).Unprotect(stored), "guest id");
    EXPECT_EQ(log.Take("has been written again"), 2);
}

TEST_F(Storage, AFailedWriteIsNotedUntilItIsTaken)
{
    Files::TakeWriteFailure();
    // A file where a folder must be: nothing can be written below it.
    Files::WriteText(m_file, "a file");
    const fs::path below = m_file / "below";
    EXPECT_EQ(Files::TryRead(below), std::nullopt);
    EXPECT_FALSE(Files::TakeWriteFailure()) << "a read that fails is no write";

    const std::vector<std::function<void()>> writes = {
        [&] { Files::Write(below, AsBytes("x")); },
        [&] { Files::WriteAtomically(below, AsBytes("x")); },
        [&] { File(below, File::Mode::Append); },
    };
    for (const auto& write : writes) {
        EXPECT_THROW(write(), fs::filesystem_error);
        EXPECT_EQ(Files::TakeWriteFailure(), Files::WriteFault::Damaged);
        EXPECT_FALSE(Files::TakeWriteFailure()) << "taken once";
    }
    Files::WriteAtomically(m_file, AsBytes("x"));
    EXPECT_FALSE(Files::TakeWriteFailure());
}

TEST_F(Storage, ARunStartsWithoutTheFailedWritesOfTheOneBefore)
{
    Files::NoteWriteFailure(ENOSPC);
    ASSERT_EQ(Files::LatestWriteFault(), Files::WriteFault::NoSpace);
    Restart();
    EXPECT_FALSE(Files::TakeWriteFailure());
    EXPECT_FALSE(Files::LatestWriteFault());
}

TEST_F(Storage, AFailedWriteNamesItsCause)
{
    Files::TakeWriteFailure();
    const fs::path folder = m_file.parent_path() / "folder";
    fs::create_directories(folder / "inside");
    struct Case {
        std::string_view what;
        fs::path file;
        Files::WriteFault fault;
    };
    // A disk that is read-only or a folder that the game may not write is met by the journeys, which run as root.
    for (const Case& c : {Case{"a disk without room", "/dev/full", Files::WriteFault::NoSpace},
                          Case{"a folder in a file's place", folder / "inside", Files::WriteFault::Damaged},
                          Case{"a file in a folder's place", m_file / "below", Files::WriteFault::Damaged}}) {
        SCOPED_TRACE(c.what);
        Files::WriteText(m_file, "a file");
        EXPECT_THROW(Files::Write(c.file, AsBytes("x")), fs::filesystem_error);
        EXPECT_EQ(Files::TakeWriteFailure(), c.fault);
    }
}
