-- What the journeys share: a player who has seen the tutorial, the way into stage 1, the moves of a player, the way
-- back to the lobby in Chinese, and the way into the bag and its first spare piece; and what the game has sent.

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

-- A guest whose first battle is behind it, with what the server should also hold, back in the lobby. The guided battle
-- was lost after 50 s, so the first stage is now played on its own map. `options` are those of `start`.
function battle.returning_player(saved, options)
    start(options or {})
    battle.log_in()
    wait_until(function() return battle.state() == "World" or battle.state() == "Lobby" end, "the game", 60)
    quit()
    -- State that is counted from a time is given by a function of the server's clock as the player comes back.
    if type(saved) == "function" then
        saved = saved(server.now() + ((options or {}).later or 0))
    end
    local state = {GuideProgress = {steps = {{1, 1}}}, Campaign = {challengeTime = 50}}
    for name, value in pairs(saved or {}) do
        state[name] = value
    end
    server.save(state)
    start(options or {})
    battle.log_in()
    battle.enter_lobby()
end

-- From the lobby, through the settings' language list, and back to the lobby in Chinese: the guest has agreed before,
-- and signs in again as the same player.
function battle.to_chinese()
    tap "MainWindow/SettingBar/Menu"
    wait_for "SettingWindow/BtnLaunguge"
    tap "SettingWindow/BtnLaunguge"
    wait_for "LanguageSelectWindow/Languages/#2"
    tap "LanguageSelectWindow/Languages/#2"
    tap "ConfirmWindow/BtnYes"
    battle.back_in_as_guest()
end

-- From the login that a change of language or a log-out brings the game back to, into the lobby again as the same
-- guest, who has agreed before.
function battle.back_in_as_guest()
    wait_until(function() return battle.state() == "Login" end, "the login", 60)
    wait_gone "LoadingWindow"
    tap("LoginWindow/Bottom/Mode/guest", 30)
    battle.enter_lobby()
end

-- Ends this game and starts another for a player of its own, as battle.returning_player does, on a device that speaks
-- Chinese: the language is the device's at the first start.
function battle.returning_chinese_player(saved)
    quit()
    battle.returning_player(saved, {language = "ChineseSimplified", dataDir = data_folder() .. "/zh"})
end

-- Opens the bag from the lobby, with its spare pieces listed.
function battle.open_bag()
    tap "MainWindow/MainBtnList/Bag/bg"
    wait_for "StorageWindow/EquipScroll/Line"
    wait(0.5)
end

-- Opens the bag's first spare piece from the lobby, and waits for its window to show `ready`, one of its buttons.
function battle.open_first_piece(ready)
    battle.open_bag()
    tap "StorageWindow/EquipScroll/Line/ItemGroup/#1"
    wait_for("EquipDetailWindow/" .. ready)
    wait(0.5)
end

-- Waits for the lobby after a login, with the offers that pop up there put off.
function battle.enter_lobby()
    wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
    wait_gone "LoadingWindow"
    battle.put_off_offers()
end

-- Puts off the offers that pop up one after another at a login, such as a running event's for a player of its level.
function battle.put_off_offers()
    for _ = 1, 4 do
        wait(1)
        local shown
        for _, window in ipairs {"RolePushWindow", "WeaponPushWindow", "AdPushWindow"} do
            if exists(window .. "/BtnClose") then
                shown = window
            end
        end
        if not shown then
            return
        end
        tap(shown .. "/BtnClose")
        wait_gone(shown)
    end
end

-- Waits in a battle until the hero stands on the field, the story skipped. In a mode whose battle opens with a skill
-- to choose, before its window, `choosing` takes the first card.
function battle.take_the_field(choosing)
    wait_until(function() return battle.state() == "World" end, "the battle", 60)
    wait_until(function()
        if choosing and exists "BattleSkillWindow/SkillPool/#1" and not obstacle "BattleSkillWindow/SkillPool/#1" then
            tap "BattleSkillWindow/SkillPool/#1"
        end
        if exists "NarrativeWindow/SkipBtn" then
            tap "NarrativeWindow/SkipBtn"
        end
        return exists "BattleWindow/BtnPause"
    end, "the battle's window", 60)
