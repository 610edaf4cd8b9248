#include "game/features/player/NetItem.h"
#include "game/features/social/NetArena.h"
#include "game/guides/RedPointSystem.h"
#include "game/net/Heartbeater.h"
#include "game/net/Networker.h"
#include "game/shell/FeatureManagers.h"
#include "game/units/skills/WarGameEffectHelper.h"
#include "support/kit/KitTest.h"

#include <gmock/gmock.h>

namespace TansyGame {
namespace {

using namespace FeatureManagers;
using testing::ElementsAreArray;

// The orders of the game scene's start and exit and of a login's first step, one manager at a time.
const std::vector<std::string> kCreation = {"Networker",
                                            "Heartbeater",
                                            "NetItem",
                                            "NetStage",
                                            "NetPlayer",
                                            "NetTalent",
                                            "NetGM",
                                            "SkillHelper",
                                            "NetStageChallenge",
                                            "NetShop",
                                            "NetSignIn",
                                            "NetTask",
                                            "NetAchievement",
                                            "NetGacha",
                                            "NetMail",
                                            "NetReconnector",
                                            "NetDailyStage",
                                            "NetActivityManager",
                                            "NetNotice",
                                            "NetGuide",
                                            "GuideSystem",
                                            "RedPointSystem",
                                            "NetHead",
                                            "NetBackDataService",
                                            "NetFireExpansion",
                                            "NetCompetition",
                                            "NetCollection",
                                            "NetMainTask",
                                            "NetGoldTree",
                                            "NetGuild",
                                            "NetPushGift",
                                            "NetBossRush",
                                            "NetRole",
                                            "NetTower",
                                            "NetWarGame",
                                            "NetPet",
                                            "WarGameEffectHelper",
                                            "NetMedal",
                                            "NetLoopActivity",
                                            "NetMainMenu",
                                            "NetArena"};

const std::vector<std::string> kDestruction = {"Heartbeater",
                                               "Networker",
                                               "NetItem",
                                               "NetStage",
                                               "NetPlayer",
                                               "NetTalent",
                                               "NetGM",
                                               "SkillHelper",
                                               "NetStageChallenge",
                                               "NetShop",
                                               "NetSignIn",
                                               "NetTask",
                                               "NetAchievement",
                                               "NetGacha",
                                               "NetMail",
                                               "NetReconnector",
                                               "NetDailyStage",
                                               "NetActivityManager",
                                               "NetNotice",
                                               "NetGuide",
                                               "GuideSystem",
                                               "NetHead",
                                               "NetBackDataService",
                                               "NetFireExpansion",
                                               "NetCompetition",
                                               "NetCollection",
                                               "NetMainTask",
                                               "RedPointSystem",
                                               "NetGoldTree",
                                               "NetGuild",
                                               "NetPushGift",
                                               "NetBossRush",
                                               "NetRole",
                                               "NetTower",
                                               "NetWarGame",
                                               "NetPet",
                                               "NetMedal",
                                               "WarGameEffectHelper",
                                               "NetLoopActivity",
                                               "NetMainMenu",
                                               "NetArena"};

const std::vector<std::string> kReset = {
    "NetItem.Init",        "NetPlayer.Init",        "NetShop.Init",        "NetAchievement.Init",
    "NetGacha.Init",       "NetMail.Init",          "NetDailyStage.Init",  "NetActivityManager.Init",
    "NetNotice.Init",      "NetGuide.Init",         "RedPointSystem.Init", "NetTask.Init",
    "UnlockManager.Clear", "NetTalent.Init",        "NetHead.Init",        "NetCompetition.Init",
    "NetCollection.Init",  "NetFireExpansion.Init", "NetGoldTree.Init",    "NetGuild.Init",
    "NetPushGift.Init",    "NetStage.Init",         "UnlockManager.Init",  "NetTower.Init",
    "NetBossRush.Init",    "NetWarGame.Init",       "NetPet.Init",         "NetRole.Init",
    "NetMedal.Init",       "NetLoopActivity.Init",  "NetMainMenu.Init",    "NetArena.Init",
    "ADPushManager.Init"};

TEST(FeatureManagers, EachStepCallsTheManagersInItsOrder)
{
    EXPECT_THAT(Order(Step::Create), ElementsAreArray(kCreation));
    EXPECT_THAT(Order(Step::Destroy), ElementsAreArray(kDestruction));
    EXPECT_THAT(Order(Step::Reset), ElementsAreArray(kReset));
}

/// The managers read the package's settings as they start.
class FeatureManagersRun : public Testing::KitTest {
protected:
    FeatureManagersRun() { RestartWithPackage({{"Global.cfg", "{}"}, {"Locale.cfg", "{}"}}); }
};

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
