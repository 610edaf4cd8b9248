-- Icons. A table names one as "<atlas>/<sprite>", a template as "@<atlas>/<sprite>".

local icons = require("figures").icons

atlas("Item", icons {
    gold = "🪙", gem = "💎", energy = "⚡", exp = "🌟", heart = "❤️", key = "🗝️", ticket = "🎟️", scroll = "📜",
    potion = "🧪", chest = "🧰", gift = "🎁", purse = "💰", egg = "🥚", meat = "🍖", magnet = "🧲", bomb = "💣",
    sword = "🗡️", bow = "🏹", wand = "🪄", axe = "🪓", boomerang = "🪃", trident = "🔱", shield = "🛡️", helmet = "🪖",
    coat = "🧥", gloves = "🧤", boots = "🥾", ring = "💍", necklace = "📿", crown = "👑", orb = "🔮", medal = "🏅",
})

atlas("Skill", icons {
    fire = "🔥", frost = "❄️", lightning = "🌩️", whirlwind = "🌪️", meteor = "☄️", wave = "🌊", leaf = "🍃", sun = "☀️",
    strength = "💪", speed = "👟", aim = "🎯", haste = "⏳", luck = "🍀", vigour = "💖", blast = "💥", poison = "☠️",
})

atlas("Menu", icons {
    battle = "⚔️", shop = "🛒", bag = "🎒", talent = "🧬", mail = "✉️", task = "📋", settings = "⚙️", calendar = "🗓️",
    guild = "🏰", tower = "🗼", arena = "🏟️", pet = "🐾", partner = "🤝", rank = "🏆", map = "🗺️", notice = "📣",
    lock = "🔒", link = "🔗", help = "❓", music = "🎵", sound = "🔊", language = "🌐", video = "📺", clock = "⏰", skull = "💀",
})

-- The mailbox's marks: a letter, and one that has been read; the chests of the first three places and of the rest.
atlas("UIMain", icons {
    mail_03 = "✉️", mail_04 = "📭",
    CompetitionBox_1 = "👑", CompetitionBox_2 = "🎁", CompetitionBox_3 = "🧰", CompetitionBox_4 = "📦",
})

-- The regions' flags, on the profile and in the choice of a region.
atlas("Flag", icons {
    europe = "🏰", asia = "🏯", north_america = "🗽", south_america = "🦜", africa = "🦁", oceania = "🦘",
    middle_east = "🐪", antarctica = "🐧",
})
