-- What the game modes' journeys share: closing what a reward brings up.

local battle = require "battle"

local modes = {}

-- Taps away the list of items gained and the level reached, whichever come, until neither has come for a second, and
-- the festival's notice of its big prize over them. The lobby shows a level reached once its pop-ups are closed, so
-- `maybe` waits for none in particular.
function modes.dismiss_rewards(maybe)
    local function shown()
        return exists "GetItemWindow/BtnBack" or exists "LevelUpWindow/BtnBack"
    end
    if not maybe then
        wait_until(shown, "the rewards", 10)
    end
    local quiet = 0
    while quiet < 1 do
        if exists "ActivityBigRewardTipsWindow/BtnClose" then
            wait(0.5)
            tap "ActivityBigRewardTipsWindow/BtnClose"
            wait_gone "ActivityBigRewardTipsWindow"
            quiet = 0
        elseif exists "GetItemWindow/BtnBack" then
            -- Their buttons work once they have opened.
            wait(0.5)
            tap "GetItemWindow/BtnBack"
            wait_gone "GetItemWindow"
            quiet = 0
        elseif exists "LevelUpWindow/BtnBack" then
            wait(0.5)
            tap "LevelUpWindow/BtnBack"
            wait_gone "LevelUpWindow"
            quiet = 0
        else
            wait(0.25)
            quiet = quiet + 0.25
        end
    end
end

-- Closes what a reward brought up, and goes back to the lobby in Chinese as the same player.
function modes.switch_to_chinese()
    modes.dismiss_rewards(true)
    battle.to_chinese()
end

return modes
