-- The interface font, cut from the system's fonts to the scripts that the game speaks.

font("Default/Fonts/Default.ttf", {
    file = "truetype/noto/NotoSans-Bold.ttf",
    ranges = {{0x20, 0x24F}, {0x300, 0x52F}, {0x1E00, 0x1EFF}, {0x2000, 0x20BF}, {0x2212, 0x2212}},
    fields = {fallbacks = {"Default/Fonts/Thai.ttf", "Default/Fonts/Chinese.otf"}},
})

font("Default/Fonts/Thai.ttf", {file = "truetype/noto/NotoSansThai-Bold.ttf", ranges = {{0xE00, 0xE7F}}})

-- Every common character, since players choose their own names; also arrows, stars and full-width punctuation.
font("Default/Fonts/Chinese.otf", {
    file = "opentype/noto/NotoSansCJK-Bold.ttc",
    face = 2, -- Simplified Chinese
    ranges = {{0x2100, 0x27BF}, {0x3000, 0x30FF}, {0x4E00, 0x9FFF}, {0xFF00, 0xFFEF}},
})
