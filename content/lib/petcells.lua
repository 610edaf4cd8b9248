-- The pet widgets, for the pet windows to place:
--
--     local pets = require "petcells"
--     list "Pets" {flow = "grid", pets.card "Pet" {}}

local theme = require "theme"
local ui = require "ui"
local text = ui.text

local box, button, caption, icon, image, list, widget =
    ui.box, ui.button, ui.caption, ui.icon, ui.image, ui.list, ui.widget
local component = ui.component

local pets = {}

local small = theme.fontSize.small

local function cost(iconName, numName, spec)
    return box "_cost" (merge({
        size = {260, 64},
        icon(iconName) {size = {60, 60}, at = "left"},
        -- White: what is held comes coloured, red while it falls short.
        caption(numName) {size = {190, 56}, at = "left", pos = {66, 0}, alignment = "Left", fontSize = small},
    }, spec or {}))
end

local function looks()
    return {
        image "quality" {sprite = "@Pet/effect_10"},
        icon "icon" {size = {180, 180}, at = "top", pos = {0, -24}},
        icon "tag" {size = {52, 52}, at = "topLeft", pos = {8, -8}},
        caption "level" {size = {120, 44}, at = "topRight", pos = {-10, -8}, alignment = "Right", fontSize = small - 4},
    }
end

-- A pet of the list: locked with its activation, or active with its slots and fight mark.
pets.card = widget({size = {460, 420}}, function(_, contents)
    return {
        image "_bg" {sprite = "@Common/card"},
        box "_looks" {size = {240, 260}, at = "top", pos = {0, -10}, looks()},
        box "unlockGroup" {
            size = {460, 140}, at = "bottom",
            image "slotBg" {sprite = "@Common/well", size = {300, 70}, at = "left", pos = {16, 0}},
            list "slotList" {size = {300, 70}, at = "left", pos = {16, 0}, spacing = 6,
                box "Slot" {size = {60, 60}, image "icon" {sprite = "@Pet/effectmini_10"}}},
            -- On the card's top left, clear of its badge on the other corner.
            icon "fightMark" {sprite = "@Menu/battle", size = {64, 64}, at = "topLeft", pos = {16, 266}},
            button "detailBtn" {text = 3710006, size = {130, 90}, at = "right", pos = {-10, 0}, fontSize = small},
        },
        box "lockGroup" {
            size = {460, 150}, at = "bottom", active = false,
            image "_track" {sprite = "@Common/bar_track", size = {424, 30}, at = "top", pos = {0, -4}},
            image "progress" {sprite = "@Common/bar_green", size = {420, 26}, at = "topLeft", pos = {20, -6}},
            cost("costIcon", "costNum", {at = "bottomLeft", pos = {16, 12}}),
            button "activeBtn" {size = {200, 90}, at = "bottomRight", pos = {-10, 8},
                caption "activeText" {inset = {10, 8, 10, 20}, fontSize = small}},
        },
        contents,
    }, "PetComponent"
end)

-- A fight place: locked, empty with its button, or holding a pet.
pets.fightPlace = widget({size = {300, 380}}, function(_, contents)
    return {
        image "_bg" {sprite = "@Common/well"},
        ui.tapArea "openBtn" {
            size = {280, 280}, at = "top", pos = {0, -10},
            box "roleNode" {
                inset = 0,
                icon "icon" {size = {180, 180}, at = "top", pos = {0, -10}},
                text "name" {size = {280, 44}, at = "bottom", pos = {0, 46}, fontSize = small - 4},
                text "level" {size = {280, 40}, at = "bottom", pos = {0, 6}, fontSize = small - 6},
            },
        },
        button "fightUpBtn" {icon = "@Common/plus", size = {160, 96}, at = "center", ui.redPoint "RedPoint" {id = 162}},
        button "fightDownBtn" {text = 3710007, tone = "red", size = {200, 80}, at = "bottom", pos = {0, 8}, fontSize = small},
        box "lockNode" {
            inset = 0, active = false,
            icon "_lock" {sprite = "@Menu/lock", size = {80, 80}, at = "center", pos = {0, 30}},
            text "lockText" {size = {280, 80}, at = "center", pos = {0, -50}, fontSize = small - 4},
        },
        contents,
    }, "FightPetComponent"
end)

