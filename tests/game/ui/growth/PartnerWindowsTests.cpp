/*
 * Drives the partner windows from both ends: packets are fed in as if the server had sent them,
 * buttons are tapped by node path, and the tests read back the texts, nodes and requests that
 * follow. The fixture gives every test the same two owned partners, which a test may overwrite
 * with another packet before it opens a window. A window or badge is read after Settle or
 * DrainBadges wherever a packet or a close has to take effect first.
 */
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/RoleWire.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PartnerTrammalData.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/RedPointSystem.h"
#include "game/tables/combat/Skill.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/growth/PartnerWindows.h"
#include "game/ui/modes/PartnerFightWindows.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"

namespace TansyGame {
namespace {

using DevServer::Wire::G2U_RolePartnerInfo;

/// The sample partners: Fern (1) and Shade (2) own, Hoot (3) still to be found. Bond 1 joins Fern and Shade, bond 2
/// Fern and Hoot.
class PartnerWindowsTest : public Testing::BattleWindowTest {
protected:
    // The singletons are made before the packet, so that NetRole is there to take in the partners.
    // Shade's star is left at its default, while Fern starts at one star, which the badge test
    // relies on.
    PartnerWindowsTest()
    {
        SceneObjectPool::sharedInstance();
        NetPlayer::Create();
        NetStage::Create();
        NetRole::Create();
        RedPointSystem::Create();
        Receive(G2U_RolePartnerInfo{.list = {{.cfgId = 1, .lv = 1, .star = 1}, {.cfgId = 2, .lv = 3}}});
    }
};

TEST_F(PartnerWindowsTest, ListTheBondsThatCanBeActivatedFirstAndAskForOne)
{
    const Ref<PartnerTrammalWindow> window = Open(WindowIDsStatic::PartnerTrammalWindow()).As<PartnerTrammalWindow>();
    // An ASSERT, since the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(window->trammals().size(), 2U);
    EXPECT_EQ(window->trammals()[0]->group(), 1) << "both of its partners are owned";
    Screenshot("partner_bonds");

    Tap("PartnerTrammalWindow/Bonds/#1/active_btn");
    // The request carries 100 although group() gives 1 for the same bond: the two numbers are
    // different ids, and the answer below has to name 100 as well.
    const auto sent = TakeSent<DevServer::Wire::U2G_RolePartnerTrammels>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].cfgId, 100);

    // The answer rebuilds the list: the bond is active, with nothing left to press until the stars are there.
    Receive(DevServer::Wire::G2U_RolePartnerTrammelsResult{.cfgId = 100, .result = 0});
    Settle();
    // The bond is fetched from the window again, because the rebuilt list may no longer hold the
    // object that was there before the answer.
    EXPECT_TRUE(window->trammals()[0]->active());
    EXPECT_FALSE(Exists("PartnerTrammalWindow/Bonds/#1/active_btn"));
}

TEST_F(PartnerWindowsTest, ReviewTheSkillPairThatTheSetNames)
{
    struct Case {
        int32_t set;
        std::string title;
    };
    // Fern's pairs: 1002 may become 1004, and 1003 stays 1003.
    for (const Case& c : {Case{0, "The first pair of skills"}, Case{1, "The second pair of skills"},
                          Case{2, "The second pair of skills"}}) {
        SCOPED_TRACE(c.set);
        // The window takes the partner's id and then the set, so {1, 0} is Fern's first pair.
        Open(WindowIDsStatic::PartnerSkillReviewWindow(), OrvenKit::List<int32_t>{1, c.set});
        EXPECT_EQ(TextOf("PartnerSkillReviewWindow/Ribbon/Title"), c.title);
        // Set 1 expects 1003 on both sides. Sets 0 and 2 expect 1002 turning into 1004, so set 2
        // goes with the second title but with the first pair's skills.
        const int32_t base = c.set == 1 ? 1003 : 1002;
        const int32_t shown = c.set == 1 ? 1003 : 1004;
        // The expected names are looked up in the tables at level 1, so a changed text in the
        // language table does not break the test.
        EXPECT_EQ(TextOf("PartnerSkillReviewWindow/normal_skill_name"),
                  DBConfig::Language::GetString(DBConfig::Skill::GetSkillByGroupAndLevel(base, 1)->Name));
        EXPECT_EQ(TextOf("PartnerSkillReviewWindow/super_skill_name"),
                  DBConfig::Language::GetString(DBConfig::Skill::GetSkillByGroupAndLevel(shown, 1)->Name));
        EXPECT_EQ(Exists("PartnerSkillReviewWindow/SuperLock"), base != shown) << "a pair that stays needs no note";
        // Closed and settled so that the next case opens the window afresh with its own set.
        manager->Close(WindowIDsStatic::PartnerSkillReviewWindow());
        Settle();
    }

    // A partner still to be found shows only what it can become.
    Open(WindowIDsStatic::PartnerSkillReviewWindow(), OrvenKit::List<int32_t>{3, 0});
    EXPECT_FALSE(Exists("PartnerSkillReviewWindow/Normal"));
    EXPECT_FALSE(Exists("PartnerSkillReviewWindow/SuperLock"));
    EXPECT_TRUE(Exists("PartnerSkillReviewWindow/Super"));
}

