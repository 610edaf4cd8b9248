-- What the battle journeys share: a player who has seen the tutorial, the way into stage 1, and the moves of a player.

local battle = {}

function battle.state()
    return call "Brightmoor.curStateId"
end

function battle.log_in()
    wait_until(function() return battle.state() == "Login" end, "the login state", 90)
    local enter = "LoginWindow/Bottom/BtnEnterGame"
    wait_until(function() return exists(enter) or exists "LoginWindow/Bottom/Mode/guest" end, "a way in", 30)
    if exists(enter) then
        tap(enter)
    else
        tap "LoginWindow/Bottom/Mode/guest"
        tap "LoginWindow/GuestTips/agree"
    end
end

-- A guest whose first battle is behind it, with what the server should also hold, back in the lobby.
function battle.returning_player(saved)
    start {}
    battle.log_in()
    wait_until(function() return battle.state() == "World" or battle.state() == "Lobby" end, "the game", 60)
    quit()
    local state = {GuideProgress = {steps = {{1, 1}}}}
    for name, value in pairs(saved or {}) do
        state[name] = value
    end
    server.save(state)
    start {}
    battle.log_in()
    wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
    wait_gone "LoadingWindow"
end

-- Starts the chosen stage and waits until the hero stands on the field, the story skipped.
function battle.enter_stage()
    tap "StageSelectWindow/BtnStartBattle"
    wait_until(function() return battle.state() == "World" end, "the battle", 60)
    wait_until(function()
        if exists "NarrativeWindow/SkipBtn" then
            tap "NarrativeWindow/SkipBtn"
        end
        return exists "BattleWindow/BtnPause"
    end, "the battle's window", 60)
end

-- Runs the game, answering each skill choice with its first card, until `done` holds or the time is up.
function battle.stand_until(done, what, seconds)
    local deadline = seconds or 240
    local waited = 0
    while not done() do
        if exists "BattleSkillWindow/SkillPool/#1" then
            tap "BattleSkillWindow/SkillPool/#1"
        end
        wait(1)
        waited = waited + 1
        expect(waited < deadline, "in time: " .. what)
    end
end

return battle
