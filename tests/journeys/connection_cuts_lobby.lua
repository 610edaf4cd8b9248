-- What the lobby's windows pay for or grant, each request cut off as the server serves it and its answer lost: on one
-- day the link is cut and the game resumes its session; on the next the game is killed there and the player logs in
-- anew. Either way the server takes and gives once, and the game shows what it holds.

local battle = require "battle"
local cuts = require "cuts"
local modes = require "modes"

local function back_to_lobby(window)
    tap(window .. "/BtnClose")
    wait_gone(window)
end

-- The way from the lobby to a window: a tap on `button`, and the window open once `ready` shows.
local function opens(button, ready)
    return function()
        -- The left bar may be folded away, or a bar's button out of its room's sight.
        tap(battle.in_sight(button))
        wait_for(ready)
        wait(0.5)
    end
end

local kForgeTicket = 208001
local kLanternKey, kFestivalToken, kFestivalPool = 3501, 3502, 11

local function sign_in_root()
    return "SignInWindow/Mask/SceneObject/"
end
local open_sign_in = opens("MainWindow/RightBar/=Sign-in", sign_in_root() .. "DaySignIn/Day7")
local open_tasks = opens("MainWindow/RightBar/=Tasks", "TaskWindow/TaskList/Content/#4")

-- The paid goods that the shop may offer among the day's three, by the name that its card shows.
local kPaidOffers = {
    ["Polish"] = {item = 204001, num = 5, currency = cuts.GEMS, price = 30},
    ["Hearty stew"] = {item = 205001, num = 10, currency = cuts.GOLD, price = 2000},
    ["Whetstone"] = {item = 205002, num = 5, currency = cuts.GEMS, price = 40},
}

-- The first of the day's offers that is sold for a price and not sold out, with its card's path.
local function paid_offer()
    for k = 1, 3 do
        local path = "SupermarketWindow/RandomGoods/#" .. k
        local offer = kPaidOffers[text(path .. "/ItemName")]
        if offer and not exists(path .. "/Locked") then
            return {path = path, item = offer.item, num = offer.num, currency = offer.currency, price = offer.price}
        end
    end
    error "none of the day's offers is sold for a price"
end

