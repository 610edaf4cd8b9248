-- The refinement of the eight positions, and the resonances that every position earns together.

use "ui"

local color, gap = theme.color, theme.gap
local small = theme.fontSize.small

local TEXT = {title = 3670001, refine = 3670002, many = 3670003, breakUp = 3670004, resonance = 3670005,
    now = 3670006, next = 3670007}

-- A position: the piece worn there, or its empty frame, and its stage and level under it.
local function position()
    return box "Slot" {
        size = {200, 240},
        component "EquipRefineComponent" {m_Item = "Item", m_Empty = "Empty", m_LvText = "LvText", m_Toggle = "."},
        component "Toggle" {whenOn = "WhenOn"},
        component "Image" {sprite = "@Common/white", color = "#00000000"},
        image "WhenOn" {sprite = "@Common/select", size = {190, 190}, at = "top", pos = {0, 5}},
        image "Empty" {sprite = "@Common/well_dark", size = {168, 168}, at = "top", pos = {0, -10},
            icon "Sign" {inset = 36, color = "#FFFFFF50"}},
        cell "Item" {at = "top", pos = {0, -10}},
        text "LvText" {size = {200, 50}, at = "bottom", fontSize = small - 6},
        redPoint "RedPoint" {id = 192},
    }
end

local function propertyList(name)
    return list(name) {flow = "column", size = {360, 0}, spacing = 4,
        box "Line" {size = {360, 50}, caption "_text" {inset = 0, alignment = "Left", fontSize = small}}}
end

window "EquipRefineWindow" {
    m_EquipList = "Slots",
    m_PropertyBaseList = "BaseProps",
    m_PropertyNextList = "NextProps",
    m_PropertyImgList = "Arrows",
    m_BtnPreveiw = "BtnPreview",
    m_EffectNode = "Effect",
    m_CostList = "Costs",
    dialog {
        title = TEXT.title, tone = "purple", width = 1000,
        grid "Slots" {cellSize = {200, 240}, columns = 4, spacing = {gap, gap}, size = {860, 500},
            component "ToggleGroup" {}, component "CommonList" {m_Item = "Slot"}, position()},
        row "Levels" {
            size = {920, 260}, spacing = gap,
            column "Base" {size = {380, 260}, spacing = 4,
                caption "BaseLv" {size = {360, 56}, color = color.gold}, propertyList "BaseProps"},
            list "Arrows" {flow = "column", size = {80, 200}, spacing = 4,
                icon "Arrow" {sprite = "@Common/arrow_right", size = {50, 50}}},
            column "Next" {size = {380, 260}, spacing = 4,
                caption "NextLv" {size = {360, 56}, color = color.gold}, propertyList "NextProps"},
        },
        list "Costs" {
            spacing = gap,
            largeCostBadge("Cost"),
        },
        row "Buttons" {
            size = {920, 130}, spacing = gap,
            button "BtnRefine" {text = TEXT.refine, size = {300, 124}},
            button "BtnRefine10" {tone = "orange", text = TEXT.many, size = {300, 124}, redPoint "RedPoint" {id = 192}},
            button "BtnBreak" {tone = "red", text = TEXT.breakUp, wrap = false, size = {300, 124}, redPoint "RedPoint" {id = 192}},
        },
        row "Resonance" {
            size = {920, 110}, spacing = gap,
            text "Trammels" {size = {620, 100}, alignment = "Left", fontSize = small},
            button "BtnPreview" {tone = "blue", text = TEXT.resonance, size = {260, 100}},
        },
        box "Effect" {size = {1, 1}, free = true},
    },
}

window "EquipTrammalWindow" {
    m_ListTrammal = "Resonances",
    dialog {
        title = TEXT.resonance, tone = "blue",
        list "Resonances" {
            flow = "column", spacing = gap,
            box "Resonance" {
                size = {780, 150},
                component "EquipTrammalComponent" {m_Title = "Title", m_State = "State", m_Property = "Property"},
                component "Image" {sprite = "@Common/card"},
                text "Title" {size = {500, 60}, at = "topLeft", pos = {24, -14}, alignment = "Left"},
                text "Property" {size = {500, 50}, at = "bottomLeft", pos = {24, 16}, alignment = "Left", fontSize = small},
                text "State" {size = {220, 60}, at = "right", pos = {-20, 0}, fontSize = small, color = color.faint},
            },
        },
    },
}
