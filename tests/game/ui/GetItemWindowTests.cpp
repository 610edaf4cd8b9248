/*
 * Checks the window that lists what a player has just gained: the order of its entries, the
 * effects each reason adds, the flights of icons to their counters, the level-up that follows and
 * the height of the list. The window tests hand records to CommonUtils::ShowCommonItemTips, let
 * the window settle, then read its cells by path. Most leave with a tap on BtnBack, which closes
 * the list and sets off what comes after it. The icon caches and UnlockManager are shared state,
 * so the tests that depend on them clear them at the end.
 */
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ItemMessages.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/GetItemWindow.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "objects/vfx/GOU_VFXPlayer.h"
#include "support/game/WindowTest.h"

#include <map>
#include <string>

namespace TansyGame {
namespace {

Shared<Msg::Item> Item(int32_t id, int32_t num)
{
    auto item = MakeShared<Msg::Item>();
    item->m_cfgId = id;
    item->m_num = num;
    return item;
}

Shared<Msg::Equip> Equip(int32_t id)
{
    auto equip = MakeShared<Msg::Equip>();
    equip->m_cfgId = id;
    equip->m_level = 1;
    return equip;
}

class GetItems : public Testing::WindowTest {
protected:
    GetItems()
    {
        NetPlayer::Create();
        NetItem::Create();
    }
};

TEST_F(GetItems, ShowsTheItemsByIdThenTheEquipmentOneAfterAnother)
{
    const List<Shared<Msg::Item>> items{Item(202, 40), Item(101, 120), Item(201, 900)};
    const List<Shared<Msg::Equip>> equips{Equip(10101)};
    std::vector<int32_t> ids;
    // An entry is a variant of an item or an equipment record. Both have m_cfgId, so one generic
    // visitor reads the id of either.
    for (const GetItemWindow::Gained& gained : GetItemWindow::Order(items, equips)) {
        ids.push_back(std::visit([](const auto& record) { return record->m_cfgId; }, gained));
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{101, 201, 202, 10101}));

