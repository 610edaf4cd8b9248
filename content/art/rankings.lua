-- The marks of rankings and collections: places, chests, row backgrounds, quality frames and the stars of each tier.

local figures = require "figures"
local skin = require "skin"

local icons = figures.icons

-- Places 1 to 3, the player's own row and the others, and the frames of a score.
atlas("Competition", merge(icons {rank1 = "🥇", rank2 = "🥈", rank3 = "🥉"}, {
    rank_2 = skin.card("#FFF1C2", "#E0B24C"),
    rank_6 = skin.card("#FFFDF6", "#D8BC8A"),
    bip2 = skin.well("#FFE08A", "#D9A441"),
    bip3 = skin.well("#EFE3C8", "#CDB283"),
}))

-- The podium's places, and the rows of the ranking: any player's, and the player's own.
atlas("Arena", {
    arena_rank1 = skin.card("#FFE9A8", "#E0B24C"),
    arena_rank2 = skin.card("#E8EEF5", "#A9B8C8"),
    arena_rank3 = skin.card("#F5DCC6", "#C88A5A"),
    arena_1 = skin.card("#FFFDF6", "#D8BC8A"),
    arena_20 = skin.card("#FFE08A", "#D9A441"),
})

-- Collections: a frame for each quality, the stars of tiers 1 to 3, and the kinds of collection.
atlas("Collection", merge(
    {
        collection_1 = skin.cell("green"),
        collection_2 = skin.cell("blue"),
        collection_3 = skin.cell("purple"),
        collection_4 = skin.cell("yellow"),
        collection_5 = skin.cell("red"),
    },
    icons {collection_star_1 = "⭐", collection_star_2 = "🌟", collection_star_3 = "💫"},
    icons {collection_type1 = "📘", collection_type2 = "🏺", collection_type3 = "🗿"}
))
