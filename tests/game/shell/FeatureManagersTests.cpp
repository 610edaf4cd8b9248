#include "game/features/player/NetItem.h"
#include "game/features/social/NetArena.h"
#include "game/guides/RedPointSystem.h"
#include "game/net/Heartbeater.h"
#include "game/net/Networker.h"
#include "game/shell/FeatureManagers.h"
#include "game/units/skills/WarGameEffectHelper.h"
#include "support/kit/KitTest.h"

#include <gmock/gmock.h>

#include <span>

namespace TansyGame {
namespace {

using namespace FeatureManagers;

/// The managers read the package's settings as they start.
class FeatureManagersRun : public Testing::KitTest {
protected:
    FeatureManagersRun() { RestartWithPackage({{"Global.cfg", "{}"}, {"Locale.cfg", "{}"}}); }

    /// Runs a step's calls one at a time, and fails where one makes the manager of a call after it: that call's
    /// manager is read before its turn, by one that the order means to read only what came before it.
    static void ExpectEachMakesNoLaterOne(Step step)
    {
        const std::vector<Call> calls = Calls(step);
        for (size_t i = 0; i < calls.size(); ++i) {
            std::vector<bool> before;
            for (const Call& later : std::span(calls).subspan(i + 1)) {
                before.push_back(later.made());
            }
            calls[i].run();
            EXPECT_TRUE(calls[i].made()) << calls[i].name;
            for (size_t later = i + 1; later < calls.size(); ++later) {
                if (calls[later].made != calls[i].made && calls[later].made() != before[later - i - 1]) {
                    ADD_FAILURE() << calls[i].name << " made " << calls[later].name << " before its turn";
                }
            }
        }
    }
};

TEST_F(FeatureManagersRun, EachManagerIsMadeAfterThoseThatItReadsAsItStarts)
{
    ExpectEachMakesNoLaterOne(Step::Create);
}

TEST_F(FeatureManagersRun, ALoginsResetReadsOnlyTheManagersThatItHasResetAlready)
{
    // Nothing is made in a new run, so each `Init` makes its manager, and one that read a manager whose `Init` comes
    // later would make that one early.
    ExpectEachMakesNoLaterOne(Step::Reset);
    EXPECT_FALSE(Calls(Step::Reset).empty());
}

TEST_F(FeatureManagersRun, EachEndLeavesTheManagersThatEndAfterIt)
{
    CreateAll();
    const std::vector<Call> calls = Calls(Step::Destroy);
    for (size_t i = 0; i < calls.size(); ++i) {
        calls[i].run();
        EXPECT_FALSE(calls[i].made()) << calls[i].name;
        for (const Call& later : std::span(calls).subspan(i + 1)) {
            EXPECT_TRUE(later.made()) << calls[i].name << " ended " << later.name;
        }
    }
    for (const Call& made : Calls(Step::Create)) {
        EXPECT_FALSE(made.made()) << made.name << " outlives the scene";
    }
}

TEST_F(FeatureManagersRun, WhatTheSceneMadeEndsWithItForTheRestOfTheRun)
{
    CreateAll();
    EXPECT_TRUE(Networker::valid());
    EXPECT_TRUE(Heartbeater::valid());
    EXPECT_TRUE(RedPointSystem::valid());
    EXPECT_TRUE(WarGameEffectHelper::valid());
    EXPECT_TRUE(NetArena::valid());

    DestroyAll();
    EXPECT_FALSE(Networker::valid());
    EXPECT_FALSE(Heartbeater::valid());
    EXPECT_FALSE(RedPointSystem::valid());
    EXPECT_FALSE(WarGameEffectHelper::valid());
    EXPECT_EQ(NetItem::Create(), nullptr) << "a login's reset makes none again";
    EXPECT_EQ(NetArena::Create(), nullptr);
}

} // namespace
} // namespace TansyGame
