-- The leader and medal widgets, for the leader, bond and medal windows to place:
--
--     local masters = require "mastercells"
--     list "Skills" {masters.skill "Skill" {}}

local collections = require "collectioncells"
local theme = require "theme"
local ui = require "ui"
local text = ui.text

local box, button, caption, cell, icon, image, list, widget =
    ui.box, ui.button, ui.caption, ui.cell, ui.icon, ui.image, ui.list, ui.widget

local masters = {}

local small = theme.fontSize.small

local function line(name)
    return box(name) {size = {420, 44}, text "_text" {inset = 0, alignment = "Left", fontSize = small - 4}}
end

-- An item that leaders are fed: the item, its name and count, how often it was fed, what it gives.
masters.evolveItem = widget({size = {940, 240}}, function(_, contents)
    return {
        image "_bg" {sprite = "@Common/well"},
        cell "item" {at = "left", pos = {24, 10}},
        caption "name" {size = {360, 50}, at = "topLeft", pos = {210, -16}, alignment = "Left"},
        text "owned" {size = {360, 44}, at = "topLeft", pos = {210, -70}, alignment = "Left", fontSize = small - 4},
        text "limit" {size = {360, 44}, at = "topLeft", pos = {210, -118}, alignment = "Left", fontSize = small - 4},
        text "limitNote" {size = {700, 40}, at = "bottomLeft", pos = {24, 8}, alignment = "Left", fontSize = small - 8},
        list "propList" {size = {340, 160}, at = "topRight", pos = {-20, -16}, flow = "column", spacing = 4, line "Prop"},
        contents,
    }, "MasterEvolveItemComponent"
end)

-- A leader's skill as an icon on its frame.
masters.skill = widget({size = {170, 220}}, function(_, contents)
    return {
        ui.tapArea "btn" {
            size = {170, 170}, at = "top",
            image "bg" {sprite = "@Common/disc"},
            icon "icon" {inset = 24},
            caption "level" {size = {120, 40}, at = "bottomRight", pos = {-4, 4}, alignment = "Right", fontSize = small - 6},
        },
        caption "name" {size = {170, 44}, at = "bottom", fontSize = small - 6},
        contents,
    }, "MasterSkillComponent"
end)

-- A leader's skill as a line with its description and its level-up.
masters.skillLine = widget({size = {940, 190}}, function(_, contents)
    return {
        image "_bg" {sprite = "@Common/well"},
        caption "name" {size = {520, 50}, at = "topLeft", pos = {24, -14}, alignment = "Left"},
        caption "level" {size = {160, 50}, at = "topLeft", pos = {560, -14}, alignment = "Left", fontSize = small},
        caption "des" {size = {640, 100}, at = "bottomLeft", pos = {24, 14}, alignment = "TopLeft", fontSize = small - 6},
        box "lockNode" {size = {220, 120}, at = "right", pos = {-20, 0}, active = false,
            icon "_lock" {sprite = "@Menu/lock", size = {56, 56}, at = "top"},
            caption "lockText" {size = {220, 50}, at = "bottom", fontSize = small - 8}},
        box "maxNode" {size = {220, 120}, at = "right", pos = {-20, 0}, active = false,
            caption "_top" {text = 1000469, inset = 0, fontSize = small - 6}},
        button "levelUpBtn" {text = 3710003, size = {220, 96}, at = "right", pos = {-20, 0}},
        contents,
    }, "MasterSkillInfo"
end)

-- A bond between leaders: its title, property, members and activation, with its badge `badge`.
masters.bond = widget({size = {940, 420}}, function(properties, contents)
    local own = ui.take(properties, {"badge"})
    return {
        image "_bg" {sprite = "@Common/panel"},
        caption "title" {size = {600, 60}, at = "topLeft", pos = {30, -24}, alignment = "Left"},
        caption "prop" {size = {600, 50}, at = "topLeft", pos = {30, -84}, alignment = "Left", fontSize = small},
        list "members" {size = {880, 190}, at = "top", pos = {0, -140},
            collections.member "Member" {as = "TrammalMasterComponent", leader = true}},
        text "desc" {size = {560, 60}, at = "bottomLeft", pos = {30, 24}, alignment = "Left", fontSize = small - 4},
        caption "activated" {size = {240, 60}, at = "bottomRight", pos = {-24, 30}, color = "#8be36a", active = false},
        button "activeBtn" {tone = "green", icon = "@Common/plus", size = {240, 96}, at = "bottomRight", pos = {-24, 16},
            ui.redPoint "RedPoint" {id = own.badge}},
        box "vfx_node" {size = {1, 1}},
        contents,
    }, "MasterTrammalGroupComponent"
end)

-- A level of the medal: icon, name, level, stars and what it gives.
masters.medal = widget({size = {300, 520}}, function(_, contents)
    return {
        image "_bg" {sprite = "@Common/card"},
        icon "icon" {size = {160, 160}, at = "top", pos = {0, -20}},
        caption "level" {size = {80, 50}, at = "topRight", pos = {-10, -10}},
        caption "name" {size = {280, 50}, at = "top", pos = {0, -190}, fontSize = small},
        list "starList" {size = {280, 40}, at = "top", pos = {0, -244}, spacing = 0,
            box "Star" {size = {40, 40}, icon "icon" {inset = 0, sprite = "@Collection/collection_star_1"}}},
        list "propList" {size = {280, 200}, at = "bottom", pos = {0, 16}, flow = "column", spacing = 4,
            box "Prop" {size = {280, 40}, text "_text" {inset = 0, fontSize = small - 8}}},
        contents,
    }, "MedalInfoItem"
end)

return masters
