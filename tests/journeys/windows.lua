-- Opens every window of the game by its id from the lobby, in English and in Chinese, and looks at each as a player
-- would: every text fits its box and reads as a text, and what should be seen lies on the screen with no other window
-- over it. A window that comes later is covered as soon as its id exists. `WINDOWS` picks some ids, by a pattern.

local battle = require "battle"

-- The arguments of the windows that need some. A string is a reason why the window is not opened by id alone.
local battle_only = "a window of a running battle, which it reads as it opens"
local samples = {
    -- Screens of their own.
    LoginWindow = "the login's screen, which starts a login as it opens; every journey passes through it",
    LoadingWindow = "shown while a scene loads, and closed by the load",
    GuideWindow = "points at what a step of the guide asks the player to tap, and opens with that step",
    WaitingWindow = "stands for a request in flight, and is opened with the frame on which it was sent",

    BattleWindow = battle_only, BattleExpWindow = battle_only, BattleSkillWindow = battle_only,
    BattlePauseWindow = battle_only, BattleGmWindow = battle_only, BattleBoxWindow = battle_only,
    GetBoxSkillWindow = battle_only, ReviveWindow = battle_only, SkillSummaryWindow = battle_only,
    BuffShowWindow = battle_only, BattleRandomEffectWindow = battle_only, BattleSkillDetailWindow = battle_only,
    ArenaBattleWindow = battle_only, ArenaFightResultWindow = battle_only, PartnerFightResultWindow = battle_only,
    WarGameWaveRewardWindow = battle_only, BattleResultWindow = battle_only,

    -- Windows that point at a node of the window that opens them, or answer to it.
    IconFlyWindow = "flies icons between the nodes of two windows that it is given",
    ItemInfoWindow = "stands beside the node that was tapped, which it is given",
    RewardPreviewWindow = "stands beside the node that was tapped, which it is given",
    GuildMemberOperateWindow = "stands beside the member that was tapped, which it is given",
    UnlockWindow = "flies to the lobby's button that it is given",
    ConfirmWindow = "asks what its opener asks, and calls back what it is given",
    ItemChangeConfirmWindow = "asks what its opener asks, and calls back what it is given",
    NarrativeWindow = "plays a story and then calls back what it is given",
    PropertyChangeTipsWindow = "shows the changes that an upgrade has just made",
    GetItemWindow = "shows the rewards that a request has just brought",

    -- Windows of one thing the player holds, or has just been given.
    EquipDetailWindow = "shows a piece of equipment that the player holds, passed as it stands",
    EquipMixWindow = "merges a piece of equipment that the player holds, passed as it stands",
    MailDetailWindow = "shows a mail of the list, passed as it stands",
    GuildOtherDetailWindow = "shows a guild that the server has just sent",
    GuildMainWindow = "the home of the player's guild, which closes for a player without one",
    GuildDetailWindow = "shows the details of a guild that the server has just sent",
    TowerSweepRewardWindow = "shows what a sweep of the tower has just brought",

    StageUnlockWindow = {1002},
    ChallengeStageDetailWindow = {{row = "ChallengeMaps", id = 101}},
    CollectionDetailWindow = {{row = "Collection", id = 1}},
    ResGetWayWindow = {{row = "Item", id = 202}, 500, 400},
    ResBuyWindow = {{row = "Shop", id = 301}, 1, 3},
    ItemUseBaseWindow = {{row = "Item", id = 201}, true},
    ItemBoxUseWindow = {{row = "Item", id = 207001}, true},
    SelectMoreItemWindow = {{row = "Item", id = 207002}, true},
    RollUpTipsWindow = {"Energy refilled"},
    StatementWindow = {1},
    SevenDayActivityWindow = {{row = "MainMenu", id = 200003}},
    WatchTvWindow = {{row = "MainMenu", id = 200005}},
    ActivityGiftWindow = {{row = "MainMenu", id = 100301}},
    ActivityLineGiftWindow = {{row = "MainMenu", id = 100302}},
    ActivitySignInWindow = {{row = "MainMenu", id = 100303}},
    NoticeWindow = {{row = "MainMenu", id = 100023}},
    SupermarketWindow = {{row = "MainMenu", id = 100017}, 0},
    LoopActivityWindow = {{row = "MainMenu", id = 100018}},
    LoopActivityWindow1 = {{row = "MainMenu", id = 100311}},
    LoopActivityWindow2 = {{row = "MainMenu", id = 100312}},

    -- What a player of the tour's sample state meets.
    AdPushWindow = {{row = "MainMenu", id = 100401}, 1},
    PushGiftWindow = {1},
    ActivityBoxReviewWindow = {{row = "LoopActivityBox", id = 1}},
    CompetitionSignUpWindow = {1},
    GachaProbabilityWindow = {1},
    PetPreviewWindow = {1},
    PetStrengthenWindow = {1},
    PetSlotActiveWindow = {{ints = {1, 2}}},
    PetSlotFixWindow = {{ints = {1, 1}}},
    PetSlotStrengthWindow = {{ints = {1, 1}}},
    PartnerSkillReviewWindow = {{ints = {1, 0}}},
    PartnerBreakSuccessWindow = {1},
    MasterSkillLevelUpWindow = {{ints = {1, 1}}},
    MasterSkillPreviewWindow = {{ints = {1, 1}}},
    MasterSkillResetWindow = {{ints = {1, 1}}},
    ArenaSelectMasterWindow = {0},
    ArenaSelectPartnerWindow = {1},
    ArenaSelectSurportWindow = {3},
    SelectRewardWindow = "the choices of a shop's pack, and no shop sells one",
    PartnerFightWindow = {1},
    MasterSkillPreviewWindow = {{ints = {4, 1}}},
    -- The competitions' help, its only opener.
    CommonHelpTipsWindow = {3627005, 3627004},

    -- Windows that show what their opener has just been answered, opened through it as a player would.
    ActivityBoxSelectRevardWindow = function()
        call("WindowTour.Open", "LoopActivityWindow", {{row = "MainMenu", id = 100018}})
        tap "LoopActivityWindow/Pages/ActivityBox/BtnSelectReward"
    end,
    CompetitionWindow1 = function()
        call("WindowTour.Open", "CompetitionSignUpWindow", {1})
        tap "CompetitionSignUpWindow/BtnSignUp"
        wait_for "CompetitionWindow1/Mine/Rank"
    end,
    CompetitionWindow2 = function()
        call("WindowTour.Open", "CompetitionSignUpWindow", {2})
        tap "CompetitionSignUpWindow/BtnSignUp"
        wait_for "CompetitionWindow2/Ranks/#25"
    end,
    -- One forge draw for a ticket, its award out of the box.
    GachaWindow = function()
        call("WindowTour.Open", "SupermarketWindow", {{row = "MainMenu", id = 100017}, 0})
        wait_for "SupermarketWindow/Page"
        wait_until(function()
            if not obstacle "SupermarketWindow/NormalGacha1/BtnBuyOne" then
                return true
            end
            drag("SupermarketWindow/Page", 0, 900)
            wait(0.5)
        end, "the forge draw")
        tap "SupermarketWindow/NormalGacha1/BtnBuyOne"
        -- The box opens before the award, and a press shows it.
        wait_until(function()
            if exists "GachaWindow/BuyBtnList" then
                return true
            end
            if exists "GachaWindow/BtnClose" and not obstacle "GachaWindow/BtnClose" then
                tap "GachaWindow/BtnClose"
            end
        end, "the award")
    end,
}

