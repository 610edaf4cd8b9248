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
    m_mainItem = "MainItem",
    m_returnList = "Returns",
    m_BtnSureEffect = "sure",
    m_Title = "Ribbon/Title",
    dialog {
        title = TEXT.resetLevel, tone = "blue",
        tabs "Kinds" {
            tab "ResetLvToggle" {text = TEXT.resetLevel, size = {300, 104}},
            tab "DebaseToggle" {text = TEXT.breakDown, size = {300, 104}},
        },
        row "Piece" {
            size = {780, 200}, spacing = gap,
            cell "MainItem" {leveled = true},
            caption "ResetType" {size = {500, 80}, alignment = "Left", fontSize = theme.fontSize.button},
        },
        text "ReturnTips" {size = {780, 70}, fontSize = small},
        list "Returns" {spacing = gap, cell "Return" {leveled = true}},
        caption "CannotResetTips" {size = {780, 60}, fontSize = small, color = color.gold},
        button "sure" {text = TEXT.confirm, component "UIColorEffect" {color = "#808080", colorFactor = 1}},
    },
}

-- The merge: the source and its result with what changes, the material places, and the pieces to choose from.
local MIX = {
    title = 3631001, choose = 3631002, quick = 3631003, merge = 3631004, pick = 3631005, none = 3631006,
    using = 3631007, filter = 3631008, all = 3631009, done = 3631010,
}

-- A piece on its frame of quality: only its icon and level, so that the frame is the quality's. It lets taps through
-- to the frame.
local function bareItem(size, contents)
    return box "EquipItem" {
        size = size,
        component "EquipItem" {icon = "Icon", lv = "Lv", num = "Num"},
        component "CanvasGroup" {blocksRaycasts = false},
        icon "Icon" {inset = 20},
        caption "Num" {inset = {10, 10, 16, 8}, alignment = "BottomRight", fontSize = small},
        caption "Lv" {size = {0, 44}, wide = 12, at = "bottom", pos = {0, 4}, alignment = "BottomLeft", fontSize = small - 2},
        contents,
    }
end

-- A piece shown large, on an empty well while there is none.
local function mixDisplay(name)
    return box(name) {
        size = {220, 220},
        image "_well" {inset = 0, sprite = "@Common/well_dark"},
        image "qual" {inset = 0, sprite = "@Common/well_dark", raycastTarget = true, component "Button" {}},
        bareItem({200, 200}),
    }
end

-- A tile of the list: the piece with its level, its lock while it cannot be chosen, its mark while chosen, and
-- "In use" while worn.
local function mixCell()
    return box "Piece" {
        size = {160, 160},
        component "EquipItem" {quality = "Quality", icon = "Icon", num = "Num", lv = "Lv"},
        component "Button" {},
        image "Quality" {inset = 0, sprite = "@Common/ItemQuality_10", raycastTarget = true},
        icon "Icon" {inset = 22},
        caption "Num" {inset = {10, 10, 16, 8}, alignment = "BottomRight", fontSize = small + 4},
        caption "Lv" {size = {0, 44}, wide = 12, at = "bottom", pos = {0, 8}, alignment = "BottomLeft", fontSize = small - 2},
        image "Select" {sprite = "@Common/select", inset = -12, active = false},
        image "Lock" {inset = 0, sprite = "@Common/rounded", color = "#140C28A0", active = false,
            icon "LockIcon" {sprite = "@Menu/lock", size = {64, 64}}},
        caption "using" {text = MIX.using, size = {160, 44}, at = "top", pos = {0, -6}, fontSize = small - 4, color = color.gold, active = false},
        redPoint "RedPoint" {id = 103, pos = {-4, -4}},
    }
end

local function filterToggle(name, text)
    return tab(name) {text = text, size = {200, 96}}
end

