#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/scrolling/ScrollView.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/UnlockManager.h"
#include "game/tables/Language.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/MenuComponent.h"
#include "support/game/WindowTest.h"

#include <fmt/format.h>

#include <algorithm>

namespace TansyGame {
namespace {

/// A lobby whose bars hold many features, all of windows that the game has: six on the left bar, three on the
/// settings bar, and on the right one nine, more than its room holds at full size, so that it scrolls there.
constexpr std::string_view kMenus = "id,name,icon,show_button,order,if_Scale,window_name\n"
                                    "1,3600017,Menu/notice,4,1,1,NoticeWindow\n"
                                    "2,3600018,Menu/calendar,4,2,1,FunctionNoticeWindow\n"
                                    "3,3625001,Menu/bag,4,3,1,StorageWindow\n"
                                    "4,3600030,Menu/tower,4,4,1,StageWindow\n"
                                    "5,3600033,Menu/partner,4,5,1,MasterWindow\n"
                                    "6,3600061,Menu/link,4,6,1,SettingWindow\n"
                                    "7,3700005,Menu/task,8,1,1,TaskWindow\n"
                                    "8,3700201,Menu/mail,8,2,1,MailWindow\n"
                                    "9,3610001,Item/crown,8,3,1,CollectionWindow\n"
                                    "10,3700301,Menu/calendar,8,4,1,SignInWindow\n"
                                    "11,3600036,Menu/arena,8,5,1,ArenaMainWindow\n"
                                    "12,3600030,Menu/tower,8,6,1,StageWindow\n"
                                    "16,3700201,Menu/mail,8,7,1,MailWindow\n"
                                    "17,3610001,Item/crown,8,8,1,CollectionWindow\n"
                                    "18,3700005,Menu/task,8,9,1,TaskWindow\n"
                                    "13,3600001,Menu/settings,64,1,1,SettingWindow\n"
                                    "14,3600061,Menu/link,64,2,1,SettingWindow\n"
                                    "15,3600017,Menu/notice,64,3,1,NoticeWindow\n"
                                    // The campaign's page holds these four on its own, beside the bars.
                                    "100004,3521001,Menu/challenge,512,0,1,ChallengeRootWindow\n"
                                    "100201,3520001,Menu/award,0,2,1,StageAwardWindow\n"
                                    "100202,3520003,Menu/patrol,0,1,1,PatrolWindow\n"
                                    "100203,1000067,Menu/daily,0,3,1,\n"
                                    // The main buttons of the bottom bar.
                                    "100017,3700530,Item/gem,0,13,1,SupermarketWindow\n"
                                    "100090,3625001,Menu/bag,0,20,1,StorageWindow\n"
                                    "100001,3635030,Menu/map,0,0,1,StageSelectWindow\n"
                                    "100112,3660001,Menu/talent,0,15,1,LevelTalentWindow\n";

class LobbyBars : public Testing::WindowTest {
protected:
    LobbyBars()
    {
        RestartWith({}, {{"MainMenu", std::string(kMenus)}});
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetActivityManager::Create();
        NetPlayer::sharedInstance().playerData().level = 1;
        NetPlayer::sharedInstance().playerData().curLv = 1;
    }
    ~LobbyBars() override
    {
        DBConfig::Language::SetCurrent(OrvenKit::Language::en);
        UnlockManager::Destroy();
        NetActivityManager::Destroy();
    }

    /// The screen rectangles of the bar's shown buttons.
    static std::vector<Rect> Buttons(std::string_view bar)
    {
        std::vector<Rect> rects;
        for (const Ref<Transform> child : Node(fmt::format("MainWindow/{}", bar))->children()) {
            if (child->sceneObject()->activeInHierarchy() && child->GetComponent<MenuComponent>()) {
                rects.push_back(ScreenRect(child->GetComponent<RectTransform>()));
            }
        }
        return rects;
    }
    static Rect ScreenRect(const Ref<RectTransform>& node)
    {
        const Vector2 low = node->LocalToScreen(node->rect().min());
        const Vector2 high = node->LocalToScreen(node->rect().max());
        return Rect::MinMax(std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x),
                            std::max(low.y, high.y));
    }

