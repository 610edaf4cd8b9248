-- A player joins a guild of the development server's computer players: looks at it, joins, asks the guild for energy
-- and gives some to a member, says a phrase, collects the energy that a member gave, claims a guild task and its box,
-- and leaves from the details. Then founds a guild of its own and opens the chairman's editor, where it changes the
-- emblem and chooses labels, and sees it all again in Chinese.

local battle = require "battle"

local function energy()
    return tonumber(text("TopResWindow/CoinList/#1/Num"):match("^(%d+)"))
end

-- Each task's description and count stand on one line, at the size of the others.
local function expect_tasks_on_a_line()
    local size
    for i = 1, count "GuildTaskWindow/TaskList/Content" do
        local line = layout(("GuildTaskWindow/TaskList/Content/#%d/TextDes"):format(i))[1]
        expect(line.lines == 1, ("the task %q on one line, not %d"):format(line.text, line.lines))
        size = size or line.shownSize
        expect_equal(line.shownSize, size, 0.5)
    end
end

-- The guild opens once the second stage is finished.
battle.returning_player {Campaign = {finished = 1002, challengeTime = 50}, Bag = {items = {{202, 500}}}}
battle.tap_right_bar "Guild"
wait_for "GuildCreateWindow/GuildList/Viewport/Content/#2"
expect_text("GuildCreateWindow/GuildList/Viewport/Content/#1/GuildName", "Meadow Wardens")
expect_text("GuildCreateWindow/GuildList/Viewport/Content/#1/MemberNum", "3/25")
wait(0.5)
screenshot "join"

tap "GuildCreateWindow/GuildList/Viewport/Content/#1/BtnLook"
wait_for "GuildOtherDetailWindow/BtnJoin"
expect_text("GuildOtherDetailWindow/Info/GuildLv", "Level: 2")
expect_text("GuildOtherDetailWindow/Info/GuildType", "Type: Public")
wait(0.5)
screenshot "look"
tap "GuildOtherDetailWindow/BtnJoin"
wait_for "GuildMainWindow/ChatLines/#3"
wait_gone "GuildCreateWindow"
wait_gone "GuildOtherDetailWindow"
expect_text("GuildMainWindow/GuildCard/GuildName", "Meadow Wardens")
expect_text("GuildMainWindow/GuildCard/MemberNum", "4/25")
expect_text("GuildMainWindow/ChatLines/#1/ChatMessage", "Hello, everyone!")
expect_text("GuildMainWindow/GetPowerItem1/PlayerName", "Pip asks for energy")
expect_text("GuildMainWindow/ApllyPowerCount", "3/3")
expect(not exists "GuildMainWindow/CoolDown", "no cool-down before the first request")
-- Energy can be asked for, and the button's badge says so.
wait_for "GuildMainWindow/BtnGetPower/RedPoint/News"
wait(1)
screenshot "home"

-- Asking starts the cool-down; giving Pip a point of energy takes the card away.
tap "GuildMainWindow/BtnGetPower"
expect_text("GuildMainWindow/ApllyPowerCount", "2/3")
wait_for "GuildMainWindow/CoolDown"
wait_gone "GuildMainWindow/BtnGetPower/RedPoint/News"
local before = energy()
tap "GuildMainWindow/GetPowerItem1/BtnSend"
wait_until(function() return energy() == before - 1 end, "the energy given")
wait(1)
screenshot "asked"

-- A phrase from the side menu goes into the chat.
tap "GuildMainWindow/BtnShowMenu"
tap "GuildMainWindow/BtnChat"
wait_for "GuildMessageWindow/MessageList/#3"
wait(0.5)
screenshot "phrases"
tap "GuildMessageWindow/MessageList/#3"
wait_gone "GuildMessageWindow"
expect_text("GuildMainWindow/ChatLines/#4/ChatMessage", "Thanks for the energy!")

tap "GuildMainWindow/BtnGuildShop"
expect_text("RollUpTipsWindow/Desc", "The guild shop opens soon")

