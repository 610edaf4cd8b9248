-- A battle's result against what the server answered for it: the result says Victory exactly when the server's answer
-- to the battle's end says won, and Defeat exactly when it says lost, and one of the two always; its list holds every
-- grant that the server made for the battle, each item once with the amount granted, and nothing that was not granted.
-- What the battle's counters showed last agrees with it: the result's score is the one that the battle showed, and
-- gold that the battle counted as picked up and the list does not hold is told of by a line of the result.
-- `results.watch()` as the battle begins, `results.look_at_pop_ups(what)` now and then as it is fought, and
-- `results.check(what[, options])` once its result is open.

local in_order = require "in_order"

local results = {}

-- The requests that end a battle, of every mode.
local ENDS = {
    U2G_StageMainEnd = true,
    U2G_StageChallengeEnd = true,
    U2G_StageChallengeDayEnd = true,
    U2G_StageDailyEnd = true,
    U2G_StageTrialEnd = true,
    U2G_BossRushStageEnd = true,
    U2G_RolePartnerChangeEnd = true,
    U2G_TowerStageEnd = true,
    U2G_WarChallengeEnd = true,
    U2G_ArenaChallengeEnd = true,
}
-- What an end's answer says of the battle: 1 won and -1 lost, but for the stage challenges' 0 lost, whose -1 refuses
-- an end that was never begun.
local VERDICTS = {[1] = "Victory", [-1] = "Defeat"}
local OWN_VERDICTS = {G2U_StageChallengeEndResult = {[1] = "Victory", [0] = "Defeat"}}

-- The windows that show a battle's result, each with its two ribbons and its list.
local WINDOWS = {"BattleResultWindow", "PartnerFightResultWindow", "ArenaFightResultWindow"}

-- The rewards of a level reached come in a window of their own, whatever brought the experience.
local LEVEL_UP = 6
local GOLD = 201

-- An item cell writes a count from ten thousand on in thousands, as "12K" or "12.5K", and in millions past a hundred
-- million.
local function written(count)
    if count < 10000 then
        return tostring(count)
    elseif count > 100000000 then
        return ("%.1fM"):format(count / 1000000)
    elseif count % 1000 == 0 then
        return ("%dK"):format(math.floor(count / 1000))
    end
    return ("%.1fK"):format(count / 1000)
end

-- What the bag holds, by item.
local function held()
    local items = {}
    for _, pair in ipairs(server.saved("Bag").items or {}) do
        items[pair[1]] = pair[2]
    end
    return items
end

local watched

-- From now on the server's answers count towards the battle under way: call it once the battle has begun, before
-- anything of the battle could be granted.
function results.watch()
    server.game_answers()
    watched = {bag = held(), answers = {}}
end

-- The open result window, once its list has stopped growing: its awards come one after another after the score has
-- counted up.
local function open_result()
    local window = wait_until(function()
        for _, name in ipairs(WINDOWS) do
            if exists(name .. "/Panel") or exists(name .. "/Win") or exists(name .. "/Lose") then
                return name
            end
        end
    end, "a result window", 60)
    local list = window .. "/ItemList"
    wait(2)
    local shown
    repeat
        shown = exists(list) and count(list) or 0
        wait(0.5)
    until (exists(list) and count(list) or 0) == shown
    return window
end

-- The grants among the answers, by item: a counted item's by what the bag holds now against before the battle,
-- experience and energy by the gains that their changes tell.
local function grants_of(answers)
    local now = held()
    local granted = {}
    for _, answer in ipairs(answers) do
        if answer.name == "G2U_ItemChange" and answer.fields.reason ~= LEVEL_UP then
            for _, item in ipairs(answer.fields.changeList) do
                if now[item.cfgId] ~= nil then
                    granted[item.cfgId] = now[item.cfgId] - (watched.bag[item.cfgId] or 0)
                else
                    granted[item.cfgId] = (granted[item.cfgId] or 0) + item.num
                end
            end
        end
    end
    for cfgId, num in pairs(granted) do
        if num <= 0 then
            granted[cfgId] = nil
        end
    end
    return granted
end

-- "201 x90, 202 x30", in the order of the ids.
local function listed(items)
    local parts = in_order(items, "%d x%s")
    return #parts > 0 and table.concat(parts, ", ") or "nothing"
end

