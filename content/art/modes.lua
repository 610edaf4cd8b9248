-- The icons of the game modes' buttons in the lobby.

local icons = require("figures").icons

atlas("Menu", icons {patrol = "🧭", award = "🎖️"})

atlas("Menu", icons {challenge = "🏔️", modes = "🎯"})

-- The difficulty of a challenge stage, by its place in the chapter.
atlas("StageChallenge", icons {difficulty1 = "🌱", difficulty2 = "🔥", difficulty3 = "💀"})

-- The daily challenge's button on the campaign's page.
atlas("Menu", icons {daily = "🐉"})

-- The war game's button, and the medals of its waves.
atlas("Menu", icons {wargame = "🛡️"})
atlas("WarGame", icons {wave1 = "🐺", wave2 = "🐗", wave3 = "🦂", wave4 = "🐍", wave5 = "🐉"})

-- The boss rush's button.
atlas("Menu", icons {bossrush = "👹"})

-- The daily stages' button.
atlas("Menu", icons {dailystages = "⛏️"})