-- The task window asks for the home page again, which brings Willow's answer to the request: a gift to collect.
tap "GuildMainWindow/BtnTask"
wait_for "GuildGetPowerWindow/PowerList/Viewport/Content/#1"
expect_text("GuildGetPowerWindow/PowerList/Viewport/Content/#1", "Willow gave you energy")
wait(0.5)
screenshot "gifts"
local collected = energy()
tap "GuildGetPowerWindow/BtnGet"
wait_gone "GuildGetPowerWindow"
wait_until(function() return energy() == collected + 1 end, "the energy collected")

-- The day's login is a guild task: its points open the first box.
wait_for "GuildTaskWindow/TaskList/Content/#3"
expect_text("GuildTaskWindow/TaskList/Content/#1/TextDes", "Log in\xC2\xA0(1/1)")
tap "GuildTaskWindow/TaskList/Content/#1/BtnGet"
wait_for "GetItemWindow/BtnBack"
tap "GetItemWindow/BtnBack"
wait_gone "GetItemWindow"
expect_text("GuildTaskWindow/TxtScore", "20")
wait_for "GuildTaskWindow/BoxList/#1/Light"
expect(exists "GuildTaskWindow/TaskList/Content/#3/Got", "the claimed task goes last")
expect_tasks_on_a_line()
wait(0.5)
screenshot "tasks"
tap "GuildTaskWindow/BoxList/#1/BtnItem"
wait_for "GetItemWindow/BtnBack"
tap "GetItemWindow/BtnBack"
wait_gone "GetItemWindow"
tap "GuildTaskWindow/BtnClose"
wait_gone "GuildTaskWindow"

-- The details: the experience of level 2, as the home page last told it, the members, and the way out.
tap "GuildMainWindow/GuildCard/BtnDetail"
wait_for "GuildDetailWindow/MemberList/Viewport/Content/#4"
expect_text("GuildDetailWindow/ExpBarText", "50/200")
expect(not exists "GuildDetailWindow/BtnEditor", "a member does not edit")
wait(0.5)
screenshot "details"
-- A member's own portrait offers the way out; a tap beside it puts it away.
tap "GuildDetailWindow/MemberList/Viewport/Content/#4/BtnHead"
wait_for "GuildMemberOperateWindow/BtnQuit"
expect_text("GuildMemberOperateWindow/BtnQuit", "Leave the guild")
expect(not exists "GuildMemberOperateWindow/BtnKickOut", "a member expels nobody")
wait(0.5)
screenshot "own_row"
tap_at(position "GuildDetailWindow/Info")
wait_gone "GuildMemberOperateWindow"
tap "GuildDetailWindow/BtnLeave"
tap "ConfirmWindow/BtnYes"
wait_gone "GuildDetailWindow"
wait_for "GuildCreateWindow/BtnJoinCreate"
wait_gone "GuildMainWindow"

