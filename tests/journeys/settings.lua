-- A player opens the settings from the lobby: copies the id, turns the music and the stick off, which they find so
-- again after a restart, and switches the language, which takes the game back to a login in Chinese.

local battle = require "battle"

local function open_settings()
    tap "MainWindow/SettingBar/Menu"
    wait_for "SettingWindow/BtnQuit"
    wait(0.5)
end

battle.returning_player()
open_settings()
expect(exists "SettingWindow/SoundSetting/on", "the sound is on at first")
expect(exists "SettingWindow/MusicSetting/on", "and so is the music")
-- The version reads as the login wrote it, in the player's language.
local version = text "SettingWindow/Version"
expect(version:find "^Version %d+%.%d+%.%d+%-%d+$", ("the version line reads %q"):format(version))
expect_text("SettingWindow/Language", "English")
screenshot "settings"

-- The id line reads "ID: <code>"; the copy holds the code alone.
local code = text("SettingWindow/PlayerId"):match("^ID: (%d+)$")
expect(code ~= nil, "the id line holds the player's code")
tap "SettingWindow/BtnCopyID"
expect_text("RollUpTipsWindow/Desc", "Your ID is copied.")
expect_equal(call "Device.clipboard", code)

-- The privacy page opens in the browser, which the game goes on beside while the desktop opens it.
local function pages_opened(pages)
    return wait_until(function()
        local opened = table.concat(browser.pages(), " ")
        return opened == pages and opened
    end, "the browser to be asked for " .. pages)
end
tap "SettingWindow/BtnPrivacyPolicy"
pages_opened "https://example.com/brightmoor/privacy"

-- On a machine where nothing opens pages the player is told so, with the address, and following the game's page that
-- never opened pays nothing.
browser.set(false)
wait(3)
tap "SettingWindow/BtnPrivacyPolicy"
expect_text("RollUpTipsWindow/#-1", "This page cannot be opened here. Visit:\nexample.com/brightmoor/privacy")
server.game_requests()
wait(3)
tap "SettingWindow/BtnConcern"
expect_text("RollUpTipsWindow/#-1", "This page cannot be opened here. Visit:\nexample.com/brightmoor")
wait(1)
expect(not battle.sent "U2G_PayAttentionToReward", "no reward is asked for a page that did not open")
browser.set(true)

-- Following the game's page gives its reward once, and puts out its badge.
expect(exists "SettingWindow/BtnConcern/RedPoint/RedPointObjs/News", "the follow reward waits")
expect_text("SettingWindow/ConcernReward/RewardNum", "x100")
tap "SettingWindow/BtnConcern"
pages_opened "https://example.com/brightmoor/privacy https://example.com/brightmoor"
tap "GetItemWindow/BtnBack"
wait_gone "SettingWindow/ConcernReward"
expect(not exists "SettingWindow/BtnConcern/RedPoint/RedPointObjs/News", "the badge is out")

tap "SettingWindow/MusicSetting/on"
wait_for "SettingWindow/MusicSetting/off"
tap "SettingWindow/JoystickSetting/on"
wait_for "SettingWindow/JoystickSetting/off"
expect(exists "SettingWindow/SoundSetting/on", "the sound stays on")
tap "SettingWindow/BtnClose"
wait_gone "SettingWindow"

-- Both are kept for this player, and show so at the next run.
restart {}
battle.log_in()
battle.enter_lobby()
open_settings()
expect(exists "SettingWindow/MusicSetting/off", "the music is still off")
expect(exists "SettingWindow/JoystickSetting/off", "the stick is still off")
expect(exists "SettingWindow/ShakeScreenSetting/on", "the screen still shakes")

-- The language list opens on English; the other asks first, then goes back to the login.
tap "SettingWindow/BtnLaunguge"
wait_for "LanguageSelectWindow/Languages/#2"
wait(0.5)
expect(not exists "ConfirmWindow/BtnYes", "opening the list asks nothing")
screenshot "languages"
tap "LanguageSelectWindow/Languages/#2"
expect_text("ConfirmWindow/TipsContent", "Switch the language? The game goes back to the login.")
expect_text("ConfirmWindow/BtnYes", "OK")
tap "ConfirmWindow/BtnYes"
wait_until(function() return battle.state() == "Login" end, "the login", 60)
wait_gone "LoadingWindow"
expect_text("LoginWindow/Bottom/Mode/guest", "游客登录", 30)
screenshot "login_zh"
expect_text("LoginWindow/Version", (version:gsub("^Version ", "版本 ")))

-- The settings in Chinese. The guest signs in again as the same player.
tap "LoginWindow/Bottom/Mode/guest"
battle.enter_lobby()
open_settings()
expect_text("SettingWindow/Language", "简体中文")
expect_text("SettingWindow/Version", (version:gsub("^Version ", "版本 ")))
screenshot "settings_zh"
