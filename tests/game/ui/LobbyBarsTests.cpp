#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "engine/render/image/Bitmap.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/scrolling/ScrollView.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/UnlockManager.h"
#include "game/net/GameTime.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Language.h"
#include "game/tables/MainMenu.h"
#include "game/tables/PlayerLv.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "game/ui/lobby/MenuComponent.h"
#include "game/ui/widgets/UIText.h"
#include "support/game/WindowTest.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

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

/// The sharpest step of a channel between neighbouring pixels of `area`, and the most that red stands above green and
/// blue in one of them, in a picture of the screen. Screen pixels count upwards.
struct Marks {
    int32_t edge = 0;
    int32_t red = 0;
};

Marks Measure(const Bitmap& picture, Rect area)
{
    const int32_t left = std::max(0, static_cast<int32_t>(area.x));
    const int32_t right = std::min(picture.width() - 1, static_cast<int32_t>(area.xMax()));
    const int32_t bottom = std::max(0, static_cast<int32_t>(area.y));
    const int32_t top = std::min(picture.height() - 1, static_cast<int32_t>(area.yMax()));
    const auto at = [&](int32_t x, int32_t y) { return picture.At(x, picture.height() - 1 - y); };
    const auto step = [](Color32 a, Color32 b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    };
    Marks marks;
    for (int32_t y = bottom; y <= top; ++y) {
        for (int32_t x = left; x <= right; ++x) {
            const Color32 here = at(x, y);
            marks.edge = std::max(
                {marks.edge, x < right ? step(here, at(x + 1, y)) : 0, y < top ? step(here, at(x, y + 1)) : 0});
            marks.red = std::max(marks.red, here.r - std::max(here.g, here.b));
        }
    }
    return marks;
}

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
                rects.push_back(child->GetComponent<RectTransform>()->screenRect());
            }
        }
        return rects;
    }

    /// Every button of every bar lies on the screen, and no two of them overlap; a bar that scrolls does so in a room
    /// that lies on the screen clear of the rest, and its buttons overlap none of their own.
    void ExpectTheBarsFit()
    {
        const Rect screen = Node("MainWindow")->screenRect();
        // The bottom bar is kept clear for the main buttons.
        std::vector<Rect> all{Node("MainWindow/MainBtnList")->screenRect()};
        for (const std::string_view bar : {"LeftBar", "RightBar", "SettingBar"}) {
            SCOPED_TRACE(bar);
            const std::vector<Rect> buttons = Buttons(bar);
            EXPECT_EQ(buttons.size(), bar == "SettingBar" ? 3U : bar == "RightBar" ? 9U : 6U);
            const Ref<ScrollView> scroll = Node(fmt::format("MainWindow/{}", bar))->GetComponentInParent<ScrollView>();
            if (!scroll) {
                all.insert(all.end(), buttons.begin(), buttons.end());
                continue;
            }
            all.push_back(scroll->GetComponent<RectTransform>()->screenRect());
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

// A feature that runs for a while keeps its name on its button, and shows the time it has left beside the name, on the
// left bar as on the others: with its name gone, a button reads only "1d 12h", and a player cannot tell what it opens.
TEST_F(LobbyBars, AFeatureThatRunsForAWhileKeepsItsNameOverTheTimeItHasLeft)
{
    // The first week's activity, counted from the midnight of the day the role was made, two days long: at
    // noon of that day it has a day and a half left.
    constexpr int32_t kNoon = 1'700'006'400 + 12 * 3600;
    std::string menus = "id,name,icon,show_button,order,if_Scale,window_name,sp_cond,sp_value,shownameType\n"
                        "25,3700401,Item/gift,4,0,1,SevenDayActivityWindow,2,7,1\n";
    // The lobby's own features beside it, with no time of their own.
    for (size_t at = kMenus.find('\n') + 1; at < kMenus.size();) {
        const size_t end = kMenus.find('\n', at);
        menus += fmt::format("{},,,\n", kMenus.substr(at, end - at));
        at = end + 1;
    }
    for (const OrvenKit::Language language : {OrvenKit::Language::en, OrvenKit::Language::zh}) {
        SCOPED_TRACE(static_cast<int32_t>(language));
        DBConfig::Language::SetCurrent(language);
        RestartWith({}, {{"MainMenu", menus},
                         {"Activity", "id,start_type,start_day,start_time,duration_time\n7,1,1,0,172800\n"}});
        PlayerData& player = NetPlayer::sharedInstance().playerData();
        player.level = player.curLv = 1;
        player.createRoleTime = kNoon - 3600;
        GameTime::SetServerTime(kNoon);
        Open(WindowIDsStatic::MainWindow());
        Settle();
        const bool english = language == OrvenKit::Language::en;
        std::string shown;
        for (const Ref<Transform> button : Node("MainWindow/LeftBar")->children()) {
            const Ref<MenuComponent> menu = button->GetComponent<MenuComponent>();
            if (button->sceneObject()->activeInHierarchy() && menu && menu->config() && menu->config()->id == 25) {
                const auto read = [&](std::string_view label) {
                    const Ref<Transform> node = button->Find(label);
                    return node && node->sceneObject()->activeInHierarchy() ? node->GetComponent<UIText>()->text()
                                                                            : std::string("(none)");
                };
                shown = read("MenuText") + " over " + read("MenuTime");
            }
        }
        EXPECT_EQ(shown, english ? "First week over 1d 12h" : "七日任务 over 1天12小时");
        Screenshot(english ? "lobby_bar_time_left_en" : "lobby_bar_time_left_zh");
    }
}

// The lobby's backdrop, seen alone once the bars are laid out, keeps its things clear of what stands over them: the
// counters under the player's panel lie on open sky, where a cloud's rim would read as an empty pill under the energy
// (the sun's rim is soft, and the glow round it shades off smoothly), and the unfolded left bar's room, its fold button
// with it, shows none of the flowers at the meadow's foot behind the names (the hills and the trees far off, in their
// haze, may lie there). On a tall screen and on a wide one, where the backdrop is cut.
TEST_F(LobbyBars, TheEnergyCountdownGoesWhenTheEnergyReachesItsCapAtTheEndOfAPeriod)
{
    // The last point came just now, by the server's clock, whatever the zone of its days: ten minutes to the next.
    GameTime::SetTimeZone(8 * 3600);
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    player.energy = player.curEnergy = 30;
    player.lastRecoverTime = GameTime::GetServerTime(false);
    Open(WindowIDsStatic::MainWindow());
    const int32_t shown[] = {102, 101, 103};
    Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(shown));
    Settle();
    ASSERT_TRUE(Exists("TopResWindow/CoinList/#1/CountDown"));
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/CountDown/Text"), "10m 0s");
    // The server fills the energy to its cap meanwhile; the countdown's next end sees it and goes.
    player.energy = DBConfig::PlayerLv::Get(1)->MaxEnergy;
    RunSeconds(601);
    EXPECT_FALSE(Exists("TopResWindow/CoinList/#1/CountDown"));
}

TEST_F(LobbyBars, AnEnergyPeriodOverBeforeItsCountdownBeganIsFollowedByAWholeOne)
{
    // Ten minutes a point: the last point came ten minutes and five seconds ago.
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    player.energy = player.curEnergy = 30;
    player.lastRecoverTime = GameTime::GetServerTime(false) - 605;
    Open(WindowIDsStatic::MainWindow());
    const int32_t shown[] = {102, 101, 103};
    Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(shown));
    Settle();
    const std::string countdown = "TopResWindow/CoinList/#1/CountDown";
    ASSERT_TRUE(RunUntil([&countdown] { return TextOf(countdown).starts_with("9m"); }, 5));
    EXPECT_EQ(TextOf(countdown), "9m 59s");
}

