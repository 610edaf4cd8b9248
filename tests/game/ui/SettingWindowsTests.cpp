/*
 * Checks the settings window, the windows it leads to, and the notices of features still to open,
 * by tapping nodes and reading back texts, preferences, sounds and requests. Fixtures derived from
 * WindowTest cover what needs little or no server traffic, while those from BattleWindowTest feed
 * in server messages and take out what the game sent. Much of the state lives in singletons and in
 * the current language, clock and device, so several tests restart with small tables of their own
 * or put a shared value back at the end. Where a fixture replaces tables or window names, it does
 * so before opening the window that uses them.
 */
#include "devserver/wire/MainMenuWire.h"
#include "devserver/wire/PlayerWire.h"
#include "devserver/wire/StageWire.h"
#include "engine/core/math/Vector.h"
#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/Handlers.h"
#include "game/features/lobby/NetMainMenu.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/StageMessages.h"
#include "game/net/GameTime.h"
#include "game/tables/MainMenu.h"
#include "game/tools/AudioAPIWrapper.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/GameSetting.h"
#include "game/tools/SFX.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/notices/FunctionNoticeWindow.h"
#include "game/ui/settings/AccountWindows.h"
#include "game/ui/settings/GmWindows.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/locale/Language.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/list/UniSoundFX.h"
#include "kit/core/sound/playback/SoundFXInstance.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"
#include "support/game/Heard.h"
#include "support/game/WindowTest.h"

