-- The partner pages, for the partner windows to place:
--
--     local partners = require "partnercells"
--     partners.roster "MainPage" {}, partners.growth "GrowPage" {active = false}
--     row "Ladder" {partners.fight "Fight1" {}, partners.fight "Fight2" {}, ...}

local theme = require "theme"
local ui = require "ui"
local text = ui.text

local box, button, caption, cell, column, icon, image, list, row, widget =
    ui.box, ui.button, ui.caption, ui.cell, ui.column, ui.icon, ui.image, ui.list, ui.row, ui.widget
local component = ui.component

local partners = {}

local small = theme.fontSize.small

local function star(size)
    return box "Star" {size = {size, size}, icon "icon" {inset = 0, sprite = "@Collection/collection_star_1"}}
end

local function stars(name, size, spec)
    return list(name)(merge({spacing = 0, star(size)}, spec))
end

local function lock(name, size)
    return box(name) {active = false, icon "_lock" {sprite = "@Menu/lock", size = {size, size}}}
end

-- A head of the roster, a toggle of its list: head, level, lock and stars.
partners.head = widget({size = {170, 210}}, function(_, contents)
    return {
        component "Image" {sprite = "@Common/card", raycastTarget = true},
        image "WhenOn" {sprite = "@Common/select", inset = -8},
        icon "head" {size = {140, 140}, at = "top", pos = {0, -10}},
        text "level" {size = {80, 40}, at = "topLeft", pos = {6, -4}, fontSize = small - 4, alignment = "Left"},
        stars("starList", 30, {size = {160, 32}, at = "bottom", pos = {0, 16}}),
        lock("lock", 64),
        component "Toggle" {},
        contents,
    }, "PartnerInfo"
end)

-- A skill of the selected partner; a tap opens its review.
local function skill(name)
    return ui.tapArea(name) {
        size = {900, 150},
        image "_bg" {sprite = "@Common/well"},
        icon "icon" {size = {120, 120}, at = "left", pos = {16, 0}},
        icon "skillTag" {size = {48, 48}, at = "left", pos = {100, 40}, active = false},
        caption "name" {size = {700, 50}, at = "topLeft", pos = {160, -14}, alignment = "Left"},
        text "skilldec" {size = {700, 70}, at = "topLeft", pos = {160, -66}, alignment = "Left", fontSize = small - 4},
    }
end

-- The roster: the heads, and the selected partner's lock, or its skills and the buttons to its growth tabs: a partner
-- not yet found has nothing to grow.
partners.roster = widget({size = {1000, 1300}}, function(properties, contents)
    local own = ui.take(properties, {"levelBadge", "starBadge", "headBadge"})
    return {
        list "partnerList" {
            size = {960, 440}, at = "top", pos = {0, -10}, flow = "grid", columns = 5, cellSize = {180, 220},
            -- Not named "Head": the cell would bind its own picture field to itself.
            partners.head "Partner" {ui.redPoint "RedPoint" {id = own.headBadge}},
            component "ToggleGroup" {},
        },
        box "lockNode" {size = {900, 300}, at = "top", pos = {0, -480}, active = false,
            icon "_lock" {sprite = "@Menu/lock", size = {96, 96}, at = "top"},
            caption "lockText" {size = {900, 120}, at = "bottom", fontSize = small},
        },
        box "unlockGroup" {size = {1000, 1300},
            list "skillList" {size = {900, 320}, at = "top", pos = {0, -480}, flow = "column", spacing = 16, skill "Skill"},
            row "_buttons" {
                size = {900, 130}, at = "bottom", pos = {0, 30}, spacing = 60,
                button "levelBtn" {text = 3710001, ui.redPoint "RedPoint" {id = own.levelBadge}},
                button "starBtn" {text = 3710002, tone = "blue", ui.redPoint "RedPoint" {id = own.starBadge}},
            },
        },
        contents,
    }, "PartnerMainPageComponent"
end)

