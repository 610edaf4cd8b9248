-- Music. Each piece is a whole number of bars of eight steps, and loops without a seam.

local play = require("music").play

local function lobby(step)
    return {
        type = "Music",
        loop = 16 * 8 * step,
        echo = {1.5 * step, 0.25},
        play("flute", step, [[
            F#5 - A5 - D5 - E5 F#5 | E5 - - - C#5 - A4 - | B4 - D5 - F#5 - E5 D5 | D5 - - - B4 - - . |
            A4 - D5 - F#5 - A5 -   | B5 - A5 G5 D5 - G5 - | F#5 - E5 D5 E5 - C#5 - | D5 - - - - - . . ]]),
        play("bell", step, (". "):rep(64) .. [[
            A5 . F#5 . D6 . A5 . | C#6 . B5 A5 E5 . . . | F#5 . B5 . D6 . C#6 B5 | B5 . G5 . D5 . . . |
            F#5 . A5 . D6 . E6 . | D6 . B5 . G5 . B5 .  | A5 . G5 F#5 E5 . A5 .  | D5 . . . . . . . ]]),
        play("harp", step, [[
            D4 A4 F#4 A4 D4 A4 F#4 A4 | A3 E4 C#4 E4 A3 E4 C#4 E4 | B3 F#4 D4 F#4 B3 F#4 D4 F#4 |
            G3 D4 B3 D4 G3 D4 B3 D4   | D4 A4 F#4 A4 D4 A4 F#4 A4 | G3 D4 B3 D4 G3 D4 B3 D4 |
            A3 E4 C#4 E4 A3 E4 C#4 E4 | D4 A4 F#4 A4 D4 . . . ]], 2),
        play("strings", 8 * step, "D4+F#4 C#4+E4 D4+F#4 D4+G4 D4+F#4 D4+G4 C#4+E4 D4+F#4", 2),
        play("bass", 4 * step, "D2 A2 A2 E2 B2 F#2 G2 D2 D2 A2 G2 B2 A2 A2 D2 -", 2),
    }
end

local function drums(step, bars)
    return {
        play("kick", step, "x . . x x . . .", bars),
        play("snare", step, ". . x . . . x .", bars),
        play("hat", step, "x x . x x x . x", bars),
    }
end

-- A bar of driving bass for each root note.
local function drive(step, roots, repeats)
    return play("bass", step, (roots:gsub("%S+", "%02 %02 %03 %02 %02 %03 %02 %03")), repeats)
end

local function battle(step)
    return {
        type = "Music",
        loop = 16 * 8 * step,
        play("horn", step, [[
            A4 - - E5 - - D5 C5 | C5 - A4 - F4 - A4 C5 | E5 - - G5 - - E5 C5 | D5 - - - B4 - G4 - |
            A4 - - E5 - - D5 E5 | F5 - E5 - C5 - A4 C5 | B4 - D5 - G5 - F5 D5 | E5 - - - G#4 - B4 - |
            A5 - - G5 - - E5 -  | F5 - - E5 - - C5 -   | G5 - - E5 - - C5 E5 | D5 - - - - - . . |
            C5 - E5 - A5 - G5 E5 | F5 - A5 - C6 - A5 F5 | G5 - D5 - B4 - D5 G5 | E5 - - - - - . . ]]),
        play("strings", 8 * step, "A3+C4+E4 A3+C4+F4 G3+C4+E4 G3+B3+D4 A3+C4+E4 A3+C4+F4 G3+B3+D4 G#3+B3+E4", 2),
        drive(step, "A F C G A F G E", 2),
        drums(step, 16),
    }
end

local function boss(step)
    return {
        type = "Music",
        loop = 8 * 8 * step,
        play("horn", step, [[
            D4 - D4 F4 - D4 G#4 A4 | D5 - C#5 - A4 - F4 - | Bb4 - Bb4 D5 - Bb4 F5 E5 | E5 - C#5 - A4 - - - |
            D5 - D5 F5 - D5 G#5 A5 | A5 - F5 - D5 - F5 -  | G5 - Bb5 - G5 - D5 -     | E5 - A5 - C#5 - E5 - ]]),
        play("strings", 8 * step, "D3+A3+F4 - D3+Bb3+F4 C#3+A3+E4 D3+A3+F4 - D3+Bb3+G4 C#3+A3+E4"),
        drive(step, "D D Bb A D D G A"),
        drums(step, 8),
    }
end

-- While the skill box's reels spin: a ticking bell over a climbing bass, eager for the prize.
local function reels(step)
    return {
        type = "Music",
        loop = 4 * 8 * step,
        play("bell", step, [[
            E5 G5 B5 G5 E5 G5 B5 E6 | F#5 A5 C#6 A5 F#5 A5 C#6 F#6 |
            G5 B5 D6 B5 G5 B5 D6 G6 | A5 C#6 E6 C#6 B5 - D#6 - ]]),
        play("strings", 8 * step, "E4+G4+B4 F#4+A4+C#5 G4+B4+D5 A4+C#5+E5"),
        play("bass", 2 * step, "E2 B2 E2 B2 F#2 C#3 F#2 C#3 G2 D3 G2 D3 A2 E3 B2 B2"),
        play("hat", step, "x . x x x . x x", 4),
        play("kick", step, "x . . . x . . .", 4),
    }
end

sound("Music/main_menu", lobby(0.34))
sound("Music/ready_to_start", lobby(0.3))
sound("Music/battle", battle(0.2))
sound("Music/boss", boss(0.18))
sound("Music/skill_time", reels(0.12))