#include <fmt/format.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace TansyGame {
namespace {

// Serves both as the player's code and as the ending of the preference keys, so the number must be
// the same in both places.
constexpr int32_t kCode = 12345;

/// The settings and what they lead to, for the player 12345, whose settings are kept under that code.
class SettingWindows : public Testing::WindowTest {
protected:
    SettingWindows()
    {
        NetPlayer::Create();
        NetItem::Create();
        NetPlayer::sharedInstance().playerData().code = kCode;
        // The code is stored before InitSetting runs, because the settings are kept under keys
        // that end in it.
        LocalPrefs::SetString(GameSetting::kPlayerCodeTextKey, std::to_string(kCode));
        GameSetting::InitSetting();
    }
};

TEST_F(SettingWindows, ShowTheOptionsAsKeptAndCopyThePlayersCode)
{
    Open(WindowIDsStatic::SettingWindow());
    for (const std::string_view on : {"Sound", "Music", "ShakeScreen", "Joystick"}) {
        EXPECT_TRUE(Exists(fmt::format("SettingWindow/{}Setting/on", on))) << on << " is on at first";
    }
    EXPECT_TRUE(Exists("SettingWindow/ShakeDeviceSetting/off")) << "vibration starts off";

    // The child that exists names the present state, so a tap on "on" switches the music off and a
    // tap on "off" switches vibration on.
    Tap("SettingWindow/MusicSetting/on");
    Settle();
    EXPECT_EQ(GameSetting::Get(GameSetting::SETTING_KEY_PLAY_MUSIC), 0);
    Tap("SettingWindow/ShakeDeviceSetting/off");
    Settle();
    // Read straight from the preferences, under the setting's key followed by 12345, to show that
    // the value is kept for this player and not just held in memory.
    EXPECT_EQ(LocalPrefs::GetInt(std::string(GameSetting::SETTING_KEY_PLAY_SHAKE_DEVICE) + std::to_string(kCode)), 1);

    // The switches are read again at each opening.
    manager->Close(WindowIDsStatic::SettingWindow());
    Settle();
    // Setting up again between the two openings makes the second window show what the taps left
    // behind, not what the first window held.
    GameSetting::InitSetting();
    Open(WindowIDsStatic::SettingWindow());
    EXPECT_TRUE(Exists("SettingWindow/MusicSetting/off"));
    EXPECT_TRUE(Exists("SettingWindow/ShakeDeviceSetting/on"));

    EXPECT_EQ(TextOf("SettingWindow/PlayerId"), "ID: 12345");
    Tap("SettingWindow/BtnCopyID");
    EXPECT_EQ(Engine::Device::current().clipboard(), "12345");
    EXPECT_EQ(TextOf("SettingWindow/Language"), "English");
}

using Testing::Heard;

TEST_F(SettingWindows, SwitchedOffSoundsAndMusicAreNotHeardAndTheMusicLastAskedForComesBack)
{
    // Made before the first sound so that it hears them all. Each Take gives the names heard since
    // the one before; as a multiset it ignores their order but still counts repeats.
    Heard heard;
    Open(WindowIDsStatic::SettingWindow());
    AudioAPIWrapper::PlayMusic("main_menu");
    SFX::PostUI("coin_count");
    RunSeconds(1);
    EXPECT_EQ(heard.Take(), (std::multiset<std::string>{"main_menu", "coin_count"}));
    EXPECT_EQ(AudioAPIWrapper::GetCurrentMusic(), "main_menu");

    Tap("SettingWindow/SoundSetting/on");
    // A refused effect gives the handle 0, so a caller can tell that nothing is playing.
    EXPECT_EQ(SFX::PostUI("coin_count"), 0);
    RunSeconds(1);
    EXPECT_TRUE(heard.Take().empty()) << "no effect starts while sounds are off";

    // Music switched off and straight back on, within its fade, keeps playing.
    Tap("SettingWindow/MusicSetting/on");
    Tap("SettingWindow/MusicSetting/off");
    // Two seconds are enough for a fade to end in silence, as the next switch-off shows, so music
    // still current after them was truly kept.
    RunSeconds(2);
    EXPECT_EQ(AudioAPIWrapper::GetCurrentMusic(), "main_menu");
    // Throws away what was heard during the quick switching, so that the last check sees the
    // sounds of the later steps alone.
    heard.Take();

    Tap("SettingWindow/MusicSetting/on");
    RunSeconds(2);
    EXPECT_EQ(AudioAPIWrapper::GetCurrentMusic(), "") << "faded out and stopped";
    // The call returns false and starts nothing, yet the request is remembered: "battle", not the
    // earlier "main_menu", plays once music is on again.
    EXPECT_FALSE(AudioAPIWrapper::PlayMusic("battle"));
    RunSeconds(1);
    EXPECT_EQ(AudioAPIWrapper::GetCurrentMusic(), "");
    Tap("SettingWindow/MusicSetting/off");
    RunSeconds(1);
    EXPECT_EQ(AudioAPIWrapper::GetCurrentMusic(), "battle") << "the music asked for while it was off";
    EXPECT_EQ(heard.Take(), (std::multiset<std::string>{"battle"}));
}

// A crowd of pick-ups sounds as a few, and a window's sound keeps its own pitch where the battle's vary.
TEST_F(SettingWindows, EffectsOfATagStopAtItsLimitAndTheWindowsOwnKeepTheirPitch)
{
    Heard heard;
    const Engine::Ref<OrvenKit::UniSoundSystem> sounds = OrvenKit::UniSoundSystem::sharedInstance();
    // At most two sounds of tag 7 may count at once. Of the three posts below, 0.1 seconds apart,
    // the third finds both places taken and is not heard.
    const SFX::Options pickUp{.tag = 7, .tagLimit = 2};
    for (int32_t i = 0; i < 3; ++i) {
        SFX::Post("levelup", pickUp);
        RunSeconds(0.1);
    }
    EXPECT_EQ(heard.Take(), (std::multiset<std::string>{"levelup", "levelup"}));
    EXPECT_EQ(sounds->GetTaggedItemCount(7), 2U);

    const int32_t window = SFX::PostUI("coin_count");
    RunSeconds(0.1);
    // An exact comparison is right here: a pitch that was never varied is still precisely 1, while
    // one drawn from a range would hardly ever be.
    EXPECT_EQ(sounds->GetPitch(window), 1.0F);
}

TEST_F(SettingWindows, HideTheLanguagesOfARegionThatHasOne)
{
    // A single row means there is nothing to choose between, so the settings offer no way to the
    // language window.
    RestartWith({}, {{"LanguageSet", "id,language,engine_language\n1,English,en"}});
    // The fixture made its player before the restart, so one is made again before the window
    // opens.
    NetPlayer::Create();
    Open(WindowIDsStatic::SettingWindow());
    // A node that is hidden and a path that matches nothing look the same to this check, so the
    // name here must follow any renaming of the node.
    EXPECT_FALSE(Exists("SettingWindow/BtnLaunguge"));
}

TEST_F(SettingWindows, AskUnderATitleBeforeSwitchingTheLanguageAndKeepTheOneInUseOnCancel)
{
    Open(WindowIDsStatic::LanguageSelectWindow());
    // Reads the toggle itself rather than the language in use, since a tap can move the one before
    // the other has been agreed to.
    const auto isOn = [](std::string_view cell) {
        return Get<Toggle>(fmt::format("LanguageSelectWindow/Languages/{}", cell))->isOn();
    };
    EXPECT_TRUE(isOn("#1")) << "English, in use";
    Tap("LanguageSelectWindow/Languages/#2");
    ASSERT_TRUE(Exists("ConfirmWindow"));
    EXPECT_EQ(TextOf("ConfirmWindow/Ribbon/Title"), "Language");
    EXPECT_EQ(TextOf("ConfirmWindow/BtnNo"), "Cancel");
    Screenshot("language_question");
    // Cancelling has two things to restore: the mark goes back from the second cell to the first,
    // and the language kept in the settings stays English.
    Tap("ConfirmWindow/BtnNo");
    EXPECT_FALSE(Exists("ConfirmWindow"));
    EXPECT_TRUE(isOn("#1")) << "chosen again";
    EXPECT_FALSE(isOn("#2"));
    EXPECT_EQ(GameSetting::GetLanguage(), static_cast<int32_t>(OrvenKit::Language::en));

    // Asked again, and it asks again: the cancel left no choice half made.
    Tap("LanguageSelectWindow/Languages/#2");
    EXPECT_TRUE(Exists("ConfirmWindow"));
}

TEST_F(SettingWindows, TheLanguagesOpenOnTheOneInUseAndOneTheGameCannotReadAsksNothing)
{
    // The rows become cells #1 to #3 in this order. The code in the third is one the game has no
    // language for, so choosing it must not even raise the question.
    RestartWith({}, {{"LanguageSet", "id,language,engine_language\n1,English,en\n2,简体中文,zh\n3,Tlhngan,tlh\n"}});
    // Set directly, without the question, and before the window opens, as the window marks its
    // cell from the language then in use.
    DBConfig::Language::SetCurrent(OrvenKit::Language::zh);
    Open(WindowIDsStatic::LanguageSelectWindow());
    const auto isOn = [](std::string_view cell) {
        return Get<Toggle>(fmt::format("LanguageSelectWindow/Languages/{}", cell))->isOn();
    };
    EXPECT_FALSE(isOn("#1"));
    EXPECT_TRUE(isOn("#2")) << "Chinese, in use";
    Tap("LanguageSelectWindow/Languages/#3");
    EXPECT_FALSE(Exists("ConfirmWindow"));
    EXPECT_EQ(GameSetting::GetLanguage(), static_cast<int32_t>(OrvenKit::Language::zh));
    // The current language outlives the window, so English is put back for the tests that follow.
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
}

TEST_F(SettingWindows, DeleteTheDataOnlyForTheDigitsShown)
{
    const Ref<ClearDataWindow> window = Open(WindowIDsStatic::ClearDataWindow()).As<ClearDataWindow>();
    // The code is shown padded to four digits: 42 is looked for as "0042", though typing "42" is
    // accepted further down.
    const std::string digits = fmt::format("{:04d}", window->code());
    EXPECT_NE(TextOf("ClearDataWindow/TxtCode").find(digits), std::string::npos);

    const Ref<InputField> input = Node("ClearDataWindow/InputCode")->GetComponent<InputField>();
    input->SetText("x");
    Tap("ClearDataWindow/BtnClearData");
    EXPECT_FALSE(Exists("ConfirmWindow")) << "not a number: nothing";
    for (const int32_t off : {1, 5}) {
        SCOPED_TRACE(off);
        // The remainder keeps the wrong guess within four digits: for a code of 9999, an offset of
        // 1 gives 0, not 10000. Neither offset can lead back to the code itself.
        input->SetText(std::to_string((window->code() + off) % 10000));
        Tap("ClearDataWindow/BtnClearData");
        EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "The digits are wrong.");
        EXPECT_FALSE(Exists("ConfirmWindow"));
    }
    // Without its leading zeros too.
    input->SetText(std::to_string(window->code()));
    Tap("ClearDataWindow/BtnClearData");
    // The right digits do not delete anything yet; they lead to one more question, and the test
    // stops there.
    EXPECT_EQ(TextOf("ConfirmWindow/BtnYes"), "OK");
}

