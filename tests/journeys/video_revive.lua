-- A fallen hero watches an advert to get up again. With no advert to be had a tip says so; once there is one, the
-- advert's own page counts down to the reward, Close returns to the fight, and the server has heard every notice.

local battle = require "battle"

server.ad_fill(false)
battle.returning_player {}
battle.enter_stage()
battle.stand_until(function() return exists "ReviveWindow/BtnAd" end, "the first fall", 240)

tap "ReviveWindow/BtnAd"
expect_text("RollUpTipsWindow", "No advert is ready. Try again later.")
screenshot "no_fill"

-- The tap asked for another advert, which comes once the network has one.
server.ad_fill(true)
tap "ReviveWindow/BtnAd"
wait(1)
tap "ReviveWindow/BtnAd"
wait_for("[RewardVideoPage]/Close", 10)
screenshot "video"
wait(6)
expect(exists "[RewardVideoPage]/Earned", "the reward after the countdown")
screenshot "video_earned"
expect(exists "ReviveWindow", "the revive to wait for the player's return")
tap "[RewardVideoPage]/Close"
wait_gone "[RewardVideoPage]"
wait_gone "ReviveWindow"
expect(exists "BattleWindow/BtnPause", "back in the fight")
expect_equal(get("[AdMediationSDK]", "LuaBehaviour.m_sourcePath"), "RewardVideoHandler.lua")
screenshot "revived"

-- Impression, play start and end, the reward and the close, in order; then the next advert's load.
local function last_advert()
    local adverts = server.saved("Adverts").adverts
    local advert = adverts[#adverts]
    return advert.type .. ":" .. table.concat(advert.statuses, ",")
end
wait_until(function() return last_advert():find("^3:3,15,16,7,6") end, "the video's notices at the server")