    CommonUtils::ShowCommonItemTips(items, equips, 18);
    Settle();
    RunSeconds(0.5);
    Screenshot("get_items");
    // Cells count from 1 in the order above: 101, 201, 202, then the equipment. So #1 reads the
    // 120 of item 101 and #3 the 40 of item 202.
    EXPECT_EQ(TextOf("GetItemWindow/ItemList/#1/Num"), "120");
    EXPECT_EQ(TextOf("GetItemWindow/ItemList/#3/Num"), "40");
    EXPECT_TRUE(Exists("GetItemWindow/ItemList/#4")) << "the equipment after the items";
    EXPECT_FALSE(Exists("GetItemWindow/ItemList/#5"));
    Tap("GetItemWindow/BtnBack");
    EXPECT_FALSE(Exists("GetItemWindow"));
}

TEST_F(GetItems, AMixOrAnAdvertsGainsPlayTheirOwnEffect)
{
    const List<Shared<Msg::Item>> items{Item(201, 900)};
    const auto effects = [this, &items](int32_t reason) {
        CommonUtils::ShowCommonItemTips(items, {}, reason);
        Settle();
        // The count is read while the window is still open, and the window is closed before the
        // next reason is tried.
        const int32_t playing =
            WindowIDsStatic::GetItemWindow()->windowInstance().As<GetItemWindow>()->vfxPlayer()->count();
        manager->Close(WindowIDsStatic::GetItemWindow());
        RunSeconds(5);
        return playing;
    };
    // Reasons 14 and 34 mix equipment, 40 pays an advert: each adds its effect to those of a plain gain's (18).
    const int32_t plain = effects(18);
    for (const int32_t reason : {14, 34, 40}) {
        EXPECT_EQ(effects(reason), plain + 1) << reason;
    }
}

TEST_F(GetItems, LeavingTheListSendsWhatItGainedFlyingToItsCounter)
{
    // The target for item 201 is registered before the list opens; a bare object serves, as only
    // its transform is needed.
    IconFlyDataManager::RegisterFlyIconToItem(201, SceneObject::Create("GoldCounter")->transform());
    CommonUtils::ShowCommonItemTips({Item(201, 900)}, {}, 18);
    Settle();
    RunSeconds(0.5);
    Tap("GetItemWindow/BtnBack");
    EXPECT_FALSE(Exists("GetItemWindow"));
    EXPECT_TRUE(manager->IsWindowOpen(WindowIDsStatic::IconFlyWindow())) << "the gold flies to its counter";
    IconFlyDataManager::ClearFlyToCache();
}

// Each item of the grant flies from its own cell, the one that reads its count, and only this grant's items fly: an
// earlier grant's stay behind, and the orb, shown like the rest, has no counter to reach and never flies.
TEST_F(GetItems, EachItemOfTheGrantFliesFromItsOwnCellAndNoEarlierGrantsDo)
{
    const auto flights = [this](const List<Shared<Msg::Item>>& items) {
        CommonUtils::ShowCommonItemTips(items, {}, 18);
        Settle();
        RunSeconds(0.5);
        std::map<int32_t, std::string> from; // each item that would fly, and the count its cell reads
        // The sources are matched to cells by object, so this runs before the tap that closes the
        // list. An item whose source is no cell of this list keeps an empty string and fails the
        // comparison.
        for (const auto& [id, data] : IconFlyDataManager::fromItems()) {
            std::string& shown = from[id];
            for (int32_t k = 1; Exists("GetItemWindow/ItemList/#" + std::to_string(k)); ++k) {
                const std::string cell = "GetItemWindow/ItemList/#" + std::to_string(k);
                if (data.obj == Node(cell).get()) {
                    shown = TextOf(cell + "/Num");
                }
            }
        }
        Tap("GetItemWindow/BtnBack");
        return from;
    };
    using Flights = std::map<int32_t, std::string>;
    EXPECT_EQ(flights({Item(202, 40), Item(200002, 3), Item(101, 120)}), (Flights{{101, "120"}, {202, "40"}}));
    // The second grant must yield 201 alone: 101 and 202 from the first would show up here if they
    // were kept.
    EXPECT_EQ(flights({Item(201, 900)}), (Flights{{201, "900"}}));
    IconFlyDataManager::ClearFlyFromCache();
}

TEST_F(GetItems, LeavingTheListShowsTheLevelThatItsExperienceReached)
{
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    // The gap between level 1 and curLv 2 is set by hand. The level-up must wait while the list is
    // open and show once it is left.
    player.level = 1;
    player.curLv = 2;
    UnlockManager::sharedInstance().UI_Init = true;
    CommonUtils::ShowCommonItemTips({Item(101, 120)}, {}, 18);
    Settle();
    RunSeconds(0.5);
    EXPECT_FALSE(Exists("LevelUpWindow"));
    Tap("GetItemWindow/BtnBack");
    Settle();
    EXPECT_FALSE(Exists("GetItemWindow"));
    EXPECT_TRUE(Exists("LevelUpWindow"));
    UnlockManager::Destroy();
}

TEST_F(GetItems, TheListGrowsByRowsUpToMostOfTheScreen)
{
    // Rows are the count divided by the columns, rounded up, and each row takes a cell and a
    // spacing, the last one too: 40 in 5 columns is 8 rows of 110, so 880. With cells of 168 and
    // spacing of 24 the same 8 rows would need 1536, more than the limit of 1230.77.
    const struct {
        int32_t count, columns;
        float cell, spacing, screen, height;
    } cases[] = {
        {40, 5, 100, 10, 2000, 880},        // 8 rows
        {40, 5, 168, 24, 1920, 1230.7693F}, // held to 0.64102566 of the screen
        {1, 4, 168, 24, 1920, 192},         // one row
        {0, 4, 168, 24, 1920, 0},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(GetItemWindow::ViewHeight(c.count, c.columns, c.cell, c.spacing, c.screen), c.height)
            << c.count << " in " << c.columns;
    }
}

} // namespace
} // namespace TansyGame
