-- A player whose guide is done logs in and finds the lobby: the name, level, gold and energy, the stages to swipe
-- through, the locked ones locked, and energy coming back; the main task's "Go" and the diamonds' "+" lead where
-- they say, and a price short of diamonds tells where they are had.

local battle = require "battle"

local function log_in()
    battle.log_in()
    -- A new player goes straight into the first battle.
    wait_until(function() return battle.state() == "Lobby" or battle.state() == "World" end,
               "the lobby or the first battle", 60)
    wait_gone "LoadingWindow"
end

-- The account is made at the first login; what it holds is set while the client is away. The language is the
-- device's at the first start, so each language needs a data folder of its own.
local function new_player(language, folder)
    start {language = language, dataDir = folder}
    log_in()
    quit()
    -- Ten seconds before the next point of energy is due, by the server's clock.
    local now = server.saved("PlayerRecord").lastRecoverTime
    server.save {
        PlayerRecord = {name = "Wren", level = 3, exp = 110, energy = 20, lastRecoverTime = now - 590, isNew = false},
        Bag = {items = {{201, 1250}, {202, 40}}},
        Campaign = {finished = 1002},
        GuideProgress = {steps = {{1, 1}}},
        -- The task after the last cleared stage's: Willow Creek to clear.
        MainTaskProgress = {id = 3},
    }
    start {language = language, dataDir = folder}
    log_in()
end

new_player("English")
wait_for "TopResWindow/CoinList/#3"
expect_text("TopResWindow/PlayerName", "Wren")
expect_text("TopResWindow/Level", "3")
expect_text("TopResWindow/CoinList/#1/Num", "20/64")
expect_text("TopResWindow/CoinList/#2/Num", "40")
expect_text("TopResWindow/CoinList/#3/Num", "1250")
expect(exists "TopResWindow/CoinList/#1/CountDown", "a countdown to the next point of energy")
expect(not exists "TopResWindow/CoinList/#3/CountDown", "no countdown beside gold")
expect_text("StageSelectWindow/ChallengeCost", "x5")
screenshot "lobby"

-- The next stage is the one after the last cleared; the list opens on it.
tap "StageSelectWindow/BtnSelectStage"
wait_for "StageWindow/StageNameText"
local first = text "StageWindow/StageNameText"
expect(exists "StageWindow/Details/BtnSelectStage", "the stage after the last cleared is open")
screenshot "stages"

-- A tap on the stage beside the middle one brings it to the middle, and one on the other side brings the first back;
-- a tap on the one in the middle picks it.
local function stage_at(side)
    local found
    for _, place in ipairs(tappables()) do
        if place.path:find("/Stages/.*/Tap$") and (not found or (place.x - found.x) * side > 0) then
            found = place
        end
    end
    return found.x, found.y
end
tap_at(stage_at(1))
wait_until(function() return text "StageWindow/StageNameText" ~= first end, "the tapped stage in the middle", 5)
wait(0.3)
tap_at(stage_at(-1))
expect_text("StageWindow/StageNameText", first, 5)
wait(0.3)
local left_x = stage_at(-1)
local right_x = stage_at(1)
for _, place in ipairs(tappables()) do
    if place.path:find("/Stages/.*/Tap$") and place.x > left_x and place.x < right_x then
        tap_at(place.x, place.y)
        break
    end
end
wait_gone "StageWindow"
expect_text("StageSelectWindow/StageTitleText", first)
tap "StageSelectWindow/BtnSelectStage"
wait_for "StageWindow/StageNameText"

-- Swipes to the left lead, one stage at a time, to one that the player's level does not reach yet.
local function swipe(dx, move)
    local before = text "StageWindow/StageNameText"
    local verb = move or fling
    verb("StageWindow/Stages", dx, 0)
    wait_until(function() return text "StageWindow/StageNameText" ~= before end, "another stage", 5)
    wait(0.3)
end
for _ = 1, 8 do
    if not exists "StageWindow/Details/BtnSelectStage" then break end
    swipe(-160)
end
expect(text "StageWindow/StageNameText" ~= first, "the list moved on")
expect(not exists "StageWindow/Details/BtnSelectStage", "a locked stage cannot be chosen")
expect_text("StageWindow/Details/LockedText", "Clear Willow Creek to open this stage")
screenshot "locked"

-- Back to the last open one, by a drag let go at rest, choose it, and the lobby shows it.
swipe(160, drag)
expect(exists "StageWindow/Details/BtnSelectStage", "the stage before the locked one is open")
local open = text "StageWindow/StageNameText"
tap "StageWindow/Details/BtnSelectStage"
wait_gone "StageWindow"
expect_text("StageSelectWindow/StageTitleText", open)

-- The point of energy that was due: the countdown runs out and starts again for the next one, and the server tells
-- of the point while the player watches.
wait_until(function() return text "TopResWindow/CoinList/#1/CountDown" == "9m 59s" end, "the countdown to start again", 30)
expect_text("TopResWindow/CoinList/#1/Num", "21/64", 5)
screenshot "recovered"

-- The main task's "Go" opens the list of the stages on the one that it asks to clear.
tap "StageSelectWindow/GoToTask"
wait_for "StageWindow/StageNameText"
expect_text("StageWindow/StageNameText", "Willow Creek")
wait(0.5)
screenshot "task_go"
tap "StageWindow/BtnBack"
wait_gone "StageWindow"

-- The diamonds' "+" leads to the tasks, whose score boxes give them.
tap "TopResWindow/CoinList/#2/Add"
wait_for "TaskWindow/TaskList/Content/#1"
wait(0.5)
screenshot "diamonds_add"

-- The same lobby in Chinese.
quit()
new_player("ChineseSimplified", data_folder() .. "/zh")
wait_for "TopResWindow/CoinList/#3"
expect_text("TopResWindow/PlayerName", "Wren")
expect_text("StageSelectWindow/StageTitleText", "柳溪")
screenshot "lobby_zh"
tap "StageSelectWindow/BtnSelectStage"
wait_for "StageWindow/StageNameText"
screenshot "stages_zh"
fling("StageWindow/Stages", -160, 0)
wait_until(function() return not exists "StageWindow/Details/BtnSelectStage" end, "a locked stage", 5)
wait(0.5)
screenshot "locked_zh"
tap "StageWindow/BtnBack"
wait_gone "StageWindow"
tap "StageSelectWindow/GoToTask"
wait_for "StageWindow/StageNameText"
expect_text("StageWindow/StageNameText", "柳溪")
tap "StageWindow/BtnBack"
wait_gone "StageWindow"

-- Energy for 50 diamonds, with 40: where diamonds are had, and the second way, the sign-in.
tap "TopResWindow/CoinList/#1/Add"
wait_for "BuyEnergyWindow/BtnBuy"
tap "BuyEnergyWindow/BtnBuy"
wait_for "ResGetWayWindow/GetWayList/#2"
wait(0.5)
expect_text("ResGetWayWindow/Tips", "还需要10钻石。")
expect_text("ResGetWayWindow/GetWayList/#1/tips", "任务的积分宝箱可获得钻石。")
expect_text("ResGetWayWindow/GetWayList/#2/tips", "每周签到可获得钻石。")
screenshot "short_of_diamonds_zh"
tap "ResGetWayWindow/GetWayList/#2/BtnGo"
wait_for "SignInWindow"
screenshot "signin_zh"
