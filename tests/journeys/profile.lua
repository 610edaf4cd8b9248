-- The profile, from the portrait in the top bar: the frames, an owned one put on, and the in-use mark that moves to it.

local battle = require "battle"

battle.returning_player()
tap "TopResWindow/Player"
wait_for "PlayerHeadWindow/HeadList/#3"
wait(0.5)
expect(exists "PlayerHeadWindow/HeadList/#1/Image", "the portrait worn is marked in use")
expect(exists "PlayerHeadWindow/HeadList/#2/Lock", "the second portrait is not owned yet")
expect(not exists "PlayerHeadWindow/BtnUse", "nothing to put on while the worn one is chosen")
screenshot "portraits"

tap "PlayerHeadWindow/ToggleHeadFrame"
wait_for "PlayerHeadWindow/HeadList/#1/Image"
tap "PlayerHeadWindow/HeadList/#2"
expect_text("PlayerHeadWindow/PropertyList/#1", "Attack +20")
screenshot "frames"
tap "PlayerHeadWindow/BtnUse"
wait_for "PlayerHeadWindow/HeadList/#2/Image"
expect(not exists "PlayerHeadWindow/HeadList/#1/Image", "the mark has left the first frame")
expect(not exists "PlayerHeadWindow/BtnUse", "the frame is worn now")

tap "PlayerHeadWindow/BtnPropertyAll"
wait_for "PlayerHeadWindow/AllPropertyList/#1"
screenshot "bonuses"
tap "PlayerHeadWindow/BtnCloseProperty"
tap "PlayerHeadWindow/BtnClose"
wait_gone "PlayerHeadWindow"

-- The same window in Chinese, for a player of its own: the language is the device's at the first start.
battle.returning_chinese_player()
tap "TopResWindow/Player"
wait_for "PlayerHeadWindow/HeadList/#3"
tap "PlayerHeadWindow/HeadList/#3"
expect_text("PlayerHeadWindow/QualityName", "史诗")
wait(0.5)
screenshot "portraits_zh"