-- What a window must show besides texts that fit, given the sample state. Each gives what is wrong, or nil.
local checks = {
    -- Every mode's button is named, a competition's by the time its phase has left.
    ChallengeRootWindow = function()
        local modes = "ChallengeRootWindow/Modes"
        for k = 1, count(modes) do
            if (text(modes .. "/#" .. k) or "") == "" then
                return ("the mode at %d has no name"):format(k)
            end
        end
    end,
}

-- A text that the tables lack shows as its key, or as its number.
local function reads_as_id(line)
    return line.text:find "^%a%w*_[%w_]+$" ~= nil or (line.textId and line.text == tostring(line.textId))
end

-- What a player would find wrong with one label or control.
local function faults_of(line)
    local faults = {}
    local function add(format, ...)
        faults[#faults + 1] = ("%s: " .. format):format(line.path, ...)
    end
    if line.text then
        if line.text ~= "" and (line.width > line.boxWidth + 1 or line.height > line.boxHeight + 1 or line.truncated) then
            add("%q needs %.0fx%.0f in a box of %.0fx%.0f%s", line.text, line.width, line.height, line.boxWidth,
                line.boxHeight, line.truncated and ", and lost lines" or "")
        end
        if line.text:find "{%d+}" then
            add("%q shows a place for an argument", line.text)
        elseif line.textId and line.text == "" then
            add("text %d is empty", line.textId)
        elseif reads_as_id(line) then
            add("%q is an id", line.text)
        end
    end
    -- A node that lies wholly off the screen is parked there until it is wanted.
    if not line.masked and line.onScreen == "part" then
        add("the edge of the screen cuts it at %.0f, %.0f", line.x, line.y)
    end
    if line.coveredBy then
        add("%s lies over it", line.coveredBy)
    end
    return faults
end

local function state(id)
    return call("WindowTour.StateOf", id)
end

-- The id of a window as `windows()` names it.
local function id_of(name)
    return name:match "%[(.-)%]$" or name
end

-- Opens the window, looks at it and closes it again, unless it was open before. Gives what is wrong.
-- The lobby pushes offers at the player as its pages open, one after another, each a few frames after the last has
-- gone: they are put away until none has come for half a second of the game's clock.
local function put_away_all_but(id, resident)
    local quiet = 0
    wait_until(function()
        local others = {}
        for _, name in ipairs(windows()) do
            local other = id_of(name)
            if other ~= id and not resident[other] then
                others[#others + 1] = other
                if state(other) ~= "closing" then
                    call("WindowTour.Close", other)
                end
            end
        end
        quiet = #others == 0 and quiet + 1 or 0
        return quiet >= 30, table.concat(others, ", ") .. " still open"
    end, "the other windows to close")
end

local function visit(id, language, sample, resident)
    if type(sample) == "function" then
        -- Its opener is tapped with nothing over it.
        put_away_all_but(id, resident)
        sample()
    else
        call("WindowTour.Open", id, sample)
    end
    wait_until(function() return state(id) == "open" end, id .. " to open")
    put_away_all_but(id, resident)
    local found = {}
    local lines = layout(id)
    local seen = false
    for _, line in ipairs(lines) do
        seen = seen or line.onScreen ~= "none"
        for _, fault in ipairs(faults_of(line)) do
            found[#found + 1] = fault
        end
    end
    if #lines > 0 and not seen then
        found[#found + 1] = "nothing of it lies on the screen"
    end
    local missing = checks[id] and checks[id]()
    if missing then
        found[#found + 1] = missing
    end
    screenshot(("%s-%s"):format(language, id))
    if not resident[id] then
        call("WindowTour.Close", id)
        wait_until(function() return state(id) == "closed" end, id .. " to close")
    end
    -- A page of the lobby puts away the one it replaces, which comes back.
    for other, stays in pairs(resident) do
        if stays and state(other) == "closed" then
            call("WindowTour.Open", other, {})
            wait_until(function() return state(other) == "open" end, other .. " to open again")
        end
    end
    return found
end

local function tour(language)
    -- What the lobby shows of itself stays; what it pushes at the player is put away.
    local resident = {}
    for _, name in ipairs(windows()) do
        local id = id_of(name)
        resident[id] = not id:find "Push"
    end
    -- A member of a guild, as the guild's own windows want, who has asked for energy, which a member gives by the
    -- time the guild's home is asked for again.
    put_away_all_but(nil, resident)
    call("WindowTour.Open", "GuildCreateWindow", {})
    tap "GuildCreateWindow/GuildList/#1/BtnJoin"
    wait_for "GuildMainWindow/ChatLines/#3"
    tap "GuildMainWindow/BtnGetPower"
    wait_for "GuildMainWindow/CoolDown"
    call("WindowTour.Close", "GuildMainWindow")
    wait_until(function() return state "GuildMainWindow" == "closed" end, "the guild to close")
    local found = {}
    local pattern = os.getenv "WINDOWS"
    local ids, visited, unbuilt = call "WindowTour.ids", 0, {}
    for _, id in ipairs(ids) do
        local sample = samples[id]
        if not call("WindowTour.HasTemplate", id) then
            unbuilt[#unbuilt + 1] = id
        elseif type(sample) ~= "string" and (not pattern or id:find(pattern)) then
            visited = visited + 1
            local ok, faults = pcall(visit, id, language, sample or {}, resident)
            for _, fault in ipairs(ok and faults or {faults}) do
                found[#found + 1] = ("%s, %s: %s"):format(language, id, fault)
            end
        end
    end
    print(("%s: %d of %d windows looked at; none yet for %s"):format(language, visited, #ids,
                                                                  table.concat(unbuilt, ", ")))
    return found
end

local faults = {}

-- The language is the device's at the first start, so each has a player of its own.
-- Three stages behind it and the third day of play, so that the modes, the arena, the guilds and the competitions are
-- open; a pet with a rolled slot, the materials that the growth windows spend, and a bag of items on both tabs.
local player = {
    PlayerRecord = {name = "Wren", level = 12, exp = 110, energy = 40, isNew = false},
    Campaign = {finished = 1003, challengeTime = 50},
    Bag = {items = {{201, 12500}, {202, 400}, {207001, 3}, {207002, 2}, {208001, 11}, {2101, 100}, {2201, 50},
                    {2301, 10}, {2302, 50}, {2304, 5}, {2305, 20}, {3001, 4}, {3002, 2}, {3003, 1}, {3101, 3}}},
    Pets = {owned = {{1, {level = 6, breakLevel = 1, slots = {{1, {group = 3, level = 2}}}}}}, lineUp = {1}},
    -- A partner that has just broken through, whose break-through window has its text to tell.
    Partners = {grown = {{1, {level = 4, star = 1}}}},
    -- The ranking's pay for a place held since yesterday, and the offer of a climber of the tower.
    ArenaPlace = {top = 57, rewardDay = 1, rewardWeek = 1, rewardMonth = 1, fights = 3, wins = 3},
    TowerClimb = {cleared = 5},
}
for _, language in ipairs {"English", "ChineseSimplified"} do
    local options = {language = language, later = 2 * 86400}
    if language ~= "English" then
        quit()
        options.dataDir = data_folder() .. "/zh"
    end
    battle.returning_player(player, options)
    if language == "English" then
        -- The census tells a window that lies over another.
        for _, id in ipairs {"SettingWindow", "CommonHelpTipsWindow"} do
            call("WindowTour.Open", id, samples[id] or {})
            wait_until(function() return state(id) == "open" end, id .. " to open")
        end
        local title = layout("SettingWindow/Ribbon/Title")[1]
        expect((title.coveredBy or ""):find "CommonHelpTipsWindow", "the help to lie over the settings")
        expect(not layout("CommonHelpTipsWindow/Tips")[1].coveredBy, "nothing to lie over the help")
        for _, id in ipairs {"CommonHelpTipsWindow", "SettingWindow"} do
            call("WindowTour.Close", id)
            wait_until(function() return state(id) == "closed" end, id .. " to close")
        end
    end
    for _, fault in ipairs(tour(language)) do
        faults[#faults + 1] = fault
    end
end
expect(#faults == 0, "every window to look right:\n" .. table.concat(faults, "\n"))
