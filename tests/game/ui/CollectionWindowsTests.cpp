#include "devserver/wire/CollectionWire.h"
#include "devserver/wire/ItemWire.h"
#include "engine/render/textures/Sprite.h"
#include "game/features/growth/CollectionTrammalData.h"
#include "game/features/growth/NetCollection.h"
#include "game/guides/RedPointSystem.h"
#include "game/tables/growth/Collection.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/growth/CollectionWindow.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <vector>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

constexpr int32_t kPolish = 204001;
constexpr int32_t kShard = 204002;
constexpr int32_t kWildShard = 204003;
constexpr int32_t kGold = 201;

/// The sample's six collections: a crown (quality 40) and a ring, beads and a shield, a map and a medal. All cost 5
/// shards to activate and 10 a star, which wild shards make up for but for the medal; level L costs 2L polish, and
/// gold from level 5 on; star S caps the level at 10 + 2(S - 1).
class CollectionWindows : public Testing::BattleWindowTest {
protected:
    CollectionWindows() { NetCollection::Create(); }
    ~CollectionWindows() override { NetCollection::Destroy(); }

    struct Owned {
        int32_t id, level, star, condCount = 0;
    };
    void Own(std::vector<Owned> owned)
    {
        NetCollection::sharedInstance().Init();
        Wire::G2U_CollectionInfo info;
        for (const Owned& o : owned) {
            info.list.push_back({.cfgId = o.id,
                                 .level = static_cast<uint16_t>(o.level),
                                 .star = static_cast<int8_t>(o.star),
                                 .condCount = o.condCount});
        }
        Receive(info);
    }
    void Hold(std::vector<Wire::Item> items) { Receive(Wire::G2U_ItemList{.list = std::move(items)}); }

    /// Opens the bonds with bond 1 active at level 1 and able to rise, which puts it first. Bond 2 comes after it,
    /// waiting to be activated only when every one of its members is held.
    void OpenBondsWithTheFirstRising(std::vector<Owned> owned, bool secondWaits)
    {
        Own(std::move(owned));
        Receive(Wire::G2U_CollectionInfo{.trammels = {101}});
        Open(WindowIDsStatic::CollectionTrammalWindow());
        EXPECT_THAT(TextOf("CollectionTrammalWindow/Bonds/#1/title"), testing::StartsWith("Royal treasures Lv.1"));
        EXPECT_TRUE(Exists("CollectionTrammalWindow/Bonds/#1/level_up_btn"));
        EXPECT_THAT(TextOf("CollectionTrammalWindow/Bonds/#2/title"), testing::StartsWith("Old road finds"));
        EXPECT_EQ(Exists("CollectionTrammalWindow/Bonds/#2/active_btn"), secondWaits);
    }

    void OpenDetail(int32_t id)
    {
        WindowIDsStaticCache::TryGetOrOpenWindow(WindowIDsStatic::CollectionDetailWindow(),
                                                 {SValue::Ctor(DBConfig::Collection::Get(id))});
        Settle();
    }
    static CollectionDetailWindow::WindowType DetailType()
    {
        return WindowIDsStatic::CollectionDetailWindow()->windowInstance().As<CollectionDetailWindow>()->windowType();
    }
    /// The names shown by the list's cells, top to bottom.
    static std::vector<std::string> ListedNames(int32_t count)
    {
        std::vector<std::string> names;
        for (int32_t i = 1; i <= count; ++i) {
            names.push_back(TextOf(fmt::format("CollectionWindow/Collections/Content/#{}/Item/TxtName", i)));
        }
        return names;
    }
};

