-- What the lobby's windows pay for or grant, each request cut off as the server serves it and its answer lost: on one
-- day the link is cut and the game resumes its session; on the next the game is killed there and the player logs in
-- anew. Either way the server takes and gives once, and the game shows what it holds.

local battle = require "battle"
local cuts = require "cuts"

local function back_to_lobby(window)
    tap(window .. "/BtnClose")
    wait_gone(window)
end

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

local order = {"gold_pack", "gold_tree", "sign_in_day", "sign_in_box", "task", "task_box", "mail"}

battle.returning_player {Bag = {items = {{202, 2000}, {208001, 11}}}, Campaign = {finished = 1002, challengeTime = 50},
    SignInRecord = {total = 20}}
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
