-- A player redeems a gift code from the settings: nothing typed, a code that does not exist, the code that gives
-- diamonds and gold, and the same code a second time.

local battle = require "battle"

battle.returning_player {Bag = {items = {{201, 100}, {202, 10}}}}
tap "MainWindow/SettingBar/Menu"
tap "SettingWindow/BtnCode"
wait_for "CodeWindow/InputField"
wait(0.5)
screenshot "code"

tap "CodeWindow/BtnYes"
expect_text("RollUpTipsWindow/Desc", "Type a valid gift code.")

fill("CodeWindow/InputField", "NOSUCHCODE")
tap "CodeWindow/BtnYes"
expect_text("RollUpTipsWindow/Desc", "Type a valid gift code.")
expect(exists "CodeWindow/InputField", "a refused code leaves the window open")

-- What is typed shows as typed: a tag is never read as markup in the field.
fill("CodeWindow/InputField", "<color=red>CODE")
expect_text("CodeWindow/InputField/Label", "<color=red>CODE")

fill("CodeWindow/InputField", "BRIGHTMOOR")
tap "CodeWindow/BtnYes"
expect_text("RollUpTipsWindow/Desc", "Redeemed! The rewards are in your bag.")
wait_gone "CodeWindow"
tap "GetItemWindow/BtnBack"
expect_text("TopResWindow/CoinList/#2/Num", "110")
expect_text("TopResWindow/CoinList/#3/Num", "1100")

-- The window opens empty again, and the code is spent.
tap "SettingWindow/BtnCode"
wait_for "CodeWindow/InputField"
expect_text("CodeWindow/InputField/Label", "")
fill("CodeWindow/InputField", "BRIGHTMOOR")
tap "CodeWindow/BtnYes"
expect_text("RollUpTipsWindow/Desc", "This code has been used already.")
tap "CodeWindow/BtnNo"
wait_gone "CodeWindow"