window "EquipMixWindow" {
    m_equipScroll = "equipScroll",
    m_toggles = "choosePanel/Panel/toggles",
    m_close = "choosePanel/Panel/close",
    m_AddList = "AddList",
    m_PropertyChangeList = "PropertyChangeList",
    m_MixCostIconList = "m_MixCostIconList",
    dialog {
        title = MIX.title, tone = "green", width = 1000, close = "back",
        row "Top" {
            size = {900, 240}, spacing = 3 * gap,
            mixDisplay "MainFrom",
            icon "_arrow" {sprite = "@Common/arrow_right", size = {90, 90}, color = color.gold},
            box "To" {size = {220, 220}, mixDisplay "MainTo", tapArea "clickTo" {}},
        },
        caption "EquipName" {size = {900, 60}},
        text "m_SelectEquipTips" {text = MIX.pick, size = {900, 110}, color = color.faint},
        column "EquipProperty" {
            size = {900, 0}, spacing = gap / 3,
            component "ContentFitter" {fitHeight = true},
            list "PropertyChangeList" {
                flow = "column", size = {900, 0}, spacing = gap / 4,
                component "ContentFitter" {fitHeight = true},
                row "Change" {
                    size = {820, 60}, spacing = gap / 2,
                    component "Image" {sprite = "@Common/rounded", color = "#140C2860"},
                    caption "propertyName" {size = {300, 56}, alignment = "Left", fontSize = small},
                    caption "StartValue" {size = {180, 56}, fontSize = small},
                    icon "_to" {sprite = "@Common/arrow_right", size = {44, 44}},
                    caption "EndValue" {size = {180, 56}, fontSize = small, color = color.gold},
                },
            },
            list "AddList" {
                size = {900, 190}, spacing = gap,
                box "Place" {
                    size = {180, 180},
                    image "qual" {inset = 0, sprite = "@Common/well_dark", raycastTarget = true, component "Button" {}},
                    bareItem({170, 170}, image "Lock" {inset = 0, sprite = "@Common/rounded", color = "#140C2890",
                        icon "Plus" {sprite = "@Menu/lock", size = {56, 56}}}),
                },
            },
        },
        row "mixDescObj" {
            size = {900, 70}, spacing = gap / 2,
            list "m_MixCostIconList" {size = {160, 64}, spacing = 4, icon "Mark" {size = {56, 56}, sprite = "@StorageWindow/Property1"}},
            text "mixDesc" {size = {720, 64}, alignment = "Left", fontSize = small},
        },
        box "Pieces" {
            size = {900, 640},
            component "Image" {sprite = "@Common/well"},
            loopList "equipScroll" {
                inset = 16, flow = "grid", cellSize = {160, 160}, columns = 5, spacing = {8, 12}, padding = {4, 4, 4, 4},
                mixCell(),
            },
            text "empty" {text = MIX.none, inset = 0, color = color.faint, active = false},
        },
        row "Buttons" {
            size = {900, 130}, spacing = gap,
            button "choose" {tone = "blue", text = MIX.choose, size = {280, 124}},
            button "quick" {tone = "orange", text = MIX.quick, size = {280, 124}},
            button "mix" {tone = "green", text = MIX.merge, size = {280, 124}},
        },
    },
    box "choosePanel" {
        inset = 0, active = false,
        image "Shade" {inset = 0, sprite = "@Common/white", color = theme.color.veil, raycastTarget = true},
        column "Panel" {
            size = {760, 0}, padding = {40, 40, 40, 40}, spacing = gap,
            component "Image" {sprite = "@Common/panel"},
            component "ContentFitter" {fitHeight = true},
            caption "_title" {text = MIX.filter, size = {680, 70}},
            grid "toggles" {
                size = {680, 320}, cellSize = {200, 96}, spacing = {20, 16}, alignment = "Top",
                component "ToggleGroup" {},
                filterToggle("All", MIX.all),
                filterToggle("Slot1", 3631011), filterToggle("Slot2", 3631012), filterToggle("Slot3", 3631013),
                filterToggle("Slot4", 3631014), filterToggle("Slot5", 3631015), filterToggle("Slot6", 3631016),
                filterToggle("Slot7", 3631017), filterToggle("Slot8", 3631018),
            },
            button "close" {tone = "green", text = MIX.done, size = {280, 124}},
        },
    },
    image "m_Mask" {inset = 0, sprite = "@Common/white", color = "#00000000", raycastTarget = true, active = false},
}
