-- A player deletes the game's data from the settings: the digits must be typed as shown, and then the player starts
-- again from the first battle.

local battle = require "battle"

battle.returning_player {PlayerRecord = {name = "Wren", level = 7, exp = 0, energy = 30, isNew = false}}
tap "MainWindow/SettingBar/Menu"
tap "SettingWindow/BtnClearData"
wait_for "ClearDataWindow/TxtCode"
wait(0.5)
screenshot "clear_data"
local code = text("ClearDataWindow/TxtCode"):match("(%d%d%d%d)")
expect(code ~= nil, "the window shows four digits")

-- Digits that differ are refused, and the window stays with the same ones.
local wrong = string.format("%04d", (tonumber(code) + 1) % 10000)
fill("ClearDataWindow/InputCode", wrong)
tap "ClearDataWindow/BtnClearData"
expect_text("RollUpTipsWindow/Desc", "The digits are wrong.")
expect(text("ClearDataWindow/TxtCode"):find(code, 1, true) ~= nil, "the same digits")

-- The right ones ask first.
fill("ClearDataWindow/InputCode", code)
tap "ClearDataWindow/BtnClearData"
expect_text("ConfirmWindow/BtnYes", "OK")
screenshot "confirm"
tap "ConfirmWindow/BtnYes"

-- The server forgets the player and signs the game out, which goes back to the login, where a new player begins.
expect_text("ConfirmWindow/TipsContent", "Your account has been deleted.")
screenshot "signed_out"
tap "ConfirmWindow/BtnYes"
wait_until(function() return battle.state() == "Login" end, "the login", 60)
battle.log_in()
battle.take_the_field()
screenshot "first_battle"
