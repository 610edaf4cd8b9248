-- A text from a server, however long, leaves the buttons of its window on the screen: a login refused for a reason
-- of 32,765 bytes shows as much of it as fits, cut with an ellipsis, above the button that closes it.

local function state() return call "Brightmoor.curStateId" end

local reason = string.rep("The realm is closed while the keep is rebuilt. ", 700):sub(1, 32765)
server.game_fault { kind = "refuse", request = "U2G_RequestLogin", code = -5, reason = reason, times = 1 }
allow_error "登录失败"

start {}
wait_until(function() return state() == "Login" and exists "LoginWindow/Bottom/Mode/guest" end, "the login window", 90)
tap "LoginWindow/Bottom/Mode/guest"
tap "LoginWindow/GuestTips/agree"
wait_for("ConfirmWindow/BtnYes", 30)

local content = layout("ConfirmWindow/TipsContent")[1]
expect(content.truncated, "the reason to be cut")
expect(content.text:sub(1, 40) == reason:sub(1, 40), "the reason's start to show, got " .. content.text:sub(1, 40))
local button = layout("ConfirmWindow/BtnYes")[1]
expect_equal(button.onScreen, "all")
wait(0.5)
screenshot "refused"
tap "ConfirmWindow/BtnYes"
wait_gone "ConfirmWindow"

-- The refusal was the server's only one: the next try plays.
tap "LoginWindow/Bottom/Mode/guest"
wait_until(function() return state() == "Lobby" or state() == "World" end, "the lobby or the first battle", 60)