TEST(CollectionSorting, ByLevelOrQualityTheOtherBreaksATieAndThenTheLowerIdComesFirst)
{
    using Sort = CollectionWindow::SortType;
    const std::vector<CollectionWindow::CollectionData> entries = {{.id = 4, .lv = 2, .quality = 20},
                                                                   {.id = 3, .lv = 5, .quality = 20},
                                                                   {.id = 1, .lv = 5, .quality = 20},
                                                                   {.id = 2, .lv = 5, .quality = 30},
                                                                   {.id = 5, .lv = 9, .quality = 10}};
    const struct {
        Sort sort;
        std::vector<int32_t> ids;
    } cases[] = {{Sort::Lv, {5, 2, 1, 3, 4}}, {Sort::Quality, {2, 1, 3, 4, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int32_t>(c.sort));
        std::vector<int32_t> ids;
        for (const CollectionWindow::CollectionData& entry : CollectionWindow::Sorted(entries, c.sort)) {
            ids.push_back(entry.id);
        }
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(CollectionWindows, ListWhatCanBeActivatedFirstThenWhatCanGrowThenTheOwned)
{
    // Shards to activate any one, and wild shards to make up a star: the ring and the shield can grow, while the map,
    // at its last star and short of the polish for level 11, cannot.
    Own({{2, 1, 1}, {4, 1, 1}, {5, 10, 10}});
    Hold({{.cfgId = kShard, .num = 5}, {.cfgId = kWildShard, .num = 5}, {.cfgId = kPolish, .num = 2}});
    Open(WindowIDsStatic::CollectionWindow());
    // Level and star both count 1, so the ring and the shield stand in the order of their ids.
    EXPECT_THAT(ListedNames(6),
                testing::ElementsAre("Sun Crown", "Amber Beads", "Old Medal", "Moon Ring", "Oak Shield", "Star Map"));
    EXPECT_EQ(TextOf("CollectionWindow/BtnSort"), "Sort: default");

    Tap("CollectionWindow/BtnSort");
    EXPECT_EQ(TextOf("CollectionWindow/BtnSort"), "Sort: level");
    // The map's level 10 first; then the two at level 1, the ring's quality 30 over the shield's 20; the unowned last,
    // by quality.
    EXPECT_THAT(ListedNames(6),
                testing::ElementsAre("Star Map", "Moon Ring", "Oak Shield", "Sun Crown", "Amber Beads", "Old Medal"));
    Tap("CollectionWindow/BtnSort");
    EXPECT_EQ(TextOf("CollectionWindow/BtnSort"), "Sort: quality");
    EXPECT_THAT(ListedNames(6),
                testing::ElementsAre("Sun Crown", "Moon Ring", "Amber Beads", "Star Map", "Oak Shield", "Old Medal"));
    Tap("CollectionWindow/BtnSort");
    EXPECT_EQ(TextOf("CollectionWindow/BtnSort"), "Sort: default");
    Screenshot("collections");

    Tap("CollectionWindow/Collections/Content/#1/Item/BtnDetail");
    EXPECT_EQ(TextOf("CollectionDetailWindow/TxtCollectionName"), "Sun Crown");
}

TEST_F(CollectionWindows, AnUnownedCollectionShowsWhatItCanReachAndIsActivated)
{
    Own({});
    OpenDetail(1);
    EXPECT_EQ(DetailType(), CollectionDetailWindow::WindowType::Active);
    // The crown's attack at ten stars and the table's highest level, 20: 200 + 2 x 19.
    EXPECT_EQ(TextOf("CollectionDetailWindow/TxtBaseProperty"), "238");
    EXPECT_EQ(SpriteOf("CollectionDetailWindow/ImgBasePropertyIcon"), "ATK");
    EXPECT_TRUE(Exists("CollectionDetailWindow/ObjMax"));
    EXPECT_FALSE(Exists("CollectionDetailWindow/Tabs"));
    EXPECT_FALSE(Exists("CollectionDetailWindow/BtnUpLv"));
    EXPECT_TRUE(Exists("CollectionDetailWindow/CostList/#1"));
    EXPECT_FALSE(Exists("CollectionDetailWindow/CostList/#2"));
    // Quality 40: the third badge and the fourth tier's name.
    EXPECT_EQ(SpriteOf("CollectionDetailWindow/Quality"), "quality_3");
    EXPECT_EQ(TextOf("CollectionDetailWindow/QualityName"), "Epic");

    Tap("CollectionDetailWindow/BtnActive");
    EXPECT_TRUE(TakeSent<Wire::U2G_CollectionActive>().empty()) << "no shards";
    EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), "Not enough materials");

    Hold({{.cfgId = kShard, .num = 5}});
    Tap("CollectionDetailWindow/BtnActive");
    ASSERT_EQ(TakeSent<Wire::U2G_CollectionActive>().size(), 1U);
    Receive(Wire::G2U_CollectionActiveResult{.cfgId = 1, .result = 0});
    Settle();
    EXPECT_EQ(DetailType(), CollectionDetailWindow::WindowType::UpLevel) << "a new collection goes on to its levels";
    EXPECT_TRUE(Exists("CollectionDetailWindow/Tabs/TogUpLv/WhenOn"));
    EXPECT_TRUE(Exists("CollectionDetailWindow/BtnUpLv"));
    EXPECT_FALSE(Exists("CollectionDetailWindow/BtnActive"));
    EXPECT_EQ(TextOf("CollectionDetailWindow/TxtBaseProperty"), "20");
}

TEST_F(CollectionWindows, TheQuickButtonClimbsAsFarAsTheMaterialsReach)
{
    struct Case {
        std::string_view name;
        int32_t level, star, polish, gold;
        int32_t requested;
    };
    // Steps 3 and 4 cost 6 and 8 polish, step 5 10 polish and 500 gold. Star 4 caps at 16, star 2 at 12.
    const Case cases[] = {
        {"two steps held", 3, 4, 14, 0, 5},
        {"none held", 3, 4, 5, 0, 0},
        {"the cap comes first", 8, 2, 1000, 100000, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own({{2, c.level, c.star}});
        Hold({{.cfgId = kPolish, .num = c.polish}, {.cfgId = kGold, .num = c.gold}});
        OpenDetail(2);
        ASSERT_EQ(DetailType(), CollectionDetailWindow::WindowType::UpLevel);
        Tap("CollectionDetailWindow/BtnQueckUpLv");
        const std::vector<Wire::U2G_CollectionUpLevel> sent = TakeSent<Wire::U2G_CollectionUpLevel>();
        if (c.requested == 0) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), "Not enough materials");
        } else {
            ASSERT_EQ(sent.size(), 1U);
            EXPECT_EQ(sent[0].level, c.requested) << "the request names the level to reach";
        }
        manager->Close(WindowIDsStatic::CollectionDetailWindow());
        Settle();
    }

    // At the cap of its star the level buttons make way for the cap's text.
    Own({{2, 10, 1}});
    OpenDetail(2);
    EXPECT_FALSE(Exists("CollectionDetailWindow/BtnUpLv"));
    EXPECT_FALSE(Exists("CollectionDetailWindow/BtnQueckUpLv"));
    EXPECT_EQ(TextOf("CollectionDetailWindow/MaxText"), "The level cap of this star is reached. Raise the star first.");
}

