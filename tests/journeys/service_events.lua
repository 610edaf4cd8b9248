-- A new guest's first steps reach the analytics and attribution services: the registration and the login, the end of
-- the tutorial, and the first stage won.

local battle = require "battle"

local function names(events)
    local seen = {}
    for _, event in ipairs(events) do
        seen[#seen + 1] = event.service .. ":" .. event.name
    end
    return table.concat(seen, " ")
end

start {}
battle.log_in()
battle.take_the_field()
local told = server.service_events()
wait_for "BattleWindow/ControllGuid/ControllGuidBtn"
tap "BattleWindow/ControllGuid/ControllGuidBtn"
battle.play_until(function() return exists "BattleResultWindow/BtnQuit" end, "the end of the battle", 400)
battle.leave_result()
wait_until(function() return battle.state() == "Lobby" end, "the lobby", 60)

for _, event in ipairs(server.service_events()) do
    told[#told + 1] = event
end
local seen = names(told)
-- The store is the one that the build is for.
for _, wanted in ipairs {"attribution:GooglePlay", "attribution:complete_registration", "attribution:login",
                         "analytics:login", "attribution:tutorial_completion", "analytics:QJ_3_stage",
                         "attribution:QJ_3_stage"} do
    expect(seen:find(wanted, 1, true), wanted .. " to reach the server, got " .. seen)
end