TEST_F(PartnerWindowsTest, LoadEachPartnersModelOnceAndShowOnlyTheChosenOne)
{
    const Ref<PartnerWindow> window = Open(WindowIDsStatic::PartnerWindow()).As<PartnerWindow>();
    EXPECT_EQ(TextOf("PartnerWindow/RoleName"), "Fern");
    // Three taps on two partners: the last one comes back to Shade, whose model must be reused, so
    // the count below stays at 2 and not 3.
    for (const std::string_view partner : {"#2", "#1", "#2"}) {
        Tap(std::string("PartnerWindow/partnerList/") + std::string(partner));
    }
    EXPECT_EQ(TextOf("PartnerWindow/RoleName"), "Shade");
    EXPECT_EQ(window->loadedModels(), 2);
    EXPECT_TRUE(window->curShow()->activeSelf());
    EXPECT_EQ(TextOf("PartnerWindow/RoleLevel"), "3");

    // A level from the server moves to that partner's level tab, whoever is chosen.
    Receive(DevServer::Wire::G2U_RolePartnerLvUpResult{.cfgId = 1, .lv = 2, .result = 0});
    Settle();
    // Shade was chosen, with level 3. Reading 2 here shows that the window has switched to Fern,
    // whom the packet named.
    EXPECT_EQ(TextOf("PartnerWindow/RoleLevel"), "2");
    EXPECT_TRUE(Exists("PartnerWindow/levelPage"));
    EXPECT_TRUE(Exists("PartnerWindow/BtnBack"));

    manager->Close(WindowIDsStatic::PartnerWindow());
    Settle();
    // The Ref taken from Open keeps the window object alive, so its count can still be read after
    // the close.
    EXPECT_EQ(window->loadedModels(), 0) << "the models go back when the window closes";
}

TEST_F(PartnerWindowsTest, TheRosterLeadsToEachTabOfTheGrowthPageAndBackAgain)
{
    Open(WindowIDsStatic::PartnerWindow());
    EXPECT_TRUE(Exists("PartnerWindow/MainPage"));
    EXPECT_FALSE(Exists("PartnerWindow/GrowPage"));
    EXPECT_FALSE(Exists("PartnerWindow/BtnBack"));
    struct Case {
        std::string_view button, page, otherPage;
    };
    // Both cases start from the main page and return to it, so the second also proves that going
    // back leaves the roster usable.
    for (const Case& c : {Case{"levelBtn", "levelPage", "starPage"}, Case{"starBtn", "starPage", "levelPage"}}) {
        SCOPED_TRACE(c.button);
        Tap(fmt::format("PartnerWindow/MainPage/{}", c.button));
        EXPECT_FALSE(Exists("PartnerWindow/MainPage"));
        EXPECT_TRUE(Exists(fmt::format("PartnerWindow/GrowPage/{}", c.page)));
        EXPECT_FALSE(Exists(fmt::format("PartnerWindow/GrowPage/{}", c.otherPage)));
        Tap("PartnerWindow/BtnBack");
        EXPECT_TRUE(Exists("PartnerWindow/MainPage"));
        EXPECT_FALSE(Exists("PartnerWindow/GrowPage")) << "the growth page goes away";
        EXPECT_FALSE(Exists("PartnerWindow/BtnBack"));
    }

    // A star from the server shows that partner's star tab.
    Receive(DevServer::Wire::G2U_RolePartnerLvStarResult{.cfgId = 2, .result = 0});
    // The main page is showing when this packet arrives, so the window itself has to change to the
    // growth page and pick the star tab.
    Settle();
    EXPECT_FALSE(Exists("PartnerWindow/MainPage"));
    EXPECT_TRUE(Exists("PartnerWindow/GrowPage/starPage"));
    EXPECT_TRUE(Exists("PartnerWindow/BtnBack"));
}

