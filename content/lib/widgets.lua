-- Pictures, texts and controls in the game's look. layout.lua tells how a widget is written.

local layout = require "layout"
local objects = require "objects"
local theme = require "theme"

local box, take, widget, component = layout.box, layout.take, layout.widget, objects.component
local color = theme.color

local widgets = {}

local function common(sprite)
    return "@Common/" .. sprite
end

local function plain(class)
    return function(_, contents)
        return contents, class
    end
end

-- A sprite on the widget's own node, which also catches the taps on it.
local function face(sprite, fields)
    return component "Image" (merge({sprite = sprite}, fields))
end

local function invisibleFace()
    return face(common "white", {color = "#00000000"})
end

widgets.image = widget({inset = 0, raycastTarget = false}, plain "Image")
widgets.icon = widget({size = theme.size.icon, preserveAspect = true, raycastTarget = false}, plain "Image")

-- Surfaces. They stop taps.
widgets.panel = widget({inset = 0, sprite = common "panel"}, plain "Image")
widgets.well = widget({inset = 0, sprite = common "well"}, plain "Image")
widgets.card = widget({inset = 0, sprite = common "card"}, plain "Image")

-- `text` is dark, for paper. `caption` is white with an outline, for anything else. `paragraph` is as tall as its lines,
-- up to `maxHeight` (theme.size.paragraph): past it a text from a server or from content is cut with an ellipsis, so
-- that whatever it says, the buttons under it stay on the screen. One in a scroll takes `maxHeight = 0`, no bound.
local LINE = {inset = 0, fontSize = theme.fontSize.body, overflow = "Shrink"}

-- Wherever a widget takes a text, a number is the id of a text in the player's language.
local function label(properties, contents)
    local id = type(properties.text) == "number" and take(properties, {"text"}).text
    return {id and component "TextHelper" {m_LanguageId = id}, contents}, theme.labelClass
end

widgets.text = widget(merge(LINE, {color = color.text}), label)
widgets.caption = widget(merge(LINE, {outlineColor = color.ink, outlineWidth = theme.outline, shadowColor = color.ink}), label)
widgets.paragraph = widget({grow = 1, fontSize = theme.fontSize.body, color = color.text, overflow = "Truncate"}, function(properties, contents)
    local maxHeight = take(properties, {"maxHeight"}).maxHeight or theme.size.paragraph
    return label(properties, {component "ContentFitter" {fitHeight = true, maxSize = {0, maxHeight}}, contents})
end)

local image, icon, text, caption = widgets.image, widgets.icon, widgets.text, widgets.caption

-- The red dot on the corner of whatever has news. It starts hidden.
widgets.badge = widget({size = {48, 48}, at = "topRight", pos = {10, 10}, free = true, active = false, sprite = common "badge", raycastTarget = false}, plain "Image")

-- The badge of the red-dot tree, named "RedPoint" under the button that has news: `id` is its `Redpoint` row. It shows
-- one of three dots: news, an upgrade, something better to wear.
widgets.redPoint = widget({size = {48, 48}, at = "topRight", pos = {10, 10}, free = true}, function(properties, contents)
    local own = take(properties, {"id"})
    local function dot(name, tint)
        return image(name) {sprite = common "badge", color = tint, active = false}
    end
    return {
        component "RedPointComponent" {m_Id = own.id or 0},
        box "RedPointObjs" {inset = 0, dot("News"), dot("Upgrade", "#FFB020"), dot("Better", "#40D060")},
        contents,
    }
end)