-- A property: its icon, its value and, with `next`, its value after the step.
local function property(name, next)
    return box(name) {
        size = {440, 60},
        icon "icon" {size = {56, 56}, at = "left"},
        caption "value" {size = {150, 56}, at = "left", pos = {70, 0}, alignment = "Left"},
        next and icon "_arrow" {sprite = "@Common/arrow_up", size = {44, 44}, at = "left", pos = {230, 0}, turn = 90},
        next and caption "newValue" {size = {150, 56}, at = "left", pos = {290, 0}, alignment = "Left", color = "#8be36a"},
    }
end

local function cost(name)
    return box(name) {
        size = {220, 70},
        icon "icon" {size = {64, 64}, at = "left"},
        caption "num" {size = {150, 60}, at = "left", pos = {70, 0}, alignment = "Left", fontSize = small},
    }
end

-- The growth page of one partner: a level tab and a star tab.
partners.growth = widget({size = {1000, 1100}}, function(properties, contents)
    local own = ui.take(properties, {"levelBadge", "starBadge"})
    return {
        row "_tabs" {
            size = {600, 110}, at = "top", spacing = 30,
            button "levelTab" {text = 3710001, size = theme.size.tab, ui.redPoint "RedPoint" {id = own.levelBadge}},
            button "starTab" {text = 3710002, tone = "blue", size = theme.size.tab, ui.redPoint "RedPoint" {id = own.starBadge}},
        },
        box "levelPage" {
            size = {1000, 960}, at = "bottom",
            image "_bg" {sprite = "@Common/panel"},
            box "normalGroup" {
                inset = 30,
                caption "curLevel" {size = {300, 70}, at = "top", pos = {-220, -10}},
                icon "_arrow" {sprite = "@Common/arrow_up", size = {56, 56}, at = "top", pos = {0, -16}, turn = 90},
                caption "nextLevel" {size = {300, 70}, at = "top", pos = {220, -10}},
                column "_props" {size = {460, 140}, at = "top", pos = {0, -110}, spacing = 20,
                    property("prop1", true), property("prop2", true)},
                box "lockGroup" {size = {900, 200}, at = "bottom", pos = {0, 20}, active = false,
                    caption "lockText" {inset = 0, fontSize = small}},
                box "unlockGroup" {
                    size = {900, 260}, at = "bottom", pos = {0, 20},
                    row "_costs" {size = {480, 80}, at = "top", spacing = 20, cost "cost1", cost "cost2"},
                    button "levelUpBtn" {text = 3710003, at = "bottom", ui.redPoint "RedPoint" {id = own.levelBadge}},
                    button "breakBtn" {text = 3710004, tone = "red", wrap = false, at = "bottom", active = false},
                },
            },
            box "maxGroup" {
                inset = 30, active = false,
                caption "maxLevel" {size = {400, 70}, at = "top", pos = {0, -10}},
                column "_maxProps" {size = {460, 140}, at = "top", pos = {0, -110}, spacing = 20,
                    property("maxProp1"), property("maxProp2")},
                caption "_top" {text = 1000469, size = {900, 80}, at = "bottom", pos = {0, 60}},
            },
        },
        box "starPage" {
            size = {1000, 960}, at = "bottom", active = false,
            image "_bg" {sprite = "@Common/panel"},
            box "starNormalGroup" {
                inset = 30,
                stars("oldStarList", 70, {size = {400, 80}, at = "top", pos = {-230, -20}}),
                icon "_arrow" {sprite = "@Common/arrow_up", size = {56, 56}, at = "top", pos = {0, -30}, turn = 90},
                stars("newStarList", 70, {size = {400, 80}, at = "top", pos = {230, -20}}),
                caption "oldEffect" {size = {420, 220}, at = "top", pos = {-230, -130}, fontSize = small},
                caption "newEffect" {size = {420, 220}, at = "top", pos = {230, -130}, fontSize = small, color = "#8be36a"},
                row "_costs" {size = {480, 80}, at = "bottom", pos = {0, 170}, spacing = 20, cost "starCost1", cost "starCost2"},
            },
            box "starMaxGroup" {
                inset = 30, active = false,
                stars("maxStarList", 80, {size = {450, 90}, at = "top", pos = {0, -20}}),
                caption "maxEffect" {size = {900, 240}, at = "top", pos = {0, -140}, fontSize = small},
                caption "_top" {text = 1000469, size = {900, 80}, at = "bottom", pos = {0, 60}},
            },
            button "starUpBtn" {text = 3710005, at = "bottom", pos = {0, 50}, ui.redPoint "RedPoint" {id = own.starBadge}},
        },
        contents,
    }, "PartnerGrowPageComponent"
end)

