-- A mailbox sent 40,000 mails: the player still logs in, the server keeps the newest it may (the `Global` value
-- "EmailMaxNum"), and the mail list scrolls from its first mail to its last with only the rows in sight built, so that
-- the client holds no more at the bottom than it held in the lobby.

local battle = require "battle"

-- `MAILS` sends another number, to measure a list that the server keeps whole.
local SENT = tonumber(os.getenv "MAILS") or 40000
local KEPT = math.min(SENT, 200)

battle.returning_player(function(back)
    local mails = {}
    for i = 1, SENT do
        -- Mail 1 is the newest; every tenth brings gold.
        mails[i] = {mailId = i, mailTitle = "Letter " .. i, mailContentParm = {"Letter " .. i .. " in full"},
                    time = back - i, items = i % 10 == 0 and {{cfgId = 201, num = 1}} or nil}
    end
    return {Mailbox = {mails = mails, lastId = SENT}}
end)

local lobby = census()
battle.tap_right_bar "Mail"
local rows = "MailWindow/MailList/Viewport/Content"
wait_for(rows .. "/#1")
-- None is read yet, so all are listed newest first.
expect_text(rows .. "/#1/MailName", "Letter 1")
wait(0.5)

-- The rows built, in sight or waiting to be, and their pattern.
local function mail_rows()
    return census().objectsByType.MailItem or 0
end
local top = census()
local built = mail_rows()
expect(built < 20, ("only the rows in sight to be built, got %d"):format(built))

-- Down to the last mail kept, a screen at a time.
local list = "MailWindow/MailList"
local last = nil
wait_until(function()
    fling(list, 0, 1500)
    wait(0.3)
    local shown = text(rows .. "/#-1/MailName")
    local at_end = shown == last
    last = shown
    return at_end
end, "the end of the list", 120)
-- The newest mails were kept.
expect_equal(last, "Letter " .. KEPT)

-- Before a picture is taken, whose buffers the client keeps.
local bottom = census()
expect(mail_rows() <= built + 2, ("no more rows at the bottom than at the top: %d, then %d"):format(built, mail_rows()))
local function mib(kib) return math.floor(kib / 1024) end
local grown = mib(bottom.residentKiB - lobby.residentKiB)
print(("the client holds %d MiB in the lobby, %d at the top of %d mails with %d rows built, and %d at the bottom")
          :format(mib(lobby.residentKiB), mib(top.residentKiB), KEPT, built, mib(bottom.residentKiB)))
expect(grown < 16, ("the memory to stay as it was in the lobby, but it grew by %d MiB"):format(grown))
screenshot "bottom"

tap(rows .. "/#-1/BtnMail")
expect_text("MailDetailWindow/MailName", "Letter " .. KEPT)
screenshot "oldest"
