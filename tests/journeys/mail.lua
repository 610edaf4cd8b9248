-- A new player's mailbox: the gift is collected from its mail, and the energy with the button that collects them all,
-- which settles every mail. Then the mailbox again, in Chinese.

local battle = require "battle"

battle.returning_player()
battle.tap_right_bar "Mail"
wait_for "MailWindow/MailList/Viewport/Content/#4"
wait(0.5)
expect_text("MailWindow/MailList/Viewport/Content/#1/MailName", "Energy for the first days")
expect_text("MailWindow/MailList/Viewport/Content/#2/MailName", "Brightmoor team")
expect(exists "MailWindow/BtnGetAllMail", "there is something to collect")
screenshot "mailbox"

-- The gift's mail, read and collected.
tap "MailWindow/MailList/Viewport/Content/#3/BtnMail"
wait_for "MailDetailWindow/BtnGet"
expect_text("MailDetailWindow/MailName", "A gift for the road")
expect_text("MailDetailWindow/BtnGet", "Collect")
wait(0.5)
screenshot "gift"
local gold = tonumber(text "TopResWindow/CoinList/#3/Num")
tap "MailDetailWindow/BtnGet"
wait_for "GetItemWindow/BtnBack"
tap "GetItemWindow/BtnBack"
wait_gone "GetItemWindow"
wait_until(function() return tonumber(text "TopResWindow/CoinList/#3/Num") == gold + 500 end, "the gift's gold")
tap "MailDetailWindow/BtnClose"
wait_gone "MailDetailWindow"

-- A note from the team.
tap "MailWindow/MailList/Viewport/Content/#2/BtnMail"
wait_for "MailDetailWindow/ContentText"
expect_text("MailDetailWindow/MailName", "Brightmoor team")
wait(0.5)
screenshot "note"
tap "MailDetailWindow/BtnClose"
wait_gone "MailDetailWindow"

tap "MailWindow/BtnGetAllMail"
wait_for "GetItemWindow/BtnBack"
tap "GetItemWindow/BtnBack"
wait_gone "GetItemWindow"
wait_gone "MailWindow/BtnGetAllMail"
for i = 1, 4 do
    expect(exists("MailWindow/MailList/Viewport/Content/#" .. i .. "/Mask"), "every mail is settled")
end
screenshot "settled"
tap "MailWindow/BtnClose"
wait_gone "MailWindow"

battle.to_chinese()
battle.tap_right_bar "邮件"
wait_for "MailWindow/MailList/Viewport/Content/#4"
wait(0.5)
expect_text("MailWindow/MailList/Viewport/Content/#1/MailName", "初期体力补给")
expect_text("MailWindow/MailList/Viewport/Content/#2/MailName", "Brightmoor团队")
screenshot "mailbox_zh"
tap "MailWindow/MailList/Viewport/Content/#4/BtnMail"
wait_for "MailDetailWindow/MailName"
expect_text("MailDetailWindow/MailName", "欢迎来到Brightmoor")
wait(0.5)
screenshot "welcome_zh"
