-- The game's look in one place. Art and widgets take every colour and size from here.

return {
    -- The interface is laid out on a canvas of this size, and scaled to the window.
    canvas = {1080, 2340},

    color = {
        ink = "#2B1D3F", -- Outlines, and the darkest shade there is.
        night = "#3A2B63",
        dusk = "#5B4699",
        paper = "#FFF6E0",
        parchment = "#EBD7AE",
        text = "#5A3E2B",
        faint = "#9C8262",
        white = "#FFFFFF",
        gold = "#FFD54A",
        good = "#3FA83A",
        bad = "#E5484D",
        veil = "#140C28B8", -- Behind a dialog.
        shade = "#140C28F0", -- Behind a window that stands for a screen of its own, over a busy one.
    },

    -- Light, middle and dark shade of everything that comes in several colours: buttons, bars, ribbons.
    tone = {
        yellow = {"#FFE97A", "#FFB92E", "#C9731A"},
        green = {"#A5F06A", "#4FC43C", "#2A8433"},
        blue = {"#86DBFF", "#3A9DF5", "#2560B8"},
        red = {"#FF9A8A", "#F2504B", "#A92B3E"},
        purple = {"#D9A2FF", "#9F5CF0", "#6233AE"},
        orange = {"#FFC37A", "#FF8A2E", "#BD4F1A"},
        grey = {"#DDE0EA", "#A3A9BF", "#686E8A"},
    },

    -- The tone of each tier of item quality, lowest first.
    quality = {"grey", "green", "blue", "purple", "yellow", "red"},

    labelClass = "UIText",
    fontSize = {small = 30, body = 38, button = 42, title = 54, huge = 84},
    outline = 3,

    gap = 24,
    padding = 48,
    -- A paragraph is at most `paragraph` high: a dialog with its title and buttons then stays well within the canvas.
    size = {button = {320, 124}, cell = {168, 168}, tab = {230, 104}, icon = {96, 96}, dialog = 940, paragraph = 1200},
}
