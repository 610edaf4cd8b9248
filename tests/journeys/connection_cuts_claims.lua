-- What the player claims outside the modes' battles, each claim cut off as the server serves it and its answer lost:
-- first the link is cut and the game resumes its session, then the game is killed there and the player logs in anew.
-- Either way the server gives once, and the game shows what it holds.

local battle = require "battle"
local cuts = require "cuts"
local modes = require "modes"

local function back(window, button)
    tap(window .. "/" .. (button or "BtnClose"))
    wait_gone(window)
end

local function account()
    return server.saved "AccountRecord" or {}
end

local cases = {}

-- The arena pays the day's, the week's and the season's rewards of the place held as it first opens on a day; the
-- notice of them comes once.
local kArenaTop = 57
local function arena_unpaid()
    return (server.saved("ArenaPlace") or {}).rewardDay == 1
end
cases.arena_place = {
    request = "U2G_ArenaBaseInfo",
    open = function() end,
    count = cuts.with_bag(function() return {waiting = arena_unpaid() and 1 or 0} end),
    -- The first day's, the first week's and the first season's, all three for the place held.
    change = {waiting = -1, [cuts.GEMS] = 780, [cuts.GOLD] = 18500},
    send = function() battle.tap_right_bar "Arena" end,
    close = function()
        if not exists "ArenaMainWindow/BtnBack" then
            battle.tap_right_bar "Arena"
        end
        wait_for "ArenaMainWindow/Ranking/Viewport/Content/#1"
        wait(0.5)
        expect(not exists "ArenaRewardWindow", "the place paid told once")
        back("ArenaMainWindow", "BtnBack")
    end,
}

-- Each gift code gives its items once.
local function open_settings()
    tap "MainWindow/SettingBar/Menu"
    wait_for "SettingWindow/BtnCode"
    wait(0.5)
end
local function close_settings()
    if exists "CodeWindow/BtnNo" then
        back("CodeWindow", "BtnNo")
    end
    if exists "SettingWindow/BtnClose" then
        back "SettingWindow"
    end
