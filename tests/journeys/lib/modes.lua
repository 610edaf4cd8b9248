-- What the game modes' journeys share: closing what a reward brings up.

local battle = require "battle"

local modes = {}

-- Taps away the list of items gained and the level reached, whichever come, until neither has come for a second, and
-- the festival's notice of its big prize over them. The lobby shows a level reached once its pop-ups are closed, so
-- `maybe` waits for none in particular. Whichever lies on top is closed first: one may open over another while its
-- button waits to work.
local kPopUps = {
    {window = "ActivityBigRewardTipsWindow", button = "ActivityBigRewardTipsWindow/BtnClose"},
    {window = "GetItemWindow", button = "GetItemWindow/BtnBack"},
    {window = "LevelUpWindow", button = "LevelUpWindow/BtnBack"},
}

function modes.dismiss_rewards(maybe)
    local function shown()
        return exists "GetItemWindow/BtnBack" or exists "LevelUpWindow/BtnBack"
    end
    local function on_top()
        local open = false
        for _, popUp in ipairs(kPopUps) do
            if exists(popUp.button) then
                open = true
                if not obstacle(popUp.button) then
                    return popUp, true
                end
            end
        end
        return nil, open
    end
    if not maybe then
        wait_until(shown, "the rewards", 10)
    end
    local quiet, covered = 0, 0
    while quiet < 1 do
        local popUp, open = on_top()
        if popUp then
            covered = 0
            -- Their buttons work once they have opened.
            wait(0.5)
            if on_top() == popUp then
                tap(popUp.button)
                wait_gone(popUp.window)
            end
            quiet = 0
        elseif open and covered < 10 then
            -- One still opening, or under a veil that is going, is not yet quiet.
            wait(0.25)
            quiet, covered = 0, covered + 0.25
        elseif open then
            -- Covered for long: the tap says by what.
            for _, shut in ipairs(kPopUps) do
                if exists(shut.button) then
                    tap(shut.button)
                    break
                end
            end
            covered = 0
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