local cases = {
    gold_pack = {
        request = "U2G_ShopGoodsInfoBuy",
        open = opens("TopResWindow/CoinList/#3/Add", "QuickBuyGoldWindow/Packs/#3/BtnBuy"),
        -- Three sacks of 60 periods of a patrol of 30 gold.
        change = {[cuts.GOLD] = 5400, [cuts.GEMS] = -50},
        send = function()
            tap "QuickBuyGoldWindow/Packs/#2/BtnBuy"
            tap "ConfirmWindow/BtnYes"
        end,
        close = function() back_to_lobby "QuickBuyGoldWindow" end,
    },
    random_offer = {
        request = "U2G_ShopGoodsInfoRandomBuy",
        open = opens("MainWindow/MainBtnList/Shop/bg", "SupermarketWindow/RandomGoods/#3/BtnBuy"),
        change = function()
            local offer = paid_offer()
            return {[offer.item] = offer.num, [offer.currency] = -offer.price}
        end,
        send = function()
            local offer = paid_offer()
            tap(offer.path .. "/BtnBuy")
            -- A price in diamonds is asked for first.
            if offer.currency == cuts.GEMS then
                tap "ConfirmWindow/BtnYes"
            end
        end,
        close = function() back_to_lobby "SupermarketWindow" end,
    },
    gold_tree = {
        request = "U2G_GoldShake",
        open = opens("MainWindow/RightBar/=Gold tree", "GoldTreeWindow/BtnBuy"),
        -- A pouch of 30 periods.
        change = {[cuts.GOLD] = 900, [cuts.GEMS] = -10},
        send = function() tap "GoldTreeWindow/BtnBuy" end,
        close = function() back_to_lobby "GoldTreeWindow" end,
    },
    sign_in_day = {
        request = "U2G_SignInDayReward",
        open = open_sign_in,
        -- The first day gives gold, the second diamonds.
        change = function()
            return exists(sign_in_root() .. "DaySignIn/Day1/light") and {[cuts.GOLD] = 1000} or {[cuts.GEMS] = 20}
        end,
        send = function()
            local day = exists(sign_in_root() .. "DaySignIn/Day1/light") and 1 or 2
            tap(sign_in_root() .. "DaySignIn/Day" .. day .. "/Day/Text")
        end,
        shown = function()
            return not exists(sign_in_root() .. "DaySignIn/Day1/light") and
                       not exists(sign_in_root() .. "DaySignIn/Day2/light")
        end,
        close = function() back_to_lobby(sign_in_root():sub(1, -2)) end,
    },
    sign_in_box = {
        request = "U2G_SignInTotalReward",
        open = open_sign_in,
        -- The first box gives gold, the second diamonds.
        change = function()
            return exists(sign_in_root() .. "TotalSignIn/Total1/Geted") and {[cuts.GEMS] = 10} or {[cuts.GOLD] = 500}
        end,
        send = function()
            local box = exists(sign_in_root() .. "TotalSignIn/Total1/Geted") and 2 or 1
            tap(sign_in_root() .. "TotalSignIn/Total" .. box .. "/Box")
        end,
        close = function() back_to_lobby(sign_in_root():sub(1, -2)) end,
    },
    task = {
        request = "U2G_TaskReward",
        open = open_tasks,
        -- The login task gives points towards the boxes.
        count = function() return {claimed = #server.saved("Goals").claimedTasks} end,
        change = {claimed = 1},
        send = function() tap "TaskWindow/TaskList/Content/#1/BtnGet" end,
        -- The claimed task goes last.
        shown = function() return exists "TaskWindow/TaskList/Content/#4/Got" end,
        close = function() back_to_lobby "TaskWindow" end,
    },
    task_box = {
        request = "U2G_TaskTotalReward",
        open = open_tasks,
        change = {[cuts.GOLD] = 200},
        send = function() tap "TaskWindow/ScoreBoxList/#1/BtnItem" end,
        close = function() back_to_lobby "TaskWindow" end,
    },
    mail = {
        request = "U2G_ReceiveAttachment",
        open = opens("MainWindow/RightBar/=Mail", "MailWindow/MailList/Viewport/Content/#4"),
        change = {[cuts.GOLD] = 500, [cuts.GEMS] = 20},
        send = function()
            tap "MailWindow/MailList/Viewport/Content/#3/BtnMail"
            tap "MailDetailWindow/BtnGet"
        end,
        shown = function() return not exists "MailDetailWindow/BtnGet" or text "MailDetailWindow/BtnGet" ~= "Collect" end,
        close = function()
            if exists "MailDetailWindow/BtnClose" then
                back_to_lobby "MailDetailWindow"
            end
            back_to_lobby "MailWindow"
        end,
    },
}

cases.energy = {
    request = "U2G_PlayerEnergyBuy",
    open = opens("TopResWindow/CoinList/#1/Add", "BuyEnergyWindow/BtnBuy"),
    change = {[cuts.GEMS] = -50, energy = 15},
    send = function() tap "BuyEnergyWindow/BtnBuy" end,
    close = function() back_to_lobby "BuyEnergyWindow" end,
}
cases.quick_patrol = {
    request = "U2G_StageMainFastPatrolReward",
    open = function()
        tap "StageSelectWindow/BtnPatrol"
        tap "PatrolWindow/BtnQuickPatrol"
        wait_for "QuickPatrolWindow/BtnCostEnergy"
        wait(0.5)
    end,
    -- Its experience may bring a level and what that gives: the gold and the day's count tell the patrol.
    count = function()
        return {gold = cuts.held(cuts.GOLD), patrols = (server.saved "PatrolState" or {}).energyPatrols or 0}
    end,
    change = {gold = 900, patrols = 1},
    send = function() tap "QuickPatrolWindow/BtnCostEnergy" end,
    close = function()
        back_to_lobby "QuickPatrolWindow"
        back_to_lobby "PatrolWindow"
    end,
}
cases.tower_sweep = {
    request = "U2G_TowerSweep",
    open = function()
        battle.tap_right_bar "Tower"
        tap "TowerWindow/BtnSweep"
        wait_for "TowerSweepRewardWindow/BtnSweep"
        wait(0.5)
    end,
    change = {[cuts.GOLD] = 400, [cuts.GEMS] = 5},
    send = function() tap "TowerSweepRewardWindow/BtnSweep" end,
    close = function()
        if exists "TowerSweepRewardWindow/BtnClose" then
            back_to_lobby "TowerSweepRewardWindow"
        end
        tap "TowerWindow/BtnBack"
        wait_gone "TowerWindow"
    end,
}

cases.draw = {
    request = "U2G_GachaLottery",
    open = function()
        tap "MainWindow/MainBtnList/Shop/bg"
        wait_for "SupermarketWindow/Page"
        wait(0.5)
        while obstacle "SupermarketWindow/NormalGacha1/BtnBuyOne" do
            drag("SupermarketWindow/Page", 0, 900)
            wait(0.5)
        end
    end,
    -- A forge draw takes a ticket, and the server counts it towards the pool's guaranteed award.
    count = function()
        local drawn = 0
        for _, group in ipairs((server.saved "Draws" or {}).groups or {}) do
            drawn = drawn + group[2]
        end
        return {tickets = cuts.held(kForgeTicket), drawn = drawn}
    end,
    change = {tickets = -1, drawn = 1},
    send = function() tap "SupermarketWindow/NormalGacha1/BtnBuyOne" end,
    close = function()
        while exists "GachaWindow/BtnClose" do
            tap "GachaWindow/BtnClose"
            wait(0.5)
        end
        back_to_lobby "SupermarketWindow"
    end,
}

local week = "ActivitySignInWindow/Days/"
cases.week_sign_in = {
    request = "U2G_ActivitySignInGet",
    open = opens("MainWindow/LeftBar/=Week of sign-ins", week .. "#2"),
    -- The first day gives gold, the second diamonds.
    change = function() return exists(week .. "#1/BtnGet") and {[cuts.GOLD] = 500} or {[cuts.GEMS] = 20} end,
    send = function() tap(week .. (exists(week .. "#1/BtnGet") and "#1" or "#2") .. "/BtnGet") end,
    -- The day's is taken, and the next waits for midnight.
    shown = function() return not exists(week .. "#1/BtnGet") and not exists(week .. "#2/BtnGet") end,
    close = function() back_to_lobby "ActivitySignInWindow" end,
}

local kFirstWeek, kGiftLine = 1001, 1102
local function first_week()
    return cuts.at((server.saved "Activities" or {}).claims, kFirstWeek) or {tasks = {}, boxes = 0}
end
local seven = "SevenDayActivityWindow/"
cases.first_week_task = {
    request = "U2G_ActivityTaskGet",
    open = opens("MainWindow/LeftBar/=First week", seven .. "TaskList/Content/#2"),
    -- Each day's login gives ten diamonds; the day's other goal is claimed already.
    count = cuts.with_bag(function() return {claimed = #first_week().tasks} end),
    change = {claimed = 1, [cuts.GEMS] = 10},
    send = function() tap(seven .. "TaskList/Content/#1/BtnGet") end,
    shown = function() return exists(seven .. "TaskList/Content/#2") and not exists(seven .. "TaskList/Content/#1/BtnGet") end,
    close = function() back_to_lobby "SevenDayActivityWindow" end,
}
cases.first_week_box = {
    request = "U2G_ActivityTaskTotalGet",
    open = cases.first_week_task.open,
    -- The first box gives gold, the second diamonds.
    count = cuts.with_bag(function() return {boxes = first_week().boxes} end),
    change = function()
        return first_week().boxes == 0 and {boxes = 1, [cuts.GOLD] = 1000} or {boxes = 2, [cuts.GEMS] = 30}
    end,
    send = function() tap(seven .. "ScoreBoxList/#" .. (first_week().boxes == 0 and 1 or 2) .. "/BtnItem") end,
    shown = function()
        local box = seven .. "ScoreBoxList/#" .. (first_week().boxes == 1 and 1 or 2)
        return exists(box .. "/Lock") and not exists(box .. "/Light")
    end,
    close = cases.first_week_task.close,
}

local line = "ActivityLineGiftWindow/Line/"
local function gifts_taken()
    local taken = 0
    for _, pair in ipairs(cuts.at((server.saved "ActivityGifts" or {}).claims, kGiftLine) or {}) do
        taken = taken + pair[2]
    end
    return taken
end
cases.gift_line = {
    request = "U2G_ActivityShopBuy",
    open = opens("MainWindow/LeftBar/=Gift line", line .. "#2/BtnFree"),
    -- The line's first gift gives gold, its second diamonds.
    count = cuts.with_bag(function() return {taken = gifts_taken()} end),
    change = function() return gifts_taken() == 0 and {taken = 1, [cuts.GOLD] = 200} or {taken = 1, [cuts.GEMS] = 10} end,
    send = function() tap(line .. "#2/BtnFree") end,
    close = function() back_to_lobby "ActivityLineGiftWindow" end,
}

cases.stage_award = {
    request = "U2G_StageMainReward",
    open = opens("StageSelectWindow/BtnAwards", "StageAwardWindow/StageName"),
    -- The two stages finished earn the first two awards, each its own items.
    count = cuts.with_bag(function() return {awards = server.saved("Campaign").awardClaimed or 0} end),
    change = {awards = 1},
    send = function() tap "StageAwardWindow/BtnGet" end,
    shown = function()
        local names = {[1] = "Old Mill", [2] = "Willow Creek"}
        return text "StageAwardWindow/StageName" == names[server.saved("Campaign").awardClaimed]
    end,
    close = function()
        tap "StageAwardWindow/BtnBack"
        wait_gone "StageAwardWindow"
    end,
}

-- The chain's first two tasks each ask for a stage that is finished, and pay in gold.
local kMainTaskGold = {100, 150}
local function main_task()
    return (server.saved "MainTaskProgress" or {}).id or 1
end
cases.main_task = {
    request = "U2G_MainTaskReward",
    open = function() wait_for "StageSelectWindow/MainTaskDesc" end,
    count = cuts.with_bag(function() return {task = main_task()} end),
    change = function() return {task = 1, [cuts.GOLD] = kMainTaskGold[main_task()]} end,
    send = function() tap "StageSelectWindow/MainTaskGetReward" end,
    shown = function() return text("StageSelectWindow/MainTaskDesc"):find(main_task() == 2 and "Old Mill" or "Willow") end,
    close = function() end,
}

-- The festival's lanterns, each opened with a key, and its draws, each for twenty tokens.
local festival = "LoopActivityWindow/Pages/"
local function open_festival(tab, ready)
    return function()
        cuts.tap_festival()
        -- The lanterns' page, which comes first, tells of a big prize whose reward waits to be chosen.
        wait_for "LoopActivityWindow/TabList/#5"
        wait(0.5)
        if exists "ActivityBigRewardTipsWindow/BtnClose" then
            back_to_lobby "ActivityBigRewardTipsWindow"
        end
        tap("LoopActivityWindow/TabList/#" .. tab)
        wait_for(festival .. ready)
        wait(0.5)
    end
end
local function lanterns_lit()
    local round = server.saved "LoopRound" or {}
    return #(round.boxes or {})
end
cases.lantern = {
    request = "U2G_LoopActivityBoxOpen",
    open = open_festival(1, "ActivityBox/BoxRewardList/#6"),
    -- What a lantern holds is drawn at random: the key and the lantern tell it.
    count = cuts.with_bag(function() return {lit = lanterns_lit()} end),
    change = {lit = 1, [kLanternKey] = -1},
    send = function() tap(festival .. "ActivityBox/BoxRewardList/#" .. (lanterns_lit() + 1)) end,
    shown = function()
        return text(festival .. "ActivityBox/Key/KeyText") == tostring(cuts.held(kLanternKey)) and
                   not exists(festival .. "ActivityBox/BoxRewardList/#" .. lanterns_lit() .. "/BoxBg")
    end,
    close = function() back_to_lobby "LoopActivityWindow" end,
}
local function festival_draws()
    return (cuts.at((server.saved "Draws" or {}).groups, kFestivalPool)) or 0
end
local gacha = festival .. "ActivityGacha/Gachas/#1/"
cases.festival_draw = {
    request = "U2G_GachaLottery",
    open = open_festival(5, "ActivityGacha/Gachas/#1/Panel/BtnBuyOne"),
    count = cuts.with_bag(function() return {drawn = festival_draws()} end),
    change = {drawn = 1},
    send = function() tap(gacha .. "Panel/BtnBuyOne") end,
    -- The page counts the items drawn in the festival's round.
    shown = function()
        local drawn = cuts.at((server.saved "LoopRound" or {}).gachas, kFestivalPool) or {}
        return text(gacha .. "Totals/TxtCount") == tostring(drawn.count or 0)
    end,
    close = function()
        while exists "GachaWindow/BtnClose" do
            tap "GachaWindow/BtnClose"
            wait(0.5)
        end
        back_to_lobby "LoopActivityWindow"
    end,
}

local function festival_round()
    return server.saved "LoopRound" or {}
end
-- The draws' milestones: the first for one item drawn gives gold, the second for five gives keys.
local function milestones()
    local drawn = cuts.at(festival_round().gachas, kFestivalPool) or {}
    return cuts.steps_in_a_row(drawn.reward or 0)
end
local function milestone(k)
    return gacha .. "Totals/RewardList/#" .. k
end
cases.festival_milestone = {
    request = "U2G_LoopActivityGachaTotalReward",
    open = cases.festival_draw.open,
    count = cuts.with_bag(function() return {reached = milestones()} end),
    change = function() return milestones() == 0 and {reached = 1, [cuts.GOLD] = 1000} or {reached = 1, [kLanternKey] = 3} end,
    send = function() tap(milestone(milestones() + 1) .. "/BtnItem") end,
    shown = function() return exists(milestone(milestones()) .. "/Lock") end,
    close = cases.festival_draw.close,
}

-- The festival's daily login task, which gives keys and tokens, and its first trade, of tokens for gold.
local tasks = festival .. "ActivityTask/TaskList/"
cases.festival_task = {
    request = "U2G_LoopActivityTaskGet",
    open = open_festival(2, "ActivityTask/TaskList/#3"),
    count = cuts.bag,
    change = {[kLanternKey] = 8, [kFestivalToken] = 50},
    send = function() tap(tasks .. "#1/BtnGet") end,
    -- The claimed task goes last.
    shown = function() return exists(tasks .. "#3/Got") end,
    close = function() back_to_lobby "LoopActivityWindow" end,
}
local trade = festival .. "ActivityExchange/ItemList/#1/"
local function trades()
    return cuts.at(festival_round().exchanges, 1) or 0
end
cases.festival_trade = {
    request = "U2G_LoopActivityExchange",
    open = open_festival(3, "ActivityExchange/ItemList/#1/BtnExchange"),
    count = cuts.with_bag(function() return {traded = trades()} end),
    change = {traded = 1, [kFestivalToken] = -50, [cuts.GOLD] = 1000},
    send = function() tap(trade .. "BtnExchange") end,
    shown = function() return text(trade .. "TxtDes") == "Left: " .. (5 - trades()) end,
    close = function() back_to_lobby "LoopActivityWindow" end,
}

-- The guild's tasks, which stay claimed: the login, then the next, whose points open the guild's first two boxes.
local kGuildTaskPay = {{[cuts.GOLD] = 200, [cuts.GEMS] = 5}, {[cuts.GOLD] = 300, [cuts.GEMS] = 10}}
local kGuildBoxPay = {{[cuts.GOLD] = 300}, {[cuts.GEMS] = 20}}
local function membership()
    return server.saved "Membership" or {}
end
local function guild_tasks_claimed()
    return #(membership().claimedTasks or {})
end
local function guild_boxes_claimed()
    local bits, claimed = membership().claimedBoxes or 0, 0
    while bits % 2 == 1 do
        claimed, bits = claimed + 1, math.floor(bits / 2)
    end
    return claimed
end
local function open_guild_tasks()
    battle.tap_right_bar "Guild"
    wait_for "GuildMainWindow/GuildCard"
    wait(0.5)
    if obstacle "GuildMainWindow/BtnTask" then
        tap "GuildMainWindow/BtnShowMenu"
    end
    tap "GuildMainWindow/BtnTask"
    wait_for "GuildTaskWindow/TaskList/Content/#3"
    wait(0.5)
end
local function close_guild()
    back_to_lobby "GuildTaskWindow"
    back_to_lobby "GuildMainWindow"
end
cases.guild_task = {
    request = "U2G_GuildTaskReward",
    open = open_guild_tasks,
    count = cuts.with_bag(function() return {claimed = guild_tasks_claimed()} end),
    change = function() return cuts.one_more("claimed", kGuildTaskPay[guild_tasks_claimed() + 1]) end,
    -- The claimed go last.
    send = function() tap "GuildTaskWindow/TaskList/Content/#1/BtnGet" end,
    shown = function() return exists("GuildTaskWindow/TaskList/Content/#" .. (4 - guild_tasks_claimed()) .. "/Got") end,
    close = close_guild,
}
cases.guild_box = {
    request = "U2G_GuildTaskTotal",
    open = open_guild_tasks,
    count = cuts.with_bag(function() return {boxes = guild_boxes_claimed()} end),
    change = function() return cuts.one_more("boxes", kGuildBoxPay[guild_boxes_claimed() + 1]) end,
    send = function() tap("GuildTaskWindow/BoxList/#" .. (guild_boxes_claimed() + 1) .. "/BtnItem") end,
    shown = function()
        local box = "GuildTaskWindow/BoxList/#" .. guild_boxes_claimed()
        return exists(box .. "/Lock") and not exists(box .. "/Light")
    end,
    close = close_guild,
}
-- The energy that members gave: Willow answers each request for energy at once, and the gift waits to be collected.
local function gifts_waiting()
    return #(membership().rewardPower or {})
end
local function energy_shown()
    return tonumber(text("TopResWindow/CoinList/#1/Num"):match("^(%d+)"))
end
-- The home page brings the gifts that wait, and their window opens over it.
local function open_guild_gifts()
    local waiting = gifts_waiting() > 0
    battle.tap_right_bar "Guild"
    wait_for "GuildMainWindow/GuildCard"
    if waiting then
        wait_for "GuildGetPowerWindow/BtnGet"
    end
    wait(0.5)
end
local function close_guild_gifts()
    if exists "GuildGetPowerWindow" then
        back_to_lobby "GuildGetPowerWindow"
    end
    back_to_lobby "GuildMainWindow"
end
cases.guild_ask = {
    request = "U2G_GuildPowerApply",
    -- The home page counts the day's requests afresh on a new day.
    prepare = function()
        open_guild_gifts()
        close_guild_gifts()
    end,
    open = open_guild_gifts,
    count = cuts.with_bag(function() return {asked = membership().powerApplyCount or 0, waiting = gifts_waiting()} end),
    change = {asked = 1, waiting = 1},
    send = function() tap "GuildMainWindow/BtnGetPower" end,
    shown = function() return exists "GuildGetPowerWindow/BtnGet" end,
    close = close_guild_gifts,
}
cases.guild_energy = {
    request = "U2G_GuildPowerReward",
    -- The gift that the case before asked for, or one asked for now.
    prepare = function()
        if gifts_waiting() == 0 then
            battle.tap_right_bar "Guild"
            wait_for "GuildMainWindow/GuildCard"
            tap "GuildMainWindow/BtnGetPower"
            wait_until(function() return gifts_waiting() == 1 end, "Willow's gift")
            back_to_lobby "GuildMainWindow"
        end
    end,
    open = open_guild_gifts,
    change = {energy = 1},
    send = function() tap "GuildGetPowerWindow/BtnGet" end,
    shown = function()
        return not exists "GuildGetPowerWindow" and energy_shown() == server.saved("PlayerRecord").energy
    end,
    close = close_guild_gifts,
}
-- Energy given to Pip, who asks for it on each day that the case is played: the request leaves the home page.
local kPip = -3
local function my_guild()
    local guilds = server.saved_world "Guilds"
    for _, guild in ipairs(guilds.all) do
        if guild.code == membership().guild then
            return guilds, guild
        end
    end
end
local function asking()
    local _, guild = my_guild()
    return #(guild.requests or {})
end
local function request_card()
    for _, card in ipairs {"GetPowerItem1", "GetPowerItem2"} do
        local button = "GuildMainWindow/Requests/" .. card .. "/BtnSend"
        if exists(button) and not obstacle(button) then
            return button
        end
    end
end
cases.guild_gift = {
    request = "U2G_GuildPowerGift",
    prepare = function()
        local guilds, guild = my_guild()
        if #(guild.requests or {}) == 0 then
            guild.requests = {{userId = kPip, name = "Pip"}}
            server.save_world {Guilds = guilds}
        end
    end,
    open = function()
        battle.tap_right_bar "Guild"
        wait_for "GuildMainWindow/GuildCard"
        wait(0.5)
    end,
    count = cuts.with_bag(function() return {asking = asking()} end),
    change = {asking = -1, energy = -1},
    send = function()
        wait_until(request_card, "Pip's request")
        tap(request_card())
    end,
    shown = function() return not request_card() and energy_shown() == server.saved("PlayerRecord").energy end,
    close = function() back_to_lobby "GuildMainWindow" end,
}

-- The trial of the star draw lends the rogue for a battle, and pays its diamonds the first time it ends; afterwards it
-- is played for nothing. Its begin and end, cut off as the others: the first of a day's trials is one not yet taken.
local trial_node = "SupermarketWindow/NormalGacha2/TrialNode"
local function trials_taken()
    return ((server.saved "Trials" or {}).rewarded or {})[1] or 0
end
local trial
trial = {
    begin = "U2G_StageTrialBegin",
    ["end"] = "U2G_StageTrialEnd",
    -- A trial leads back to the draws.
    open = function()
        cuts.open("MainWindow/MainBtnList/Shop/bg", "SupermarketWindow/Page")
        wait(0.5)
        while obstacle(trial_node .. "/BtnTrial") do
            drag("SupermarketWindow/Page", 0, 900)
            wait(0.5)
        end
    end,
    start = function() tap(trial_node .. "/BtnTrial") end,
    count = cuts.with_bag(function() return {taken = trials_taken()} end),
    -- The draws offer the trial's diamonds no more.
    close = function()
        trial.open()
        wait_gone(trial_node .. "/TrialReward")
        back_to_lobby "SupermarketWindow"
    end,
}
local kTrialPaid = {taken = 1, [cuts.GEMS] = 50}
local kTrialFree = {taken = 0, [cuts.GEMS] = 0}
local function trials(way)
    cuts.expect_same(kTrialPaid, cuts.fight(trial, "end", way))
    cuts.expect_same(kTrialFree, cuts.fight(trial, "begin", way))
end

-- A monthly card, which no window sells yet: the adventurer's on the first day, the supply card on the next, while
-- the first still runs for more days than it may be renewed with. The top bar's energy cap takes in what each adds.
local kCards = {{id = 2, price = 300, energy = 20}, {id = 4, price = 120, energy = 10}}
local function card_days(id)
    local ends = cuts.at((server.saved "MonthlyCards" or {}).ends, id) or 0
    return math.max(0, math.ceil((ends - server.now()) / 86400))
end
local function energy_cap()
    return tonumber(text("TopResWindow/CoinList/#1/Num"):match("/(%d+)$"))
end
local card, cap
cases.monthly_card = {
    request = "U2G_MonthlyCardBuy",
    prepare = function()
        card = card_days(kCards[1].id) > 5 and kCards[2] or kCards[1]
        cap = energy_cap()
    end,
    open = function() wait(0.5) end,
    count = cuts.with_bag(function() return {days = card_days(card.id)} end),
    change = function() return {days = 30, [cuts.GEMS] = -card.price} end,
    send = function() call("Shortcuts.BuyMonthlyCard", card.id) end,
    shown = function() return energy_cap() == cap + card.energy end,
    close = function() end,
}

local order = {"gold_pack", "random_offer", "gold_tree", "sign_in_day", "sign_in_box", "task", "task_box", "mail",
               "energy", "quick_patrol", "tower_sweep", "draw", "week_sign_in", "first_week_task", "first_week_box", "gift_line",
               "stage_award", "main_task", "lantern", "festival_draw", "festival_milestone", "festival_task",
               "festival_trade", "guild_task", "guild_box", "guild_ask", "guild_energy", "guild_gift", "monthly_card"}

-- The first week's goals of the days to come are claimed already, so that each day's login takes the score to a box.
battle.returning_player {
    Bag = {items = {{202, 2000}, {kForgeTicket, 11}, {kLanternKey, 10}, {kFestivalToken, 500}}},
    Campaign = {finished = 1002, challengeTime = 50},
    SignInRecord = {total = 20},
    TowerClimb = {cleared = 3},
    Activities = {claims = {{kFirstWeek, {tasks = {2, 4, 6}}}}},
}
-- A member of a guild of the development server's players.
battle.tap_right_bar "Guild"
tap "GuildCreateWindow/GuildList/Viewport/Content/#1/BtnLook"
tap "GuildOtherDetailWindow/BtnJoin"
wait_for "GuildMainWindow/GuildCard"
back_to_lobby "GuildMainWindow"
for _, name in ipairs(order) do
    cuts.play(cases[name], "cut")
end
-- A lantern that held the big prize waits for its reward to be chosen before the next one opens.
if (server.saved "LoopRound" or {}).bigReward then
    open_festival(1, "ActivityBox/BtnSelectReward")()
    tap(festival .. "ActivityBox/BtnSelectReward")
    tap "ActivityBoxSelectRevardWindow/RewardList/#1"
    wait_for "ActivityBoxSelectRevardWindow/RewardList/#1/select"
    tap "ActivityBoxSelectRevardWindow/BtnGet"
    modes.dismiss_rewards()
    wait_gone "ActivityBoxSelectRevardWindow"
    back_to_lobby "LoopActivityWindow"
end
-- The festival's draws of the days before: the next day's draw reaches the second milestone.
local round = server.saved "LoopRound"
for _, pair in ipairs(round.gachas) do
    if pair[1] == kFestivalPool then
        pair[2].count = 4
    end
end
server.save {LoopRound = round}
trials "cut"
-- The next day's player has yet to take the trial.
server.save {Trials = {}}
quit()
start {later = 24 * 3600}
battle.log_in()
battle.enter_lobby()
for _, name in ipairs(order) do
    -- The welcome mails come once.
    if name ~= "mail" then
        cuts.play(cases[name], "kill")
    end
end
trials "kill"
