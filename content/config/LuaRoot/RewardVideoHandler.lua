-- Hears every notice of the rewarded videos after the game's own handlers, and writes it to the log with the number
-- that the game server gets for it and with how many notices are still on their way from the advert's thread.

local Bridge = LuaBinder.DefineClass("OrvenKit.SDK.SDK_APIBridge", "RewardVideoBridge")
    :smethod("int GetPendingRewardVideoEventCount()")
    :EndDefine()
LuaBinder.DefineEnum("OrvenKit.SDK.SDK_APIBridge.RewardVideoEvent.Type", "RewardVideoEventType")
local EventType = OrvenKit.SDK.SDK_APIBridge.RewardVideoEvent.RewardVideoEventType

function RewardVideo_CallbackHandler(eventName, adUnit, adInfo, error, success)
    local line = string.format("RewardVideoHandler: %s (%d) of %s, %d on the way", eventName,
        EventType[eventName] or EventType.Unknown, adUnit, Bridge.GetPendingRewardVideoEventCount())
    if success ~= nil then
        line = line .. ", success = " .. tostring(success)
    end
    if error then
        line = line .. "\nerror = " .. error
    end
    print(line)
end
