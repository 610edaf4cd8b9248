-- The notice board: the highest `sort` first and, among equals, the newest; folded texts that a tap unfolds; a strip
-- of banners that turns by itself; and the board's own notice in the language chosen in the settings.

local battle = require "battle"
local modes = require "modes"

battle.returning_player()
server.save_world {NoticeBoard = {
    list = {
        {id = 1, sort = 5, title = "Old news", content = "Short"},
        {id = 2, sort = 9, title = "Top story", content = "The strip at the top turns every two seconds."},
        {id = 3, sort = 5, title = "Newer news", content = "Equal sorts show the newest first."},
        {id = 4, sort = 1, title = "龙骑士", content = "龙骑士的传说从这里开始，很久很久以前"},
    },
    advert = {1, 2},
}}

battle.tap_left_bar "Notices"
wait_for "NoticeWindow/Notices/#4"
wait(0.5)
expect_text("NoticeWindow/Ribbon/Title", "Notices")
expect_text("NoticeWindow/Notices/#1/NoticeName", "Top story")
expect_text("NoticeWindow/Notices/#2/NoticeName", "Newer news")
expect_text("NoticeWindow/Notices/#3/NoticeName", "Old news")
-- A folded notice shows as much as its first line holds, cut after a word, and a short one whole.
expect_text("NoticeWindow/Notices/#1/NoticeContent", "The strip at the top turns every two...")
expect_text("NoticeWindow/Notices/#2/NoticeContent", "Equal sorts show the newest first.")
expect_text("NoticeWindow/Notices/#3/NoticeContent", "Short")
expect_text("NoticeWindow/Notices/#4/NoticeContent", "龙骑士的传说从这里开始，很久很久以前")
local cut = layout("NoticeWindow/Notices/#1/NoticeContent")[1]
expect(cut.lines == 1 and cut.width > 0.8 * cut.boxWidth,
       ("the cut notice fills its line: %d lines, %.0f of %.0f"):format(cut.lines, cut.width, cut.boxWidth))
expect(not exists "NoticeWindow/None", "the board is not empty")
-- A banner's picture stands in its own place above its title's plate, which covers none of it.
expect(exists "NoticeWindow/Strip/#1/Picture", "the banner's picture apart from its title")
screenshot "board"

-- The board's own button, wherever the bar's other features put it.
local function button_of(bar, label)
    for i = 1, count(bar) do
        if text(bar .. "/#" .. i) == label then
            return bar .. "/#" .. i
        end
    end
    error("no button " .. label .. " on " .. bar)
end
local badge = button_of("MainWindow/LeftBar", "Notices") .. "/RedPoint/RedPointObjs/News"
expect(exists(badge), "unread notices light the board's badge")
tap "NoticeWindow/Notices/#1/BtnNoticeTitle"
expect_text("NoticeWindow/Notices/#1/NoticeContent", "The strip at the top turns every two seconds.")
expect_text("NoticeWindow/Notices/#2/NoticeContent", "Equal sorts show the newest first.")
screenshot "unfolded"
expect(exists(badge), "three are still unread")

-- A notice counts as read once it has been unfolded.
for i = 2, 4 do
    tap("NoticeWindow/Notices/#" .. i .. "/BtnNoticeTitle")
end
wait_until(function() return not exists(badge) end, "the badge to go out", 5)

-- The strip turns by itself, one banner at a time.
local first = get("NoticeWindow", "NoticeWindow.scrollIndex")
wait(2.1)
expect_equal(get("NoticeWindow", "NoticeWindow.scrollIndex"), first + 1)

-- The banner in sight now leads to the settings, and to the game's page.
wait(0.5)
tap "NoticeWindow/Strip/=Follow Brightmoor for news"
wait_for "SettingWindow/BtnQuit"
wait_gone "NoticeWindow"
expect_equal(call "Device.lastOpenedUrl", "https://example.com/brightmoor")
tap "SettingWindow/BtnClose"
wait_gone "SettingWindow"

-- The other banner calls heroes to the meadows, and opens the list of the stages over the board, which its way back
-- leads to again.
tap "MainWindow/LeftBar/=Notices"
wait_for "NoticeWindow/Strip/=The meadows need heroes!"
wait(0.5)
tap "NoticeWindow/Strip/=The meadows need heroes!"
wait_for "StageWindow/StageNameText"
expect_text("StageWindow/StageNameText", "Quiet Meadow")
wait(0.5)
screenshot "banner_stages"
tap "StageWindow/BtnBack"
wait_gone "StageWindow"
tap "NoticeWindow/BtnClose"
wait_gone "NoticeWindow"

-- Tags in a notice read as written, folded too, where the fold cuts the text as sent among them.
-- The line holds no space to end on, so the fold falls among the tags.
local tagged = "<size=400>Big</size>" .. string.rep("<b>", 40)
server.save_world {NoticeBoard = {list = {{id = 1, sort = 1, title = "<i>Tagged</i>", content = tagged}}, advert = {}}}
battle.tap_left_bar "Notices"
wait_for "NoticeWindow/Notices/#1/NoticeContent"
wait(0.5)
expect_text("NoticeWindow/Notices/#1/NoticeName", "<i>Tagged</i>")
local folded = text "NoticeWindow/Notices/#1/NoticeContent"
expect(folded:sub(-3) == "..." and #folded > 3 and tagged:sub(1, #folded - 3) == folded:sub(1, -4),
       ("the fold reads as the start of the notice as sent, got %q"):format(folded))
screenshot "tagged"
tap "NoticeWindow/Notices/#1/BtnNoticeTitle"
expect_text("NoticeWindow/Notices/#1/NoticeContent", tagged)
tap "NoticeWindow/BtnClose"
wait_gone "NoticeWindow"

-- An empty board says so.
server.save_world {NoticeBoard = {list = {}, advert = {}}}
battle.tap_left_bar "Notices"
wait_for "NoticeWindow/None"
expect(not exists "NoticeWindow/Strip", "no strip without banners")
expect(not exists "NoticeWindow/NoticeArea", "no list without notices")
screenshot "empty"

-- The language chosen in the settings reaches the server with the login that the switch leads to, and stays there
-- for the next start, whose fast login names none: the board's own notice comes in Chinese both times.
server.save_world {NoticeBoard = {list = {{id = 1, sort = 10, title = "Welcome to Brightmoor", content = "Hello"}},
                                  advert = {}}}
tap "NoticeWindow/BtnClose"
wait_gone "NoticeWindow"
local function first_notice()
    battle.tap_left_bar "公告"
    local title = wait_until(function()
        local shown = exists "NoticeWindow/Notices/#1" and text "NoticeWindow/Notices/#1/NoticeName"
        return shown ~= "" and shown
    end, "the first notice")
    tap "NoticeWindow/BtnClose"
    wait_gone "NoticeWindow"
    return title
end
modes.switch_to_chinese()
expect_equal(first_notice(), "欢迎来到Brightmoor")
restart()
battle.log_in()
battle.enter_lobby()
expect_equal(first_notice(), "欢迎来到Brightmoor")
