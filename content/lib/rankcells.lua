-- The rows of the rankings and of the arena, for their windows to place:
--
--     local ranks = require "rankcells"
--     loopList "Ranks" {size = {900, 1200}, ranks.row "Row" {as = "TowerRankItem"}}

local theme = require "theme"
local ui = require "ui"
local text = ui.text

local box, caption, cell, icon, image, list, row, widget = ui.box, ui.caption, ui.cell, ui.icon, ui.image, ui.list, ui.row,
    ui.widget
local take, color = ui.take, theme.color

local ranks = {}

-- The word that names an arena player's figure, their power.
local POWER = 3950013

-- A head in its frame.
local function head(size, at, pos)
    return box "_head" {
        size = {size, size}, at = at, pos = pos,
        icon "HeadIcon" {inset = 10}, image "HeadFrame" {sprite = "@Common/select"},
    }
end

-- A name on one line from `x` to the row's right part, in the row's font; only the widest names of the longest
-- length that the game allows are drawn a little smaller.
local function name(x, width)
    return caption "PlayerName" {size = {width, 60}, at = "topLeft", pos = {x, -30}, alignment = "Left", wrap = false}
end

-- A ranked entry: place, head, name, score and the chest of the place. `as` names its component, `track` adds the
-- two ends and the marker of a competition's track, `chest = false` leaves the chest out, and `label` names what the
-- score counts where the component does not say it.
--
-- The name has the row's whole width above the score, which stands below it with what it counts beside it. A track
-- takes that place, and its row keeps the score at the right.
ranks.row = widget({size = {900, 200}}, function(properties, contents)
    local own = take(properties, {"track", "chest", "label"})
    local score
    if own.track then
        score = {
            name(296, 224),
            image "ScroeBg" {size = {220, 70}, at = "right", pos = {-150, 0}, sprite = "@Common/rounded"},
            caption "Scroe" {size = {220, 70}, at = "right", pos = {-150, 0}},
            box "_track" {
                size = {520, 24}, at = "bottomLeft", pos = {296, 16},
                image "_line" {sprite = "@Common/rounded", color = color.night},
                box "Start" {size = {1, 1}, at = "left"}, box "End" {size = {1, 1}, at = "right"},
                icon "Role" {size = {56, 56}, free = true, sprite = "@Portrait/wizard"},
            },
        }
    else
        score = {
            name(296, own.chest ~= false and 448 or 564),
            image "ScroeBg" {size = {200, 64}, at = "bottomLeft", pos = {296, 34}, sprite = "@Common/rounded"},
            caption "Scroe" {size = {200, 64}, at = "bottomLeft", pos = {296, 34}},
            caption "ScroeDes" {text = own.label, size = {240, 64}, at = "bottomLeft", pos = {512, 34}, alignment = "Left", fontSize = theme.fontSize.small},
        }
    end
    return {
        image "RankBg" {sprite = "@Competition/rank_6", raycastTarget = true},
        icon "RankIcon" {size = {96, 96}, at = "left", pos = {20, 0}, active = false},
        caption "Rank" {size = {96, 96}, at = "left", pos = {20, 0}},
        head(140, "left", {136, 0}),
        score,
        own.chest ~= false and ui.button "BtnReward" {size = {112, 112}, at = "right", pos = {-20, 0}, icon "BoxIcon" {inset = 8}},
        contents,
    }
end)

