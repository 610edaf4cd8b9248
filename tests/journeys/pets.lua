-- The pets, from the lobby's left bar: a pet activated from its card and levelled up, its first slot activated, and a
-- re-roll weighed, kept waiting once and then thrown away, which leaves the first effect.

local battle = require "battle"

battle.returning_player {
    PlayerRecord = {level = 8, energy = 60, isNew = false},
    Campaign = {finished = 1001, challengeTime = 50},
    Bag = {items = {{201, 20000}, {2301, 10}, {2302, 50}, {2304, 5}, {2305, 20}}},
}
battle.tap_left_bar "Pets"
wait_for "PetWindow/Pets/#3"
wait(0.5)
screenshot "list"

-- Ember, the best of those ready, comes first; once active it goes behind Hoot, who is still ready.
tap "PetWindow/Pets/#1/activeBtn"
wait_for "PetWindow/Pets/#2/detailBtn"
tap "PetWindow/Pets/#2/detailBtn"
wait_for "PetStrengthenWindow/BtnLevelUp"
expect_text("PetStrengthenWindow/m_name", "Ember")
expect_text("PetStrengthenWindow/m_lv", "Lv.1")
wait(0.5)
screenshot "strengthen"
tap "PetStrengthenWindow/BtnLevelUp"
expect_text("PetStrengthenWindow/m_lv", "Lv.2")

-- The first slot: activated, it rolls its first effect and the window closes.
tap "PetStrengthenWindow/TabFix"
wait_for "PetStrengthenWindow/FixSlots/#1/btn"
screenshot "slots"
tap "PetStrengthenWindow/FixSlots/#1/btn"
wait_for "PetSlotActiveWindow/BtnActive"
screenshot "slot_active"
tap "PetSlotActiveWindow/BtnActive"
wait_gone "PetSlotActiveWindow"

-- A re-roll shows the new effect beside the first; leaving asks, going back keeps the choice, and throwing it away
-- leaves the first effect.
tap "PetStrengthenWindow/FixSlots/#1/btn"
wait_for "PetSlotFixWindow/BtnFix"
expect_text("PetSlotFixWindow/m_effect_name_1", "Flame")
tap "PetSlotFixWindow/BtnFix"
wait_for "PetSlotFixWindow/BtnSave"
expect_text("PetSlotFixWindow/m_effect_name_2", "Frost")
screenshot "rerolled"
tap "PetSlotFixWindow/BtnClose"
wait_for "PetSlotFixWindow/BtnDiscard"
screenshot "discard_asked"
tap "PetSlotFixWindow/BtnKeep"
wait_for "PetSlotFixWindow/BtnSave"
expect_text("PetSlotFixWindow/m_effect_name_1", "Flame")
expect_text("PetSlotFixWindow/m_effect_name_2", "Frost")
tap "PetSlotFixWindow/BtnCancel"
tap "PetSlotFixWindow/BtnDiscard"
wait_for "PetSlotFixWindow/BtnFix"
expect_text("PetSlotFixWindow/m_effect_name_1", "Flame")
tap "PetSlotFixWindow/BtnClose"
wait_gone "PetSlotFixWindow"

-- The strengthening tab levels the effect up with rune dust.
tap "PetStrengthenWindow/TabStrength"
tap "PetStrengthenWindow/StrengthSlots/#1/btn"
wait_for "PetSlotStrengthWindow/BtnStrength"
expect_text("PetSlotStrengthWindow/m_effect_lv_2", "Lv.2")
expect(text "PetSlotStrengthWindow/m_effect_desc_1" ~= text "PetSlotStrengthWindow/m_effect_desc_2",
    "the next level to say what it gives more")
screenshot "slot_strength"
tap "PetSlotStrengthWindow/BtnStrength"
expect_text("PetSlotStrengthWindow/m_effect_lv_1", "Lv.2")
tap "PetSlotStrengthWindow/BtnClose"
wait_gone "PetSlotStrengthWindow"
tap "PetStrengthenWindow/BtnBack"
wait_gone "PetStrengthenWindow"