TEST_F(SettingWindows, OfferABindingToGuestsAloneAndOnlyForTheServicesOfThisBuild)
{
    // The player here never logged in as a guest, so the check has no binding to propose and opens
    // nothing.
    CommonUtils::CheckAccountState();
    Settle();
    EXPECT_FALSE(Exists("SwitchAccountWindow")) << "not logged in as a guest";

    // Without the services' stand-ins, no social sign-in is offered.
    Open(WindowIDsStatic::SwitchAccountWindow());
    for (const std::string_view mode : {"facebook", "google", "googleplay", "apple"}) {
        EXPECT_FALSE(Exists(fmt::format("SwitchAccountWindow/AccountTypes/{}", mode))) << mode;
    }
    // With none of the four services listed, the window shows its hint in place of an empty
    // choice.
    EXPECT_TRUE(Exists("SwitchAccountWindow/Hint"));
    Tap("SwitchAccountWindow/BtnBack");
    EXPECT_FALSE(Exists("SwitchAccountWindow"));
}

TEST_F(SettingWindows, LetTheGmButtonBeDraggedWithoutOpeningTheCommands)
{
    const Ref<GMButton> button = Open(WindowIDsStatic::GmButton()).As<GMButton>();
    // The handlers are called directly, because a click must arrive between the beginning and the
    // end of a drag, which a plain tap cannot do.
    button->OnBeginDrag({});
    // It follows the pointer.
    PointerEvent drag;
    drag.position = {300, 400};
    button->OnDrag(drag);
    const Ref<RectTransform> moved = Node("GmButton/Btn");
    // The button's centre is compared in screen units, like the pointer's position, with half a
    // unit allowed for rounding in the conversions.
    EXPECT_LT(Distance(moved->LocalToScreen(moved->rect().center()), Vector2(300, 400)), 0.5F);
    // Letting go of a dragged button can also count as a click. While the drag lasts, that click
    // is ignored; the same call after OnEndDrag opens the commands and closes the button.
    button->OnPointerClick({});
    Settle();
    EXPECT_FALSE(Exists("GmWindow"));
    button->OnEndDrag({});
    button->OnPointerClick({});
    Settle();
    EXPECT_TRUE(Exists("GmWindow/Orders/#3"));
    EXPECT_FALSE(Exists("GmButton"));
}

