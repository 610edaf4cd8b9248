-- One piece of equipment: its page with its level, passives and the ways to wear, merge and reset it, and the
-- window that resets its level or breaks it down.

use "ui"

local color, gap = theme.color, theme.gap
local small = theme.fontSize.small

local TEXT = {
    title = 3630001, levelUp = 3630002, quick = 3630003, wear = 3630004, takeOff = 3630005, merge = 3630006,
    reset = 3630007, top = 3630008, passives = 3630009, resetLevel = 3630010, breakDown = 3630011, confirm = 3630012,
}

-- A price: the item's icon, and what is held of what is needed.
local function price(name, active)
    return box(name) {
        size = {280, 84}, active = active,
        component "Image" {sprite = "@Common/well_dark"},
        icon "Icon" {size = {72, 72}, at = "left", pos = {6, 0}},
        caption "Count" {inset = {86, 4, 10, 4}, alignment = "Left", fontSize = small},
    }
end

-- A passive: its text, the badge of the tier that opened it or a lock, and a shade while it is shut.
local function passive()
    return box "Passive" {
        size = {860, 80},
        component "Image" {sprite = "@Common/rounded", color = "#140C2870"},
        caption "Text" {
            inset = {100, 0, 20, 0}, alignment = "Left", fontSize = small,
            icon "unlock" {size = {60, 60}, at = "left", pos = {-86, 0}},
            icon "lock" {size = {60, 60}, at = "left", pos = {-86, 0}, active = false},
        },
        image "property" {sprite = "@Common/rounded", color = "#140C2860", active = false},
    }
end

window "EquipDetailWindow" {
    m_close = "BtnClose",
    m_showItem = "ShowItem",
    m_costNode = "CostPattern",
    m_equipQualityProperty = "Passives",
    dialog {
        title = TEXT.title, tone = "blue", width = 980,
        row "Top" {
            size = {900, 230}, spacing = 2 * gap,
            cell "ShowItem" {size = {200, 200}},
            column "Info" {
                size = {620, 230}, spacing = gap / 3,
                caption "equipName" {size = {620, 64}, alignment = "Left", fontSize = theme.fontSize.title - 6},
                row "QualityRow" {
                    size = {620, 56}, spacing = gap / 2,
                    image "equipQual" {size = {56, 56}, sprite = "@Setting/quality_1"},
                    caption "txtQual" {size = {240, 56}, alignment = "Left", fontSize = small},
                    caption "level" {size = {300, 56}, alignment = "Right", fontSize = small},
                },
                row "Property" {
                    size = {620, 70}, spacing = gap / 2,
                    icon "propertyIcon" {size = {60, 60}, sprite = "@Common/HP"},
                    caption "propertyValye" {size = {300, 60}, alignment = "Left"},
                },
            },
        },
        text "desc" {size = {880, 90}, alignment = "Left", fontSize = small},
        caption "_passives" {text = TEXT.passives, size = {880, 50}, fontSize = small},
        list "Passives" {flow = "column", spacing = gap / 3, passive()},
        row "costList" {size = {880, 90}, spacing = gap, price("Cost", true)},
        box "maxLvDesc" {size = {600, 84}, active = false, caption "_top" {text = TEXT.top, inset = 0, color = color.gold}},
        row "LevelButtons" {
            size = {880, 130}, spacing = gap,
            button "expand" {text = TEXT.levelUp, size = {300, 124}},
            button "quick" {tone = "orange", text = TEXT.quick, size = {300, 124}, redPoint "RedPoint" {id = 102}},
        },
        row "Buttons" {
            size = {880, 130}, spacing = gap,
            button "reset" {tone = "blue", text = TEXT.reset, size = {270, 124}},
            button "btnMix" {tone = "purple", text = TEXT.merge, size = {270, 124}},
            button "use" {tone = "green", text = TEXT.wear, size = {270, 124}, redPoint "RedPoint" {id = 101}},
            button "remove" {tone = "red", text = TEXT.takeOff, size = {270, 124}},
        },
        box "equipLvUp" {size = {1, 1}, free = true, active = false},
    },
    price("CostPattern", false),
}

window "EquipResetLvWindow" {
    m_close = "BtnClose",
    m_mainItem = "MainItem",
    m_returnList = "Returns",
    m_BtnSureEffect = "sure",
    m_Title = "Ribbon/Title",
    dialog {
        title = TEXT.resetLevel, tone = "blue",
        tabs "Kinds" {
            tab "ResetLvToggle" {text = TEXT.resetLevel},
            tab "DebaseToggle" {text = TEXT.breakDown},
        },
        row "Piece" {
            size = {780, 200}, spacing = gap,
            cell "MainItem" {},
            caption "ResetType" {size = {500, 80}, alignment = "Left", fontSize = theme.fontSize.button},
        },
        text "ReturnTips" {size = {780, 70}, fontSize = small},
        list "Returns" {spacing = gap, cell "Return" {}},
        caption "CannotResetTips" {size = {780, 60}, fontSize = small, color = color.gold},
        button "sure" {text = TEXT.confirm, component "UIColorEffect" {color = "#808080"}},
    },
}
