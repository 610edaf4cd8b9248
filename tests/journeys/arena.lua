-- The arena: the ladder from below, a rival above and what a win brings, a partner picked to go along, a fight beside
-- her, and the place it takes; the history keeps the fight, and the gold won shows in the top bar; the line-up in
-- Chinese. The fight's button wears a badge while a free fight is left today, and the fund's while a step reached
-- waits to be claimed.

local bars = require "bars"
local battle = require "battle"

-- The partners open at level 8. The fox fights beside the hero, and adds to its power.
battle.returning_player {PlayerRecord = {level = 8, isNew = false},
                         Pets = {owned = {{1, {level = 6, breakLevel = 1}}}, lineUp = {1}}}
-- The arena opens on the third day of play.
quit()
start {later = 2 * 86400}
battle.log_in()
battle.enter_lobby()

local gold = "TopResWindow/CoinList/#3/Num"
local goldBefore = tonumber(text(gold))
battle.tap_right_bar "Arena"
wait_for "ArenaMainWindow/Ranking/Viewport/Content/#1"
expect_text("ArenaMainWindow/OwnRank/Number", "1000+")
expect_text("ArenaMainWindow/Ranking/Viewport/Content/#1/rank_num", "1")
expect_text("ArenaMainWindow/Ranking/Viewport/Content/#1/name", "Grand Champion")
-- Each place at the top of the ranking is held by a robot of its own: no name shows twice.
local ranked, rows = {}, 0
while exists("ArenaMainWindow/Ranking/Viewport/Content/#" .. rows + 1 .. "/name") do
    rows = rows + 1
    local name = text("ArenaMainWindow/Ranking/Viewport/Content/#" .. rows .. "/name")
    expect(not ranked[name], ("%s at place %d, and above it too"):format(name, rows))
    ranked[name] = true
end
expect(rows >= 5, ("the ranking's first rows, not %d"):format(rows))
-- Five free fights wait, and the badge of the fight's button says so; the fund has no step reached before the first
-- win, and its badge stays dark.
local fightBadge, fundBadge = "ArenaMainWindow/BtnFight/RedPoint/News", "ArenaMainWindow/BtnFund/RedPoint/News"
wait_for(fightBadge)
wait(0.5)
expect(not exists(fundBadge), "no badge on the fund before the first fight")
screenshot "hub"

tap "ArenaMainWindow/BtnFight"
wait_for "ArenaFightWindow/Rivals/#4"
-- Four robots of four bands above the player, each of its own name, drawn afresh by Refresh.
local function rivals()
    local shown, names = {}, {}
    for i = 1, 4 do
        shown[i] = text("ArenaFightWindow/Rivals/#" .. i .. "/rank_num") .. " " .. text("ArenaFightWindow/Rivals/#" .. i .. "/name")
        names[text("ArenaFightWindow/Rivals/#" .. i .. "/name")] = true
        -- A rival's figure is named as the player's own is below the list: it is a power, not a score of the arena.
        expect_text("ArenaFightWindow/Rivals/#" .. i .. "/_power", text "ArenaFightWindow/Power/Label")
    end
    local different = 0
    for _ in pairs(names) do
        different = different + 1
    end
    expect_equal(different, 4)
    return table.concat(shown, ", ")
end
-- While Refresh cools down its arrow turns, all round, on the button's face and clear of the time that the button
-- shows: the square that holds the arrow at any angle is looked at an eighth of a turn apart.
local function expect_arrow_clear()
    local button = "ArenaFightWindow/BtnRefresh"
    local scale = bars.pixels_per_unit()
    for _ = 1, 8 do
        local arrow = bars.extent(button .. "/BtnRefreshIcon", scale)
        local reach = math.sqrt(arrow.halfWidth ^ 2 + arrow.halfHeight ^ 2)
        local turning = {x = arrow.x, y = arrow.y, halfWidth = reach, halfHeight = reach}
        expect(bars.inside(turning, bars.extent(button, scale)), "the arrow on Refresh's face")
        expect(bars.apart(turning, bars.ink(button .. "/BtnRefreshText", scale)),
            "the arrow clear of " .. text(button .. "/BtnRefreshText"))
        wait(1 / 8)
    end
end
local offered = rivals()
expect_text("ArenaFightWindow/Counter/Count", "5/5")
local power = text "ArenaFightWindow/Power/Number"
wait(0.5)
screenshot "rivals"
tap "ArenaFightWindow/BtnRefresh"
wait_until(function() return text("ArenaFightWindow/Rivals/#4/rank_num") ~= "" and rivals() ~= offered end,
    "other rivals")