    /// Every button of every bar lies on the screen, and no two of them overlap; a bar that scrolls does so in a room
    /// that lies on the screen clear of the rest, and its buttons overlap none of their own.
    void ExpectTheBarsFit()
    {
        const Rect screen = ScreenRect(Node("MainWindow"));
        // The bottom bar is kept clear for the main buttons.
        std::vector<Rect> all{ScreenRect(Node("MainWindow/MainBtnList"))};
        for (const std::string_view bar : {"LeftBar", "RightBar", "SettingBar"}) {
            SCOPED_TRACE(bar);
            const std::vector<Rect> buttons = Buttons(bar);
            EXPECT_EQ(buttons.size(), bar == "SettingBar" ? 3U : bar == "RightBar" ? 9U : 6U);
            const Ref<ScrollView> scroll = Node(fmt::format("MainWindow/{}", bar))->GetComponentInParent<ScrollView>();
            if (!scroll) {
                all.insert(all.end(), buttons.begin(), buttons.end());
                continue;
            }
            all.push_back(ScreenRect(scroll->GetComponent<RectTransform>()));
            for (size_t i = 0; i < buttons.size(); ++i) {
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    EXPECT_FALSE(buttons[i].Overlaps(buttons[j])) << i << " against " << j;
                }
            }
        }
        for (size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(all[i].x >= screen.x && all[i].y >= screen.y && all[i].xMax() <= screen.xMax() &&
                        all[i].yMax() <= screen.yMax())
                << "on the screen";
            for (size_t j = i + 1; j < all.size(); ++j) {
                EXPECT_FALSE(all[i].Overlaps(all[j])) << "against " << j;
            }
        }
    }
};

TEST_F(LobbyBars, HoldEighteenFeaturesOnTheScreen)
{
    Open(WindowIDsStatic::MainWindow());
    Settle();
    Screenshot("lobby_bars_en");
    ExpectTheBarsFit();
}

// The bottom layer holds one page at a time; the main button of the page in front is the selected one, and the
// campaign's bars show over the campaign's page alone.
TEST_F(LobbyBars, TheMainButtonsFollowThePageInFront)
{
    Open(WindowIDsStatic::MainWindow());
    Settle();
    const auto selected = [](std::string_view button) {
        return Exists(fmt::format("MainWindow/MainBtnList/{}/bg/selected", button));
    };
    const auto barsShown = [] { return Exists("MainWindow/Activity"); };
    EXPECT_TRUE(selected("Battle"));
    EXPECT_TRUE(barsShown());

    NetTalent::Create();
    Tap("MainWindow/MainBtnList/Talents/bg");
    EXPECT_TRUE(manager->IsWindowOpen(WindowIDsStatic::LevelTalentWindow()));
    EXPECT_FALSE(manager->IsWindowOpen(WindowIDsStatic::StageSelectWindow()));
    EXPECT_TRUE(selected("Talents"));
    EXPECT_FALSE(selected("Battle"));
    EXPECT_FALSE(barsShown());

    // The page's way back opens the campaign's page in its place.
    Tap("LevelTalentWindow/BtnClose");
    EXPECT_FALSE(manager->IsWindowOpen(WindowIDsStatic::LevelTalentWindow()));
    EXPECT_TRUE(manager->IsWindowOpen(WindowIDsStatic::StageSelectWindow()));
    EXPECT_TRUE(selected("Battle"));
    EXPECT_FALSE(selected("Talents"));
    EXPECT_TRUE(barsShown());
    NetTalent::Destroy();
}

TEST_F(LobbyBars, HoldEighteenFeaturesOnTheScreenInChinese)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::zh);
    Open(WindowIDsStatic::MainWindow());
    Settle();
    Screenshot("lobby_bars_zh");
    ExpectTheBarsFit();
    EXPECT_EQ(DBConfig::Language::GetString(3600061), "绑定账号");
}

} // namespace
} // namespace TansyGame
