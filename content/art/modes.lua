-- The icons of the game modes' buttons in the lobby.

local icons = require("figures").icons

atlas("Menu", icons {patrol = "🧭", award = "🎖️"})
