-- Which layer each window opens on, and which group it is loaded and unloaded with. The ids are those of
-- src/game/net/WindowIDs.inc. A window that is not listed here is a pop-up of the lobby.

use "objects"

local windows = {}

-- A window whose class is not named like its id is written {"Id", "Class"}.
local function place(layer, group, names)
    for _, name in ipairs(names) do
        local id, class = table.unpack(type(name) == "table" and name or {name})
        windows[#windows + 1] = {name = id, typeName = class, layer = layer, group = group}
    end
end

-- Whole screens, and the pages behind the lobby's bars.
place("BottomLayer", "LoginGroup", {"LoginWindow"})
place("BottomLayer", "MainGroup", {"StageSelectWindow", "StorageWindow", "LevelTalentWindow", "ChallengeRootWindow", "SupermarketWindow"})
place("BottomLayer", "BattleGroup", {"BattleWindow", "ArenaBattleWindow"})

-- Bars.
place("MiddleLayer", "MainGroup", {"MainWindow", "TopResWindow"})
place("MiddleLayer", "BattleGroup", {"BattleExpWindow"})

-- Pop-ups. The lobby waits for this layer to be empty, so nothing that stays open belongs here.
place("TopLayer", "BattleGroup", {
    "BattleSkillWindow", "BattleSkillDetailWindow", "BattlePauseWindow", "BattleBoxWindow", "GetBoxSkillWindow",
    "BattleRandomEffectWindow", "BattleResultWindow", "ArenaFightResultWindow", {"BattleGmWindow", "BattleGMWindow"}, "ReviveWindow", "SkillSummaryWindow", "BuffShowWindow",
})
place("TopLayer", "Common", {"CommonHelpTipsWindow", "WarEffectWindow"})

-- What points at the pop-ups, or flies over them.
place("HighestTopLayer", "MainGroup", {"IconFlyWindow", "PropertyChangeTipsWindow"})
place("HighestTopLayer", "Common", {"GuideWindow", "NarrativeWindow", "ItemInfoWindow", "RewardPreviewWindow", {"GmButton", "GMButton"}, {"GmWindow", "GMWindow"}})

-- Over everything, in every state of the game.
place("PermanentLayer", "LoadingGroup", {"LoadingWindow"})
place("PermanentLayer", "Common", {"WaitingWindow", "ConfirmWindow", "RollUpTipsWindow", "GlobalEffectWindow"})

-- The lobby's daily features whose class is named otherwise than their id.
place("TopLayer", "MainGroup", {{"WatchTvWindow", "WatchTVWindow"}})

-- The game modes' pop-ups whose class is named otherwise.
place("TopLayer", "MainGroup", {{"ChallengeStageDetailWindow", "StageChallengeDetailWindow"}})

-- The partners' challenge result, over the paused battle.
place("TopLayer", "BattleGroup", {"PartnerFightResultWindow"})

-- The war game's rewards of a cleared wave, over the running battle.
place("TopLayer", "BattleGroup", {"WarGameWaveRewardWindow"})

-- Windows close themselves, so no layer needs the history. The pages of the bottom layer replace each other: a page
-- that opens closes the one under it.
local function layer(name, behaviour)
    return {name = name, behaviour = behaviour or "Additive", includedOnHistory = false}
end

local function group(name, autoLoaded)
    return {name = name, autoLoaded = autoLoaded}
end

asset("UI/Window/Windows.asset", data "WindowSettings" {
    defaultLayer = "TopLayer",
    defaultGroup = "MainGroup",
    layers = {layer("BottomLayer", "Exclusive"), layer "MiddleLayer", layer "TopLayer", layer "HighestTopLayer", layer "PermanentLayer"},
    groups = {group("Common", true), group("LoadingGroup", true), group("LoginGroup", false), group("MainGroup", false), group("BattleGroup", false)},
    windows = windows,
})
