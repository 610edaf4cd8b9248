-- What the journeys and the measures that open every window of the game by its id share: the arguments that each
-- window is opened with, the player whose state they show, and the putting away of what the lobby pushes.

local tour = {}

-- The arguments of the windows that need some. A string is a reason why the window is not opened by id alone.
local battle_only = "a window of a running battle, which it reads as it opens"
tour.samples = {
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

    StageUnlockWindow = {1002},
    ChallengeStageDetailWindow = {{row = "ChallengeMaps", id = 101}},
    CollectionDetailWindow = {{row = "Collection", id = 1}},
    -- The game opens it for an item of two places or more, such as the partners' manual.
    ResGetWayWindow = {{row = "Item", id = 2101}, 20, 5},
    ResBuyWindow = {{row = "Shop", id = 301}, 1, 3},
    ItemUseBaseWindow = {{row = "Item", id = 201}, true},
    ItemBoxUseWindow = {{row = "Item", id = 207001}, true},
    SelectMoreItemWindow = {{row = "Item", id = 207002}, true},
    -- A tip as the game shows one, in the player's language.
    RollUpTipsWindow = function(language)
        call("WindowTour.Open", "RollUpTipsWindow", {language == "English" and "Energy refilled" or "体力已恢复"})
    end,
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
    SelectRewardWindow = {{row = "OptionalItem", id = 1}},
    PartnerFightWindow = {1},
    MasterSkillPreviewWindow = {{ints = {4, 1}}},
    -- The competitions' help, its only opener.
    CommonHelpTipsWindow = {3627005, 3627004},
    -- The notice of the war game's weekly ranking, second place, as the server sends it.
    GuildRankRewardWindow = {{message = "G2U_WarRankRewardShow", rankRewardId = 102,
                              rewardList = {{cfgId = 202, num = 200}, {cfgId = 201, num = 3000}, {cfgId = 101, num = 150}}}},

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
    -- The guild's home, asked for again, brings the energy that a member has given since the tour's player asked.
    GuildGetPowerWindow = function()
        call("WindowTour.Open", "GuildMainWindow", {})
        wait_for "GuildGetPowerWindow/PowerList/Viewport/Content/#1"
    end,
    -- The sword in the hero's hand, from its details.
    EquipResetLvWindow = function()
        call("WindowTour.Open", "StorageWindow", {})
        tap "StorageWindow/Position1/Full"
        tap "EquipDetailWindow/reset"
    end,
    -- The sweep of the furthest wave, once the war game has told which waves are the player's.
    WarGameRewardWindow = function()
        call("WindowTour.Open", "WarGameWindow", {})
        wait_until(function() return count "WarGameWindow/Rewards" > 0 end, "the next wave's rewards")
        tap "WarGameWindow/BtnSweep"
    end,
    -- The week's ranking of the war game, from its page, which tells the ranking which stage the week is fought on.
    CommonRankWindow = function()
        call("WindowTour.Open", "WarGameWindow", {})
        wait_until(function() return count "WarGameWindow/Rewards" > 0 end, "the next wave's rewards")
        tap "WarGameWindow/BtnRank"
    end,
    -- The day's sweep of the highest floor cleared, from the tower.
    TowerSweepRewardWindow = function()
        call("WindowTour.Open", "TowerWindow", {})
        tap "TowerWindow/BtnSweep"
    end,
    -- The ranking that the tower's button asks the server for, once it has come.
    TowerRankWindow = function()
        call("WindowTour.Open", "TowerWindow", {})
        tap "TowerWindow/BtnRank"
        wait_gone "TowerRankWindow/Waiting"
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

-- Three stages behind it and the third day of play (`later` in the start's options), so that the modes, the arena, the
-- guilds and the competitions are open; a pet with a rolled slot, the materials that the growth windows spend, a bag of
-- items on both tabs, a sword raised a few levels in the hero's hand, a second partner ready to break through, and the
-- crown among the collections, whose next star takes more relic shards than are held and wild shards for the rest.
local player = {
    PlayerRecord = {name = "Wren", level = 12, exp = 110, energy = 40, isNew = false},
    Campaign = {finished = 1003, challengeTime = 50},
    Bag = {items = {{201, 12500}, {202, 400}, {207001, 3}, {207002, 2}, {208001, 11}, {2101, 100}, {2201, 50},
                    {2301, 10}, {2302, 50}, {2304, 5}, {2305, 20}, {3001, 4}, {3002, 2}, {3003, 1}, {3101, 3},
                    {204002, 4}, {204003, 12}}},
    Armoury = {pieces = {{1, {cfgId = 10101, level = 1}}, {2, {cfgId = 10201, level = 4}}, {3, {cfgId = 10301}},
                         {4, {cfgId = 20101, level = 2}}, {5, {cfgId = 30101}}, {6, {cfgId = 40101}}},
               worn = {{1, 2}}, lastId = 6},
    Pets = {owned = {{1, {level = 6, breakLevel = 1, slots = {{1, {group = 3, level = 2}}}}}}, lineUp = {1}},
    -- A partner that has just broken through, whose break-through window has its text to tell, and one at the level
    -- of its break-through with the star that it needs.
    Partners = {grown = {{1, {level = 4, star = 1}}, {2, {level = 3, star = 1}}}},
    Collections = {owned = {{1, {level = 1, star = 1}}}},
    -- The leaders' level that opens their skills, and the first leader's first skill learnt, which can be reset.
    Leaders = {level = 5, skills = {{1, {{1, 1}}}}},
    -- The ranking's pay for the third place, held since yesterday, and the offer of a climber of the tower.
    ArenaPlace = {top = 3, rewardDay = 1, rewardWeek = 1, rewardMonth = 1, fights = 3, wins = 3},
    TowerClimb = {cleared = 5},
}

local DAY = 86400
-- The server's days begin at midnight of its clock, and its weeks on a Monday; the clock's day 0 was a Thursday.
local function week_of(seconds)
    return math.floor((math.floor(seconds / DAY) + 3) / 7)
end
tour.week_of = week_of

-- The player as the server keeps it when the player comes back at `back`, in seconds of the server's clock: as above,
-- with five hours of patrol gathered, and the week's war game three waves in, with the effects of its two offers and
-- its place in the week's ranking. The arena's ladder, which all players share, gets the player at its third place, so
-- that the podium shows it there, and the tower's ranking the floors that the player cleared the day before.
function tour.player(back)
    local state = {}
    for name, value in pairs(player) do
        state[name] = value
    end
    server.save_world {
        ArenaLadder = {holders = {{player.ArenaPlace.top, server.account()}}},
        TowerRanks = {best = {{server.account(), {player.TowerClimb.cleared, back - DAY}}}},
        -- The third wave, reached in three minutes.
        WarRanks = {weeks = {period = week_of(back), scores = {{server.account(), {3, 180}}}}},
    }
    state.PatrolState = {start = math.floor(back / 60) - 5 * 60}
    state.WarRun = {week = week_of(back), stage = 1003, nowWave = 3, effects = {1, 3}}
    return state
end
tour.later = 2 * 86400

function tour.state(id)
    return call("WindowTour.StateOf", id)
end

-- The id of a window as `windows()` names it.
function tour.id_of(name)
    return name:match "%[(.-)%]$" or name
end

-- The windows that the lobby shows of itself, which stay; what it pushes at the player does not.
function tour.resident()
    local resident = {}
    for _, name in ipairs(windows()) do
        local id = tour.id_of(name)
        resident[id] = not id:find "Push"
    end
    return resident
end

-- The lobby pushes offers at the player as its pages open, one after another, each a few frames after the last has
-- gone: they are put away until none has come for half a second of the game's clock.
function tour.put_away_all_but(id, resident)
    local quiet = 0
    wait_until(function()
        local others = {}
        for _, name in ipairs(windows()) do
            local other = tour.id_of(name)
            if other ~= id and not resident[other] then
                others[#others + 1] = other
                if tour.state(other) ~= "closing" then
                    call("WindowTour.Close", other)
                end
            end
        end
        quiet = #others == 0 and quiet + 1 or 0
        return quiet >= 30, table.concat(others, ", ") .. " still open"
    end, "the other windows to close")
end

-- A member of a guild, as the guild's own windows want, who has asked for energy, which a member gives by the time
-- the guild's home is asked for again.
function tour.join_guild(resident)
    tour.put_away_all_but(nil, resident)
    call("WindowTour.Open", "GuildCreateWindow", {})
    tap "GuildCreateWindow/GuildList/Viewport/Content/#1/BtnJoin"
    wait_for "GuildMainWindow/ChatLines/#3"
    tap "GuildMainWindow/BtnGetPower"
    wait_for "GuildMainWindow/CoolDown"
    call("WindowTour.Close", "GuildMainWindow")
    wait_until(function() return tour.state "GuildMainWindow" == "closed" end, "the guild to close")
end

-- The player of `state` as the chairman of a guild of its own, with one other member, whom the chairman may hand the
-- chair or expel: the server's guilds as the server keeps them, and the membership that goes with them in `state`.
-- The server's players' codes count from 100,000 on from their ids, as its computer players' from 90,000.
function tour.chair_guild(state)
    local player = server.account()
    local code = 1003
    server.save_world {Guilds = {all = {{
        code = code,
        name = "Bright Oaks",
        icon = 1,
        setInfo = {label = 1, type = 1, joinLevel = 1},
        members = {
            {userId = player, code = 100000 + player, name = state.PlayerRecord.name, memberType = 1,
             mainStageId = state.Campaign.finished},
            {userId = -6, code = 90006, name = "Bramble", contribution = 240, help = 18, mainStageId = 1002},
        },
    }}, lastCode = code, seeded = true}}
    state.Membership = {guild = code}
end

return tour
