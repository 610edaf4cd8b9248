-- The guilds' emblems, and the faces that members send in the guild chat.

local icons = require("figures").icons

atlas("Guild", icons {
    emblem_1 = "🦁", emblem_2 = "🐉", emblem_3 = "🦉", emblem_4 = "🌲", emblem_5 = "⚓", emblem_6 = "🔥",
    emblem_7 = "🌙", emblem_8 = "🍄",
    face_1 = "😄", face_2 = "😂", face_3 = "👍", face_4 = "😍", face_5 = "😴", face_6 = "🎉",
})
