-- Sounds are lists of tones. Times are seconds and pitches hertz.

local music = {}

-- tone {wave = "sine" | "triangle" | "square" | "saw" | "noise", start, length, pitch, endPitch, volume, attack, decay,
--       release, vibrato, cutoff}
function music.tone(spec)
    return located(merge(spec))
end

local SEMITONES_FROM_A = {C = -9, D = -7, E = -5, F = -4, G = -2, A = 0, B = 2}
local ACCIDENTALS = {["#"] = 1, b = -1, [""] = 0}

-- The pitch of a note such as "A4", "F#3" or "Bb5".
function music.pitch(note)
    local letter, accidental, octave = note:match "^([A-G])([#b]?)(%d)$"
    if not letter then
        error(("'%s' is not a note; write it like C4, F#3 or Bb5"):format(note))
    end
    return 440 * 2 ^ ((SEMITONES_FROM_A[letter] + ACCIDENTALS[accidental]) / 12 + tonumber(octave) - 4)
end

-- An instrument is the tones that sound together for one note; `ratio` multiplies the note's pitch, and `ring` is how
-- long a tone lasts however short the note. Drums have their own pitch.
music.instruments = {
    bell = {
        {wave = "sine", volume = 0.3, decay = 0.22, ring = 0.8},
        {wave = "sine", ratio = 3, volume = 0.07, decay = 0.08, ring = 0.4},
    },
    harp = {{wave = "triangle", volume = 0.17, decay = 0.2, ring = 0.7}},
    flute = {
        {wave = "sine", volume = 0.2, attack = 0.04, release = 0.09, vibrato = 0.14},
        {wave = "triangle", ratio = 2, volume = 0.03, attack = 0.06, release = 0.09, vibrato = 0.14},
    },
    horn = {
        {wave = "saw", volume = 0.13, attack = 0.015, decay = 1.2, release = 0.05, cutoff = 1800, vibrato = 0.08},
        {wave = "square", ratio = 1.004, volume = 0.06, attack = 0.015, release = 0.05, cutoff = 1400},
    },
    strings = {
        {wave = "saw", ratio = 0.997, volume = 0.03, attack = 0.3, release = 0.3, cutoff = 700},
        {wave = "saw", ratio = 1.003, volume = 0.03, attack = 0.3, release = 0.3, cutoff = 700},
    },
    bass = {{wave = "triangle", volume = 0.26, decay = 0.7}, {wave = "saw", volume = 0.07, decay = 0.2, cutoff = 500}},
    kick = {{wave = "sine", pitch = 150, endPitch = 40, volume = 0.45, decay = 0.07, ring = 0.16}},
    snare = {{wave = "noise", pitch = 7000, volume = 0.15, decay = 0.05, ring = 0.16, cutoff = 5000}},
    hat = {{wave = "noise", pitch = 15000, volume = 0.045, decay = 0.015, ring = 0.05}},
}

local function strike(instrument, note, start, length)
    return map(music.instruments[instrument] or error("there is no instrument " .. instrument), function(part)
        local tone = music.tone(merge(part, {start = start, length = part.ring or length}))
        tone.pitch = part.pitch or music.pitch(note) * (part.ratio or 1)
        tone.ring, tone.ratio = nil, nil
        return tone
    end)
end

-- The tones of a line of notes, `step` seconds apart and played `repeats` times. "C4+E4" is a chord, "-" holds the
-- note before it, "." is a rest, "x" strikes a drum, and "|" is only for the eye.
function music.play(instrument, step, notes, repeats)
    local events, steps = {}, 0
    for word in (notes .. " "):rep(repeats or 1):gmatch "[^%s|]+" do
        if word == "-" then
            events[#events].steps = events[#events].steps + 1
        else
            events[#events + 1] = {chord = word, first = steps, steps = 1}
        end
        steps = steps + 1
    end

    local tones = {}
    for _, event in ipairs(events) do
        for note in event.chord:gmatch "[^+.]+" do
            tones[#tones + 1] = strike(instrument, note, event.first * step, event.steps * step)
        end
    end
    return tones
end

-- How far a sound of the battlefield carries: whole anywhere on the screen, which the camera sees from 10 units above
-- the ground, and faint two screens away. Give it as a sound's `distance`.
music.field = {10, 45}

return music