-- A row of a competition's reward list, or its empty look for a player who is not ranked; `empty` names the text of
-- that look.
ranks.competition = widget({size = {900, 250}, m_LayoutElement = "."}, function(properties, contents)
    local own = take(properties, {"empty"})
    return {
        component "LayoutElement" {},
        box "RankInfo" {
            image "RankBg" {sprite = "@Common/card", raycastTarget = true},
            icon "RankIcon" {size = {96, 96}, at = "left", pos = {20, 0}, active = false},
            caption "Rank" {size = {96, 96}, at = "left", pos = {20, 0}},
            head(140, "left", {136, 0}),
            caption "PlayerName" {size = {448, 60}, at = "topLeft", pos = {296, -50}, alignment = "Left", wrap = false},
            icon "StarObj" {sprite = "@Common/star", size = {48, 48}, at = "bottomLeft", pos = {296, 64}},
            -- The score's pill leaves its label the room of "Stages cleared" on one line.
            image "ScoreBottomIcon" {size = {150, 72}, at = "bottomLeft", pos = {352, 52}, sprite = "@Competition/bip3"},
            caption "Scroe" {size = {150, 72}, at = "bottomLeft", pos = {352, 52}},
            caption "ScroeDes" {size = {246, 72}, at = "bottomLeft", pos = {514, 52}, alignment = "Left", fontSize = theme.fontSize.small},
            ui.button "BtnReward" {
                size = {112, 112}, at = "right", pos = {-20, 0},
                icon "BoxIcon" {inset = 8},
                box "RedPoint" {size = {40, 40}, at = "topRight", pos = {6, 6}, active = false,
                    image "_dot" {sprite = "@Common/badge"}},
            },
        },
        box "Null" {active = false, caption "_notRanked" {text = own.empty or 1000848}},
        contents,
    }, "CompetitionRankItem"
end)

-- A row of the arena's season rewards.
ranks.arenaReward = widget({size = {900, 200}}, function(_, contents)
    return {
        image "_bg" {sprite = "@Common/card"},
        icon "rank_bg" {size = {96, 96}, at = "left", pos = {20, 0}, active = false},
        caption "rank_num" {size = {200, 80}, at = "left", pos = {120, 0}},
        list "items" {size = {560, 168}, at = "right", pos = {-20, 0}, cell "Item" {}},
        contents,
    }, "ArenaRankRewardComponent"
end)

-- A challenge of the arena's history.
ranks.arenaRecord = widget({size = {900, 200}}, function(_, contents)
    return {
        image "_bg" {sprite = "@Common/card"},
        box "_face" {size = {140, 140}, at = "left", pos = {20, 0},
            icon "head" {inset = 10}, image "head_box" {sprite = "@Common/select"}},
        icon "flag" {size = {48, 48}, at = "topLeft", pos = {170, -24}},
        caption "name" {size = {420, 56}, at = "topLeft", pos = {230, -20}, alignment = "Left", wrap = false},
        caption "time" {size = {360, 44}, at = "bottomLeft", pos = {170, 24}, alignment = "Left", fontSize = theme.fontSize.small - 4},
        -- Whether the place rose or fell, over the place before the fight and the place after it.
        caption "type" {size = {220, 56}, at = "right", pos = {-10, 30}},
        caption "rank_num_before" {size = {170, 56}, at = "right", pos = {-235, -30}},
        icon "up" {sprite = "@Common/arrow_up", size = {48, 48}, at = "right", pos = {-185, -30}, color = color.good},
        icon "down" {sprite = "@Common/arrow_down", size = {48, 48}, at = "right", pos = {-185, -30}, color = color.bad},
        caption "rank_num_after" {size = {170, 56}, at = "right", pos = {-10, -30}},
        contents,
    }, "ArenaRecordsConponent"
end)

-- A medal's picture with its stars; both stay hidden until a medal is shown. By default it stands at the right,
-- half way up; `place` gives another size and anchor.
local function medal(place)
    place = place or {size = {200, 100}, at = "right", pos = {-20, 30}}
    return box "_medal" {
        size = place.size, at = place.at, pos = place.pos,
        icon "medal_icon" {size = {72, 72}, at = "top", active = false},
        list "medal_stars" {size = {200, 28}, at = "bottom", spacing = 0, icon "Star" {sprite = "@Common/star", size = {28, 28}, active = false}},
    }
end