expect_arrow_clear()
screenshot "rivals_refreshed"
-- A won fight brings the season's gold.
tap "ArenaFightWindow/BtnWinPreview"
wait_for "ArenaFightRewardPreviewWindow/Items/#1"
expect_equal(count "ArenaFightRewardPreviewWindow/Items", 1)
expect_text("ArenaFightRewardPreviewWindow/Items/#1", "100")
wait(0.5)
screenshot "win_rewards"
tap "ArenaFightRewardPreviewWindow/BtnClose"
wait_gone "ArenaFightRewardPreviewWindow"
-- Fern, who is everybody's, goes along: picked, dropped and picked again, and still picked as the window opens again.
-- The count of those that go along stands on the partners' own line, under their label.
expect_text("ArenaFightWindow/PartnerLine/Label", "Partners")
expect_text("ArenaFightWindow/PartnerLine/PartnerCount", "0/3")
expect_equal(count "ArenaFightWindow/Partners", 1)
tap "ArenaFightWindow/Partners/#1"
expect_text("ArenaFightWindow/PartnerCount", "1/3")
tap "ArenaFightWindow/Partners/#1"
expect_text("ArenaFightWindow/PartnerCount", "0/3")
expect(not exists "ArenaFightWindow/Partners/#1/select", "Fern is dropped")
tap "ArenaFightWindow/Partners/#1"
tap "ArenaFightWindow/BtnBack"
wait_gone "ArenaFightWindow"
tap "ArenaMainWindow/BtnFight"
wait_for "ArenaFightWindow/Rivals/#4"
expect_text("ArenaFightWindow/PartnerCount", "1/3")
expect(exists "ArenaFightWindow/Partners/#1/select", "Fern is still picked")
wait(0.5)
screenshot "partners"
-- The nearest of them.
local place = text "ArenaFightWindow/Rivals/#4/rank_num"
local rival = text "ArenaFightWindow/Rivals/#4/name"
tap "ArenaFightWindow/Rivals/#4/challenge_Btn"
wait_for "ArenaFightWindow/FightPage/BtnFight"
expect_text("ArenaFightWindow/FightPage/Rival/rank_num", place)
wait_for "ArenaFightWindow/FightPage/BtnFight/RedPoint/News"
screenshot "fight_page"
tap "ArenaFightWindow/FightPage/BtnFight"

-- The intro, then the fight to its end.
wait_until(function() return battle.state() == "World" end, "the battle", 60)
wait_for("ArenaBattleWindow/Start/Show/Versus", 30)
screenshot "intro"
-- Fern's second skill fights beside the hero: in the arena every skill stands at its height, and hers at its height
-- becomes the storm of its mix (1003 into 1102), as the weapon's does (1001 into 1101).
local skills = ""
wait_until(function()
    skills = call("BattleReadings.HeroSkills")
    return skills:find("1102:1", 1, true) ~= nil
end, "Fern's skill among the hero's")
expect_equal(skills, "1101:1 1102:1")
-- The rival comes once the intro is over, the camera has drawn back and the stick shows, just before the fight
-- begins: it stands in the hero's sight across the arena, drawn.
wait_until(function() return call("BattleReadings.RivalInSight") end, "the rival on the field", 10)
wait(0.5)
screenshot "fight"
battle.stand_until(function() return exists "ArenaFightResultWindow/BtnConfirm" end, "the verdict", 240)
wait(0.5)
screenshot "result"
expect(exists "ArenaFightResultWindow/Win", "the hero beats the rival")
expect_text("ArenaFightResultWindow/RankNum", place)
tap "ArenaFightResultWindow/BtnConfirm"

-- Back in the lobby, the arena opens again with the new place, under the push of its fund that a won fight brings.
wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)
wait_for("AdPushWindow/BtnClose", 30)
tap "AdPushWindow/BtnClose"
wait_gone "AdPushWindow"
wait_for("ArenaMainWindow/Ranking/Viewport/Content/#1", 30)
expect_text("ArenaMainWindow/OwnRank/Number", place)
-- The first win reaches the fund's first step, of both tracks: its badge lights, and goes dark once both are claimed.
wait_for(fundBadge)
wait_for(fightBadge)
wait(0.5)
screenshot "hub_fund"
tap "ArenaMainWindow/BtnFund"
for _, track in ipairs {"Free", "Pay"} do
    local step = "ArenaFundWindow/Rungs/#3/" .. track .. "RewardItem1"
    wait_for(step .. "/canReceive")
    tap(step)
    wait_for(step .. "/received")
