-- The windows that a player's taps reach from the login or the lobby: every id of the game's catalogue but those below,
-- each with why no tap opens it. The monkey's seeds, together, should see all the others.

local reachable = {}

reachable.left_out = {
    -- A game master's: the button and what it opens are shown only to an account that the server makes a game master,
    -- or in the debug build, and no player's tap makes one.
    GmButton = "shown only to a game master's account, or in the debug build",
    GmWindow = "opened by the game master's button",
    BattleGmWindow = "opened by the game master's button in a battle",
    -- What the game shows of itself, at a moment of its own choosing.
    GuideWindow = "points at the next step of a guide, which the game starts when the step's condition holds",
    UnlockWindow = "flies a feature's button into the lobby as the player's level unlocks it",
    RolePushWindow = "an offer that the lobby pushes at a player of the offer's level as a page opens",
    WeaponPushWindow = "an offer that the lobby pushes at a player of the offer's level as a page opens",
    AdPushWindow = "an offer that the lobby pushes at the player on a login",
    PushGiftWindow = "a gift that the server pushes at the player",
    GuildRankRewardWindow = "the week's ranking of the war game or the boss rush, shown as the server sends it",
    ActivityBigRewardTipsWindow = "shown as the festival's box page opens while its big reward waits",
    BattleSkillDetailWindow = "shows a stage's new skills as the stage begins for the first time, where it has some",
    GlobalEffectWindow = "the layer of effects over every window, which the login opens as it first shows",
    -- Pages that hold only a way back, and that nothing in the game opens: the arena's defence chooses its leader,
    -- partners and support in one window of its own.
    ArenaSelectMasterWindow = "a page of the arena's defence with only a way back, which nothing opens",
    ArenaSelectPartnerWindow = "a page of the arena's defence with only a way back, which nothing opens",
    ArenaSelectSurportWindow = "a page of the arena's defence with only a way back, which nothing opens",
    -- Nothing opens them, and the game has no template for them.
    GuildJoinWindow = "a second form of another guild's page, which nothing opens",
    GuildShopWindow = "the frame of a guild shop, which nothing opens: the guild's shop button says that it opens soon",
    PartnerLevelUpWindow = "a window with nothing of its own to do, which nothing opens",
}

-- The ids that some tap reaches, in the catalogue's order, leaving out those whose window the game does not have yet.
-- The client must be in the lobby, where every window's bundle is at hand.
function reachable.ids()
    local ids = {}
    for _, id in ipairs(call "WindowTour.ids") do
        if not reachable.left_out[id] and call("WindowTour.HasTemplate", id) then
            ids[#ids + 1] = id
        end
    end
    return ids
end

return reachable
