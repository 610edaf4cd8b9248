-- The bag: the hero with the eight worn pieces around, the hero's strength, and the unworn pieces and items below.

use "ui"

local color, gap = theme.color, theme.gap

-- Two columns of four positions, the hero between them, and four pieces a row of the list all fit between the
-- lobby's side bars.
local TILE = {150, 150}

local TEXT = {bag = 3625001, merge = 3625002, empty = 3625003, hp = 3625004, atk = 3625005, def = 3625006, power = 3625007}

-- A piece or an item on its tile: its position's sign in a corner, its level or count along the foot, and its badge.
local function tile(badge, contents)
    return {
        component "EquipItem" {quality = "Quality", icon = "Icon", num = "Num", lv = "Lv", m_Slot = "Slot", m_SlotBg = "SlotBg", m_btn = "."},
        component "Button" {},
        image "Quality" {inset = 0, sprite = "@Common/ItemQuality_10", raycastTarget = true},
        icon "Icon" {inset = 22},
        caption "Num" {inset = {10, 10, 16, 8}, alignment = "BottomRight", fontSize = theme.fontSize.small + 4},
        image "SlotBg" {size = {60, 60}, at = "topLeft", pos = {4, -4}, sprite = "@Common/eqback1", active = false,
            icon "Slot" {inset = 8, sprite = "@StorageWindow/Property1"}},
        caption "Lv" {size = {0, 44}, wide = 12, at = "bottom", pos = {0, 8}, alignment = "BottomLeft", fontSize = theme.fontSize.small - 2},
        redPoint "RedPoint" {id = badge, pos = {-4, -4}},
        contents,
    }
end

local piece = widget({size = TILE}, function(_, contents)
    return tile(101, contents)
end)

-- One worn position: the piece, an empty frame, or a lock while the position is closed.
local function position(index, x, y)
    return box("Position" .. index) {
        size = TILE, pos = {x, y},
        image "Empty" {inset = 0, sprite = "@Common/well_dark", raycastTarget = false,
            icon "Sign" {inset = 36, sprite = "@StorageWindow/Property" .. index, color = "#FFFFFF50"}},
        box "Full" (merge({inset = 0, active = false}, tile(102))),
        tapArea "Lock" {active = false,
            image "Shade" {inset = 0, sprite = "@Common/rounded", color = "#140C28B0", raycastTarget = false},
            icon "LockIcon" {sprite = "@Menu/lock", size = {72, 72}}},
    }
end

-- A property of the hero: its name over its value.
local function stat(name, label)
    return column(name .. "Box") {
        size = {175, 110}, spacing = 0,
        text(name .. "Label") {text = label, size = {175, 44}, color = color.faint, fontSize = theme.fontSize.small},
        caption(name) {size = {175, 62}, fontSize = theme.fontSize.button},
    }
end

window "StorageWindow" {
    lineNodeCount = 4,
    m_armedEquips = "ArmedEquips",
    m_equipScroll = "EquipScroll",
    m_empty = "Body/List/Empty",
    m_roleNode = "RoleNode",
    m_Title = "Body/Title",
    m_BtnMix = "BtnMix",
    image "Backdrop" {sprite = "UI/Texture/page.png", raycastTarget = true, cover = true},
    -- The lobby's side bars stand over the page's edges, so the page keeps between them.
    column "Body" {
        inset = {190, 470, 190, 270}, spacing = gap / 2,
        box "Hero" {
            size = {700, 680},
            component "Image" {sprite = "@Common/panel_dark"},
            image "Glow" {sprite = "@Common/glow", size = {460, 460}, pos = {0, 20}, color = "#FFE97A60"},
            -- The hero and the weapon in its hand keep between the two columns of positions.
            box "RoleNode" {size = {340, 480}, pos = {0, 20}, scale = 0.8},
            box "ArmedEquips" {
                inset = 0,
                position(1, -263, 240), position(2, -263, 80), position(3, -263, -80), position(4, -263, -240),
                position(5, 263, 240), position(6, 263, 80), position(7, 263, -80), position(8, 263, -240),
            },
        },
        row "Stats" {
            size = {700, 120}, spacing = 0,
            component "Image" {sprite = "@Common/well"},
            stat("HP", TEXT.hp), stat("ATK", TEXT.atk), stat("DEF", TEXT.def), stat("Power", TEXT.power),
        },
        box "Title" {
            size = {700, 110},
            caption "TitleText" {text = TEXT.bag, size = {220, 90}, at = "left", pos = {10, 0}, alignment = "Left", fontSize = theme.fontSize.title},
            button "Sort" {tone = "blue", size = {250, 104}, at = "right", pos = {-196, 0}, fontSize = theme.fontSize.small + 6},
            button "BtnMix" {tone = "green", text = TEXT.merge, size = {186, 104}, at = "right", pos = {0, 0}, fontSize = theme.fontSize.small + 6},
        },
        box "List" {
            size = {700, 0}, rise = 1,
            component "Image" {sprite = "@Common/panel"},
            loopList "EquipScroll" {
                inset = {0, 20, 0, 20}, spacing = gap / 2,
                box "Line" {
                    size = {700, 160},
                    list "ItemGroup" {inset = {26, 0, 26, 0}, spacing = 16, alignment = "Left", piece "Cell" {}},
                    box "Title" {inset = {24, 0, 24, 0}, active = false,
                        image "Rule" {size = {0, 6}, wide = 0, at = "bottom", pos = {0, 30}, sprite = "@Common/white", color = "#9C826280"},
                        caption "TitleText" {size = {600, 90}, at = "left", pos = {20, 0}, alignment = "Left", fontSize = theme.fontSize.button}},
                },
            },
            text "Empty" {text = TEXT.empty, inset = 0, color = color.faint, active = false},
        },
    },
    -- Back to the campaign's page, which takes this page's place.
    roundButton "BtnClose" {
        tone = "blue", icon = "@Common/arrow_left", size = {136, 136}, at = "bottomLeft", pos = {36, 210},
        component "OpenWindowOnClick" {m_targetWindow = "StageSelectWindow"},
    },
}