TEST_F(CollectionWindows, ALevelShortOfOneOfItsCostsNamesThatOne)
{
    struct Case {
        std::string_view name;
        int32_t level, polish;
        std::string_view tip, gold;
    };
    // Step 3 costs 6 polish; step 5 costs 10 polish and 500 gold, and no gold is held.
    const Case cases[] = {
        {"short of polish", 3, 5, "Not enough Polish", ""},
        {"polish held, short of gold", 5, 10, "Not enough Gold", "0/500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own({{2, c.level, 4}});
        Hold({{.cfgId = kPolish, .num = c.polish}});
        OpenDetail(2);
        ASSERT_EQ(DetailType(), CollectionDetailWindow::WindowType::UpLevel);
        EXPECT_EQ(Exists("CollectionDetailWindow/CostList/#2"), !c.gold.empty());
        if (!c.gold.empty()) {
            EXPECT_EQ(TextOf("CollectionDetailWindow/CostList/#2/CostCount"), c.gold) << "held of needed";
        }
        Tap("CollectionDetailWindow/BtnUpLv");
        EXPECT_TRUE(TakeSent<Wire::U2G_CollectionUpLevel>().empty());
        EXPECT_EQ(TextOf("RollUpTipsWindow/#1"), c.tip);
        // Polish has no place to be had; the gold lacking is offered where gold is bought.
        EXPECT_EQ(Exists("QuickBuyGoldWindow"), !c.gold.empty());
        manager->Close(WindowIDsStatic::ResGetWayWindow());
        manager->Close(WindowIDsStatic::QuickBuyGoldWindow());
        manager->Close(WindowIDsStatic::CollectionDetailWindow());
        RunSeconds(6);
    }
}

TEST_F(CollectionWindows, AStarShortOfShardsSpendsSubstitutesOrSaysItIsShort)
{
    struct Case {
        std::string_view name;
        int32_t id, shards, wild;
        bool substitutes, asks, tip;
    };
    const Case cases[] = {
        {"seven substitutes for seven missing", 2, 3, 7, true, true, false},
        {"six for seven", 2, 3, 6, true, false, true},
        {"a collection without substitutes", 6, 3, 50, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own({{c.id, 1, 1}});
        Hold({{.cfgId = kShard, .num = c.shards}, {.cfgId = kWildShard, .num = c.wild}});
        OpenDetail(c.id);
        Tap("CollectionDetailWindow/Tabs/TogUpStar");
        ASSERT_EQ(DetailType(), CollectionDetailWindow::WindowType::UpStar);
        // The wild shards held stand beside the cost, with their own icon.
        EXPECT_EQ(Exists("CollectionDetailWindow/CommonCostObj"), c.substitutes);
        if (c.substitutes) {
            EXPECT_EQ(SpriteOf("CollectionDetailWindow/CommonCostIcon"), "key");
            EXPECT_EQ(TextOf("CollectionDetailWindow/CommonCostNum"), std::to_string(c.wild));
        }
        Tap("CollectionDetailWindow/BtnUpStar");
        EXPECT_EQ(Exists("ItemChangeConfirmWindow"), c.asks);
        EXPECT_EQ(Exists("RollUpTipsWindow/#1") && TextOf("RollUpTipsWindow/#1") == "Not enough materials", c.tip);
        EXPECT_EQ(log.Take("[Tips]: Not enough materials"), c.tip ? 1 : 0) << "told once";
        EXPECT_TRUE(TakeSent<Wire::U2G_CollectionUpStar>().empty()) << "nothing before the answer";
        if (c.asks) {
            EXPECT_EQ(TextOf("ItemChangeConfirmWindow/ItemFrom/num"), "7");
            EXPECT_EQ(TextOf("ItemChangeConfirmWindow/ItemTo/num"), "7");
            Screenshot("substitute");
            Tap("ItemChangeConfirmWindow/BtnYes");
            EXPECT_EQ(TakeSent<Wire::U2G_CollectionUpStar>().size(), 1U);
            EXPECT_FALSE(Exists("ItemChangeConfirmWindow"));
        }
        manager->Close(WindowIDsStatic::CollectionDetailWindow());
        RunSeconds(6);
    }
}

TEST_F(CollectionWindows, EachTabWearsItsBadgeOnlyWhileItsOwnStepIsAffordable)
{
    RedPointSystem::Create();
    RedPointSystem::sharedInstance().Init();
    // The ring and the medal at level 1 and star 1: a next level wants 2 polish, a next star 10 shards, which wild
    // shards make up for the ring alone.
    struct Case {
        std::string_view name;
        int32_t shown, polish, shards, wild;
        bool level, star;
    };
    const Case cases[] = {
        {"polish alone", 2, 2, 0, 0, true, false},
        {"shards alone", 2, 0, 10, 0, false, true},
        {"wild shards for the ring", 2, 0, 0, 10, false, true},
        {"the medal, whose star the ring's substitutes do not make", 6, 0, 0, 10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own({{2, 1, 1}, {6, 1, 1}});
        Hold({{.cfgId = kPolish, .num = c.polish},
              {.cfgId = kShard, .num = c.shards},
              {.cfgId = kWildShard, .num = c.wild}});
        OpenDetail(c.shown);
        DrainBadges();
        EXPECT_EQ(Exists("CollectionDetailWindow/Tabs/TogUpLv/RedPoint/RedPointObjs/News"), c.level);
        EXPECT_EQ(Exists("CollectionDetailWindow/Tabs/TogUpStar/RedPoint/RedPointObjs/News"), c.star);
        manager->Close(WindowIDsStatic::CollectionDetailWindow());
        Settle();
    }
    RedPointSystem::Destroy();
}

TEST_F(CollectionWindows, AStarEffectCountsItsStepsUpToItsLastAsItsRowSays)
{
    // The shield's two effects: one that shows its steps alone, in tens, and one that shows its words as they are.
    RestartWith({}, {{"CollectionEffect", "id,des,count_show,cond_step,max_step\n"
                                          "41,1000393,2,10,5\n42,1000393,0,1,5\n"}});
    Connect();
    struct Case {
        int32_t count;
        std::string_view steps;
    };
    for (const Case& c : {Case{27, "Left: 2"}, Case{73, "Left: 5"}}) {
        SCOPED_TRACE(c.count);
        Own({{4, 1, 7, c.count}});
        OpenDetail(4);
        EXPECT_EQ(TextOf("CollectionDetailWindow/ListProperty/#1/Text"), c.steps);
        EXPECT_EQ(TextOf("CollectionDetailWindow/ListProperty/#2/Text"), "Left: {0}");
        manager->Close(WindowIDsStatic::CollectionDetailWindow());
        Settle();
    }
}

TEST_F(CollectionWindows, TheNextStarAndItsEffectsShowInTheirTier)
{
    // The shield at star 6 of tiers of 5: its next star is 7, which opens its second effect.
    Own({{4, 1, 6, 3}});
    Hold({{.cfgId = kShard, .num = 10}});
    OpenDetail(4);
    ASSERT_EQ(DetailType(), CollectionDetailWindow::WindowType::UpStar);
    EXPECT_TRUE(Exists("CollectionDetailWindow/NextStarPropertyNode"));
    // Attack 120 at star 6, 140 at star 7.
    EXPECT_EQ(TextOf("CollectionDetailWindow/TxtBaseProperty"), "120");
    EXPECT_EQ(TextOf("CollectionDetailWindow/NextStarProperty"), "140");

    const std::string second = "CollectionDetailWindow/ListProperty/#2/Text";
    EXPECT_EQ(SpriteOf(second + "/unlock"), "collection_star_2");
    EXPECT_EQ(TextOf(second + "/unlock/star"), "x2");
    EXPECT_EQ(TextOf(second), "Patrol gold +2% each time it grows (3/5)") << "a count of 3 in steps of 1";
    EXPECT_NE(Node(second)->GetComponent<UIText>()->color(), Engine::Color::White()) << "what the next star brings";
    EXPECT_EQ(TextOf("CollectionDetailWindow/ListProperty/#1/Text"), "Attack +3 each time it grows (3/5)");
    EXPECT_FALSE(Exists("CollectionDetailWindow/ListProperty/#1/Text/lock"));
    Screenshot("detail");

    // At the last star the star button makes way for the text.
    Own({{4, 1, 10}});
    manager->Close(WindowIDsStatic::CollectionDetailWindow());
    Settle();
    OpenDetail(4);
    Tap("CollectionDetailWindow/Tabs/TogUpStar");
    EXPECT_FALSE(Exists("CollectionDetailWindow/BtnUpStar"));
    EXPECT_EQ(TextOf("CollectionDetailWindow/MaxText"), "All stars are reached");
}

TEST_F(CollectionWindows, GrownConditionsAreNoticedOneAfterAnother)
{
    Own({{1, 1, 1}, {2, 1, 1}, {5, 1, 1}});
    for (const int32_t id : {1, 2, 5}) {
        Receive(Wire::G2U_CollectionCondCount{.cfgId = id, .condCount = 2});
    }
    Open(WindowIDsStatic::CollectionWindow());
    EXPECT_EQ(TextOf("CollectionDetailWindow/TxtCollectionName"), "Sun Crown");
    EXPECT_TRUE(Exists("CollectionDetailWindow/ShowPropertyNode"));
    EXPECT_FALSE(Exists("CollectionDetailWindow/BtnShowPropertyClose"));
    EXPECT_FALSE(Exists("CollectionDetailWindow/BtnUpLv"));

    Tap("CollectionDetailWindow/BtnShowPropertyNext");
    RunSeconds(0.5);
    EXPECT_EQ(TextOf("CollectionDetailWindow/TxtCollectionName"), "Moon Ring");
    Tap("CollectionDetailWindow/BtnShowPropertySkip");
    RunSeconds(0.5);
    EXPECT_FALSE(Exists("CollectionDetailWindow")) << "skipped";

    // Seen now: closing and opening again notices nothing.
    manager->Close(WindowIDsStatic::CollectionWindow());
    Settle();
    Open(WindowIDsStatic::CollectionWindow());
    EXPECT_FALSE(Exists("CollectionDetailWindow"));
}

TEST_F(CollectionWindows, BondsThatCanRiseComeFirst)
{
    // Bond 1 (crown, ring, beads) is active at level 1, its members at 3 stars; bond 2 lacks the medal.
    OpenBondsWithTheFirstRising({{1, 1, 3}, {2, 1, 3}, {3, 1, 3}, {4, 1, 1}, {5, 1, 1}}, false);
    Screenshot("bonds");

    Tap("CollectionTrammalWindow/Bonds/#1/level_up_btn");
    ASSERT_EQ(TakeSent<Wire::U2G_CollectionTrammels>().at(0).cfgId, 102);
    Receive(Wire::G2U_CollectionTrammelsResult{.cfgId = 102, .result = 0});
    Settle();
    EXPECT_THAT(TextOf("CollectionTrammalWindow/Bonds/#1/title"), testing::StartsWith("Royal treasures Lv.2"));
    EXPECT_FALSE(Exists("CollectionTrammalWindow/Bonds/#1/level_up_btn")) << "level 3 wants 5 stars";
}

TEST_F(CollectionWindows, ABondThatCanRiseComesBeforeOneThatCanBeActivated)
{
    // Bond 1 can rise to level 2; bond 2 has all its members now, and waits to be activated.
    OpenBondsWithTheFirstRising({{1, 1, 3}, {2, 1, 3}, {3, 1, 3}, {4, 1, 1}, {5, 1, 1}, {6, 1, 1}}, true);
}

TEST_F(CollectionWindows, TheButtonsOfABondThatCanRiseOrBeActivatedWearTheirBadges)
{
    RedPointSystem::Create();
    RedPointSystem::sharedInstance().Init();
    OpenBondsWithTheFirstRising({{1, 1, 3}, {2, 1, 3}, {3, 1, 3}, {4, 1, 1}, {5, 1, 1}, {6, 1, 1}}, true);
    DrainBadges();
    EXPECT_TRUE(Exists("CollectionTrammalWindow/Bonds/#1/level_up_btn/RedPoint/RedPointObjs/News"));
    EXPECT_TRUE(Exists("CollectionTrammalWindow/Bonds/#2/active_btn/RedPoint/RedPointObjs/News"));
    RedPointSystem::Destroy();
}

} // namespace
} // namespace TansyGame
