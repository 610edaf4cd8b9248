#include "game/battle/session/BattleSkillPoolLink.h"

#include "game/battle/session/BattleScene.h"
#include "game/battle/world/GameWorld.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <optional>

namespace TansyGame {
namespace {

using Offer = Shared<List<int32_t>>;

/// Takes the place of the windows, and keeps the lists of numbers that each opening hands over, as an open window holds
/// them.
struct HeldLists final : WindowLink {
    bool OpenWith(std::string_view window, Args args) override
    {
        std::vector<Offer>& into = window == WindowNames::BattleSkillWindow ? offers : boxes;
        for (const OrvenKit::SValue& arg : args) {
            if (const Offer list = arg.Get<Offer>()) {
                into.push_back(list);
            }
        }
        return true;
    }
    std::vector<Offer> offers;
    std::vector<Offer> boxes;
};

class BattleSkillPoolLinkTest : public Testing::KitTest {
protected:
    BattleSkillPoolLinkTest()
    {
        Testing::LoadTables();
        game.Init();
        scene = BattleScene::Create();
        link.emplace(scene);
        auto windows = std::make_unique<HeldLists>();
        held = windows.get();
        WindowLink::Install(std::move(windows));
    }
    void TearDown() override
    {
        WindowLink::Install(std::make_unique<WindowLink>());
        game.UnInit();
        KitTest::TearDown();
    }

    /// The list that the choice's window was handed.
    Offer Choose(List<int32_t> groups)
    {
        link->ShowSkillChoice(groups);
        Offer offer = held->offers.at(0);
        held->offers.clear();
        return offer;
    }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Ref<BattleScene> scene;
    HeldLists* held = nullptr;
    std::optional<BattleSkillPoolLink> link;
};

// The pool writes its next draw into the lists it drew into, so a window is handed lists of its own: one that no window
// holds is written over whole, and while two are held a third is made, leaving both as they were.
TEST_F(BattleSkillPoolLinkTest, AWindowKeepsTheListItWasHandedWhateverIsOfferedNext)
{
    Offer first = Choose({1, 2});
    const Offer second = Choose({3});
    EXPECT_EQ(*first, (List<int32_t>{1, 2}));
    EXPECT_EQ(*second, (List<int32_t>{3}));

    const List<int32_t>* const freed = first.get();
    first = nullptr;
    const Offer third = Choose({4, 5});
    EXPECT_EQ(third.get(), freed) << "written over, taking no more room";
    EXPECT_EQ(*third, (List<int32_t>{4, 5}));

    const Offer fourth = Choose({6});
    EXPECT_EQ(*second, (List<int32_t>{3}));
    EXPECT_EQ(*third, (List<int32_t>{4, 5}));
    EXPECT_EQ(*fourth, (List<int32_t>{6}));
}

TEST_F(BattleSkillPoolLinkTest, AChestsWindowIsHandedItsReelsStopsAndItsPrizesEachInItsPlace)
{
    link->ShowSkillBox({}, {0, 2}, {1002});
    link->ShowSkillBox({}, {1}, {1003, 1004});
    ASSERT_EQ(held->boxes.size(), 4U);
    EXPECT_EQ(*held->boxes[0], (List<int32_t>{0, 2}));
    EXPECT_EQ(*held->boxes[1], (List<int32_t>{1002}));
    EXPECT_EQ(*held->boxes[2], (List<int32_t>{1}));
    EXPECT_EQ(*held->boxes[3], (List<int32_t>{1003, 1004}));
}

TEST_F(BattleSkillPoolLinkTest, AnyStartUpLevelButNoneMarksTheBattlesStartUpLevel)
{
    for (const auto& [level, marked] : {std::pair{0, false}, std::pair{1, true}, std::pair{2, true}}) {
        SCOPED_TRACE(level);
        link->SetStartUpLevel(level);
        EXPECT_EQ(scene->startUpLevel, marked);
    }
}

} // namespace
} // namespace TansyGame
