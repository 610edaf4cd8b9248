-- Rectangles of the interface, and the rows, columns and grids that arrange them.
--
-- Every widget is written `kind "Name" {properties..., children and extra components...}`, and takes:
--
--     size = {width, height}
--     at = "topLeft"           the point of its parent that it hangs from; the centre by default
--     pos = {x, y}             from there, with y upwards
--     inset = 20               stretches over its parent, but for a margin; or {left, top, right, bottom}
--     wide = 20, tall = 20     the same along one axis
--     grow = 1, rise = 1       in a row or column: its share of the spare width, or height
--     free = true              in a row or column: placed by hand
--     as = "UIText"            a derived class in place of the widget's usual component
--     active, scale, turn, pivot
--
-- Any other property is a field of the widget's component.

local objects = require "objects"
local theme = require "theme"

local component = objects.component

local INTERFACE_LAYER = 5

local ANCHORS = {
    topLeft = {0, 1}, top = {0.5, 1}, topRight = {1, 1},
    left = {0, 0.5}, center = {0.5, 0.5}, right = {1, 0.5},
    bottomLeft = {0, 0}, bottom = {0.5, 0}, bottomRight = {1, 0},
}

local PLACING = {"size", "at", "pos", "inset", "wide", "tall", "grow", "rise", "free", "active", "scale", "turn", "pivot"}

local layout = {}

local function sides(margin)
    return type(margin) == "number" and {margin, margin, margin, margin} or margin
end

local function transform(place)
    local anchor = ANCHORS[place.at or "center"] or error(("'%s' is no place to hang from"):format(place.at))
    local fields = {
        anchorMin = merge(anchor),
        anchorMax = merge(anchor),
        pivot = merge(place.pivot or anchor),
        anchoredPosition = merge(place.pos or {0, 0}),
        sizeDelta = merge(place.size or {100, 100}),
        localScale = place.scale and {place.scale, place.scale, 1},
        localRotation = place.turn and {0, 0, -place.turn},
    }
    local function stretch(axis, low, high)
        fields.anchorMin[axis], fields.anchorMax[axis] = 0, 1
        fields.sizeDelta[axis] = -(low + high)
        fields.anchoredPosition[axis] = low - (low + high) * fields.pivot[axis]
    end
    if place.inset then
        local left, top, right, bottom = table.unpack(sides(place.inset))
        stretch(1, left, right)
        stretch(2, bottom, top)
    end
    for axis, key in ipairs {"wide", "tall"} do
        if place[key] then
            stretch(axis, place[key], place[key])
        end
    end
    return component "RectTransform" (fields)
end

-- Takes the named properties out of a table, and returns them.
function layout.take(spec, keys)
    local taken = {}
    for _, key in ipairs(keys) do
        taken[key], spec[key] = spec[key], nil
    end
    return taken
end

-- Makes a kind of widget. `build` gets the properties over their defaults, takes out those that are its own, and returns
-- the widget's parts and the name of its component, if it has one.
function layout.widget(defaults, build)
    return function(name)
        return function(spec)
            local properties, contents = merge(defaults), {}
            if spec.size or spec.at or spec.wide or spec.tall then
                properties.inset = nil
            end
            for key, value in pairs(spec) do
                (type(key) == "number" and contents or properties)[key] = value
            end
            local parts, class = build(properties, contents, name)
            local place = layout.take(properties, PLACING)
            class = layout.take(properties, {"as"}).as or class
            if not class and next(properties) then
                error(("'%s' means nothing to '%s'"):format(next(properties), name))
            end
            return objects.node(name) {
                active = place.active,
                layer = INTERFACE_LAYER,
                transform(place),
                class and component(class)(properties),
                (place.grow or place.rise or place.free) and component "LayoutElement" {
                    flexibleWidth = place.grow,
                    flexibleHeight = place.rise,
                    ignoreLayout = place.free,
                },
                parts,
            }
        end
    end
end

-- Holds other widgets, and shows nothing itself. Without a size it covers its parent.
layout.box = layout.widget({inset = 0}, function(_, contents)
    return contents
end)

-- Takes up the spare room of a row or column.
function layout.spacer()
    return layout.box "Spacer" {size = {0, 0}, grow = 1, rise = 1}
end

-- Without a size, a group is as large as its children. `padding` is a number or {left, top, right, bottom}.
local function group(class, defaults)
    return layout.widget(defaults, function(properties, contents)
        local left, top, right, bottom = table.unpack(sides(properties.padding or 0))
        properties.padding = {left = left, top = top, right = right, bottom = bottom}
        local fitWidth = not (properties.size or properties.inset or properties.wide or properties.grow)
        local fitHeight = not (properties.size or properties.inset or properties.tall or properties.rise)
        return {(fitWidth or fitHeight) and component "ContentFitter" {fitWidth = fitWidth, fitHeight = fitHeight}, contents}, class
    end)
end

layout.row = group("RowLayout", {spacing = theme.gap, alignment = "Center"})
layout.column = group("ColumnLayout", {spacing = theme.gap, alignment = "Top"})
layout.grid = group("GridLayout", {cellSize = theme.size.cell, spacing = {theme.gap, theme.gap}, alignment = "Top"})

return layout
