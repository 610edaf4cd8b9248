#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PlayerWire.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/RedPointSystem.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/growth/StorageWindow.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"

#include <fmt/format.h>

namespace TansyGame {
namespace {

using DevServer::Wire::Equip;

/// The bag of the sample content, which lists four cells a row: a worn wand, five spare pieces (sword 10201, bow
/// 10301, helmet 20101, coat 30101, boots 40101) and, when held, gold and diamonds.
class StorageWindowTest : public Testing::BattleWindowTest {
protected:
    StorageWindowTest()
    {
        // The hero and the weapons are models, which come from the pools.
        SceneObjectPool::sharedInstance();
        NetPlayer::Create();
        NetRole::Create();
        RedPointSystem::Create();
    }

    void Own(std::vector<DevServer::Wire::Item> items)
    {
        Receive(DevServer::Wire::G2U_ItemList{
            .list = std::move(items),
            .equipList = {{1, 10101, 1}, {2, 10201, 1}, {3, 10301, 3}, {4, 20101, 1}, {5, 30101, 1}, {6, 40101, 2}}});
        Receive(DevServer::Wire::G2U_PlayerData{.data = {.level = 1}, .equipList = {{.pos = 1, .id = 1}}});
        NetPlayer::sharedInstance().playerData().InitAllProperty();
    }