-- An effect slot of a pet: locked until a pet level, then empty or holding an effect.
pets.slot = widget({size = {200, 220}}, function(_, contents)
    return {
        ui.tapArea "btn" {
            inset = 0,
            image "_bg" {sprite = "@Common/well"},
            box "unlockGroup" {
                inset = 0,
                box "emptyNode" {inset = 0, icon "_plus" {sprite = "@Common/plus", size = {80, 80}}},
                box "activeNode" {
                    inset = 0, active = false,
                    image "quality" {sprite = "@Pet/effect_10", size = {160, 160}, at = "top", pos = {0, -10}},
                    icon "icon" {size = {120, 120}, at = "top", pos = {0, -30}},
                    caption "level" {size = {180, 44}, at = "bottom", pos = {0, 6}, fontSize = small - 4},
                },
            },
            box "lockGroup" {
                inset = 0, active = false,
                icon "_lock" {sprite = "@Menu/lock", size = {72, 72}, at = "center", pos = {0, 20}},
                caption "lockText" {size = {180, 44}, at = "bottom", pos = {0, 10}, fontSize = small - 4},
            },
            box "vfxNode" {size = {1, 1}},
        },
        contents,
    }, "PetSlotComponent"
end)

-- A pet to choose for the line-up: a toggle of its list.
pets.choice = widget({size = {240, 280}}, function(_, contents)
    return {
        component "Image" {sprite = "@Common/card", raycastTarget = true},
        image "WhenOn" {sprite = "@Common/select", inset = -8},
        box "_looks" {size = {240, 260}, at = "top", looks()},
        icon "fightMark" {sprite = "@Menu/battle", size = {56, 56}, at = "bottomRight", pos = {-8, 8}},
        component "Toggle" {},
        contents,
    }, "ActivePetComponent"
end)

-- A pet factory: its name, counter and production, started, sped up or collected.
pets.factory = widget({size = {940, 400}}, function(_, contents)
    return {
        image "_bg" {sprite = "@Common/panel"},
        -- The panel's frame is some 30 units thick: the texts stand inside it.
        caption "name" {size = {500, 60}, at = "topLeft", pos = {48, -34}, alignment = "Left"},
        text "countDes" {size = {300, 44}, at = "topRight", pos = {-128, -40}, alignment = "Right", fontSize = small - 4},
        caption "count" {size = {80, 44}, at = "topRight", pos = {-42, -40}, alignment = "Right", fontSize = small},
        text "des" {size = {560, 80}, at = "topLeft", pos = {48, -98}, alignment = "TopLeft", fontSize = small - 6},
        box "progressNode" {
            size = {560, 60}, at = "bottomLeft", pos = {30, 120}, active = false,
            image "_track" {sprite = "@Common/bar_track", inset = 0},
            image "timeBar" {sprite = "@Common/bar_green", fill = "Horizontal", fillAmount = 0, inset = 5},
            caption "time" {inset = 0, fontSize = small - 4},
        },
        box "continuNode" {
            size = {560, 70}, at = "bottomLeft", pos = {30, 30}, active = false,
            ui.checkbox "continuToggle" {size = {80, 70}, at = "left"},
            caption "continuDes" {size = {460, 60}, at = "left", pos = {96, 0}, alignment = "Left", fontSize = small - 6},
        },
        box "_actions" {
            size = {300, 220}, at = "bottomRight", pos = {-20, 20},
            -- The start's price stands over its button and goes with it, so that a running, finished or locked
            -- factory shows no price of a start it doesn't offer.
            button "buyBtn" {size = {280, 100}, at = "bottom",
                caption "buyText" {inset = {10, 8, 10, 24}, fontSize = small}, ui.redPoint "RedPoint" {id = 187},
                cost("costIcon", "costNum", {at = "top", pos = {0, 110}})},
            button "speedBtn" {tone = "blue", size = {280, 100}, at = "bottom", active = false,
                icon "speedIcon" {size = {56, 56}, at = "left", pos = {20, 8}},
                caption "speedNum" {size = {180, 60}, at = "left", pos = {84, 8}, alignment = "Left", fontSize = small}},
            button "collectBtn" {text = 3710008, tone = "green", size = {280, 100}, at = "bottom", active = false,
                ui.redPoint "RedPoint" {id = 188}},
            image "greyBuyNode" {sprite = "@Common/button_grey", size = {280, 100}, at = "bottom", active = false},
        },
        box "runningVfxNode" {size = {1, 1}, at = "bottomRight", pos = {-160, 200}},
        box "startVfxNode" {size = {1, 1}, at = "bottomRight", pos = {-160, 200}},
        box "lockNode" {
            inset = 0, active = false,
            image "_veil" {sprite = "@Common/white", color = "#00000080"},
            icon "_lock" {sprite = "@Menu/lock", size = {90, 90}, at = "center", pos = {0, 40}},
            caption "lockText" {size = {800, 70}, at = "center", pos = {0, -40}, fontSize = small},
        },
        component "Sequencer" {},
        contents,
    }, "PetFactoryComponent"
end)

return pets