end

-- Scrolls the scroll that holds a button until the button is out from behind its edge, or from past the screen's.
-- Gives the button's path.
local function scroll_into_sight(button, scroll)
    for _ = 1, 8 do
        local hidden = obstacle(button)
        if hidden ~= "it is behind a mask" and hidden ~= "it is off the screen" then
            return button
        end
        local _, y = position(button)
        local _, middle = position(scroll)
        drag(scroll, 0, y < middle and 300 or -300)
        wait(0.3)
    end
    return button
end

-- Brings a button of the lobby's left bar into sight: unfolds the bar where the button waits behind the fold, and
-- scrolls the bar, which holds more buttons than its room shows, until the button is in sight. Gives its path.
function battle.left_bar_button(button)
    if not exists(button) then
        tap "MainWindow/BtnHideLeft"
        wait_for(button)
    end
    return scroll_into_sight(button, "MainWindow/LeftScroll")
end

-- Taps the button of the lobby's left bar that shows `name`, brought into sight first.
function battle.tap_left_bar(name)
    tap(battle.left_bar_button("MainWindow/LeftBar/=" .. name))
end

-- Brings a button of the lobby's right bar into sight, scrolling the bar where it holds more buttons than its room
-- shows. Gives its path.
function battle.right_bar_button(button)
    wait_for(button)
    return scroll_into_sight(button, "MainWindow/RightScroll")
end

-- Brings a path into sight where it is a button of one of the lobby's side bars; gives it back.
function battle.in_sight(path)
    if path:find "^MainWindow/LeftBar/" then
        return battle.left_bar_button(path)
    elseif path:find "^MainWindow/RightBar/" then
        return battle.right_bar_button(path)
    end
    return path
end

-- Taps the button of the lobby's right bar that shows `name`, brought into sight first.
function battle.tap_right_bar(name)
    tap(battle.right_bar_button("MainWindow/RightBar/=" .. name))
end

-- Plays the battle under way until its result shows, and expects it to be a victory.
function battle.play_to_victory(what, seconds)
    battle.play_until(function() return exists "BattleResultWindow/BtnQuit" end, what, seconds)
    expect(exists "BattleResultWindow/Win", what .. ": a victory")
end

-- Closes the list of the items that a claim or a purchase gave, once it has come.
function battle.close_rewards()
    wait_for "GetItemWindow/BtnBack"
    tap "GetItemWindow/BtnBack"
    wait_gone "GetItemWindow"
end

-- Whether the game has sent `request` since the server's list of the game's requests was last read.
function battle.sent(request)
    for _, name in ipairs(server.game_requests()) do
        if name == request then
            return true
        end
    end
    return false
end

-- Taps `button` and expects the tip `tip` to read `said`, with nothing sent as `request` meanwhile: a window that
-- foresees a refusal says it and asks nothing.
function battle.told_before_asking(button, tip, said, request)
    server.game_requests()
    tap(button)
    expect_text(tip, said)
    expect(not battle.sent(request), ("%s is not sent where the game says %q"):format(request, said))
end

-- Starts the battle from the choice of partners. With places left empty, the game asks whether to go on: yes.
function battle.set_out_with_partners()
    tap "SelectPartnerWindow/BtnStart"
    wait_until(function() return exists "ConfirmWindow/BtnYes" or battle.state() == "World" end,
        "the question or the battle")
    if exists "ConfirmWindow/BtnYes" then
        tap "ConfirmWindow/BtnYes"
    end
end

-- Starts the chosen stage.
function battle.enter_stage()
    tap "StageSelectWindow/BtnStartBattle"
    battle.take_the_field()
end

-- Runs the game, answering each skill choice with its first card and taking each skill box's prize, until `done`
-- holds or the time is up.
function battle.stand_until(done, what, seconds)
    local deadline = seconds or 240
    local waited = 0
    while not done() do
        if exists "BattleSkillWindow/SkillPool/#1" then
            tap "BattleSkillWindow/SkillPool/#1"
        end
        for _, button in ipairs {"BattleBoxWindow/BtnSkip", "GetBoxSkillWindow/BtnClose"} do
            if exists(button) and not obstacle(button) then
                tap(button)
            end
        end
        wait(1)
        waited = waited + 1
        expect(waited < deadline, "in time: " .. what)
    end
