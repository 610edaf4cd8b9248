-- What the game modes' journeys share: closing what a reward brings up.

local modes = {}

-- Taps away the list of items gained and the level reached, whichever come, until neither is open.
function modes.dismiss_rewards()
    wait_until(function() return exists "GetItemWindow/BtnBack" or exists "LevelUpWindow/BtnBack" end, "the rewards", 10)
    while exists "GetItemWindow/BtnBack" or exists "LevelUpWindow/BtnBack" do
        if exists "GetItemWindow/BtnBack" then
            tap "GetItemWindow/BtnBack"
            wait_gone "GetItemWindow"
        else
            tap "LevelUpWindow/BtnBack"
            wait_gone "LevelUpWindow"
        end
        wait(0.5)
    end
end

-- From the lobby, through the settings, back to the lobby in Chinese as the same player.
function modes.switch_to_chinese()
    tap "MainWindow/SettingBar/Menu"
    tap "SettingWindow/BtnLaunguge"
    tap "LanguageSelectWindow/Languages/#2"
    tap "ConfirmWindow/BtnYes"
    wait_until(function() return call "Brightmoor.curStateId" == "Login" end, "the login", 60)
    wait_gone "LoadingWindow"
    tap("LoginWindow/Bottom/Mode/guest", 30)
    wait_until(function() return call "Brightmoor.curStateId" == "Lobby" end, "the lobby", 60)
    wait_gone "LoadingWindow"
end

return modes
