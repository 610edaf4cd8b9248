-- With the game server down the player is told so, and a second try gets in once the server is back; after a kick, too;
-- and a server that never sends the progress is told apart from one that cannot be reached.

local function state() return call "Brightmoor.curStateId" end

server.stop_game()
start {}
wait_until(function() return state() == "Login" end, "the login state", 90)
tap("LoginWindow/Bottom/Mode/guest", 30)
tap "LoginWindow/GuestTips/agree"

-- Three tries, of 8, 12 and 16 s, each refused; only the last is an error, and it says what went wrong.
expect_error "Login flow error -4: The game server could not be reached."
expect_text("RollUpTipsWindow/Desc", "The game server cannot be reached. Try again in a moment.", 60)
screenshot "told"
expect_equal(state(), "Login")

server.start_game()
tap("LoginWindow/Bottom/Mode/guest", 30)
-- A new guest goes straight into the first battle.
wait_until(function() return state() == "World" end, "the first battle", 60)

-- Kicked out, the player is sent back to the login and gets in again.
server.kick(-2)
tap("ConfirmWindow/BtnYes", 30)
wait_until(function() return state() == "Login" end, "back at the login", 60)
tap("LoginWindow/Bottom/Mode/guest", 30)
wait_until(function() return state() == "Lobby" or state() == "World" end, "the game again", 60)

-- A server that answers the login but never sends the player's progress was reached all the same: the player is told
-- what is missing, not that the server cannot be reached, and a try after that gets in.
server.game_fault {kind = "drop_answer", answer = "G2U_GuideInfoList"}
server.kick(-2)
tap("ConfirmWindow/BtnYes", 30)
wait_until(function() return state() == "Login" end, "back at the login", 60)
tap("LoginWindow/Bottom/Mode/guest", 30)
expect_error "Login flow error -5: The game server sent no guide progress."
expect_text("RollUpTipsWindow/Desc", "The game server did not send your progress. Try again in a moment.", 60)
screenshot "no progress"
expect_equal(state(), "Login")
server.mend_game()
tap("LoginWindow/Bottom/Mode/guest", 30)
wait_until(function() return state() == "Lobby" or state() == "World" end, "the game once the progress comes", 60)

-- Sent back to the login while both servers are down, the player gets in again once they are back, without a restart:
-- the list that was fetched before still names the game server's address.
server.kick(-2)
server.stop_game()
server.stop_content()
expect_error "Download From URL"
tap("ConfirmWindow/BtnYes", 30)
wait_until(function() return state() == "Login" end, "back at the login", 90)
wait_for("LoginWindow/Bottom/Mode/guest", 60)
server.start_content()
server.start_game()
tap("LoginWindow/Bottom/Mode/guest", 30)
wait_until(function() return state() == "Lobby" or state() == "World" end, "the game once the servers are back", 60)

-- At the next start the quick login is refused and a full one gets the player in: that refusal is no failure of the
-- player's login, and nothing is said of it.
quit()
server.game_fault { kind = "refuse", request = "U2G_LoginFast", code = -8, times = 1 }
allow_error "LoginRefusal.SignExpired"
start {}
wait_until(function() return state() == "Login" end, "the login state", 90)
tap("LoginWindow/Bottom/BtnEnterGame", 30)
wait_until(function() return state() == "Lobby" or state() == "World" end, "the game after a full login", 60)
expect(table.concat(server.game_requests(), " "):find("U2G_LoginFast", 1, true), "a quick login to have been tried")
wait(3)
expect(not exists "ConfirmWindow", "no word of the refused quick login")
