-- The developers' tools that debug mode brings: the console on the screen, the frame-time monitor and the server
-- that runs console lines sent from a developer's machine. They stand by themselves, since the console shows before
-- any bundle is open: plain shapes and the built-in font.

use "ui"

local INK, GLASS, LINE = "#0B1220E6", "#000000A0", "#1E2A40FF"
local GREEN, AMBER = "#7CF29AFF", "#FFC857FF"

local function mono(name)
    return function(spec)
        return text(name)(merge({as = "Label", color = GREEN, fontSize = 26, alignment = "Left", overflow = "Truncate"}, spec))
    end
end

-- A shape that takes taps, with a label over it.
local function plainButton(name, caption, spec)
    return image(name)(merge({color = LINE, raycastTarget = true}, spec, {
        component "Button" {},
        mono(name .. "Text") {text = caption, alignment = "Center", color = AMBER, inset = 0},
    }))
end

template("Default/System/DebugConsole", canvas "DebugConsole" {
    sortingOrder = 32000,
    component "DebugConsoleWindow" {
        m_toggle = "ConsoleButton", m_panel = "Panel", m_output = "Panel/Output", m_input = "Panel/Line",
        m_run = "Panel/Run", m_clear = "Panel/Clear",
    },
    box "Panel" {
        active = false, wide = 0, size = {0, 1240}, at = "top", pos = {0, -150}, pivot = {0.5, 1},
        image "Glass" {color = INK, inset = 0, raycastTarget = true},
        mono "Output" {alignment = "BottomLeft", fontSize = 24, wrap = false, inset = {24, 20, 24, 130}},
        image "Line" {
            color = LINE, size = {0, 96}, wide = 24, at = "bottom", pos = {-150, 18}, pivot = {0.5, 0}, raycastTarget = true,
            component "InputField" {label = "Label", placeholder = "Placeholder"},
            mono "Placeholder" {text = "command arguments...", color = "#7A8699FF", inset = {20, 0, 300, 0}},
            mono "Label" {richText = false, overflow = "Visible", inset = {20, 0, 300, 0}},
        },
        plainButton("Run", "Run", {size = {130, 96}, at = "bottomRight", pos = {-160, 18}, pivot = {1, 0}}),
        plainButton("Clear", "Clear", {size = {130, 96}, at = "bottomRight", pos = {-24, 18}, pivot = {1, 0}}),
    },
    -- Low in the corner, below the pop-ups' panels and above the lobby's bottom bar, so that it lies over no window.
    plainButton("ConsoleButton", ">_", {color = GLASS, size = {110, 80}, at = "bottomLeft", pos = {24, 160}, pivot = {0, 0}}),
})

template("Default/System/MiniProfiler", canvas "MiniProfiler" {
    sortingOrder = 32001,
    box "Monitor" {
        size = {560, 60}, at = "topRight", pos = {-24, -40}, pivot = {1, 1},
        component "ProfilerOverlay" {m_text = "Figures"},
        image "Back" {color = GLASS, inset = 0},
        mono "Figures" {alignment = "Center", inset = {12, 0, 12, 0}},
    },
})

-- Disabled until debug mode has chosen its port.
template("Default/System/RemoteDebuggerServer", node "RemoteDebuggerServer" {
    component "RemoteDebuggerServer" {enabled = false},
})

-- What stands for a movie on the whole screen: its name on black, until a tap.
template("Default/System/MovieOverlay", canvas "MovieOverlay" {
    sortingOrder = 32002,
    component "MovieOverlay" {m_title = "Screen/Title", m_close = "Screen"},
    image "Screen" {
        color = "#000000FF", inset = 0, raycastTarget = true,
        component "Button" {},
        mono "Title" {alignment = "Center", color = "#FFFFFFFF", inset = 40},
    },
})
