-- With the game server down the player is told so, and a second try gets in once the server is back; after a kick, too;
-- and a server that never sends the progress is told apart from one that cannot be reached.

local function state() return call "Brightmoor.curStateId" end

local function at_login(what, seconds)
    wait_until(function() return state() == "Login" end, what, seconds or 60)
end

-- The guest's next try at the login gets into the game.
local function guest_gets_in(what)
    tap("LoginWindow/Bottom/Mode/guest", 30)
    wait_until(function() return state() == "Lobby" or state() == "World" end, what, 60)
end

-- The login fails with `error` in the log, and the player is told `tip` and stays at the login.
local function told(error, tip, shot)
    expect_error(error)
    expect_text("RollUpTipsWindow/Desc", tip, 60)
    screenshot(shot)
    expect_equal(state(), "Login")
end

server.stop_game()
start {}
at_login("the login state", 90)
tap("LoginWindow/Bottom/Mode/guest", 30)
tap "LoginWindow/GuestTips/agree"

-- Three tries, of 8, 12 and 16 s, each refused; only the last is an error, and it says what went wrong.
told("Login flow error -4: The game server could not be reached.",
    "The game server cannot be reached. Try again in a moment.", "told")

server.start_game()
tap("LoginWindow/Bottom/Mode/guest", 30)
-- A new guest goes straight into the first battle.
wait_until(function() return state() == "World" end, "the first battle", 60)

-- Kicked out, the player is sent back to the login and gets in again.
server.kick(-2)
tap("ConfirmWindow/BtnYes", 30)
at_login "back at the login"
guest_gets_in "the game again"

-- A server that answers the login but never sends the player's progress was reached all the same: the player is told
-- what is missing, not that the server cannot be reached, and a try after that gets in.
server.game_fault {kind = "drop_answer", answer = "G2U_GuideInfoList"}
server.kick(-2)
tap("ConfirmWindow/BtnYes", 30)
at_login "back at the login"
tap("LoginWindow/Bottom/Mode/guest", 30)
told("Login flow error -5: The game server sent no guide progress.",
    "The game server did not send your progress. Try again in a moment.", "no progress")
server.mend_game()
guest_gets_in "the game once the progress comes"

-- Sent back to the login while both servers are down, the player gets in again once they are back, without a restart:
-- the list that was fetched before still names the game server's address.
server.kick(-2)
server.stop_game()
server.stop_content()
expect_error "Download From URL"
tap("ConfirmWindow/BtnYes", 30)
at_login("back at the login", 90)
wait_for("LoginWindow/Bottom/Mode/guest", 60)
server.start_content()
server.start_game()
guest_gets_in "the game once the servers are back"

-- At the next start the quick login is refused and a full one gets the player in: that refusal is no failure of the
-- player's login, and nothing is said of it.
quit()
server.game_fault { kind = "refuse", request = "U2G_LoginFast", code = -8, times = 1 }
allow_error "LoginRefusal.SignExpired"
start {}
at_login("the login state", 90)
tap("LoginWindow/Bottom/BtnEnterGame", 30)
wait_until(function() return state() == "Lobby" or state() == "World" end, "the game after a full login", 60)
expect(table.concat(server.game_requests(), " "):find("U2G_LoginFast", 1, true), "a quick login to have been tried")
wait(3)
expect(not exists "ConfirmWindow", "no word of the refused quick login")
