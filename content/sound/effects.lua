-- Sound effects. sound(name, ...) writes "Sound/<folder>/<name>.wav" and enters it in the sound list under its name.

local music = require "music"

local tone, play, field = music.tone, music.play, music.field

local function thump(pitch, length, volume)
    return tone {pitch = pitch, endPitch = pitch / 4, length = length, decay = length / 3, volume = volume}
end

local function hiss(pitch, endPitch, length, spec)
    local shape = {wave = "noise", pitch = pitch, endPitch = endPitch, length = length, decay = length / 3}
    return tone(merge(shape, spec))
end

sound("UI/click_select", {tone {wave = "triangle", pitch = 620, endPitch = 980, length = 0.07, decay = 0.03}})
sound("UI/open", {tone {pitch = 320, endPitch = 880, length = 0.13, attack = 0.03, decay = 0.1, volume = 0.4}})
sound("UI/close", {tone {pitch = 700, endPitch = 280, length = 0.12, decay = 0.07, volume = 0.4}})
sound("UI/error", {play("horn", 0.09, "E3 . C3 -")})
sound("UI/coin_count", {play("bell", 0.06, "B5 E6")})
sound("UI/gold_get", {play("bell", 0.05, "E6 G6 C7")})
sound("UI/item_get", {echo = {0.11, 0.3}, play("bell", 0.07, "C5 E5 G5 C6 E6+G6")})
sound("UI/item_purchase", {play("bell", 0.05, "E6 B5 E6")})
sound("UI/gear_mix", {thump(300, 0.12, 0.35), play("bell", 0.06, ". G5 D6")})
sound("UI/powerup", {echo = {0.1, 0.3}, play("harp", 0.05, "C5 E5 G5 C6")})
sound("UI/slide_set", {hiss(1800, 5200, 0.12, {attack = 0.03, volume = 0.22, cutoff = 3000})})
sound("UI/newsystem", {echo = {0.12, 0.3}, play("horn", 0.1, "C5 G5 - C6 - -")})
sound("UI/levelup", {echo = {0.12, 0.3}, play("horn", 0.09, "G4 C5 E5 G5+E5 - E5 G5+C6 - - -")})

sound("Battle/shoot", {distance = field, tone {wave = "square", pitch = 900, endPitch = 260, length = 0.12, decay = 0.05, volume = 0.16, cutoff = 3000}})
sound("Battle/swing", {distance = field, hiss(2500, 9000, 0.16, {attack = 0.06, volume = 0.5, cutoff = 2600})})
sound("Battle/hit", {distance = field, thump(260, 0.09, 0.4), hiss(5000, 1500, 0.06, {volume = 0.2})})
sound("Battle/hurt", {distance = field, thump(180, 0.2, 0.5), tone {wave = "saw", pitch = 330, endPitch = 110, length = 0.2, decay = 0.1, volume = 0.25, cutoff = 1200}})
sound("Battle/pop", {distance = field, tone {pitch = 240, endPitch = 760, length = 0.08, decay = 0.04, volume = 0.35}})
sound("Battle/explosion", {distance = field, thump(120, 0.5, 0.6), hiss(2400, 200, 0.7, {volume = 0.6, cutoff = 1400})})
sound("Battle/zap", {distance = field, hiss(12000, 2500, 0.22, {volume = 0.25}), tone {wave = "saw", pitch = 1800, endPitch = 90, length = 0.2, decay = 0.08, volume = 0.2}})
sound("Battle/pickup", {distance = field, tone {pitch = 1100, endPitch = 1700, length = 0.09, decay = 0.04, volume = 0.22}})
sound("Battle/heal", {distance = field, echo = {0.09, 0.35}, play("harp", 0.05, "E5 G#5 B5 E6")})
sound("Battle/warning", {play("horn", 0.28, "A3+Eb4 - . A3+Eb4 - . A3+Eb4 - -")})
sound("Battle/victory", {
    echo = {0.14, 0.25},
    play("horn", 0.12, "G4 G4 G4 C5+E4 - - E5+G4 - D5+F4 E5+G4 G5+C5+E5 - - - - -"),
    play("bass", 0.12, ". . . C3 - - C3 - G2 G2 C3 - - - - -"),
})
sound("Battle/defeat", {echo = {0.2, 0.3}, play("flute", 0.26, "E5 D5 C5 B4 A4+E4+C4 - - -")})

-- Stands in for a clip that cannot be loaded.
clip("Default/Sound/empty_sound.wav", {tone {length = 0.05, volume = 0}})