end
local kCodes = {cut = {"BRIGHTMOOR", {[cuts.GEMS] = 100, [cuts.GOLD] = 1000}}, kill = {"WELCOME", {[cuts.GEMS] = 50}}}
local function gift_code(way)
    return {
        request = "U2G_UseActivationCode",
        open = open_settings,
        count = cuts.with_bag(function() return {used = #(account().usedCodes or {})} end),
        change = {used = 1, [cuts.GEMS] = kCodes[way][2][cuts.GEMS], [cuts.GOLD] = kCodes[way][2][cuts.GOLD]},
        send = function()
            tap "SettingWindow/BtnCode"
            wait_for "CodeWindow/InputField"
            wait(0.5)
            fill("CodeWindow/InputField", kCodes[way][1])
            tap "CodeWindow/BtnYes"
        end,
        close = close_settings,
    }
end

-- Following the game's page gives its reward once, and its badge goes out.
local kFollowBadge = "SettingWindow/BtnConcern/RedPoint/RedPointObjs/News"
cases.follow = {
    request = "U2G_PayAttentionToReward",
    open = open_settings,
    count = cuts.with_bag(function() return {followed = account().followRewarded and 1 or 0} end),
    change = {followed = 1, [cuts.GEMS] = 100},
    send = function() tap "SettingWindow/BtnConcern" end,
    shown = function() return not exists(kFollowBadge) and not exists "SettingWindow/ConcernReward" end,
    close = close_settings,
}

-- A video watched to its end gives one of its rewards, and counts towards the day's.
local function videos()
    return ((server.saved "Activities" or {}).tv or {}).count or 0
end
cases.advert = {
    request = "U2G_ActivityTvReward",
    open = function()
        cuts.tap_left_bar "Video rewards"
        wait_for "WatchTvWindow/BtnAdv"
        wait(0.5)
    end,
    count = cuts.with_bag(function() return {watched = videos()} end),
    change = {watched = 1},
    send = function()
        tap "WatchTvWindow/BtnAdv"
        wait_for("[RewardVideoPage]/Close", 10)
        wait(6)
        tap "[RewardVideoPage]/Close"
    end,
    shown = function() return text "WatchTvWindow/TodayCount" == ("Videos left today: %d"):format(3 - videos()) end,
    close = function() back "WatchTvWindow" end,
}

-- The first pet factory's run, begun for gold and finished at once for diamonds by the minute left: its cycle yields
-- eggs and then a shard.
local kEggs, kPetShard = 2302, 2304
local factory = "PetFactoryWindow/Factory1/"
local function factory_run()
    return cuts.at((server.saved "Pets" or {}).factories, 1) or {count = 0, total = 0}
end
local function open_factory()
    cuts.tap_left_bar "Pets"
    tap "PetWindow/BtnFactory"
    wait_for "PetFactoryWindow/Factory1"
    wait(0.5)
end
local function close_factory()
    tap "PetFactoryWindow/BtnHome"
    wait_gone "PetFactoryWindow"
    wait_gone "PetWindow"
end

-- A run begun for 500 gold: the factory shows it under way, or waiting to be collected once its minute is up.
cases.factory_begin = {
    request = "U2G_PetGachaBegin",
    open = open_factory,
    count = cuts.with_bag(function() return {running = (factory_run().endTime or 0) ~= 0 and 1 or 0} end),
    change = {running = 1, [cuts.GOLD] = -500},
    send = function() tap(factory .. "buyBtn") end,
    shown = function() return exists(factory .. "speedBtn") or exists(factory .. "collectBtn") end,
    close = close_factory,
}
cases.pet_factory = {
    request = "U2G_PetGacha",
    -- The run that the case before began, or one begun now.
    prepare = function()
        if (factory_run().endTime or 0) == 0 then
            open_factory()
            tap(factory .. "buyBtn")
            wait_for(factory .. "speedBtn")
            close_factory()
        end
    end,
    open = open_factory,
    count = cuts.with_bag(function() return {runs = factory_run().total or 0} end),
    change = function()
        local change = {runs = 1, [cuts.GEMS] = -2}
        if (factory_run().count or 0) % 2 == 0 then
            change[kEggs] = 5
        else
            change[kPetShard] = 1
        end
        return change
    end,
    send = function()
        wait_for(factory .. "speedBtn")
        tap(factory .. "speedBtn")
    end,
    shown = function() return exists(factory .. "buyBtn") end,
    close = close_factory,
}

-- A forge box from the bag opens into gold and ore. The bag's items come after its equipment: the gold, the ore once
-- there is some, the box, the diamonds.
local kForgeBox, kOre = 207001, 206001
local function box_cell()
    return ("StorageWindow/EquipScroll/Content/#%d/ItemGroup/#%d"):format(count "StorageWindow/EquipScroll/Content",
                                                                         cuts.held(kOre) > 0 and 3 or 2)
end
cases.item_use = {
    request = "U2G_UseItem",
    open = function()
        tap "MainWindow/MainBtnList/Bag/bg"
        wait_for "StorageWindow/EquipScroll/Content/#1/ItemGroup/#1"
        wait(0.5)
        while obstacle(box_cell()) do
            drag("StorageWindow/EquipScroll", 0, 400)
            wait(0.5)
        end
    end,
    change = {[kForgeBox] = -1, [cuts.GOLD] = 500, [kOre] = 3},
    send = function()
        tap(box_cell())
        wait_for "ItemBoxUseWindow/BtnUse"
        wait(0.5)
        tap "ItemBoxUseWindow/BtnUse"
    end,
    shown = function() return text(box_cell() .. "/Num") == tostring(cuts.held(kForgeBox)) end,
    close = function()
        if exists "ItemBoxUseWindow/BtnClose" then
            back "ItemBoxUseWindow"
        end
        back "StorageWindow"
    end,
}

-- A feature's opening reward in the preview of the features to come: the tower's, for the campaign's second stage, and
-- the partners', for the eighth level.
local kOpenings = {cut = {"Tower", {[cuts.GEMS] = 50}}, kill = {"Partners", {[cuts.GOLD] = 500}}}
local function opening(way)
    local feature, pay = table.unpack(kOpenings[way])
    local node = "FunctionNoticeWindow/" .. feature
    return {
        request = "U2G_MainMenuReward",
        open = function()
            cuts.tap_left_bar "Coming soon"
            wait_for(node)
            wait(0.5)
        end,
        count = cuts.with_bag(function() return {claimed = #((server.saved "MenuRewards" or {}).claimed or {})} end),
        change = cuts.one_more("claimed", pay),
        send = function() tap(node .. "/BtnGet") end,
        shown = function() return exists(node .. "/Got") and not exists(node .. "/BtnGet") end,
        close = function() back "FunctionNoticeWindow" end,
    }
end

-- The patrol's claim of twelve hours gathered, the most it holds.
local function patrol()
    return server.saved "PatrolState" or {}
end
cases.patrol = {
    request = "U2G_StageMainPatrolReward",
    prepare = function()
        local state = patrol()
        state.start = math.floor(server.now() / 60) - 12 * 60
        server.save {PatrolState = state}
    end,
    open = function()
        tap "StageSelectWindow/BtnPatrol"
        wait_until(function() return text "PatrolWindow/BtnGet" == "Collect" end, "the patrol's claim")
        wait(0.5)
    end,
    count = function() return {gold = cuts.held(cuts.GOLD), start = patrol().start} end,
    change = {gold = 2160, start = 12 * 60},
    send = function() tap "PatrolWindow/BtnGet" end,
    shown = function() return text "PatrolWindow/BtnGet" ~= "Collect" end,
    close = function() back "PatrolWindow" end,
}

-- An achievement reached: the first of the list whose goal is met.
local kAchievements = "TaskWindow/AchievementList/Content/"
local function achievements_claimed()
    local claimed = 0
    for _, word in ipairs(((server.saved "Goals" or {}).achievements) or {}) do
        while word ~= 0 do
            claimed, word = claimed + (word % 2), math.floor(word / 2)
        end
    end
    return claimed
end
local achievement = {request = "U2G_AchievementReward"}
function achievement.open()
    battle.tap_right_bar "Tasks"
    tap "TaskWindow/BtnAchievement"
    wait_for(kAchievements .. "#3")
    wait(0.5)
end
achievement.count = cuts.with_bag(function() return {claimed = achievements_claimed()} end)
achievement.change = {claimed = 1}
function achievement.send()
    achievement.row = 1
    while not exists(kAchievements .. "#" .. achievement.row .. "/BtnGet") do
        achievement.row = achievement.row + 1
    end
    local row = kAchievements .. "#" .. achievement.row
    achievement.goal = text(row .. "/TextDes")
    tap(row .. "/BtnGet")
end
-- The chain shows its next goal.
function achievement.shown()
    return text(kAchievements .. "#" .. achievement.row .. "/TextDes") ~= achievement.goal
end
function achievement.close() back "TaskWindow" end
cases.achievement = achievement

-- A name chosen again, for diamonds once the cool-down of the last is over: the profile and the top bar show it.
local kNames = {cut = "Robin", kill = "Lark"}
local function rename(way)
    local name = kNames[way]
    return {
        request = "U2G_SetName",
        open = function()
            tap "TopResWindow/Player"
            wait_for "PlayerHeadWindow/HeadList/#3"
            wait(0.5)
        end,
        count = cuts.with_bag(function() return {renamed = server.saved("PlayerRecord").name == name and 1 or 0} end),
        change = {renamed = 1, [cuts.GEMS] = -50},
        send = function()
            tap "PlayerHeadWindow/BtnRename"
            wait_for "RenameWindow/InputName"
            wait(0.5)
            fill("RenameWindow/InputName", name)
            tap "RenameWindow/BtnOk"
        end,
        shown = function()
            return text "PlayerHeadWindow/PlayerName" == name and text "TopResWindow/PlayerName" == name
        end,
        close = function()
            if exists "RenameWindow/BtnClose" then
                back "RenameWindow"
            end
            back "PlayerHeadWindow"
        end,
    }
end

-- The daily challenge's boxes, the day's three bosses beaten and the first two boxes claimed: the third, which holds
-- 4000 gold and 80 diamonds, and then the reset of the day for 50 diamonds, and the next for 100.
local panel = "StageSelectWindow/DailyChallengeNode/"
local function challenge_day()
    return server.saved "DailyChallengeState" or {}
end
local function open_challenge()
    if not exists "StageSelectWindow/MainNode/Modes/BtnDailyChallenge" then
        tap "MainWindow/MainBtnList/Battle/bg"
    end
    tap "StageSelectWindow/MainNode/Modes/BtnDailyChallenge"
    wait_for(panel .. "BtnStart")
    -- The day's buffs are told once a day.
    wait(0.5)
    if exists "BuffShowWindow/BtnClose" then
        back "BuffShowWindow"
    end
end
local function close_challenge()
    tap(panel .. "BtnBackToMain")
    wait_gone "StageSelectWindow/DailyChallengeNode"
end
local function boxes_claimed()
    return cuts.steps_in_a_row(challenge_day().boxes or 0)
end
-- Before the game logs in, as the campaign's page asks for the day.
local function challenge_waits()
    server.save {DailyChallengeState = {day = math.floor(server.now() / 86400), bossKill = 3, boxes = 3,
                                        resets = challenge_day().resets or 0}}
end
cases.challenge_box = {
    request = "U2G_StageChallengeDayReward",
    open = open_challenge,
    count = cuts.with_bag(function() return {boxes = boxes_claimed()} end),
    change = {boxes = 1, [cuts.GOLD] = 4000, [cuts.GEMS] = 80},
    send = function() tap(panel .. "BoxList/#3") end,
    shown = function() return exists(panel .. "BoxList/#3/mask") and not exists(panel .. "BoxList/#3/des") end,
    close = close_challenge,
}
cases.challenge_reset = {
    request = "U2G_StageChallengeDayReset",
    open = open_challenge,
    count = cuts.with_bag(function() return {resets = challenge_day().resets or 0, boxes = boxes_claimed()} end),
    change = function()
        return {resets = 1, boxes = -3, [cuts.GEMS] = (challenge_day().resets or 0) == 0 and -50 or -100}
    end,
    send = function() tap(panel .. "BtnStart") end,
    -- The bosses stand again, and their boxes wait for them.
    shown = function()
        for box = 1, 3 do
            if exists(panel .. "BoxList/#" .. box .. "/mask") then
                return false
            end
        end
        return true
    end,
    close = close_challenge,
}

-- The medal's tasks, all met: the first stage finished, for 10 diamonds, and the first level reached, for 200 gold.
local kMedalTasks = {cut = {1, {[cuts.GEMS] = 10}}, kill = {2, {[cuts.GOLD] = 200}}}
local function medal_task(way)
    local task, pay = table.unpack(kMedalTasks[way])
    local row = "MedalUpGradeWindow/TaskList/#" .. task
    return {
        request = "U2G_MedalCondReward",
        open = function()
            battle.tap_right_bar "Leaders"
            wait_for "MasterWindow/Medal"
            tap "MasterWindow/Medal"
            wait_for "MedalUpGradeWindow/TaskList/#3"
            wait(0.5)
        end,
        count = cuts.with_bag(function() return {claimed = #((server.saved "MedalRecord" or {}).claimed or {})} end),
        change = cuts.one_more("claimed", pay),
        send = function() tap(row .. "/Row/BtnGet") end,
        shown = function() return text(row .. "/txtTitle") == "Collected" and not exists(row .. "/Row/BtnGet") end,
        close = function()
            back "MedalUpGradeWindow"
            back "MasterWindow"
        end,
    }
end

-- The festival's big prize: lanterns are lit, a key each, until one holds it; then the first of the levels' rewards,
-- 50 diamonds, is chosen, and the next level's lanterns wait.
local festival = "LoopActivityWindow/Pages/ActivityBox/"
local kLanternKey = 3501
local function festival_round()
    return server.saved "LoopRound" or {}
end
local function open_lanterns()
    cuts.tap_festival()
    wait_for(festival .. "BoxRewardList/#6")
    wait(0.5)
    -- A big prize that waits is told as the page opens.
    if exists "ActivityBigRewardTipsWindow/BtnClose" then
        back "ActivityBigRewardTipsWindow"
    end
end
local function lanterns_lit()
    return #(festival_round().boxes or {})
end
cases.big_prize = {
    request = "U2G_LoopActivityBoxReward",
    prepare = function()
        open_lanterns()
        while not festival_round().bigReward do
            local lit = lanterns_lit()
            tap(festival .. "BoxRewardList/#" .. (lit + 1))
            wait_until(function() return lanterns_lit() > lit end, "a lantern lit")
            modes.dismiss_rewards(true)
        end
        back "LoopActivityWindow"
    end,
    open = open_lanterns,
    count = cuts.with_bag(function()
        local round = festival_round()
        return {level = round.level or 1, waiting = round.bigReward and 1 or 0}
    end),
    change = {level = 1, waiting = -1, [cuts.GEMS] = 50},
    send = function()
        tap(festival .. "BtnSelectReward")
        tap "ActivityBoxSelectRevardWindow/RewardList/#1"
        wait_for "ActivityBoxSelectRevardWindow/RewardList/#1/select"
        tap "ActivityBoxSelectRevardWindow/BtnGet"
    end,
    -- The next level's lanterns are all unlit.
    shown = function()
        for lantern = 1, 6 do
            if not exists(festival .. "BoxRewardList/#" .. lantern .. "/BoxBg") then
                return false
            end
        end
        return true
    end,
    close = function()
        if exists "ActivityBoxSelectRevardWindow/BtnClose" then
            back "ActivityBoxSelectRevardWindow"
        end
        back "LoopActivityWindow"
    end,
}

-- The welfare shop's top-up boxes: the player topped up on three days, so the cut claims the box of one day and the
-- kill the box of three; each gives once and is shown claimed, its red dot out.
local kTopUpBoxes = {cut = {1, {[cuts.GEMS] = 50}}, kill = {2, {[cuts.GOLD] = 5000}}}
local function boxes_claimed()
    local claimed, count = (server.saved "TopUps" or {}).claimed or 0, 0
    while claimed > 0 do
        count, claimed = count + claimed % 2, math.floor(claimed / 2)
    end
    return count
end
local function top_up_box(way)
    local number, pay = table.unpack(kTopUpBoxes[way])
    local node = ("WelfareShop/Boxes/#%d/"):format(number)
    return {
        request = "U2G_ShopTotalReward",
        open = function()
            battle.tap_right_bar "Gifts"
            wait_for "WelfareShop/Boxes/#3"
            wait(0.5)
        end,
        count = cuts.with_bag(function() return {claimed = boxes_claimed()} end),
        change = cuts.one_more("claimed", pay),
        send = function()
            wait_for(node .. "Claim")
            tap(node .. "Claim")
        end,
        shown = function()
            return exists(node .. "Claimed") and not exists(node .. "Claim") and
                       not exists(node .. "RedPoint/RedPointObjs/News")
        end,
        close = function() back "WelfareShop" end,
    }
end

-- The packs of choice: the adventurer's pack, bought with forge ore and 50 diamonds picked, gives them with its 30
-- diamonds once and shows itself sold out; the day's treat, claimed free, gives its gold once and waits for its video.
local kPacks = "SelectRewardShopWindow/Packs/"
local function open_packs()
    battle.tap_right_bar "Packs"
    wait_for(kPacks .. "#2/ShopGoodsName")
    wait(0.5)
end
local function packs_saved(list, key)
    return cuts.at((server.saved "Packs" or {})[list], key)
end
cases.choice_pack = {
    request = "U2G_OptionalItemSelect",
    open = open_packs,
    count = cuts.with_bag(function() return {bought = packs_saved("bought", 1) or 0} end),
    change = {bought = 1, [cuts.GEMS] = 30 + 50, [kOre] = 10},
    send = function()
        tap(kPacks .. "#1/BtnBuy")
        wait_for "SelectRewardWindow/Options/#2"
        tap "SelectRewardWindow/Options/#2"
        tap "SelectRewardWindow/Positions/#2"
        tap "SelectRewardWindow/Options/#2"
        tap "SelectRewardWindow/BtnOk"
        wait_gone "SelectRewardWindow"
        tap(kPacks .. "#1/BtnBuy")
    end,
    shown = function() return exists(kPacks .. "#1/BtnGot") end,
    close = function() back "SelectRewardShopWindow" end,
}
cases.free_reward = {
    request = "U2G_FreeReward",
    open = open_packs,
    count = cuts.with_bag(function() return {free = (packs_saved("freeRewards", 1) or {}).freeCount or 0} end),
    change = {free = 1, [cuts.GOLD] = 500},
    send = function() tap(kPacks .. "#2/Free/BtnFree") end,
    shown = function() return exists(kPacks .. "#2/Free/BtnAdv") end,
    close = function() back "SelectRewardShopWindow" end,
}

-- What a claim of each kind waits for afresh: the arena's place unpaid since the first day, the follow reward untaken,
-- the last video long over, the last name's cool-down over, the packs of choice neither bought nor claimed, and a bag
-- of only the currencies, the boxes and the keys, where the box takes its first place again.
local function claims_wait()
    local bag = {}
    for _, item in ipairs(server.saved("Bag").items) do
        if item[1] == cuts.GOLD or item[1] == cuts.GEMS or item[1] == kForgeBox or item[1] == kLanternKey then
            bag[#bag + 1] = item
        end
    end
    local record = account()
    record.followRewarded = false
    local player = server.saved "PlayerRecord"
    player.renameTime = 1
    local place = server.saved "ArenaPlace" or {}
    place.top, place.rewardDay, place.rewardWeek, place.rewardMonth = kArenaTop, 1, 1, 1
    local activities = server.saved "Activities" or {}
    activities.tv = activities.tv or {}
    activities.tv.time = 0
    server.save {AccountRecord = record, PlayerRecord = player, ArenaPlace = place, Activities = activities,
                 Bag = {items = bag}, Packs = {}}
end

local order = {"item_use", "arena_place", "gift_code", "follow", "advert", "factory_begin", "pet_factory", "opening",
               "patrol", "achievement", "rename", "challenge_box", "challenge_reset", "medal_task", "big_prize",
               "top_up_box", "choice_pack", "free_reward"}

-- On the third day of play, when the arena opens. The player chose a name long ago.
battle.returning_player {PlayerRecord = {level = 30, isNew = false, name = "Wren", renameTime = 1},
                        Campaign = {finished = 1002, challengeTime = 50},
                        Bag = {items = {{cuts.GOLD, 20000}, {cuts.GEMS, 2000}, {kForgeBox, 3}, {kLanternKey, 12}}},
                        ArenaPlace = {top = kArenaTop, rewardDay = 1, rewardWeek = 1, rewardMonth = 1},
                        TopUps = {days = 3}}
quit()
start {later = 2 * 86400}
challenge_waits()
battle.log_in()
battle.enter_lobby()
for _, way in ipairs {"cut", "kill"} do
    if way == "kill" then
        claims_wait()
        quit()
        start {}
        challenge_waits()
        battle.log_in()
        battle.enter_lobby()
        cuts.put_off_offers()
    end
    cases.gift_code = gift_code(way)
    cases.opening = opening(way)
    cases.rename = rename(way)
    cases.medal_task = medal_task(way)
    cases.top_up_box = top_up_box(way)
    for _, name in ipairs(order) do
        cuts.play(cases[name], way)
    end
end
