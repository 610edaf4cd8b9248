-- The battle's own sounds, by the names that the battle plays.

local music = require "music"

local tone, play = music.tone, music.play

local function rumble(pitch, endPitch, length, volume)
    return tone {wave = "noise", pitch = pitch, endPitch = endPitch, length = length, attack = length / 3, decay = length / 2,
                 volume = volume, cutoff = 900}
end

-- A plane passes over, low and loud, and fades away.
sound("Battle/airforce", {rumble(300, 900, 1.6, 0.5), tone {wave = "saw", pitch = 110, endPitch = 70, length = 1.6, attack = 0.5, decay = 0.9, volume = 0.15, cutoff = 600}})
-- The hero steps onto the field.
sound("Battle/player_start", {distance = music.field, echo = {0.1, 0.3}, play("harp", 0.05, "G4 D5 G5 B5"), tone {pitch = 200, endPitch = 800, length = 0.3, attack = 0.1, decay = 0.2, volume = 0.2}})
-- A quiver or a magazine is full again.
sound("Battle/reload", {tone {wave = "square", pitch = 500, endPitch = 500, length = 0.04, decay = 0.02, volume = 0.2, cutoff = 2500}, play("bell", 0.06, ". A5")})
-- An elite has come.
sound("Battle/alert_elite", {play("horn", 0.14, "D4+A4 - F4+C5 - -")})
sound("Battle/battle_win", {
    echo = {0.14, 0.25},
    play("horn", 0.11, "C5 E5 G5 C6+E5 - G5 C6+E6 - - -"),
    play("bass", 0.11, "C3 . . C3 - G2 C3 - - -"),
})
sound("Battle/battle_lose", {echo = {0.2, 0.3}, play("flute", 0.24, "A4 G4 F4 E4 D4+A3 - - -")})
-- Back on one's feet, and each second of the count-down before it.
sound("Battle/reborn", {echo = {0.1, 0.35}, play("harp", 0.05, "C5 E5 G5 C6 E6 G6")})
sound("Battle/reborn_time", {tone {wave = "triangle", pitch = 880, endPitch = 880, length = 0.08, decay = 0.05, volume = 0.25}})