-- The battle's counters as they stand under its result.
local function counters()
    local function number(path)
        return exists(path) and tonumber((text(path):gsub(",", ""))) or nil
    end
    return {score = exists "BattleWindow/GameScoreTxt" and text "BattleWindow/GameScoreTxt" or nil,
            gold = number "BattleWindow/GoldCount"}
end

-- Whether a label of the window other than its list's tells of `amount`.
local function told(window, amount)
    for _, label in ipairs(layout(window)) do
        if label.text and not label.path:find("/ItemList/", 1, true) and label.text:find(tostring(amount), 1, true) then
            return true
        end
    end
    return false
end

-- The battle's score pop-ups never stand over one another: of those that show, no two are drawn in one place, as
-- where one that rises to the top of its path reached another that was still fading there.
local POP_UPS = "BattleWindow/ScoreShowNode"
-- A pop-up's text is about this high on the screen, in pixels.
local POP_UP_HEIGHT = 40

function results.look_at_pop_ups(what)
    local shown = {}
    for index = 1, exists(POP_UPS) and count(POP_UPS) or 0 do
        local pop_up = ("%s/#%d"):format(POP_UPS, index)
        if get(pop_up, "CanvasGroup.alpha") > 0.05 then
            local _, y = position(pop_up)
            for _, other in ipairs(shown) do
                expect(math.abs(other.y - y) >= POP_UP_HEIGHT, ("%s: the score pop-ups %q and %q drawn over each other"):format(
                    what, other.text, text(pop_up)))
            end
            shown[#shown + 1] = {y = y, text = text(pop_up)}
        end
    end
end

-- Checks the open result against the server's answers since `results.watch`, and gives what the window said: the
-- ribbon, and the list by item. With `options.score`, the result's score is the battle's, as in the battles whose
-- result counts no waves and no damage.
function results.check(what, options)
    expect(watched, "results.watch before the battle: " .. what)
    local window = open_result()
    local battle = counters()
    for _, answer in ipairs(server.game_answers()) do
        watched.answers[#watched.answers + 1] = answer
    end
    local ending
    for _, answer in ipairs(watched.answers) do
        if ENDS[answer.request] and answer.name ~= "G2U_ItemChange" and answer.fields.result ~= nil then
            ending = answer
        end
    end
    expect(ending, ("%s: the server has answered the battle's end"):format(what))

    local verdict = (OWN_VERDICTS[ending.name] or VERDICTS)[ending.fields.result]
    local ribbons = {}
    for _, ribbon in ipairs {"Victory", "Defeat"} do
        if exists(window .. "/" .. (ribbon == "Victory" and "Win" or "Lose")) then
            ribbons[#ribbons + 1] = ribbon
        end
    end
    local said = table.concat(ribbons, " and ")
    expect(#ribbons == 1, ("%s: the result says Victory or Defeat, not %s"):format(what, #ribbons > 0 and said or
        "neither"))
    expect(verdict, ("%s: the server's %s says won or lost, not %s"):format(what, ending.name, ending.fields.result))
    expect(said == verdict, ("%s: the result says %s as the server's %s does, not %s"):format(what, verdict,
        ending.name, said))

    local granted = grants_of(watched.answers)
    local list = window .. "/ItemList"
    local shown = {}
    local texts = {}
    for index = 1, exists(list) and count(list) or 0 do
        local cell = ("%s/#%d"):format(list, index)
        local cfgId = call("BattleReadings.ItemShown", cell)
        expect(shown[cfgId] == nil, ("%s: item %d listed once"):format(what, cfgId))
        shown[cfgId] = exists(cell .. "/Num") and text(cell .. "/Num") or ""
    end
    for cfgId, num in pairs(granted) do
        texts[cfgId] = written(num)
    end
    expect(listed(shown) == listed(texts), ("%s: the result lists what the server granted, %s, not %s"):format(what,
        listed(texts), listed(shown)))

    if options and options.score and battle.score and exists(window .. "/GameScore") then
        local score = text(window .. "/GameScore")
        expect(score == battle.score, ("%s: the result's score is the %s that the battle showed last, not %s"):format(
            what, battle.score, score))
    end
    if battle.gold and battle.gold > 0 and (granted[GOLD] or 0) ~= battle.gold then
        expect(told(window, battle.gold), ("%s: a line of the result tells what became of the %d gold that the battle "
            .. "counted, which the server granted %d of"):format(what, battle.gold, granted[GOLD] or 0))
    end
    watched = nil
    return {verdict = said, granted = granted, window = window}
end

return results
