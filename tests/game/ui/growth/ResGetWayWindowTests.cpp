/*
 * Checks the window that tells where an item comes from, in its two forms: opened with a needed
 * and a held amount it speaks of the shortage, and opened with the item alone it describes the
 * item. The fixture replaces the Item and MainMenu tables first and then creates the singletons.
 */
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/guides/UnlockManager.h"
#include "game/tables/Item.h"
#include "game/tools/GameSetting.h"
#include "game/ui/UI.h"
#include "support/game/WindowTest.h"

namespace TansyGame {
namespace {

/// Crystals 900 come from three places, whose menus describe them; the second is the settings page.
class ResGetWayWindowTest : public Testing::WindowTest {
protected:
    ResGetWayWindowTest()
    {
        // The lack_jump column holds MainMenu ids parted by spaces, and their order is the order
        // of the list. String 3600001 is both the description of the first place and the name of
        // the second, so showing names instead of descriptions would fail the check of #1.
        RestartWith({}, {{"Item", "id,name,des,lack_des,lack_jump,icon,quality,bag_type\n"
                                  "900,2000201,2000211,3625020,100091 100092 100093,Item/gem,30,1\n"
                                  "901,2000202,2000212,3625020,,Item/gold,20,1\n"},
                         {"MainMenu", "id,name,des,window_name,unlock_type\n"
                                      "100091,3600017,3600001,NoticeWindow,0\n"
                                      "100092,3600001,3600002,SettingWindow,0\n"
                                      "100093,3600018,3600003,FunctionNoticeWindow,0\n"}});
        NetPlayer::Create();
        NetItem::Create();
        UnlockManager::Create();
        GameSetting::InitSetting();
    }
};

TEST_F(ResGetWayWindowTest, TellWhatIsMissingAndGoToTheSecondPlace)
{
    Open(WindowIDsStatic::ResGetWayWindow(), DBConfig::Item::Get(900), 100, 30);
    EXPECT_EQ(TextOf("ResGetWayWindow/Ribbon/Title"), "Not enough " + DBConfig::Language::GetString(2000201));
    // Needed 100 and held 30 leave 70 for the text, while Num shows the 30 held.
    EXPECT_EQ(TextOf("ResGetWayWindow/Tips"), DBConfig::Language::GetStringFormat(3625020, 70));
    EXPECT_EQ(TextOf("ResGetWayWindow/Item/Num"), "30");
    const std::string firstPlace = DBConfig::Language::GetString(3600001);
    EXPECT_EQ(TextOf("ResGetWayWindow/GetWayList/#1/tips"), firstPlace);
    EXPECT_EQ(TextOf("ResGetWayWindow/GetWayList/#2/tips"), DBConfig::Language::GetString(3600002));
    EXPECT_TRUE(Exists("ResGetWayWindow/GetWayList/#3"));
    Screenshot("get_way");

    Tap("ResGetWayWindow/GetWayList/#2/BtnGo");
    EXPECT_TRUE(manager->IsWindowOpen(WindowIDsStatic::SettingWindow()));
    // The first place's window must stay shut, which proves that each button follows its own row.
    EXPECT_FALSE(manager->IsWindowOpen(WindowIDsStatic::NoticeWindow()));
}

TEST_F(ResGetWayWindowTest, DescribeTheItemWhenNothingIsShort)
{
    Open(WindowIDsStatic::ResGetWayWindow(), DBConfig::Item::Get(901));
    EXPECT_EQ(TextOf("ResGetWayWindow/Ribbon/Title"), "Where to get it");
    // Item 901 has a shortage text too, 3625020, but without amounts its plain description,
    // 2000212, is used.
    EXPECT_EQ(TextOf("ResGetWayWindow/Tips"), DBConfig::Language::GetString(2000212));
    EXPECT_EQ(TextOf("ResGetWayWindow/Item/Num"), "") << "nothing held shows no count";
    EXPECT_FALSE(Exists("ResGetWayWindow/GetWayList/#1")) << "no place is listed";
}

} // namespace
} // namespace TansyGame