TEST_F(LobbyBars, FlyingIconsLandOnTheCounterOfTheirOwnItemAndExperienceOnItsBar)
{
    // The bar as it opens, before any screen names its counters.
    IconFlyDataManager::ClearFlyToCache();
    Open(WindowIDsStatic::TopResWindow());
    Settle();
    const FlyIconMap& to = IconFlyDataManager::toItems();
    ASSERT_TRUE(to.ContainsKey(101));
    EXPECT_EQ(to[101].obj.get(), Node("TopResWindow/Exp/Fill").get()) << "experience fills its bar";

    // Each counter of the set that a screen asks for takes the icons of its own item, on that item's picture.
    const int32_t shown[] = {102, 202, 201};
    Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(shown));
    Settle();
    for (const auto& [id, picture] :
         {std::pair<int32_t, std::string_view>{102, "energy"}, {202, "gem"}, {201, "gold"}}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(to.ContainsKey(id));
        const Ref<Transform> counter = to[id].obj;
        ASSERT_TRUE(counter);
        EXPECT_TRUE(counter->IsChildOf(Node("TopResWindow/CoinList")));
        EXPECT_EQ(counter->GetComponent<Image>()->sprite()->name(), picture);
    }
}

TEST_F(LobbyBars, TheBackdropKeepsItsCloudsOffTheCountersAndItsFlowersOutOfTheUnfoldedLeftBar)
{
    // Six more features on the left bar, more than its room holds unfolded, so that its scroll takes the whole room.
    std::string menus(kMenus);
    for (int32_t id = 19; id <= 24; ++id) {
        menus += fmt::format("{},3600017,Menu/notice,4,{},1,NoticeWindow\n", id, id);
    }
    RestartWith({}, {{"MainMenu", menus}});
    NetPlayer::sharedInstance().playerData().level = 1;
    NetPlayer::sharedInstance().playerData().curLv = 1;
    constexpr int32_t kSharpEdge = 40;
    constexpr int32_t kFlowerRed = 40;
    for (const auto [width, height] : {std::pair{540, 1170}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        Screen::SetSize(width, height);
        // Energy under its cap shows its countdown, whose place under the counter is to be kept clear either way.
        PlayerData& player = NetPlayer::sharedInstance().playerData();
        player.energy = player.curEnergy = 30;
        Open(WindowIDsStatic::MainWindow());
        const int32_t shown[] = {102, 101, 103};
        Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(shown));
        Settle();
        Tap("MainWindow/BtnHideLeft");

        std::vector<std::pair<std::string, Rect>> counters;
        for (int32_t i = 1; i <= 3; ++i) {
            const std::string coin = fmt::format("TopResWindow/CoinList/#{}", i);
            Rect area = Node(coin)->screenRect();
            if (Exists(coin + "/CountDown")) {
                const Rect pill = Node(coin + "/CountDown")->screenRect();
                area = Rect::MinMax(std::min(area.x, pill.x), std::min(area.y, pill.y),
                                    std::max(area.xMax(), pill.xMax()), std::max(area.yMax(), pill.yMax()));
            }
            counters.emplace_back(coin, area);
        }
        ASSERT_TRUE(Exists("TopResWindow/CoinList/#1/CountDown"));
        const std::pair<std::string, Rect> bar[] = {{"LeftScroll", Node("MainWindow/LeftScroll")->screenRect()},
                                                    {"BtnHideLeft", Node("MainWindow/BtnHideLeft")->screenRect()}};
        // Unfolded, the bar's scroll takes its whole room.
        EXPECT_GT(bar[0].second.height, bar[0].second.width * 5);

        // Everything over the backdrop goes, for one picture.
        std::vector<Ref<SceneObject>> hidden{Node("TopResWindow")->sceneObject(), Node("MainWindow")->sceneObject()};
        for (const Ref<Transform> child : Node("StageSelectWindow")->children()) {
            if (child->sceneObject()->activeSelf() && child->sceneObject()->name() != "Backdrop") {
                hidden.push_back(child->sceneObject());
            }
        }
        for (const Ref<SceneObject>& object : hidden) {
            object->SetActive(false);
        }
        RunFrames();
        const Bitmap picture = CaptureScreen();
        Screenshot(fmt::format("lobby_backdrop_{}x{}", width, height));
        for (const Ref<SceneObject>& object : hidden) {
            object->SetActive(true);
        }

        for (const auto& [path, area] : counters) {
            EXPECT_LE(Measure(picture, area).edge, kSharpEdge) << "an edge of the backdrop under " << path;
        }
        for (const auto& [path, area] : bar) {
            EXPECT_LE(Measure(picture, area).red, kFlowerRed) << "a flower of the backdrop under " << path;
        }
        manager->Close(WindowIDsStatic::MainWindow());
        Settle();
    }
}

} // namespace
} // namespace TansyGame