end

-- The result of the battle, in front.
function battle.result_shown()
    return exists "BattleResultWindow/BtnQuit" and not obstacle "BattleResultWindow/BtnQuit"
end

-- Brings the result to the front. A skill box picked up as the boss fell may still show its prize over it, and the
-- first stage won asks for a rating, which this player puts off.
function battle.result_in_front()
    wait_until(function()
        for _, button in ipairs {"GetBoxSkillWindow/BtnClose", "BattleBoxWindow/BtnSkip", "[StoreReviewPage]/NotNow"} do
            if exists(button) and not obstacle(button) then
                tap(button)
            end
        end
        return battle.result_shown()
    end, "the result in front", 30)
end

-- Waits for the result's awards: its score counts up first, and then they come one after another. The last has come
-- when none has followed for a moment.
function battle.wait_for_awards()
    local list = "BattleResultWindow/ItemList"
    wait_until(function() return count(list) > 0 end, "the first award", 10)
    local shown
    repeat
        shown = count(list)
        wait(0.3)
    until count(list) == shown
    wait(0.3)
end

-- Goes back to the lobby from the result.
function battle.leave_result()
    battle.result_in_front()
    tap "BattleResultWindow/BtnQuit"
end

-- How much the battle's stick shows: 1, or 0 while a pop-up stands over the battle, whose veil it would show through.
function battle.stick()
    return get("JoystickCanvas/UI", "CanvasGroup.alpha")
end

-- Plays as a careful player does: keeps walking round in a wide circle, so that the crowd trails behind and the gems
-- are picked up, takes the first skill offered and what a skill box holds, and turns down a revive, which a new player
-- cannot pay for. Gives what `done` gave. A box that opens as the battle ends is taken before that.
function battle.play_until(done, what, seconds)
    local directions = {{200, 0}, {140, 140}, {0, 200}, {-140, 140}, {-200, 0}, {-140, -140}, {0, -200}, {140, -140}}
    local step = 0
    local shots = {}
    while true do
        local result = done()
        if result and not exists "BattleBoxWindow" and not exists "GetBoxSkillWindow" then
            return result
        end
        step = step + 1
        expect(step < (seconds or 300), "in time: " .. what)
        if exists "BattleSkillWindow/SkillPool/#1" then
            if not shots.skill then
                expect(not exists "JoystickCanvas/UI" or battle.stick() == 0, "the stick hidden under the choice")
                screenshot "skill_choice"
                shots.skill = true
            end
            -- A choice that opened as the battle ended goes when its result opens, maybe while it is being reached;
            -- one that stays, or goes without a result, is a fault.
            local taken, fault = pcall(tap, "BattleSkillWindow/SkillPool/#1")
            if not taken and (exists "BattleSkillWindow/SkillPool/#1" or not exists "BattleResultWindow") then
                error(fault, 0)
            end
        elseif exists "BattleBoxWindow" or exists "GetBoxSkillWindow" then
            if not shots.box then
                expect(not exists "JoystickCanvas/UI" or battle.stick() == 0, "the stick hidden under the box")
                screenshot "skill_box"
                shots.box = true
            end
            if not shots.prizes and exists "GetBoxSkillWindow/BtnClose" and not obstacle "GetBoxSkillWindow/BtnClose" then
                screenshot "skill_box_prizes"
                shots.prizes = true
            end
            for _, button in ipairs {"BattleBoxWindow/BtnSkip", "GetBoxSkillWindow/BtnClose"} do
                if exists(button) and not obstacle(button) then
                    tap(button)
                    break
                end
            end
            wait(0.5)
        elseif exists "ReviveWindow/BtnClose" then
            tap "ReviveWindow/BtnClose"
        elseif exists "ActivationArea" and exists "BattleWindow/BtnPause" and not obstacle "ActivationArea" then
            local direction = directions[step % #directions + 1]
            -- A window may open over the stick meanwhile; the next round answers it.
            pcall(hold, "ActivationArea", direction[1], direction[2], 1)
        else
            wait(1)
        end
    end
end

return battle
