-- What the growth journeys share: switching the game to Chinese by the settings, as a player would.

local battle = require "battle"

local growth = {}

-- From the lobby, through the settings' language list, and back to the lobby in Chinese.
function growth.to_chinese()
    tap "MainWindow/SettingBar/=Settings"
    wait_for "SettingWindow/BtnLaunguge"
    tap "SettingWindow/BtnLaunguge"
    wait_for "LanguageSelectWindow/Languages/#2"
    tap "LanguageSelectWindow/Languages/#2"
    tap "ConfirmWindow/BtnYes"
    wait_until(function() return battle.state() == "Login" end, "the login", 60)
    wait_gone "LoadingWindow"
    tap("LoginWindow/Bottom/Mode/guest", 30)
    battle.enter_lobby()
end

return growth