TEST_F(SettingWindows, TheGmCommandsShowTheServersTimeUnlockEverythingPushAnOfferAndGoBackToTheButton)
{
    // With no offset from UTC, 1,700,000,000 seconds read as 22:13:20 on 14 November 2023 wherever
    // the test runs.
    GameTime::SetTimeZone(0);
    GameTime::SetServerTime(1'700'000'000);
    Open(WindowIDsStatic::GmWindow());
    // Long enough for the window to write its clock, yet short of a full second, so the time shown
    // is still the one that was set.
    RunSeconds(0.1);
    EXPECT_EQ(TextOf("GmWindow/ServerTime"), "2023-11-14 22:13:20");

    Tap("GmWindow/UnlockSystem");
    EXPECT_TRUE(UnlockManager::sharedInstance().GM_UnlockAll);

    SceneObjectPool::sharedInstance();
    ADPushManager::sharedInstance().IsOn = true;
    // The spaces around the number are deliberate: the command must still read it as push 1.
    Node("GmWindow/PushId")->GetComponent<InputField>()->SetText(" 1 ");
    Tap("GmWindow/AdPush");
    EXPECT_EQ(TextOf("AdPushWindow/Show/#1/_title"), "Arena fund") << "push 1, the arena's fund";
    manager->Close(WindowIDsStatic::AdPushWindow());
    Settle();

    Tap("GmWindow/BtnClose");
    EXPECT_FALSE(Exists("GmWindow"));
    EXPECT_TRUE(Exists("GmButton"));
    // The unlock-all flag was set on this singleton. Left in place, it would open every feature
    // for later tests that ask the manager.
    UnlockManager::Destroy();
}

/// The settings of a player who is told by the server that they follow the game.
class FollowedSettings : public Testing::BattleWindowTest {
protected:
    FollowedSettings()
    {
        NetPlayer::Create();
        GameSetting::InitSetting();
    }
    // The player is dropped with the fixture, so that the follow state received here does not
    // reach another test.
    ~FollowedSettings() override { NetPlayer::Destroy(); }
};

TEST_F(FollowedSettings, TheFollowButtonShowsItsRewardWithItsCountOnceTheServerSaysSo)
{
    Open(WindowIDsStatic::SettingWindow());
    EXPECT_FALSE(Exists("SettingWindow/ConcernReward"));
    // An empty message is enough: its arrival is what makes the reward appear, and before it the
    // button has none to show.
    Receive(DevServer::Wire::G2U_PayAttentionTo{});
    Settle();
    EXPECT_EQ(TextOf("SettingWindow/ConcernReward/RewardNum"), "x100");
}

TEST_F(FollowedSettings, TheFollowRewardIsAskedForOnceThePageOpensAndNeverAgainOnceTaken)
{
    // A device on which every address opens, counting them.
    class Willing : public Device {
    public:
        // The device is handed over to Install, so the count is shared with the test, which reads
        // it afterwards. It is atomic because Launch is called from a worker thread.
        explicit Willing(std::shared_ptr<std::atomic<int>> opened) : m_opened(std::move(opened)) {}

    private:
        bool Launch(const std::string&) override
        {
            ++*m_opened;
            return true;
        }
        std::shared_ptr<std::atomic<int>> m_opened;
    };
    auto opened = std::make_shared<std::atomic<int>>(0);
    Device::Install(std::make_unique<Willing>(opened));
    // Taps the follow button and gives the number of reward requests that followed. Taking them
    // out each time makes the second call count its own requests, not those of the first.
    const auto follow = [this] {
        Tap("SettingWindow/BtnConcern");
        // The page opens on a worker, and its answer comes on a later frame.
        RunSeconds(0.5);
        return TakeSent<DevServer::Wire::U2G_PayAttentionToReward>().size();
    };
    Open(WindowIDsStatic::SettingWindow());
    Receive(DevServer::Wire::G2U_PayAttentionTo{});
    Settle();
    EXPECT_EQ(follow(), 1U);

    // The result 0 stands for a reward that was given: the node goes away, and the next tap opens
    // the page without sending a request.
    Receive(DevServer::Wire::G2U_PayAttentionToReward{.result = 0});
    Settle();
    EXPECT_FALSE(Exists("SettingWindow/ConcernReward"));
    EXPECT_EQ(follow(), 0U) << "once taken, the reward is not asked for again";
    EXPECT_EQ(opened->load(), 2) << "the page still opens";
    // Takes the counting device away again, so that later tests do not get one that claims to open
    // any address.
    Device::Install(nullptr);
}

/// The preview's conditions, for a player whose role was made at 23:00 of a server day.
class FunctionNotices : public Testing::WindowTest {
protected:
    // The four rows cover the kinds of condition: type 1 waits for stage 1002, type 2 for level 8,
    // type 3 for 3 days, and type 0 for nothing. The tables are replaced first and the singletons
    // made afterwards.
    FunctionNotices()
    {
        RestartWith({}, {{"MainMenu", "id,name,unlock_type,unlock_value,unlock_des,index,unlock_item\n"
                                      "1,3600030,1,1002,3600032,1,202 50\n"
                                      "2,3600033,2,8,3600035,2,201 500\n"
                                      "3,3600036,3,3,3600038,3,202 100\n"
                                      "4,3600036,0,0,0,0,\n"}});
        NetPlayer::Create();
        NetStage::Create();
        NetMainMenu::Create();
        GameTime::SetTimeZone(0);
        NetPlayer::sharedInstance().playerData().createRoleTime = kCreated;
    }
    ~FunctionNotices() override { NetMainMenu::Destroy(); }

    // Asks the condition without any window or node, so a change to the player, the stages or the
    // clock can be tested by calling it again.
    static bool Met(int32_t menuId)
    {
        return FunctionNoticeNodeComponent::CheckUnlock(DBConfig::MainMenu::Get(menuId));
    }

    static constexpr int32_t kDay = 86400;
    // Day 20000 since the epoch, at 23:00 in time zone 0. Only an hour is left of that day, which
    // tells counting midnights apart from counting spans of 24 hours.
    static constexpr int32_t kCreated = 20000 * kDay + 23 * 3600;
};

TEST_F(FunctionNotices, MeetTheirConditionsOnLiveValues)
{
    GameTime::SetServerTime(kCreated);
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    player.level = 7;
    EXPECT_FALSE(Met(1)) << "no stage information yet";
    EXPECT_FALSE(Met(2));
    EXPECT_TRUE(Met(4)) << "no condition";
    // The stage's feature opens as that very stage is cleared.
    Testing::ConnectToFakeLink();
    // Clearing the stage before, 1001, is not enough; the condition is met when 1002 itself is
    // reported as finished.
    Testing::ReceiveFromFakeLink(DevServer::Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = 1001}});
    EXPECT_FALSE(Met(1));
    Testing::ReceiveFromFakeLink(DevServer::Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = 1002}});
    EXPECT_TRUE(Met(1));
    player.level = 8;
    EXPECT_TRUE(Met(2));

    // From the third server midnight after the role was made.
    GameTime::SetServerTime(kCreated + 3600 + 2 * kDay - 1);
    EXPECT_FALSE(Met(3));
    GameTime::SetServerTime(kCreated + 3600 + 2 * kDay);
    EXPECT_TRUE(Met(3));

    using Entry = FunctionNoticeComponent;
    // The text counts the day of creation as day 1, so the third midnight begins day 4 although
    // the table's value is 3.
    EXPECT_EQ(Entry::GetLockInfo(DBConfig::MainMenu::Get(3)), "Opens on day 4");
    EXPECT_EQ(Entry::GetLockInfo(DBConfig::MainMenu::Get(2)), "Opens at level 8");
    EXPECT_EQ(Entry::GetLockInfo(DBConfig::MainMenu::Get(1)), "Old Mill cleared");
    EXPECT_EQ(Entry::GetLockInfo(DBConfig::MainMenu::Get(4)), "");
    // The clock's jumps are new days to it.
    log.Take(GameTime::kNextDayLine);
    log.Take(GameTime::kNextWeekLine);
}

