-- The memory ledger counts what loaded content costs: the lobby holds some, a battle more, and once the battle is
-- over and the caches have given up what they can, the lobby holds no more than the battle did. The budget comes
-- from the phone's memory.

local battle = require "battle"

battle.returning_player()
expect_equal(call "AssetMemoryReport.budgetLow", 645)
expect_equal(call "AssetMemoryReport.budgetHigh", 787)
expect_equal(call "AssetMemoryReport.level", 1)
local lobby = call "AssetMemoryReport.totalSize"
expect(lobby > 0, "the lobby's assets to be counted, got " .. lobby)
expect(call "AssetMemoryReport.assetRefCount" > 0, "memory records for the lobby's assets")

battle.enter_stage()
wait(3)
local fighting = call "AssetMemoryReport.totalSize"
expect(fighting > lobby, "the battle's assets to be counted too: " .. lobby .. " then " .. fighting)

tap "BattleWindow/BtnPause"
tap "BattlePauseWindow/BtnMain"
tap "ConfirmWindow/BtnYes"
battle.enter_lobby()
call "AssetMemoryReport.FullGC"
wait(2)
local after = call "AssetMemoryReport.totalSize"
expect(after < fighting, "the battle's assets to be given back: " .. fighting .. " then " .. after)
