-- What the lobby's windows pay for or grant, each request cut off as the server serves it and its answer lost: on one
-- day the link is cut and the game resumes its session; on the next the game is killed there and the player logs in
-- anew. Either way the server takes and gives once, and the game shows what it holds.

local battle = require "battle"
local cuts = require "cuts"

local function back_to_lobby(window)
    tap(window .. "/BtnClose")
    wait_gone(window)
end

local kForgeTicket = 208001

local function sign_in_root()
    return "SignInWindow/Mask/SceneObject/"
end

local cases = {
    gold_pack = {
        request = "U2G_ShopGoodsInfoBuy",
        open = function()
            tap "TopResWindow/CoinList/#3/Add"
            wait_for "QuickBuyGoldWindow/Packs/#3/BtnBuy"
            wait(0.5)
        end,
        change = {[cuts.GOLD] = 60, [cuts.GEMS] = -50},
        send = function()
            tap "QuickBuyGoldWindow/Packs/#2/BtnBuy"
            tap "ConfirmWindow/BtnYes"
        end,
        close = function() back_to_lobby "QuickBuyGoldWindow" end,
    },
    gold_tree = {
        request = "U2G_GoldShake",
        open = function()
            tap "MainWindow/RightBar/=Gold tree"
            wait_for "GoldTreeWindow/BtnBuy"
            wait(0.5)
        end,
        change = {[cuts.GOLD] = 60, [cuts.GEMS] = -10},
        send = function() tap "GoldTreeWindow/BtnBuy" end,
        close = function() back_to_lobby "GoldTreeWindow" end,
    },
    sign_in_day = {
        request = "U2G_SignInDayReward",
        open = function()
            tap "MainWindow/RightBar/=Sign-in"
            wait_for(sign_in_root() .. "DaySignIn/Day7")
            wait(0.5)
        end,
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
        open = function()
            tap "MainWindow/RightBar/=Sign-in"
            wait_for(sign_in_root() .. "DaySignIn/Day7")
            wait(0.5)
        end,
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
        open = function()
            tap "MainWindow/RightBar/=Tasks"
            wait_for "TaskWindow/TaskList/Content/#4"
            wait(0.5)
        end,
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
        open = function()
            tap "MainWindow/RightBar/=Tasks"
            wait_for "TaskWindow/TaskList/Content/#4"
            wait(0.5)
        end,
        change = {[cuts.GOLD] = 200},
        send = function() tap "TaskWindow/ScoreBoxList/#1/BtnItem" end,
        close = function() back_to_lobby "TaskWindow" end,
    },
    mail = {
        request = "U2G_ReceiveAttachment",
        open = function()
            tap "MainWindow/RightBar/=Mail"
            wait_for "MailWindow/MailList/#4"
            wait(0.5)
        end,
        change = {[cuts.GOLD] = 500, [cuts.GEMS] = 20},
        send = function()
            tap "MailWindow/MailList/#3/BtnMail"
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
    open = function()
        tap "TopResWindow/CoinList/#1/Add"
        wait_for "BuyEnergyWindow/BtnBuy"
        wait(0.5)
    end,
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
        tap "MainWindow/RightBar/=Tower"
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
    open = function()
        if not exists "MainWindow/LeftBar/=Week of sign-ins" then
            tap "MainWindow/LeftBar/BtnHideLeft"
        end
        tap "MainWindow/LeftBar/=Week of sign-ins"
        wait_for(week .. "#2")
        wait(0.5)
    end,
    -- The first day gives gold, the second diamonds.
    change = function() return exists(week .. "#1/BtnGet") and {[cuts.GOLD] = 500} or {[cuts.GEMS] = 20} end,
    send = function() tap(week .. (exists(week .. "#1/BtnGet") and "#1" or "#2") .. "/BtnGet") end,
    -- The day's is taken, and the next waits for midnight.
    shown = function() return not exists(week .. "#1/BtnGet") and not exists(week .. "#2/BtnGet") end,
    close = function() back_to_lobby "ActivitySignInWindow" end,
}

local order = {"gold_pack", "gold_tree", "sign_in_day", "sign_in_box", "task", "task_box", "mail", "energy",
               "quick_patrol", "tower_sweep", "draw", "week_sign_in"}

battle.returning_player {Bag = {items = {{202, 2000}, {kForgeTicket, 11}}}, Campaign = {finished = 1002, challengeTime = 50},
    SignInRecord = {total = 20}, TowerClimb = {cleared = 3}}
for _, name in ipairs(order) do
    cuts.play(cases[name], "cut")
end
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
