-- The partners, from the lobby's left bar once the player is level 8: a skill's review, a partner levelled up, given
-- a star and broken through, and the bond of the first two partners activated.

local battle = require "battle"

battle.returning_player {
    PlayerRecord = {level = 8, energy = 60, isNew = false},
    Campaign = {finished = 1001, challengeTime = 50},
    Bag = {items = {{201, 5000}, {2101, 100}, {2201, 50}}},
}
battle.tap_left_bar "Partners"
wait_for "PartnerWindow/partnerList/#2"
wait(0.5)
expect_text("PartnerWindow/RoleName", "Fern")
expect_text("PartnerWindow/RoleLevel", "1")
screenshot "roster"

-- A skill shows what it can become.
tap "PartnerWindow/skillList/#1"
wait_for "PartnerSkillReviewWindow/super_skill_name"
expect_text("PartnerSkillReviewWindow/Ribbon/Title", "The first pair of skills")
wait(0.5)
screenshot "skill_review"
tap "PartnerSkillReviewWindow/BtnClose"
wait_gone "PartnerSkillReviewWindow"

tap "PartnerWindow/levelBtn"
wait_for "PartnerWindow/levelUpBtn"
tap "PartnerWindow/levelUpBtn"
expect_text("PartnerWindow/RoleLevel", "2")
expect_text("PartnerWindow/curLevel", "Lv.2")
screenshot "levelled"

tap "PartnerWindow/starTab"
tap "PartnerWindow/starUpBtn"
expect_text("PartnerWindow/oldEffect", "The partner's strikes hit a little harder.")
screenshot "starred"

-- With the star, level 3 breaks through, and says what that has opened.
tap "PartnerWindow/levelTab"
tap "PartnerWindow/levelUpBtn"
expect_text("PartnerWindow/RoleLevel", "3")
tap "PartnerWindow/breakBtn"
wait_for "PartnerBreakSuccessWindow/BtnOk"
expect_text("PartnerBreakSuccessWindow/Tips", "The partner broke through: every level now gives more.")
expect_text("PartnerWindow/RoleLevel", "4")
-- The power gained shows over it for a moment.
wait_gone("PropertyChangeTipsWindow", 15)
wait(0.5)
screenshot "broke_through"
tap "PartnerBreakSuccessWindow/BtnOk"
wait_gone "PartnerBreakSuccessWindow"
expect(exists "PartnerWindow/levelUpBtn", "a plain level follows the break-through")

tap "PartnerWindow/BtnBack"
tap "PartnerWindow/BtnTrammal"
wait_for "PartnerTrammalWindow/Bonds/#1/active_btn"
screenshot "bonds"
tap "PartnerTrammalWindow/Bonds/#1/active_btn"
wait_gone "PartnerTrammalWindow/Bonds/#1/active_btn"
screenshot "bonded"
tap "PartnerTrammalWindow/BtnClose"
tap "PartnerWindow/BtnClose"
wait_gone "PartnerWindow"
