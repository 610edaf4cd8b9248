-- Everything a window needs, for `use "ui"`: the nodes of objects.lua, the groups of layout.lua, the controls of
-- widgets.lua, and the frames below.

local layout = require "layout"
local objects = require "objects"
local theme = require "theme"
local widgets = require "widgets"

local component, take, widget = objects.component, layout.take, layout.widget

local ui = merge(objects, layout, widgets, {theme = theme})

-- The root of an interface that stands by itself. Windows need none: they open on the window manager's.
ui.canvas = widget({inset = 0, referenceSize = theme.canvas}, function(_, contents)
    return contents, "Canvas"
end)

local windowRoot = widget({inset = 0}, function(_, contents, name)
    return {component "CanvasGroup" {}, component "GraphicRaycaster" {}, contents}, name
end)

-- Declares the template "UI/Window/Prefabs/<Name>", with a component of the class of that name, or of `as`.
function ui.window(name)
    return function(spec)
        template("UI/Window/Prefabs/" .. name, windowRoot(name)(spec))
    end
end

-- The sequences by which a window opens and closes; its fields of these names bind to them.
local function transitions(panel)
    local function sequence(name, duration, alpha, scale, ease)
        return layout.box(name) {component "Sequencer" {steps = {
            {target = "..", property = "CanvasGroup.alpha", from = alpha[1], to = alpha[2], duration = duration * 0.6},
            {target = "../" .. panel, property = "Transform.localScale", from = scale[1], to = scale[2], duration = duration, ease = ease, withPrevious = true},
        }}}
    end
    return {sequence("TransitionIn", 0.25, {0, 1}, {0.8, 1}, "OutBack"), sequence("TransitionOut", 0.12, {1, 0}, {1, 0.9}, "InQuad")}
end

-- It closes its window, unless the window gives it another job.
local function closeButton(name, spec)
    return widgets.roundButton(name)(merge({tone = "red", icon = "@Common/close", free = true, component "WindowCloseButton" {}}, spec))
end

-- A pop-up over a darkened screen, for the top of a window. Its children stand in a column, and it is as tall as they are.
--
--     dialog {title = "Rewards", width = 940, tone = "red", close = "BtnClose" or false, children...}
function ui.dialog(spec)
    local body = merge(spec)
    local own = take(body, {"title", "width", "tone", "close"})
    local padding = theme.padding
    return {
        widgets.image "Veil" {sprite = "@Common/white", color = theme.color.veil, raycastTarget = true},
        layout.column "Panel" (merge({
            size = {own.width or theme.size.dialog, 0},
            padding = {padding, 2.4 * padding, padding, 1.25 * padding},
            spacing = 1.5 * theme.gap,
            component "Image" {sprite = "@Common/panel"},
            component "ContentFitter" {fitHeight = true},
            widgets.ribbon "Ribbon" {text = own.title, tone = own.tone, at = "top", pos = {0, 56}, free = true},
            own.close ~= false and closeButton(own.close or "BtnClose", {at = "topRight", pos = {18, 26}}),
        }, body)),
        transitions "Panel",
    }
end

-- A whole screen, for the top of a window. Its children stand in a column between the title and the way back. A page
-- of the lobby's bottom layer (`lobby = true`) keeps clear of the lobby's bars, the resources above and the main
-- buttons below.
--
--     page {title = "Bag", tone = "purple", close = "BtnClose" or false, lobby = true, children...}
function ui.page(spec)
    local body = merge(spec)
    local own = take(body, {"title", "tone", "close", "lobby"})
    local top, bottom = own.lobby and 470 or 150, own.lobby and 210 or 36
    return {
        widgets.image "Backdrop" {sprite = "UI/Texture/page.png", raycastTarget = true, cover = true},
        widgets.ribbon "Ribbon" {text = own.title, tone = own.tone, at = "top", pos = {0, -top}},
        layout.column "Body" (merge({inset = {theme.gap, top + 160, theme.gap, bottom + 164}}, body)),
        own.close ~= false and closeButton(own.close or "BtnClose", {
            tone = "blue", icon = "@Common/arrow_left", size = {136, 136}, at = "bottomLeft", pos = {36, bottom},
        }),
    }
end

return ui