end
tap "ArenaFundWindow/BtnBack"
wait_gone "ArenaFundWindow"
wait_gone(fundBadge)
screenshot "hub_fund_claimed"
-- The rivals are drawn again for the new place, four of their own names: the one beaten holds it no more.
-- The fight, which the fox sat out, leaves the power as it was, with the fox, before any new login.
tap "ArenaMainWindow/BtnFight"
wait_for "ArenaFightWindow/Rivals/#4"
expect_text("ArenaFightWindow/Power/Number", power)
rivals()
for i = 1, 4 do
    expect(text("ArenaFightWindow/Rivals/#" .. i .. "/rank_num") ~= place, "no rival at the player's own place")
end
tap "ArenaFightWindow/BtnBack"
wait_gone "ArenaFightWindow"
tap "ArenaMainWindow/BtnRecords"
wait_for "ArenaRecordsWindow/Records/Viewport/Content/#1"
expect_equal(count "ArenaRecordsWindow/Records", 1)
-- Each place says which it is, before the fight or after it, and reads the place that the server remembers.
local record = server.saved("ArenaPlace").records[1]
expect_equal(record.beginTop, 1001)
expect_text("ArenaRecordsWindow/Records/Viewport/Content/#1/rank_num_before", "Was " .. record.beginTop)
expect_text("ArenaRecordsWindow/Records/Viewport/Content/#1/rank_num_after", "Now " .. record.endTop)
expect_equal(tostring(record.endTop), place)
expect_text("ArenaRecordsWindow/Records/Viewport/Content/#1/name", rival)
expect(not exists "ArenaRecordsWindow/Empty", "the history is not empty")
wait(0.5)
screenshot "records"
tap "ArenaRecordsWindow/BtnClose"
wait_gone "ArenaRecordsWindow"
tap "ArenaMainWindow/BtnBack"
wait_gone "ArenaMainWindow"
-- The won fight's gold, and the gold of the fund's first step on both tracks.
expect_text(gold, tostring(goldBefore + 100 + 200 + 300))

-- The line-up in Chinese.
battle.to_chinese()
battle.tap_right_bar "竞技场"
-- Four free fights are left.
wait_for(fightBadge)
wait(0.5)
expect(not exists(fundBadge), "no badge on the fund once its step is claimed")
screenshot "hub_zh"
tap "ArenaMainWindow/BtnFight"
wait_for "ArenaFightWindow/Rivals/#4"
expect_text("ArenaFightWindow/PartnerLine/Label", "伙伴")
expect_text("ArenaFightWindow/PartnerLine/PartnerCount", "1/3")
-- The fight, which the fox sat out, leaves the power as it was, with the fox.
expect_text("ArenaFightWindow/Power/Number", power)
expect(text "ArenaFightWindow/BtnRefreshText" ~= "刷新", "Refresh still cools down")
expect_arrow_clear()
screenshot "partners_zh"
tap "ArenaFightWindow/BtnBack"
wait_gone "ArenaFightWindow"
tap "ArenaMainWindow/BtnBack"
wait_gone "ArenaMainWindow"

-- A lost fight against the robot just above leaves the place as it was: the history says so, and names the robot
-- in Chinese.
quit()
local kept = server.saved "ArenaPlace"
table.insert(kept.records, 1, {beginTop = kept.top, endTop = kept.top, time = server.now(), code = 0})
table.insert(kept.robotPlaces, 1, kept.top - 1)
-- Today's five free fights are spent, and three wins reach the fund's second step.
kept.fightsToday, kept.fights, kept.wins = 5, 3, 3
server.save {ArenaPlace = kept}
start {}
battle.log_in()
battle.enter_lobby()
battle.tap_right_bar "竞技场"
wait_for(fundBadge)
expect(not exists(fightBadge), "no badge on the fight's button once the free fights are spent")
screenshot "hub_spent_zh"
tap "ArenaMainWindow/BtnRecords"
wait_for "ArenaRecordsWindow/Records/Viewport/Content/#2"
expect_text("ArenaRecordsWindow/Records/Viewport/Content/#1/type", "排名不变")
expect(not exists "ArenaRecordsWindow/Records/Viewport/Content/#1/up" and not exists "ArenaRecordsWindow/Records/Viewport/Content/#1/down",
    "neither a rise nor a fall")
expect(text "ArenaRecordsWindow/Records/Viewport/Content/#1/name" ~= "流浪者", "the robot is named")
expect_text("ArenaRecordsWindow/Records/Viewport/Content/#2/type", "排名上升")
wait(0.5)
screenshot "records_zh"