    static std::string Row(int32_t index) { return fmt::format("StorageWindow/EquipScroll/Content/#{}", index + 1); }
};

TEST_F(StorageWindowTest, ListTheSparePiecesInRowsAndTheItemsUnderTheirTitle)
{
    Own({{201, 500}, {202, 30}});
    const Ref<StorageWindow> window = Open(WindowIDsStatic::StorageWindow()).As<StorageWindow>();

    // Five pieces make a row of four and one of one; the items' title is row 2 and the items row 3.
    EXPECT_EQ(window->equipList().size(), 5U) << "the worn wand is not listed";
    EXPECT_EQ(Node(Row(0) + "/ItemGroup")->childCount(), 4);
    EXPECT_TRUE(Exists(Row(1) + "/ItemGroup/#1"));
    EXPECT_FALSE(Exists(Row(1) + "/ItemGroup/#2"));
    EXPECT_FALSE(Exists(Row(1) + "/Title"));
    EXPECT_EQ(TextOf(Row(2) + "/Title/TitleText"), "Items");
    EXPECT_FALSE(Exists(Row(2) + "/ItemGroup"));
    EXPECT_TRUE(Exists(Row(3) + "/ItemGroup/#2"));
    EXPECT_FALSE(Exists(Row(4)));

    // Levels show from 2 on in the list, and always in a worn position.
    EXPECT_EQ(TextOf("StorageWindow/Position1/Full/Lv"), "Lv.1");
    const std::vector<StorageWindow::EquipData>& listed = window->equipList();
    for (size_t i = 0; i < listed.size(); ++i) {
        const std::string level =
            TextOf(fmt::format("{}/ItemGroup/#{}/Lv", Row(static_cast<int32_t>(i / 4)), i % 4 + 1));
        EXPECT_EQ(level, listed[i].lv > 1 ? fmt::format("Lv.{}", listed[i].lv) : "") << listed[i].cid;
    }
    EXPECT_TRUE(Exists("StorageWindow/Position7/Lock")) << "position 7 opens at level 10";
    Tap("StorageWindow/Position7/Lock");
    EXPECT_EQ(log.Take("This slot opens at level 10"), 1) << "and its lock says so";
    EXPECT_TRUE(Exists("StorageWindow/Position8/Lock"));
    Tap("StorageWindow/Position8/Lock");
    EXPECT_EQ(log.Take("This slot opens at level 20"), 1) << "the last position's own level";
    EXPECT_FALSE(Exists("StorageWindow/Position6/Lock")) << "open from the start";
    EXPECT_FALSE(Exists("StorageWindow/Position1/Lock"));
    EXPECT_TRUE(Exists("StorageWindow/Position2/Empty"));
    Screenshot("storage");
}

TEST_F(StorageWindowTest, TheHeroHoldsTheWornWeaponInItsHandAndLetsItGoWithTheWindow)
{
    Own({});
    const auto held = [] {
        // What the hero holds at its hand, by name.
        std::vector<std::string> names;
        const Ref<Transform> hand = Node("StorageWindow/RoleNode/slot/hand");
        for (int32_t i = 0; i < hand->childCount(); ++i) {
            const std::string name = hand->child(i)->sceneObject()->name();
            names.push_back(name.substr(0, name.find('(')));
        }
        return names;
    };
    Open(WindowIDsStatic::StorageWindow());
    EXPECT_EQ(held(), (std::vector<std::string>{"wand"}));

    struct Case {
        std::string_view name;
        int64_t worn;
        std::vector<std::string> held;
    };
    const Case cases[] = {
        {"the sword put on", 2, {"sword"}},
        {"the bow in its place", 3, {"bow"}},
        {"none: the wand a hero holds without one", 0, {"wand"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Receive(DevServer::Wire::G2U_EquipResult{.pos = 1, .id = c.worn});
        Settle();
        EXPECT_EQ(held(), c.held);
    }

    // The models go back with the window, and come again with it.
    const Ref<Transform> roleNode = Node("StorageWindow/RoleNode");
    ASSERT_EQ(roleNode->childCount(), 1);
    const Ref<Transform> hand = Node("StorageWindow/RoleNode/slot/hand");
    manager->Close(WindowIDsStatic::StorageWindow());
    Settle();
    EXPECT_EQ(roleNode->childCount(), 0);
    EXPECT_EQ(hand->childCount(), 0);
    Open(WindowIDsStatic::StorageWindow());
    EXPECT_EQ(held(), (std::vector<std::string>{"wand"}));
}

TEST_F(StorageWindowTest, ShowTheEmptyBagWithoutATitleRow)
{
    Receive(DevServer::Wire::G2U_ItemList{.list = {{102, 5}}, .equipList = {{1, 10101, 1}}});
    Receive(DevServer::Wire::G2U_PlayerData{.equipList = {{.pos = 1, .id = 1}}});
    Open(WindowIDsStatic::StorageWindow());
    EXPECT_TRUE(Exists("StorageWindow/List/Empty")) << "energy is no item of the bag, and the wand is worn";
    EXPECT_FALSE(Exists("StorageWindow/EquipScroll"));
    EXPECT_TRUE(Exists("StorageWindow/BtnMix"));

    // Pieces without items have no title row.
    Receive(DevServer::Wire::G2U_ItemList{.equipList = {{1, 10101, 1}, {2, 10201, 1}}});
    Sig().Player.ChangeEquip.Raise();
    Settle();
    EXPECT_FALSE(Exists("StorageWindow/List/Empty"));
    EXPECT_TRUE(Exists(Row(0) + "/ItemGroup/#1"));
    EXPECT_FALSE(Exists(Row(1)));

    // The merge button leads to the merge, with no piece chosen yet.
    Tap("StorageWindow/BtnMix");
    EXPECT_TRUE(Exists("EquipMixWindow/m_SelectEquipTips"));
}

TEST_F(StorageWindowTest, ShowAnItemsNewCountAndLeaveOutOneUsedUp)
{
    // The forge box opens into gold: the bag follows the change while open, and the last box leaves it.
    Own({{201, 2000}, {207001, 1}});
    Open(WindowIDsStatic::StorageWindow());
    EXPECT_TRUE(Exists(Row(3) + "/ItemGroup/#2"));
    Receive(DevServer::Wire::G2U_ItemChange{.changeList = {{201, 2500}, {207001, 0}},
                                            .reason = static_cast<int8_t>(DevServer::Wire::ItemChangeType::ItemUse)});
    Settle();
    EXPECT_EQ(TextOf(Row(3) + "/ItemGroup/#1/Num"), "2500");
    EXPECT_FALSE(Exists(Row(3) + "/ItemGroup/#2")) << "no box is left to open";

    // So it stays when the bag opens again.
    manager->Close(WindowIDsStatic::StorageWindow());
    Settle();
    Open(WindowIDsStatic::StorageWindow());
    EXPECT_FALSE(Exists(Row(3) + "/ItemGroup/#2"));
}

TEST_F(StorageWindowTest, SortByEachKeyInTurnAndKeepTiesInTheStoresOrder)
{
    using Sort = StorageWindow::SortType;
    const auto piece = [](int64_t id, int32_t qual, int32_t lv, int32_t slot, int32_t order) {
        return StorageWindow::EquipData{.id = id, .qual = qual, .lv = lv, .slot = slot, .order = order};
    };
    // 1 and 2 tie on level and order, so quality decides; 3 and 4 tie on everything and keep their order.
    const std::vector<StorageWindow::EquipData> pieces{piece(1, 20, 5, 2, 1), piece(2, 30, 5, 3, 1),
                                                       piece(3, 10, 1, 1, 0), piece(4, 10, 1, 1, 0),
                                                       piece(5, 40, 2, 1, 2)};
    struct Case {
        Sort sort;
        std::vector<int64_t> ids;
    };
    for (const Case& c : {Case{Sort::Slot, {5, 3, 4, 1, 2}}, Case{Sort::Lv, {2, 1, 5, 3, 4}},
                          Case{Sort::Quailty, {5, 2, 1, 3, 4}}, Case{Sort::Max, {1, 2, 3, 4, 5}}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.sort));
        std::vector<StorageWindow::EquipData> sorted = pieces;
        StorageWindow::SortEquips(sorted, c.sort);
        std::vector<int64_t> ids;
        for (const StorageWindow::EquipData& p : sorted) {
            ids.push_back(p.id);
        }
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(StorageWindowTest, CycleTheSortFromQualityBackToQuality)
{
    Own({});
    const Ref<StorageWindow> window = Open(WindowIDsStatic::StorageWindow()).As<StorageWindow>();
    EXPECT_EQ(TextOf("StorageWindow/Sort"), "By quality");
    EXPECT_EQ(window->equipList().front().cid, 10201) << "the sword has the highest order";
    struct Step {
        std::string_view label;
        StorageWindow::SortType sort;
        int32_t first;
    };
    for (const Step& step :
         {Step{"By slot", StorageWindow::SortType::Slot, 10201}, Step{"By level", StorageWindow::SortType::Lv, 10301},
          Step{"By quality", StorageWindow::SortType::Quailty, 10201}}) {
        Tap("StorageWindow/Sort");
        EXPECT_EQ(TextOf("StorageWindow/Sort"), step.label);
        EXPECT_EQ(window->sortType(), step.sort);
        EXPECT_EQ(window->equipList().front().cid, step.first) << step.label;
    }
}

TEST_F(StorageWindowTest, CountAChangedPropertyUpFromTheLastShownValue)
{
    Own({});
    Open(WindowIDsStatic::StorageWindow());
    // The first showing sets each of the hero's values at once.
    const std::pair<std::string_view, std::string_view> shown[] = {{"HP", "1100"}, {"ATK", "130"}, {"DEF", "20"}};
    for (const auto& [stat, value] : shown) {
        EXPECT_EQ(TextOf("StorageWindow/" + std::string(stat)), value) << stat;
    }
    const std::string before = TextOf("StorageWindow/HP");

    // Wearing the coat adds 80 hit points: the text swells, counts for half a second and ends on the new value.
    Receive(DevServer::Wire::G2U_PlayerData{.equipList = {{.pos = 1, .id = 1}, {.pos = 3, .id = 5}}});
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    player.CalculateEquipBaseProperty();
    player.GetPlayerProperty();
    Sig().Player.PropertyChange.Raise();
    EXPECT_FLOAT_EQ(Node("StorageWindow/HP")->localScale().x, 1.2F);
    RunSeconds(0.6);
    EXPECT_EQ(TextOf("StorageWindow/HP"), std::to_string(std::stoi(before) + 80));
    EXPECT_FLOAT_EQ(Node("StorageWindow/HP")->localScale().x, 1.0F);
}

} // namespace
} // namespace TansyGame
