-- The level talents, from the lobby's main bar: the first talent of the ladder learnt with a talent point, and the tip
-- of what it gave, which fades by itself.

local battle = require "battle"

battle.returning_player {
    PlayerRecord = {level = 2, energy = 60, isNew = false},
    Campaign = {finished = 1001, challengeTime = 50},
    Bag = {items = {{200002, 5}}},
}
tap "MainWindow/MainBtnList/Talents/bg"
wait_for "LevelTalentWindow/ScrollList/Content/#1"
wait(0.5)
screenshot "ladder"
tap "LevelTalentWindow/ScrollList/Content/#-1/BtnLeft"
wait_for "LevelTalentWindow/Detail/BtnUnlock"
-- The card is read before its button is tapped, and stands whole on the screen beside the talent at its left edge.
wait(1)
screenshot "card"
tap "LevelTalentWindow/Detail/BtnUnlock"
wait_until(function()
    local learnt = server.saved("Talents").learned
    return learnt and learnt[1] and learnt[1][1] == 1 and learnt[1][2] == 1
end, "the first talent learnt")
wait_for "PropertyChangeTipsWindow/Tip"
wait(0.5)
screenshot "learnt"
-- The tip goes by itself in about two seconds; a little more is allowed for a busy machine's frames.
wait_gone("PropertyChangeTipsWindow/Tip", 4)
expect(exists "LevelTalentWindow/ScrollList/Content/#1", "the ladder stays")