-- tone, text, icon. Its label is "<Name>Text". The icon turns about its own middle, so that one set spinning (a
-- cool-down's arrow) stays on the button's face, clear of the label.
widgets.button = widget({size = theme.size.button, tone = "yellow"}, function(properties, contents, name)
    local own = take(properties, {"tone", "text", "icon", "fontSize", "wrap"})
    return {
        face(common("button_" .. own.tone)),
        own.icon and icon(name .. "Icon") {sprite = own.icon, size = {72, 72}, at = "left", pivot = {0.5, 0.5}, pos = {62, 9}},
        caption(name .. "Text") {
            text = own.text,
            -- `wrap = false` keeps a long name on one line, shrunk to the button.
            wrap = own.wrap,
            fontSize = own.fontSize or theme.fontSize.button,
            inset = {own.icon and 100 or 24, 10, 24, 28},
        },
        contents,
    }, "Button"
end)

-- tone, icon
widgets.roundButton = widget({size = {112, 112}, tone = "blue"}, function(properties, contents, name)
    local own = take(properties, {"tone", "icon"})
    return {face(common("round_" .. own.tone)), icon(name .. "Icon") {sprite = own.icon, inset = {24, 19, 24, 29}}, contents}, "Button"
end)

-- icon, text: a picture to tap, with its name under it.
widgets.iconButton = widget({size = {150, 164}}, function(properties, contents, name)
    local own = take(properties, {"icon", "text"})
    return {
        invisibleFace(),
        icon(name .. "Icon") {sprite = own.icon, inset = {0, 0, 0, 30}},
        caption(name .. "Text") {text = own.text, fontSize = theme.fontSize.small, size = {0, 48}, wide = -12, at = "bottom"},
        contents,
    }, "Button"
end)

-- A button that shows only what is put into it.
widgets.tapArea = widget({inset = 0}, function(_, contents)
    return {invisibleFace(), contents}, "Button"
end)

-- text
widgets.checkbox = widget({size = {360, 80}}, function(properties, contents, name)
    return {
        invisibleFace(),
        image "Box" {sprite = common "well_dark", size = {72, 72}, at = "left"},
        icon "WhenOn" {sprite = common "check", color = theme.tone.green[1], size = {72, 72}, at = "left"},
        text(name .. "Text") {text = take(properties, {"text"}).text, alignment = "Left", inset = {92, 0, 0, 0}},
        contents,
    }, "Toggle"
end)

widgets.switch = widget({size = {150, 72}}, function(_, contents)
    local function state(name, tone, side)
        return box(name) {image "Knob" {sprite = common("round_" .. tone), size = {92, 92}, at = side}}
    end
    return {face(common "well_dark"), state("WhenOff", "grey", "left"), state("WhenOn", "green", "right"), contents}, "Toggle"
end)

-- text. Tabs go into `tabs`, which keeps one of them on.
widgets.tab = widget({size = theme.size.tab}, function(properties, contents, name)
    return {
        face(common "button_purple"),
        image "WhenOn" {sprite = common "button_yellow"},
        caption(name .. "Text") {text = take(properties, {"text"}).text, inset = {16, 8, 16, 26}},
        contents,
    }, "Toggle"
end)

function widgets.tabs(name)
    return function(spec)
        return layout.row(name)(merge({spacing = theme.gap / 3, component "ToggleGroup" {}}, spec))
    end
end

local function track(tone, amount)
    local fill = image "Fill" {sprite = common("bar_" .. tone), fill = "Horizontal", fillAmount = amount, inset = 5}
    return image "Track" {sprite = common "bar_track", fill}
end

-- tone, amount, text. The image "Fill" shows the amount, and the label is "<Name>Text".
widgets.bar = widget({size = {600, 48}, tone = "green"}, function(properties, contents, name)
    local own = take(properties, {"tone", "amount", "text"})
    return {track(own.tone, own.amount), caption(name .. "Text") {text = own.text, fontSize = theme.fontSize.small}, contents}
end)

-- tone. One that is not interactable is a bar to read, with no handle to grab.
widgets.slider = widget({size = {600, 88}, tone = "blue"}, function(properties, contents)
    return {
        invisibleFace(),
        box "Bar" {size = {0, 48}, wide = 0, track(take(properties, {"tone"}).tone)},
        properties.interactable ~= false
            and box "Travel" {inset = {30, 0, 30, 0}, image "Handle" {sprite = common "round_yellow", size = {88, 88}}},
        contents,
    }, "Slider"
end)

-- hint
widgets.input = widget({size = {600, 100}}, function(properties, contents)
    local line = {alignment = "Left", wrap = false, overflow = "Visible", inset = 0}
    return {
        face(common "well"),
        box "View" {
            inset = {28, 6, 28, 0},
            component "Mask" {},
            text "Placeholder" (merge(line, {text = take(properties, {"hint"}).hint, color = color.faint})),
            text "Label" (merge(line, {richText = false})),
        },
        contents,
    }, "InputField"
end)

widgets.dropdown = widget({size = {480, 100}}, function(_, contents)
    return {
        face(common "card"),
        text "Caption" {alignment = "Left", inset = {28, 0, 90, 4}},
        icon "Arrow" {sprite = common "arrow_down", color = color.gold, size = {52, 52}, at = "right", pos = {-24, 2}},
        layout.column "List" {
            active = false, wide = 0, at = "bottom", pivot = {0.5, 1}, padding = 12, spacing = 0, stretch = true,
            face(common "card"),
            widgets.tapArea "Item" {
                size = {0, 88},
                image "Selected" {sprite = common "rounded", color = color.gold},
                text "ItemText" {alignment = "Left", inset = {16, 0, 16, 0}},
            },
        },
        contents,
    }, "Dropdown"
end)

-- The first of a widget's contents that is a node and not a component, and its place among them.
local function firstChild(contents)
    for index, part in ipairs(contents) do
        if part and part.name then
            return part, index
        end
    end
    error "a child is missing"
end

-- Scrolls its one child, a row, column or grid, which `horizontal` lays along the other axis.
--
--     scroll "Rewards" {size = {800, 600}, grid "Content" {wide = 0, at = "top", ...}}
widgets.scroll = widget({inset = 0}, function(properties, contents)
    properties.vertical = not properties.horizontal
    properties.content = properties.content or "Viewport/" .. firstChild(contents).name
    local own, inside = {}, {}
    for _, part in ipairs(contents) do
        table.insert(part and part.type and own or inside, part)
    end
    return {invisibleFace(), own, box "Viewport" {component "Mask" {}, inside}}, "ScrollView"
end)

-- A CommonList: a row or, by `flow`, a "column" or a "grid". Its first child is its first cell and the pattern of the rest.
--
--     list "Rewards" {cell "Reward" {}}
function widgets.list(name)
    return function(spec)
        local group = merge(spec, {component "CommonList" {m_Item = firstChild(spec).name}})
        return layout[take(group, {"flow"}).flow or "row"](name)(group)
    end
end

-- A list that may grow longer than its room, and scrolls: the CommonList `list`, as wide as its scroll and laid from
-- the top, whose first child is its first cell and the pattern of the rest. `flow` makes it a "column" (by default) or
-- a "grid"; `spacing`, `padding`, `alignment`, `columns`, `cellSize` and the components given go to the list. With a
-- `well`, the sprite of @Common behind it, the widget is a box that shows the well, with the scroll "Scroll" `margin`
-- inside its edges and its other children over it, such as what an empty list shows; without one it is the scroll.
--
--     scrollList "Mails" {size = {920, 1200}, well = "well", margin = 8, list = "MailList", spacing = 12, mailRow "Mail" {}}
function widgets.scrollList(name)
    return function(spec)
        local view, listed, beside = {}, {}, {}
        for key, part in pairs(spec) do
            if type(key) ~= "number" then
                view[key] = part
            end
        end
        local own = take(view, {"list", "flow", "spacing", "padding", "alignment", "columns", "cellSize", "well", "margin"})
        local cell = firstChild(spec)
        for _, part in ipairs(spec) do
            if part and part.type then
                table.insert(listed, part)
            elseif part and part ~= cell then
                table.insert(beside, part)
            end
        end
        local list = widgets.list(own.list or error(("the scrollList '%s' names no list"):format(name)))(merge({
            flow = own.flow or "column", wide = 0, at = "top", spacing = own.spacing, padding = own.padding,
            alignment = own.alignment, columns = own.columns, cellSize = own.cellSize,
        }, listed, {cell}))
        if not own.well then
            if #beside > 0 then
                error(("the scrollList '%s' has no well for its other children"):format(name))
            end
            return widgets.scroll(name)(merge(view, {list}))
        end
        return box(name)(merge(view, {
            component "Image" {sprite = common(own.well)},
            widgets.scroll "Scroll" {inset = own.margin or 0, list},
        }, beside))
    end
end

-- A LoopList, which scrolls any number of copies of its one child: a "column" or, by `flow`, a "row" or a "grid".
-- spacing, padding, and a grid's cellSize and columns.
--
--     loopList "Mails" {size = {840, 1200}, card "Mail" {size = {840, 200}, ...}}
function widgets.loopList(name)
    return function(spec)
        local view = merge(spec)
        local flow = take(view, {"flow"}).flow or "column"
        local place = flow == "row" and {tall = 0, at = "left"} or {wide = 0, at = "top"}
        local content = layout[flow] "Content" (merge(place, take(view, {"spacing", "padding", "cellSize", "columns"})))
        local item, index = firstChild(view)
        view[index] = content
        return widgets.scroll(name)(merge(view, {
            as = "RecyclingScrollView",
            horizontal = flow == "row",
            component "LoopList" {m_item = "Pattern/" .. item.name},
            box "Pattern" {active = false, item},
        }))
    end
end

-- quality, icon, count: an item on its tile. `named` writes its name under the tile, in a band `named` high;
-- `leveled` writes a piece of equipment's level in its lower left corner.
widgets.cell = widget({size = theme.size.cell, quality = 10}, function(properties, contents)
    local own = take(properties, {"quality", "icon", "count", "named", "leveled"})
    return {
        image "Quality" {sprite = common("ItemQuality_" .. own.quality), raycastTarget = true},
        icon "Icon" {sprite = own.icon, inset = 22},
        caption "Num" {text = own.count, fontSize = theme.fontSize.small + 4, alignment = "BottomRight", inset = {10, 10, 16, 8}},
        own.leveled and caption "Lv" {fontSize = theme.fontSize.small, alignment = "BottomLeft", inset = {14, 10, 10, 8}},
        image "Select" {sprite = common "select", inset = -12, active = false},
        own.named and text "Name" {wide = -30, size = {0, own.named}, at = "bottom", pivot = {0.5, 1}, pos = {0, -2},
            fontSize = theme.fontSize.small - 4, wrap = false},
        component "EquipItem" {quality = "Quality", icon = "Icon", num = "Num", Select = "Select", name = own.named and "Name" or nil,
            lv = own.leveled and "Lv" or nil},
        contents,
    }
end)

-- icon, text: how much the player has of something. Its label is "<Name>Text".
widgets.counter = widget({size = {250, 64}}, function(properties, contents, name)
    local own = take(properties, {"icon", "text"})
    return {
        face(common "well_dark"),
        icon(name .. "Icon") {sprite = own.icon, size = {84, 84}, at = "left", pos = {-18, 0}},
        caption(name .. "Text") {text = own.text, inset = {66, 2, 16, 0}},
        contents,
    }
end)

-- A price on a dark badge, for the BtnCost on it: the item's icon and its count, and the "Des" it may fill, unseen.
-- `spec` adds to the badge or replaces its size and place. `look` gives the badge's size, the icon's side and its
-- margin on the left, and the count's inset. Each badge gets tables of its own.
local function priceBadge(look)
    return function(name, spec)
        return box(name)(merge({
            size = {look.size[1], look.size[2]},
            component "BtnCost" {},
            face(common "well_dark"),
            widgets.icon "CostIcon" {size = {look.icon, look.icon}, at = "left", pos = {look.margin, 0}},
            widgets.caption "CostCount" {inset = {table.unpack(look.inset)}, alignment = "Left", fontSize = theme.fontSize.small},
            widgets.caption "Des" {size = {1, 1}, active = false},
        }, spec))
    end
end

widgets.costBadge = priceBadge {size = {200, 70}, icon = 60, margin = 4, inset = {70, 4, 12, 4}}

-- A price that stands apart from the button that pays it, with the words of what it buys on its left: "One more
-- attempt" and the badge, together in the middle of the row's width. The words are the badge's caption, which its
-- owner leaves as written here by naming no description; `paper = true` writes them dark, for a dialog's paper.
function widgets.labelledCostBadge(name, label, spec)
    spec = merge(spec)
    local words = take(spec, {"paper"}).paper and widgets.text or widgets.caption
    return layout.row(name)(merge({
        size = {860, 70}, spacing = theme.gap / 2,
        component "BtnCost" {},
        words "Des" {
            text = label, size = {600, 70}, alignment = "Right", fontSize = theme.fontSize.small,
            component "ContentFitter" {fitWidth = true},
        },
        box "_badge" {
            size = {200, 70},
            face(common "well_dark"),
            widgets.icon "CostIcon" {size = {60, 60}, at = "left", pos = {4, 0}},
            widgets.caption "CostCount" {inset = {70, 4, 12, 4}, alignment = "Left", fontSize = theme.fontSize.small},
        },
    }, spec))
end
-- The same larger, for a growth window's list of what its next step costs.
widgets.largeCostBadge = priceBadge {size = {280, 84}, icon = 72, margin = 6, inset = {86, 4, 10, 4}}

-- tone, text. Its label is "Title".
widgets.ribbon = widget({size = {720, 136}, tone = "red"}, function(properties, contents)
    local own = take(properties, {"tone", "text"})
    return {
        face(common("ribbon_" .. own.tone)),
        -- A title on one line, made smaller where it is long, rather than two cramped on the band.
        caption "Title" {text = own.text, fontSize = theme.fontSize.title, inset = {90, 8, 90, 38}, wrap = false},
        contents,
    }
end)

return widgets
