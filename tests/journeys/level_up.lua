-- A returning player one point of experience short of the second level wins the first stage, and the lobby presents
-- the level-up. Until it is handed over, the level, the energy and the diamonds that it brought wait: the top bar reads
-- the bag, which holds them back, and the window lists what they come to, which is what the server holds beyond the
-- bag. Handed over, they fly into the counters, which then read the server's save. Then the same in Chinese.

local battle = require "battle"
local figures = require "figures"

local ENERGY, DIAMONDS = 102, 202

local function level_up(language)
    local state = {PlayerRecord = {name = "Wren", level = 1, exp = 99, energy = 41, isNew = false},
                   Bag = {items = {{DIAMONDS, 30}}}}
    if language then
        battle.returning_chinese_player(state)
    else
        battle.returning_player(state)
    end
    battle.enter_stage()
    wait(3)
    call "Shortcuts.WinBattle"
    wait_for "BattleResultWindow/BtnQuit"
    battle.leave_result()
    wait_for "LevelUpWindow/BtnBack"
    wait(0.5)
    screenshot((language and "zh_" or "") .. "level_up")

    expect_equal(server.saved("PlayerRecord").level, 2)
    expect_text("TopResWindow/Level", "1")
    local counters = figures.counters()
    expect(not counters, counters)
    local listed = {}
    for _, item in ipairs(figures.items "LevelUpWindow/AwardsList") do
        listed[item.id] = item.num
    end
    for _, id in ipairs {ENERGY, DIAMONDS} do
        local held_back = call("FigureReadings.HeldBack", id)
        expect(held_back > 0, ("the level-up to bring item %d"):format(id))
        expect_equal(listed[id], held_back)
    end

    tap "LevelUpWindow/BtnBack"
    wait_gone "LevelUpWindow"
    counters = figures.counters()
    expect(not counters, counters)
    expect_text("TopResWindow/Level", "2")
    for _, id in ipairs {ENERGY, DIAMONDS} do
        expect_equal(call("FigureReadings.HeldBack", id), 0)
    end
    wait(0.5)
    screenshot((language and "zh_" or "") .. "handed_over")
end

level_up()
level_up "ChineseSimplified"
