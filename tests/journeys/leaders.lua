-- The leaders from the lobby's right bar: the fighting leader first, the shared level raised with gold, a skill
-- learnt and reset, the rogue's skills only previewed, a bond activated, and nothing to feed yet.

local battle = require "battle"

battle.returning_player {Bag = {items = {{201, 5000}, {202, 100}}}}

battle.tap_right_bar "Leaders"
wait_for "MasterWindow/Roles/#4"
wait(0.5)
expect_text("MasterWindow/master_name", "Wanderer")
expect(exists "MasterWindow/fight_tag_node", "the fighting leader comes first")
screenshot "wanderer"

-- Four levels, each for its gold, open the skills' first level.
local gold = "TopResWindow/CoinList/#3/Num"
expect_text(gold, "5000")
for level = 2, 5 do
    tap "MasterWindow/level_up_Btn"
    expect_text("MasterWindow/master_lv", tostring(level))
end
expect_text(gold, "4000")
-- The fifth level is a breakthrough, whose button reads on one line.
wait_for "MasterWindow/break_up_Btn"
for _, line in ipairs(layout "MasterWindow/break_up_Btn") do
    expect(line.text == nil or (line.lines or 1) == 1, ("%q to read on one line of its button"):format(line.text or ""))
end

tap "MasterWindow/Skills/#1/btn"
wait_for "MasterSkillLevelUpWindow/level_up_btn"
expect_text("MasterSkillLevelUpWindow/old_skill_lv", "Not learnt")
tap "MasterSkillLevelUpWindow/level_up_btn"
expect_text("MasterSkillLevelUpWindow/old_skill_lv", "Lv.1")
screenshot "skill"
tap "MasterSkillLevelUpWindow/reset_btn"
wait_for "MasterSkillResetWindow/reset_btn"
wait(0.5)
screenshot "reset"
tap "MasterSkillResetWindow/reset_btn"
wait_gone "MasterSkillResetWindow"
-- The gold of the first level comes back.
tap "GetItemWindow/=OK"
wait_gone "GetItemWindow"
expect_text("MasterSkillLevelUpWindow/old_skill_lv", "Not learnt")
tap "MasterSkillLevelUpWindow/BtnClose"
wait_gone "MasterSkillLevelUpWindow"

-- The rogue is not had: its skills are only shown. The arena's duellist, whom nobody has, stands before it.
tap "MasterWindow/Roles/#4"
wait_for "MasterWindow/lock_node"
expect_text("MasterWindow/master_name", "Rogue")
screenshot "rogue"
tap "MasterWindow/Skills/#1/btn"
wait_for "MasterSkillPreviewWindow/lock_node"
expect_text("MasterSkillPreviewWindow/skill_name", "Bitter Blade")
tap "MasterSkillPreviewWindow/BtnClose"
wait_gone "MasterSkillPreviewWindow"

-- The ranger fights now.
tap "MasterWindow/Roles/#2"
expect_text("MasterWindow/master_name", "Ranger")
tap "MasterWindow/fight_Btn"
wait_for "MasterWindow/fight_tag_node"
expect_text("MasterWindow/master_name", "Ranger")
expect(not exists "MasterWindow/fight_Btn", "and comes first, as the one shown")

-- The bond of the wanderer and the ranger.
tap "MasterWindow/trammal_Btn"
wait_for "MasterTrammalWindow/Bonds/#2"
wait(0.5)
tap "MasterTrammalWindow/Bonds/#1/activeBtn"
wait_for "MasterTrammalWindow/Bonds/#1/activated"
screenshot "bonds"
tap "MasterTrammalWindow/BtnClose"
wait_gone "MasterTrammalWindow"

tap "MasterWindow/evolution_Btn"
wait_for "MasterEvolveWindow/BtnUse"
wait(0.5)
screenshot "evolve"
tap "MasterEvolveWindow/BtnUse"
expect_text("RollUpTipsWindow/#1", "Nothing to feed")
tap "MasterEvolveWindow/BtnClose"
wait_gone "MasterEvolveWindow"
tap "MasterWindow/BtnClose"
wait_gone "MasterWindow"

battle.to_chinese()
battle.tap_right_bar "队长"
wait_for "MasterWindow/Roles/#4"
wait(0.5)
screenshot "leaders_zh"
tap "MasterWindow/Skills/#1/btn"
wait_for "MasterSkillLevelUpWindow/BtnClose"
wait(0.5)
screenshot "skill_zh"