-- A guild of the player's own, whose chairman edits its settings.
tap "GuildCreateWindow/BtnJoinCreate"
wait_for "GuildCreateWindow/BtnCreate"
fill("GuildCreateWindow/InputCreateGuildName", "Bright Oaks")
wait(0.5)
screenshot "found"
tap "GuildCreateWindow/BtnCreate"
wait_for "GuildMainWindow/GuildCard"
expect_text("GuildMainWindow/GuildCard/GuildName", "Bright Oaks")
expect_text("GuildMainWindow/GuildCard/MemberNum", "1/20")
tap "GuildMainWindow/GuildCard/BtnDetail"
wait_for "GuildDetailWindow/BtnEditor"
tap "GuildDetailWindow/BtnEditor"
wait_for "GuildEditorWindow/BtnSave"
expect_text("GuildEditorWindow/GuildName", "Bright Oaks")
wait(0.5)
screenshot "editor"
-- Change picks another emblem, which the picker then marks; Choose picks the labels the guild shows.
tap "GuildEditorWindow/BtnChangeIcon"
wait_for "GuildIconWindow/IconList/#8"
-- A new guild's emblem is drawn at random: the picker marks that one, and the player takes another.
local function marked()
    local found = {}
    for i = 1, count "GuildIconWindow/IconList" do
        if exists("GuildIconWindow/IconList/#" .. i .. "/Selected") then
            found[#found + 1] = i
        end
    end
    return found
end
local inUse = marked()
expect(#inUse == 1, "the emblem in use is marked, alone")
local chosen = inUse[1] == 3 and 4 or 3
wait(0.5)
screenshot "emblems"
tap("GuildIconWindow/IconList/#" .. chosen)
wait_gone "GuildIconWindow"
tap "GuildEditorWindow/BtnChangeIcon"
wait_for("GuildIconWindow/IconList/#" .. chosen .. "/Selected")
expect(#marked() == 1, "only the chosen emblem is marked")
tap "GuildIconWindow/BtnClose"
wait_gone "GuildIconWindow"
tap "GuildEditorWindow/BtnSelectGuildLabel"
wait_for "GuildLabelWindow/ListLabel/#5"
tap "GuildLabelWindow/ListLabel/#1"
tap "GuildLabelWindow/ListLabel/#5"
expect_text("GuildLabelWindow/TxtSelectCount", "2/5")
wait(0.5)
screenshot "labels"
tap "GuildLabelWindow/BtnOk"
wait_gone "GuildLabelWindow"
expect_text("GuildEditorWindow/LabelItem/LabelList/#1/Label", "Friendly")
expect_text("GuildEditorWindow/LabelItem/LabelList/#2/Label", "Newcomers welcome")
tap "GuildEditorWindow/BtnTypeRight"
expect_text("GuildEditorWindow/TxtType", "Private")
tap "GuildEditorWindow/BtnSave"
wait_gone "GuildEditorWindow"
expect_text("GuildDetailWindow/Info/GuildType", "Type: Private")
expect_text("GuildDetailWindow/Labels/LabelList/#2/Label", "Newcomers welcome")
tap "GuildDetailWindow/BtnClose"
wait_gone "GuildDetailWindow"
tap "GuildMainWindow/BtnClose"
wait_gone "GuildMainWindow"

battle.to_chinese()
battle.tap_right_bar "公会"
wait_for "GuildMainWindow/GuildCard"
expect_text("GuildMainWindow/GuildCard/GuildName", "Bright Oaks")
wait(1)
screenshot "home_zh"
tap "GuildMainWindow/GuildCard/BtnDetail"
wait_for "GuildDetailWindow/MemberList/Viewport/Content/#1"
expect_text("GuildDetailWindow/Info/GuildLv", "等级：1")
expect_text("GuildDetailWindow/Info/GuildType", "类型：私密")
wait(0.5)
screenshot "details_zh"
tap "GuildDetailWindow/BtnEditor"
wait_for "GuildEditorWindow/BtnSave"
wait(0.5)
screenshot "editor_zh"
tap "GuildEditorWindow/BtnClose"
wait_gone "GuildEditorWindow"
tap "GuildDetailWindow/BtnClose"
wait_gone "GuildDetailWindow"
tap "GuildMainWindow/BtnShowMenu"
tap "GuildMainWindow/BtnTask"
wait_for "GuildTaskWindow/TaskList/Content/#3"
expect_tasks_on_a_line()
wait(0.5)
screenshot "tasks_zh"
tap "GuildTaskWindow/BtnClose"
wait_gone "GuildTaskWindow"

-- The last member to leave ends the guild, and the way in lists the others again.
tap "GuildMainWindow/GuildCard/BtnDetail"
tap "GuildDetailWindow/BtnLeave"
tap "ConfirmWindow/BtnYes"
wait_for "GuildCreateWindow/GuildList/Viewport/Content/#2"
expect(exists "GuildCreateWindow/BtnJoinCreate/=创建公会", "the way to found a guild, in Chinese")
wait(0.5)
screenshot "join_zh"
tap "GuildCreateWindow/BtnJoinCreate"
wait_for "GuildCreateWindow/BtnCreate"
wait(0.5)
screenshot "found_zh"