-- A battle of a partner's ladder: its level, the skill it teaches or its reward, and its state. The partner, the lock or
-- the won mark stands in the middle, and what the lock waits for in a band of its own under it.
partners.fight = widget({size = {230, 420}}, function(_, contents)
    return {
        image "_bg" {sprite = "@Common/card"},
        ui.text "level" {size = {220, 50}, at = "top", pos = {0, -10}, fontSize = small},
        -- Under the partner, who stands in front of the lock while the battle waits for the partner's level.
        box "lockGroup" {
            size = {230, 210}, at = "top", pos = {0, -60}, active = false,
            icon "_lock" {sprite = "@Menu/lock", size = {72, 72}, at = "top", pos = {0, -39}},
            ui.text "lockText" {size = {220, 60}, at = "bottom", fontSize = small - 6},
        },
        box "unlockGroup" {
            size = {230, 150}, at = "top", pos = {0, -60},
            box "currentGroup" {inset = 0, image "_glow" {sprite = "@Common/glow", inset = -10}},
            -- The partner's model is drawn for a whole page; here it stands at a fraction of that.
            box "roleNode" {size = {1, 1}, at = "center", scale = 0.34},
        },
        ui.tapArea "skill" {
            size = {130, 130}, at = "bottom", pos = {0, 20},
            image "_frame" {sprite = "@Common/ItemQuality_40"},
            icon "skillIcon" {inset = 18},
            caption "_tag" {text = 3626015, fontSize = small - 8, alignment = "BottomRight", inset = {8, 8, 12, 6}},
        },
        cell "item" {at = "bottom", pos = {0, 20}, size = {130, 130}},
        -- A won battle's mark takes the place of the lock.
        box "finish" {
            size = {96, 96}, at = "top", pos = {0, -87}, active = false,
            image "_round" {sprite = "@Common/round_yellow", inset = 0},
            icon "_check" {sprite = "@Common/check", inset = 10},
        },
        contents,
    }, "PartnerFightComponent"
end)

-- A partner's small portrait, a button of a list to choose from: head, level, the stars of its block of five, its first
-- skill, and the marks of selection and of a lock.
partners.portrait = widget({size = {170, 210}}, function(_, contents)
    return {
        component "Image" {sprite = "@Common/card", raycastTarget = true},
        image "selected" {sprite = "@Common/select", inset = -8, active = false},
        -- The level and the skill share the card's top, so that neither covers the head below them.
        icon "role_icon" {size = {120, 120}, at = "top", pos = {0, -42}},
        text "role_lv_text" {size = {80, 40}, at = "topLeft", pos = {6, -4}, fontSize = small - 4, alignment = "Left"},
        stars("starList", 30, {size = {160, 32}, at = "bottom", pos = {0, 16}}),
        box "skill_bg" {
            size = {48, 48}, at = "topRight", pos = {-4, -2},
            image "_round" {sprite = "@Common/round_yellow", inset = 0},
            icon "skill_icon" {inset = 4},
            icon "skill_tag" {size = {22, 22}, at = "topRight", active = false},
        },
        box "lockGo" {
            inset = 0, active = false,
            image "_veil" {sprite = "@Common/rounded", color = "#140C28A0", inset = 0},
            icon "_lock" {sprite = "@Menu/lock", size = {64, 64}},
        },
        component "Button" {},
        contents,
    }, "PartnerHeadItem"
end)

return partners
