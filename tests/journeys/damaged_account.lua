-- A guest's account outlives the loss or damage of any one of the files that keep it: the preferences, the key that
-- protects it, and the copies of both. Where nothing of it can be read back, the player is asked before a new
-- account is made.

local battle = require "battle"

local function state() return call "Brightmoor.curStateId" end

local function in_game()
    wait_until(function() return state() == "Lobby" or state() == "World" end, "the game", 60)
end

start {}
battle.log_in()
in_game()
local player = server.account()

for _, damaged in ipairs {
    {"preferences.json", "half"},
    {"secrets.key", "flip"},
    {"backup/guest.txt", "flip"},
    {"backup/secrets.key", "delete"},
    {"preferences.json", "delete"},
    {"secrets.key", "delete"},
} do
    quit()
    damage(damaged[1], damaged[2])
    start {}
    battle.log_in()
    in_game()
    expect(server.account() == player, ("the same player after %s %s, not a new one"):format(damaged[2], damaged[1]))
end

-- Both copies of the key gone: the account cannot be read back, and the player hears so first.
quit()
damage("secrets.key", "delete")
damage("backup/secrets.key", "delete")
start {}
wait_until(function() return state() == "Login" end, "the login state", 90)
tap("LoginWindow/Bottom/Mode/guest", 30)
if exists "LoginWindow/GuestTips/agree" then
    tap "LoginWindow/GuestTips/agree"
end
expect_text("ConfirmWindow/TipsContent",
    "The guest's game kept on this phone cannot be read back, so it cannot be restored. Start a new guest game?")
wait(0.5)
screenshot "lost"
expect(server.account() == player, "no new account before the player agrees")
tap "ConfirmWindow/BtnYes"
in_game()
expect(server.account() ~= player, "a new player, once agreed")