-- The first fight place takes Ember, the better of the two owned; while it is empty, its badge says so.
wait_for "PetWindow/Fight1/fightUpBtn/RedPoint/News"
tap "PetWindow/Fight1/fightUpBtn"
wait_for "PetSetFightWindow/BtnFightUp"
wait(0.5)
screenshot "line_up"
tap "PetSetFightWindow/BtnFightUp"
wait_for "PetSetFightWindow/BtnFightDown"
tap "PetSetFightWindow/BtnClose"
wait_gone "PetSetFightWindow"
expect_text("PetWindow/Fight1/name", "Ember")
-- A pet in the line-up bears the mark of it on its card, clear of the card's badge.
local marked = 0
for card = 1, count "PetWindow/Pets" do
    local path = ("PetWindow/Pets/#%d/"):format(card)
    if exists(path .. "fightMark") then
        marked = marked + 1
        local mark_x, mark_y = position(path .. "fightMark")
        local badge_x, badge_y = position(path .. "RedPoint")
        expect(math.abs(mark_x - badge_x) > 40 or math.abs(mark_y - badge_y) > 40, "the fight mark clear of the badge")
    end
end
expect_equal(marked, 1)

-- Wyrm takes more eggs than the bag holds: its card shows what it offers.
tap "PetWindow/Pets/#3/activeBtn"
wait_for "PetPreviewWindow/m_name"
expect_text("PetPreviewWindow/m_name", "Wyrm")
-- Its level is the first, and what it offers the highest level's.
expect_text("PetPreviewWindow/m_lv", "Lv.1")
expect_text("PetPreviewWindow/_atBest", "What it brings at its highest level")
wait(0.5)
screenshot "preview"
tap "PetPreviewWindow/BtnClose"
wait_gone "PetPreviewWindow"

-- The factories: the first starts for gold, and the home button leads back to the lobby. A start's price shows only
-- where a start is offered: not on a factory that runs, waits to be collected or is locked.
local function start_prices()
    local shown = {}
    for _, node in ipairs(layout "PetFactoryWindow") do
        local factory = node.path:match "/(Factory%d)/.*costNum$"
        if factory then shown[factory] = true end
    end
    return shown
end
tap "PetWindow/BtnFactory"
wait_for "PetFactoryWindow/Factory1/buyBtn"
wait_for "PetFactoryWindow/Factory1/buyBtn/RedPoint/News"
expect(start_prices().Factory1 and not start_prices().Factory3, "a start's price on the idle factory alone")
tap "PetFactoryWindow/Factory1/buyBtn"
wait_for "PetFactoryWindow/Factory1/speedBtn"
expect(not start_prices().Factory1, "no start's price on a factory that runs")
wait(0.5)
screenshot "factory"
tap "PetFactoryWindow/BtnHome"
wait_gone "PetFactoryWindow"
wait_gone "PetWindow"

-- The same screens in Chinese, for a player of its own whose Ember has broken through once, and whose first factory
-- finished its run a minute ago.
battle.returning_chinese_player(function(now)
    return {
        PlayerRecord = {level = 8, energy = 60, isNew = false},
        Pets = {owned = {{1, {level = 6, breakLevel = 1, slots = {{1, {group = 3, level = 2}}}}}}, lineUp = {1},
                factories = {{1, {endTime = now - 60}}}},
    }
end)
battle.tap_left_bar "宠物"
wait_for "PetWindow/Pets/#1/detailBtn"
wait(0.5)
screenshot "list_zh"
tap "PetWindow/Pets/#1/detailBtn"
expect_text("PetStrengthenWindow/m_name", "余烬 +1")
wait(0.5)
screenshot "strengthen_zh"
tap "PetStrengthenWindow/BtnBack"
wait_gone "PetStrengthenWindow"

-- The finished run waits to be collected, and its button's badge says so until it is.
tap "PetWindow/BtnFactory"
wait_for "PetFactoryWindow/Factory1/collectBtn/RedPoint/News"
expect(not start_prices().Factory1, "no start's price on a factory whose run waits to be collected")
wait(0.5)
screenshot "factory_done_zh"
tap "PetFactoryWindow/Factory1/collectBtn"
wait_for "PetFactoryWindow/Factory1/buyBtn"
expect(not exists "PetFactoryWindow/Factory1/collectBtn/RedPoint/News", "no badge once the run is collected")