-- A place of the arena's podium or ranking: filled, or empty. Its hero stands on `bodyNode`.
ranks.arenaPlace = widget({size = {300, 460}}, function(_, contents)
    return {
        image "bg" {sprite = "@Arena/arena_rank1"},
        box "rank_top_node" {
            box "bodyNode" {size = {1, 1}, at = "top", pos = {0, -125}, scale = 0.4},
            icon "rank_bg" {size = {80, 80}, at = "topLeft", pos = {10, -10}},
            caption "rank_num" {size = {80, 80}, at = "topLeft", pos = {10, -10}},
            box "_face" {size = {110, 110}, at = "bottom", pos = {0, 130},
                icon "head" {inset = 8}, image "headBox" {sprite = "@Common/select"}},
            icon "flag" {size = {40, 40}, at = "bottomLeft", pos = {10, 100}},
            caption "name" {size = {280, 50}, at = "bottom", pos = {0, 70}, fontSize = theme.fontSize.small},
            -- The power, named, the two together in the middle.
            row "_power" {
                size = {280, 44}, at = "bottom", pos = {0, 24}, spacing = 8,
                caption "_label" {text = POWER, size = {130, 44}, fontSize = theme.fontSize.small - 6,
                    component "ContentFitter" {fitWidth = true}},
                caption "fight_num" {size = {140, 44}, fontSize = theme.fontSize.small - 6,
                    component "ContentFitter" {fitWidth = true}},
            },
            -- Beside the face, across from the flag, below the hero's hands.
            medal {size = {85, 110}, at = "bottomRight", pos = {-5, 130}},
        },
        -- A place that no player holds: a stranger's shadow where a hero would stand, and the name strangers go by.
        box "rank_empty_node" {
            active = false,
            icon "_shadow" {size = {200, 200}, at = "top", pos = {0, -60}, sprite = "@Portrait/rogue", color = "#3A2B6366"},
            caption "_empty" {text = 1000848, size = {280, 50}, at = "bottom", pos = {0, 70}, fontSize = theme.fontSize.small},
        },
        contents,
    }, "ArenaRankComponent"
end)

-- A rival of the arena: rank, name, power, medal, defence line-up and the challenge; `challenge = false` leaves the
-- button out, for a rival already chosen.
ranks.arenaRival = widget({size = {900, 240}}, function(properties, contents)
    local own = take(properties, {"challenge"})
    local function member(name, x)
        return icon(name) {size = {72, 72}, at = "bottomLeft", pos = {x, 16}}
    end
    return {
        image "_bg" {sprite = "@Common/card"},
        caption "rank_num" {size = {90, 80}, at = "left", pos = {10, 0}},
        box "_face" {size = {130, 130}, at = "left", pos = {100, 20}, icon "head" {inset = 8}, image "headBox" {sprite = "@Common/select"}},
        icon "flag" {size = {40, 40}, at = "topLeft", pos = {240, -20}},
        caption "name" {size = {300, 50}, at = "topLeft", pos = {290, -16}, alignment = "Left"},
        text "_power" {text = POWER, size = {110, 44}, at = "topLeft", pos = {290, -70}, alignment = "Left", fontSize = theme.fontSize.small - 6},
        text "fight_num" {size = {190, 44}, at = "topLeft", pos = {400, -70}, alignment = "Left", fontSize = theme.fontSize.small - 6},
        member("master_icon", 240), member("partner1_icon", 320), member("partner2_icon", 400), member("partner3_icon", 480),
        member("pet_icon", 560), member("surport_icon", 640),
        medal(),
        own.challenge ~= false and ui.button "challenge_Btn" {tone = "green", icon = "@Menu/battle", size = {180, 90}, at = "right", pos = {-20, -60}},
        contents,
    }, "ArenaFightPlayerComponent"
end)

-- The player's own place under a ranking, told by `label`.
function ranks.mine(label)
    return row "Mine" {
        size = {900, 80}, spacing = theme.gap,
        text "Label" {text = label, size = {300, 70}, alignment = "Right"},
        text "Rank" {size = {300, 70}, alignment = "Left", fontSize = theme.fontSize.button},
    }
end

return ranks