/// Both kinds of entry, for feature 2 (opens at level 8, reward index 2).
constexpr std::string_view kEntries = R"(
use "ui"
local function parts(extra)
    return {
        caption "Name" {}, caption "LockInfo" {}, caption "ItemNum" {}, button "BtnGet" {size = {200, 100}},
        box "Unlocked" {}, box "Locked" {}, box "Got" {}, extra,
    }
end
template("UI/Window/Prefabs/NoticeEntries", box "NoticeEntries" {
    component "CommonBgWindow" {},
    box "Entry" {
        size = {800, 200}, at = "top", pos = {0, -200},
        component "FunctionNoticeNodeComponent" {
            m_mainMenuId = 2, m_lock_info = "LockInfo", m_item_num = "ItemNum", m_get_Btn = "BtnGet",
            m_unclock_node = "Unlocked", m_lock_node = "Locked", m_got_node = "Got", m_close_node = "Closed",
            m_reward_node = "Reward",
        },
        parts {box "Closed" {}, box "Reward" {}},
    },
    box "Alone" {
        size = {800, 200}, at = "top", pos = {0, -500},
        component "FunctionNoticeComponent" {
            m_desc = "Desc", m_lock_info = "LockInfo", m_item_num = "ItemNum", m_icon = "Icon", m_item_icon = "ItemIcon",
            m_item_bg = "ItemBg", m_get_Btn = "BtnGet", m_unclock_node = "Unlocked", m_lock_node = "Locked",
            m_got_node = "Got",
        },
        parts {caption "Desc" {}, icon "Icon" {}, icon "ItemIcon" {}, icon "ItemBg" {}},
    },
})
)";

