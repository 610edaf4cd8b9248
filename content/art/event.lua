-- The lantern festival's key and token.

local icons = require("figures").icons

atlas("Item", icons {lantern = "🏮", token = "🎐"})
