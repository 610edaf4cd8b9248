-- What the journeys of the lobby's daily and social features share.

local battle = require "battle"

local social = {}

-- Switches the language to Chinese through the settings, and logs the same player in again, back to the lobby.
function social.in_chinese()
    tap "MainWindow/SettingBar/Menu"
    wait_for "SettingWindow/BtnLaunguge"
    tap "SettingWindow/BtnLaunguge"
    wait_for "LanguageSelectWindow/Languages/#2"
    tap "LanguageSelectWindow/Languages/#2"
    tap "ConfirmWindow/BtnYes"
    wait_until(function() return battle.state() == "Login" end, "the login", 60)
    wait_gone "LoadingWindow"
    -- The guest has agreed before, and signs in again as the same player.
    tap("LoginWindow/Bottom/Mode/guest", 30)
    battle.enter_lobby()
end

return social
