-- A mail whose gold would carry the purse past the most that it holds: the server refuses the claim whole, and the
-- player is told that nothing happened, where the tap used to say nothing at all.

local battle = require "battle"

battle.returning_player(function(back)
    local function gold_mail(id, title, num)
        return {mailId = id, mailTitle = title, mailContentParm = {title}, time = back - 60 * id,
                items = {{cfgId = 201, num = num}}}
    end
    return {Mailbox = {mails = {gold_mail(1, "A mountain of gold", 2147483647), gold_mail(2, "One more coin", 1)},
                       lastId = 2}}
end)

local function open_mail(row)
    tap("MailWindow/MailList/Viewport/Content/#" .. row .. "/BtnMail")
    wait_for "MailDetailWindow/BtnGet"
end

-- The mountain fills the purse to its brim.
battle.tap_right_bar "Mail"
open_mail(1)
tap "MailDetailWindow/BtnGet"
tap "GetItemWindow/BtnBack"
wait_gone "GetItemWindow"
tap "MailDetailWindow/BtnClose"
wait_gone "MailDetailWindow"
local brim = "2147.5M"
expect_text("TopResWindow/CoinList/#3/Num", brim)

-- One coin more would pass it. The mail still to collect comes first.
open_mail(1)
expect_text("MailDetailWindow/MailName", "One more coin")
tap "MailDetailWindow/BtnGet"
expect_text("RollUpTipsWindow/Desc", "The game server could not do that, and nothing has changed.")
screenshot "refused"
wait(1)
expect_equal(text "TopResWindow/CoinList/#3/Num", brim)
expect(exists "MailDetailWindow/BtnGet", "the mail is still to collect")