TEST_F(PartnerWindowsTest, TheStarButtonsAndTabWearTheirBadgesWhileTheNextStarCanBeHad)
{
    // Init comes before the first window opens, so that the badges have something to report to
    // them.
    RedPointSystem::sharedInstance().Init();
    constexpr std::string_view kLit = "RedPoint/RedPointObjs/News";
    // Fern is shown first, at one star; thirty of her shards buy the next.
    for (const int32_t shards : {30, 0}) {
        SCOPED_TRACE(shards);
        // The shards arrive before the window opens. The run with 0 comes second and proves that
        // the three star badges go out again, while the head's badge stays.
        Receive(DevServer::Wire::G2U_ItemList{.list = {{.cfgId = 2201, .num = shards}}});
        Open(WindowIDsStatic::PartnerWindow());
        DrainBadges();
        EXPECT_EQ(Exists(fmt::format("PartnerWindow/MainPage/starBtn/{}", kLit)), shards > 0);
        EXPECT_TRUE(Exists(fmt::format("PartnerWindow/MainPage/partnerList/#1/{}", kLit)))
            << "her head is lit by her open challenge, star or not";
        Tap("PartnerWindow/MainPage/levelBtn");
        DrainBadges();
        EXPECT_EQ(Exists(fmt::format("PartnerWindow/GrowPage/_tabs/starTab/{}", kLit)), shards > 0)
            << "seen from the level tab";
        Tap("PartnerWindow/GrowPage/_tabs/starTab");
        DrainBadges();
        EXPECT_EQ(Exists(fmt::format("PartnerWindow/GrowPage/starPage/starUpBtn/{}", kLit)), shards > 0);
        manager->Close(WindowIDsStatic::PartnerWindow());
        Settle();
    }
}

TEST_F(PartnerWindowsTest, OnlyAPartnerFoundOffersItsChallengeAndTheBondsAreOpenToAll)
{
    Open(WindowIDsStatic::PartnerWindow());
    struct Case {
        std::string_view partner;
        int32_t id;
        bool fights;
    };
    // The list position and the id happen to be equal here. Hoot comes first, so the button has to
    // appear when the choice moves on to an owned partner.
    for (const Case& c : {Case{"#3", 3, false}, Case{"#2", 2, true}, Case{"#1", 1, true}}) {
        SCOPED_TRACE(c.partner);
        Tap(fmt::format("PartnerWindow/partnerList/{}", c.partner));
        ASSERT_EQ(Exists("PartnerWindow/BtnFight"), c.fights);
        if (c.fights) {
            Tap("PartnerWindow/BtnFight");
            const auto fight = WindowIDsStatic::PartnerFightWindow()->windowInstance().As<PartnerFightWindow>();
            // Checked before fight is used: had the tap opened nothing, the test would stop here
            // and not read through the instance.
            ASSERT_TRUE(manager->IsWindowOpen(WindowIDsStatic::PartnerFightWindow()));
            EXPECT_EQ(fight->data()->id(), c.id);
            manager->Close(WindowIDsStatic::PartnerFightWindow());
            Settle();
        }
    }
    Tap("PartnerWindow/BtnTrammal");
    EXPECT_TRUE(manager->IsWindowOpen(WindowIDsStatic::PartnerTrammalWindow()));
}

TEST_F(PartnerWindowsTest, ABreakThroughTellsWhatTheLevelBelowOpened)
{
    // Shade is at level 3; the row of level 3 says what its break-through gave, and that of level 2 says nothing.
    struct Case {
        uint16_t level;
        std::string_view said;
    };
    for (const Case& c : {Case{4, "The partner broke through: every level now gives more."}, Case{3, ""}}) {
        SCOPED_TRACE(c.level);
        // The window below is given just the partner's id, so the level has to be in place before
        // it opens. Level 4 reads the row of level 3 and shows its text; level 3 reads the row of
        // level 2 and shows nothing.
        Receive(G2U_RolePartnerInfo{.list = {{.cfgId = 2, .lv = c.level}}});
        Open(WindowIDsStatic::PartnerBreakSuccessWindow(), int32_t{2});
        EXPECT_EQ(TextOf("PartnerBreakSuccessWindow/Tips"), c.said);
        manager->Close(WindowIDsStatic::PartnerBreakSuccessWindow());
        Settle();
    }
}

} // namespace
} // namespace TansyGame
