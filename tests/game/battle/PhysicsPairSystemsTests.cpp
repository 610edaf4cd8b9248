/*
 * Feeds contact reports to a pair-tracking system frame by frame and checks the begin and end
 * calls it makes. A recorder derived from that system writes each call as a line of text with the
 * frame number. A helper runs the update before it hands in the frame's reports, so a report first
 * counts in the next frame's update. The last test drives the frames itself, to put a pause
 * between a report and its begin.
 */
#include "game/battle/world/PhysicsPairSystems.h"

#include "engine/entities/EntityWorld.h"
#include "game/battle/session/BattleScene.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace TansyGame::ECS {
namespace {

class PairRecorder final : public PhysicsSystemBase {
public:
    std::vector<std::string> log;
    int32_t frame = 0;

    /// A frame of the battle's loop: the update, then the step's reports, which are none here.
    void Step() { Update(true); }

protected:
    void OnEventStart(const PhysicsEventData& e) override { Write("begin", e); }
    void OnEventEnd(const PhysicsEventData& e) override { Write("end", e); }

private:
    void Write(const char* what, const PhysicsEventData& e)
    {
        log.push_back(std::to_string(frame) + " " + what + " " + e.EntityA.ToString() + "-" + e.EntityB.ToString());
    }
};

using Reports = std::map<int32_t, std::vector<std::pair<Entity, Entity>>>;

/// Each frame from 1 to `last`, as the frame loop does it: the update, then the recording of the frame's reports.
std::vector<std::string> Play(const Reports& reports, int32_t last)
{
    Engine::EntityWorld world;
    PairRecorder& pairs = world.System<PairRecorder>();
    for (int32_t frame = 1; frame <= last; ++frame) {
        pairs.frame = frame;
        // Runs in frames without reports too, since a pair ends in an update that finds no fresh
        // report for it.
        pairs.UpdateEvent();
        if (const auto found = reports.find(frame); found != reports.end()) {
            for (const auto& [a, b] : found->second) {
                pairs.DoEvent(frame, a, b, {0, 1});
            }
        }
    }
    return pairs.log;
}

const Entity kA{1, 1};
const Entity kB{2, 1};

TEST(PhysicsPairs, BeginTheFrameAfterTheFirstReportAndEndTwoAfterTheLast)
{
    // The last report, in frame 12, is still fresh to the update of frame 13, so the end comes in
    // 14.
    EXPECT_EQ(Play({{10, {{kA, kB}}}, {11, {{kA, kB}}}, {12, {{kA, kB}}}}, 20),
              (std::vector<std::string>{"11 begin Entity(1:1)-Entity(2:1)", "14 end Entity(1:1)-Entity(2:1)"}));
    EXPECT_EQ(Play({{10, {{kA, kB}}}}, 20),
              (std::vector<std::string>{"11 begin Entity(1:1)-Entity(2:1)", "12 end Entity(1:1)-Entity(2:1)"}));
}

TEST(PhysicsPairs, AFrameWithoutAReportEndsThePairAndTheNextOpensItAgain)
{
    EXPECT_EQ(Play({{10, {{kA, kB}}}, {12, {{kA, kB}}}}, 20),
              (std::vector<std::string>{"11 begin Entity(1:1)-Entity(2:1)", "12 end Entity(1:1)-Entity(2:1)",
                                        "13 begin Entity(1:1)-Entity(2:1)", "14 end Entity(1:1)-Entity(2:1)"}));
}

TEST(PhysicsPairs, OrderMakesTwoPairs)
{
    // Both begins fall in one frame, as do both ends, so the lines are counted and their order is
    // left open.
    const auto log = Play({{10, {{kA, kB}, {kB, kA}}}}, 20);
    ASSERT_EQ(log.size(), 4U);
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.starts_with("11 begin"); }), 2);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.starts_with("12 end"); }),
              2);
}

TEST(PhysicsPairs, AnEntityOnARecycledIndexIsANewPair)
{
    // The first holder of index 1 touches B until frame 11 and dies; the next one touches B from frame 12 on. Its
    // contact must begin on its own, or its first hit is lost.
    const Entity recycled{1, 2};
    // The update of frame 13 begins the new pair, reported in 12, and ends the old one, last
    // reported in 11; the begin is logged first.
    const auto log = Play({{10, {{kA, kB}}}, {11, {{kA, kB}}}, {12, {{recycled, kB}}}, {13, {{recycled, kB}}}}, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"11 begin Entity(1:1)-Entity(2:1)", "13 begin Entity(1:2)-Entity(2:1)",
                                             "13 end Entity(1:1)-Entity(2:1)", "15 end Entity(1:2)-Entity(2:1)"}));
}

struct PausedPairs : Testing::KitTest {};

TEST_F(PausedPairs, APausedBattleNeitherBeginsNorEndsAPair)
{
    Engine::EntityWorld world;
    PairRecorder& pairs = world.System<PairRecorder>();
    pairs.DoEvent(10, kA, kB, {0, 1});
    BattleScene::Create()->Pause();
    // The recorder's own field is the counter, so it stands at 14 after the loop and labels the
    // step that follows the pause.
    for (pairs.frame = 11; pairs.frame <= 13; ++pairs.frame) {
        pairs.Step();
    }
    EXPECT_TRUE(pairs.log.empty());
    EXPECT_EQ(pairs.pairCount(), 1);
    BattleScene::Destroy();
    pairs.Step();
    // The report is four frames old by now, yet the pair begins and does not end: paused frames do
    // not age it.
    EXPECT_EQ(pairs.log, (std::vector<std::string>{"14 begin Entity(1:1)-Entity(2:1)"}));
}

} // namespace
} // namespace TansyGame::ECS