-- The hero as the bag shows it, holding its weapon at "slot/hand".
template("UI/Model/hero_101", box "hero_101" {
    size = {420, 560},
    image "Body" {sprite = "@Portrait/wizard", size = {420, 420}, pos = {0, -40}, preserveAspect = true},
    box "slot" {inset = 0, box "hand" {size = {0, 0}, pos = {115, -60}}},
})

-- The weapons in a hand: the hand is drawn over the grip, from the holder's own sprite. Each picture has its grip at
-- its lower left, raised to the upper right; the sword's lies the other way round, so it turns a half turn more.
local function weapon(name, sprite, turn)
    template("UI/Model/" .. name, box(name) {
        size = {0, 0},
        icon "Weapon" {sprite = sprite, size = {200, 200}, pos = {40, 60}, turn = turn or -20},
        box "_root" {inset = 0, box "slots" {inset = 0, box "slot_hand" {inset = 0,
            icon "_hand" {sprite = "@StorageWindow/hand", size = {88, 88}}}}},
    })
end

weapon("wand", "@Item/wand")
weapon("sword", "@Item/sword", 160)
weapon("bow", "@Item/bow")
weapon("trident", "@Item/trident")

-- Where an item can be had: the item and what is missing of it, then a row for each place, with a button that goes.
window "ResGetWayWindow" {
    m_Title = "Ribbon/Title",
    m_Item = "Item",
    dialog {
        tone = "blue", width = 940,
        row "ItemRow" {
            size = {840, 190}, spacing = gap,
            cell "Item" {},
            paragraph "Tips" {size = {640, 170}, grow = 0, alignment = "Left"},
        },
        list "GetWayList" {
            flow = "column", size = {840, 0}, spacing = gap / 2,
            component "ContentFitter" {fitHeight = true},
            box "Way" {
                size = {840, 130},
                component "Image" {sprite = "@Common/card"},
                text "tips" {size = {560, 110}, at = "left", pos = {30, 0}, alignment = "Left", fontSize = theme.fontSize.small + 4},
                button "BtnGo" {tone = "green", text = 3400006, size = {200, 104}, at = "right", pos = {-14, 0}},
            },
        },
    },
}

-- A tip of a change of strength: the power gained, then a line for each property, swelling in and fading away.
local function changeLine(name)
    return row(name) {
        size = {640, 92}, spacing = gap / 2,
        icon "icon" {size = {72, 72}},
        caption "propertyName" {size = {260, 80}, alignment = "Left"},
        caption "propertyValue" {size = {280, 80}, alignment = "Left"},
    }
end

window "PropertyChangeTipsWindow" {
    m_Obj = "Tip",
    -- It hangs from the top of the screen and rises towards it, over the top bar, or over the title of a window that
    -- stands in the middle, and clear of the tabs and buttons that such a window has there.
    list "Tip" {
        flow = "column", size = {700, 0}, at = "top", spacing = 0, active = false,
        -- It only tells: taps go through it to what lies below.
        component "Image" {sprite = "@Common/rounded", color = "#140C28C8", raycastTarget = false},
        component "ContentFitter" {fitHeight = true},
        component "CanvasGroup" {},
        component "Sequencer" {steps = {
            {target = "", property = "RectTransform.anchoredPosition", from = {0, -380}, to = {0, -220}, duration = 1.65},
            {target = "", property = "Transform.localScale", from = 0.6, to = 1, duration = 0.25, ease = "OutBack", withPrevious = true},
            {target = "", property = "CanvasGroup.alpha", from = 1, to = 0, duration = 0.4, delay = 1.25, withPrevious = true},
        }},
        changeLine "Line",
    },
}

-- The choices of a pack: a tile for each position, the options of the chosen one, and the description of the pick.
window "SelectRewardWindow" {
    m_SelectItemList = "Positions",
    m_ItemList = "Options",
    m_ItemDesc = "ItemDesc",
    dialog {
        title = 3625030, tone = "purple", width = 940,
        list "Positions" {
            size = {840, 200}, spacing = gap * 2,
            box "Position" {
                size = {180, 180},
                component "Image" {sprite = "@Common/white", color = "#00000000"},
                component "Button" {},
                image "Null" {inset = 0, sprite = "@Common/well_dark", raycastTarget = true,
                    icon "Ask" {sprite = "@Menu/help", inset = 50}},
                cell "item" {inset = 0},
                image "Select" {sprite = "@Common/select", inset = -12, active = false},
            },
        },
        box "Choices" {
            size = {840, 420},
            component "Image" {sprite = "@Common/well"},
            list "Options" {
                flow = "grid", inset = 24, columns = 4, spacing = {gap, gap}, alignment = "TopLeft",
                cell "Option" {component "Button" {}},
            },
        },
        paragraph "ItemDesc" {size = {840, 120}, grow = 0},
        button "BtnOk" {tone = "green", text = 1000018},
    },
}
