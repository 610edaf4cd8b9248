#include "support/engine/TempDir.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace testing;
namespace fs = std::filesystem;

TEST(ScratchFolders, WhatIsWrittenAfterItsOwnerIsNamedAndWhatAnotherProgramLeftIsNot)
{
    std::string gone;
    {
        const Testing::TempDir folder;
        folder.Write("data/settings.json", "{}");
        gone = folder.path();
    }
    const Testing::TempDir alive;
    alive.Write("data/settings.json", "{}");
    EXPECT_THAT(Testing::ScratchLeftBehind(), IsEmpty());

    // A thread that outlived the folder's owner writes its file, and the folders above it, again.
    fs::create_directories(fs::path(gone) / "data/Log");
    std::ofstream(fs::path(gone) / "data/Log/late.txt") << "a late line";
    // A program that a test starts, as a death test's, makes its folders beside the test's, and its crash leaves them.
    const fs::path programs = fs::path(alive.path()).parent_path();
    fs::create_directories(programs / "child/data");
    const std::string name = fs::path(gone).filename();
    EXPECT_THAT(Testing::ScratchLeftBehind(), ElementsAre(name, name + "/data", name + "/data/Log"));

    fs::remove_all(gone);
    fs::remove_all(programs / "child");
    EXPECT_THAT(Testing::ScratchLeftBehind(), IsEmpty());
}

TEST(ScratchFoldersDeathTest, AProgramWhoseFolderOutlivesItsOwnerFailsNamingIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A program of its own, as ctest runs each test, rather than one inside this program's folder.
            unsetenv("BRIGHTMOOR_TEST_SCRATCH");
            (new Testing::TempDir)->Write("data/settings.json", "{}");
            std::exit(EXIT_SUCCESS);
        },
        ExitedWithCode(EXIT_FAILURE),
        "left these behind in .*\n  [^/\n]+\n  [^/\n]+/data\n  [^/\n]+/data/settings.json\n");
}
