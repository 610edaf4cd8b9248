-- What the journeys of the lobby's side bars measure: where things lie on the screen, and whether a bar's names are
-- drawn at full size and the bar clear of the stage's page.

local bars = {}

bars.FONT = 30 -- the size of a bar's names, theme.fontSize.small

-- Pixels to a unit of the canvas, which the lobby's window, spread over the whole screen, gives.
function bars.pixels_per_unit()
    return 2 * position "MainWindow" / get("MainWindow", "RectTransform.size")[1]
end

-- Where a node lies on the screen, in pixels: its middle, and half its width and height as drawn.
function bars.extent(path, scale)
    local size = get(path, "RectTransform.size")
    local x, y = position(path)
    return {x = x, y = y, halfWidth = size[1] * scale / 2, halfHeight = size[2] * scale / 2}
end

function bars.apart(a, b)
    return math.abs(a.x - b.x) >= a.halfWidth + b.halfWidth or math.abs(a.y - b.y) >= a.halfHeight + b.halfHeight
end

-- Whether `a` lies wholly within `b`.
function bars.inside(a, b)
    return math.abs(a.x - b.x) + a.halfWidth <= b.halfWidth and math.abs(a.y - b.y) + a.halfHeight <= b.halfHeight
end

-- Where the ink of a label lies on the screen, in pixels, as `extent` gives it.
function bars.ink(path, scale)
    for _, line in ipairs(layout(path)) do
        if line.text then
            return {x = line.x, y = line.y, halfWidth = line.width * scale / 2, halfHeight = line.height * scale / 2}
        end
    end
    error(path .. " shows no text")
end

-- Each name of `bar` that shows is drawn at full size and reads as a name, not as the time that its feature has left,
-- which stands over the foot of its icon; and each of `parts`, what the bar draws in, lies clear of each of `clearOf`.
-- Notes the names seen in `seen`.
function bars.expect_names_whole(bar, parts, clearOf, seen)
    local scale = bars.pixels_per_unit()
    local barScale = get(bar, "Transform.localScale")[1]
    for _, line in ipairs(layout(bar)) do
        if line.text and line.text ~= "" and not line.masked and not line.path:find "Time$" then
            expect(not line.text:find "%d", ("%q names a feature by a number, as the time it has left"):format(line.text))
            local drawn = line.shownSize * barScale * scale
            expect(drawn >= bars.FONT * scale - 0.5, ("%s drawn %.1f px high, %.1f at full size"):format(line.text,
                drawn, bars.FONT * scale))
            seen[line.text] = true
        end
    end
    for _, part in ipairs(parts) do
        for _, other in ipairs(clearOf) do
            expect(bars.apart(bars.extent(part, scale), bars.extent(other, scale)), part .. " clear of " .. other)
        end
    end
end

-- Puts away the gifts and offers that the returning player meets in the lobby, before a bar is looked at.
function bars.put_away_pop_ups()
    for _ = 1, 4 do
        wait(1)
        if exists "PushGiftWindow/BtnClose" then
            tap "PushGiftWindow/BtnClose"
            wait_gone "PushGiftWindow"
        end
    end
end

return bars