// Shows both kinds of entry in a small window made for the test. The mail window's id is given the
// template's name before it is opened, so opening it brings up these entries instead of the mail.
class FunctionNoticeEntries : public Testing::BattleWindowTest {
protected:
    FunctionNoticeEntries()
    {
        RestartWith({{"templates/noticeentries.lua", std::string(kEntries)}},
                    {{"MainMenu", "id,name,unlock_type,unlock_value,unlock_des,index,unlock_item\n"
                                  "2,3600033,2,8,3600035,2,201 500\n"}});
        Connect();
        NetPlayer::Create();
        NetMainMenu::Create();
        WindowIDsStatic::MailWindow()->SetName("NoticeEntries");
        Open(WindowIDsStatic::MailWindow());
    }
    ~FunctionNoticeEntries() override { NetMainMenu::Destroy(); }
};

TEST_F(FunctionNoticeEntries, AFeaturesRewardIsClaimedOnceItOpensAndThenShowsItsMark)
{
    struct Case {
        int32_t level;
        bool taken;
    };
    // A reward the server counts as taken while the player is still short of the feature's level (as before the
    // player's data comes) shows neither the mark nor the claim.
    for (const Case& c : {Case{7, false}, Case{7, true}, Case{8, false}, Case{8, true}}) {
        SCOPED_TRACE(fmt::format("level {}, taken {}", c.level, c.taken));
        NetPlayer::sharedInstance().playerData().level = c.level;
        // The rewards taken are bits, and an index of 2 means the second lowest: 0b10 marks this
        // feature's reward as taken, 0 leaves it to be claimed.
        Receive(DevServer::Wire::G2U_MainMenuInfo{.reward = {c.taken ? 0b10 : 0}});
        Get<FunctionNoticeNodeComponent>("Entry")->Refresh();
        // The two kinds are refreshed differently: the node looks up its feature by the id in its
        // template, while the other is handed the row. Both must then agree on the same parts.
        Get<FunctionNoticeComponent>("Alone")->ShowUI(DBConfig::MainMenu::Get(2));
        // The level decides first and the reward second. At level 7 with the reward taken, just
        // the lock and its text show; at level 8 the same reward shows its mark and no button.
        const bool open = c.level >= 8;
        for (const std::string_view entry : {"Entry", "Alone"}) {
            SCOPED_TRACE(entry);
            const auto part = [entry](std::string_view name) { return fmt::format("{}/{}", entry, name); };
            EXPECT_EQ(Exists(part("Unlocked")), open);
            EXPECT_EQ(Exists(part("Locked")), !open);
            EXPECT_EQ(Exists(part("Got")), open && c.taken);
            EXPECT_EQ(Exists(part("BtnGet")), open && !c.taken);
            EXPECT_EQ(Exists(part("LockInfo")), !open);
        }
        // Checked outside the loop because the template gives a reward node to "Entry" alone.
        EXPECT_EQ(Exists("Entry/Reward"), open && !c.taken);
    }
    // Empties the claims recorded so far, so that the one counted below can come from the tap
    // alone.
    TakeSent<DevServer::Wire::U2G_MainMenuReward>();
    NetPlayer::sharedInstance().playerData().level = 8;
    // The last case left the reward taken and the button hidden, so it is made claimable again
    // before the tap.
    Receive(DevServer::Wire::G2U_MainMenuInfo{.reward = {0}});
    Get<FunctionNoticeComponent>("Alone")->ShowUI(DBConfig::MainMenu::Get(2));
    Tap("Alone/BtnGet");
    const std::vector<DevServer::Wire::U2G_MainMenuReward> claims = TakeSent<DevServer::Wire::U2G_MainMenuReward>();
    ASSERT_EQ(claims.size(), 1U);
    EXPECT_EQ(claims[0].id, 2);
}

} // namespace
} // namespace TansyGame
