// What the player is told when the phone's storage refuses the game's writes.

#include "engine/core/Dispatcher.h"
#include "engine/platform/Files.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameSceneManager.h"
#include "support/game/AssetTest.h"
#include "support/game/Lobby.h"
#include "support/game/Tables.h"
#include "support/game/WindowTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fmt/format.h>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

constexpr std::string_view kFull = "The phone's storage is full. The game goes on, but what it saves now may be lost.";

/// The game scene in the lobby of the sample game.
class WriteFailureTip : public Testing::LobbyWithWindows {
protected:
    /// The rising tips, oldest first.
    static std::vector<std::string> Tips()
    {
        std::vector<std::string> tips;
        for (int32_t row = 1; Exists(fmt::format("RollUpTipsWindow/#{}", row)); ++row) {
            tips.push_back(TextOf(fmt::format("RollUpTipsWindow/#{}", row)));
        }
        return tips;
    }

    /// Whether a rising tip says that the storage is full.
    static bool Told()
    {
        const std::vector<std::string> tips = Tips();
        return std::ranges::find(tips, kFull) != tips.end();
    }
};

TEST_F(WriteFailureTip, AFullDiskIsToldOnceInARunHoweverOftenItsWritesFail)
{
    // A write fails every few frames for 20 s, long past the tip's own life: it rises once, and is logged once.
    int32_t risen = 0;
    bool shown = false;
    for (int32_t frame = 0; frame < 20 * 60; ++frame) {
        if (frame % 5 == 0) {
            Engine::Files::NoteWriteFailure(ENOSPC);
        }
        RunFrames(1);
        const bool now = Told();
        risen += now && !shown ? 1 : 0;
        shown = now;
    }
    EXPECT_EQ(risen, 1);
    EXPECT_EQ(log.Take("A write to storage has failed; the game goes on from memory"), 1);
}

TEST_F(WriteFailureTip, AFullDiskIsToldAtTheLoginToo)
{
    GameSceneManager::curScene()->OnQuitToLogin();
    for (int32_t frame = 0; frame < 400 && GameSceneManager::curStateId() != GameStateId::Login; ++frame) {
        RunFrames(1);
        Engine::Dispatcher::WaitForWorkers();
    }
    ASSERT_EQ(GameSceneManager::curStateId(), GameStateId::Login);
    Engine::Files::NoteWriteFailure(ENOSPC);
    EXPECT_FALSE(Told());
    RunFrames(2);
    EXPECT_EQ(GameSceneManager::curStateId(), GameStateId::Login);
    EXPECT_TRUE(Told());
    // No server list is served here, so the login falls back to its own.
    log.Take("ServerList.json' failed");
    log.Take("Fallback to local ServerList");
}

/// The failures noted before a frame, and the words of the tip that the frame raises.
struct FailureCase {
    std::vector<int> errors;
    std::string_view told;
};

// A case is listed by its failures, so that what the test list prints of it stays the same from run to run.
void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << "errno";
    for (const int error : c.errors) {
        *out << ' ' << error;
    }
}

constexpr std::array<std::string_view, 3> kCauseNames = {"Full", "NotPermitted", "Damaged"};

class WriteFailureCause : public WriteFailureTip, public testing::WithParamInterface<FailureCase> {};

TEST_P(WriteFailureCause, TheTipNamesTheCauseOfTheLatestFailure)
{
    for (const int error : GetParam().errors) {
        Engine::Files::NoteWriteFailure(error);
    }
    RunFrames(2);
    EXPECT_THAT(Tips(), testing::ElementsAre(GetParam().told));
    EXPECT_EQ(log.Take("A write to storage has failed; the game goes on from memory: " + std::string(GetParam().told)),
              1);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, WriteFailureCause,
    testing::Values(
        FailureCase{{EACCES, ENOSPC}, kFull},
        FailureCase{{ENOSPC, EROFS},
                    "The game may not write to the phone's storage. The game goes on, but what it saves now may be "
                    "lost."},
        FailureCase{{EIO},
                    "The game's files on this phone are damaged and cannot be written. The game goes on, but what it "
                    "saves now may be lost."}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(kCauseNames.at(info.index)); });

} // namespace
} // namespace TansyGame
