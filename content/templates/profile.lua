-- The player's profile: the portrait in its frame, the name and the region, and the portraits and frames to wear.

use "ui"

local color, gap = theme.color, theme.gap

local TEXT = {
    title = 3625040, portraits = 3625041, frames = 3625042, use = 3625043, allBonuses = 3625044, rename = 3625045,
    region = 3625046, bonusHelp = 3625047, bonusTitle = 3625048, ok = 1000018, nameHint = 3625049,
    chooseRegion = 3625050,
}

-- A portrait or frame to choose: its picture, a lock while it is not owned, and a ribbon while it is worn.
local choice = widget({size = {150, 150}}, function(_, contents)
    return {
        component "Image" {sprite = "@Common/well_dark", raycastTarget = true},
        component "Button" {},
        icon "Icon" {inset = 12},
        image "Lock" {inset = 0, sprite = "@Common/rounded", color = "#140C2890", raycastTarget = false, active = false,
            icon "LockIcon" {sprite = "@Menu/lock", size = {56, 56}, at = "bottomRight", pos = {-4, 4}}},
        image "Image" {size = {150, 44}, at = "bottom", sprite = "@Common/rounded", color = theme.tone.green[3], active = false,
            caption "InUse" {inset = 0, fontSize = theme.fontSize.small - 4}},
        image "select" {sprite = "@Common/select", inset = -10, active = false},
        redPoint "RedPoint" {id = 149, pos = {-4, -4}},
        contents,
    }
end)

local function line(name, width, tint)
    return text(name) {size = {width, 56}, fontSize = theme.fontSize.small + 4, alignment = "Left", color = tint or color.text}
end

-- A panel over the window, with a list or a text and a way back.
local function overlay(name, body, close)
    return box(name) {
        free = true, size = {880, 640}, active = false,
        component "Image" {sprite = "@Common/panel_dark", raycastTarget = true},
        body,
        button(close) {tone = "blue", text = TEXT.ok, size = {240, 104}, at = "bottom", pos = {0, 30}},
    }
end

window "PlayerHeadWindow" {
    m_PlayerHeadIcon = "PlayerHeadIcon",
    m_HeadFrame = "HeadFrame",
    m_region_icon = "RegionIcon",
    m_region_btn = "BtnRegion",
    m_ScrollRect = "Bonuses",
    m_PropertyList = "PropertyList",
    m_AllPropertyList = "AllPropertyList",
    m_PropertyAll = "PropertyAll",
    m_PropertyDesc = "PropertyDesc",
    dialog {
        title = TEXT.title, tone = "blue", width = 980,
        row "Header" {
            size = {880, 220}, spacing = gap,
            box "Portrait" {
                size = {200, 200},
                image "PlayerHeadIcon" {size = {160, 160}, sprite = "@Portrait/wizard", preserveAspect = true},
                image "HeadFrame" {inset = 0, sprite = "@Head/frame_1"},
            },
            column "Who" {
                size = {640, 200}, spacing = gap / 2, alignment = "Left",
                row "NameRow" {
                    size = {640, 96}, spacing = gap, alignment = "Left",
                    caption "PlayerName" {size = {400, 80}, alignment = "Left", fontSize = theme.fontSize.button},
                    button "BtnRename" {tone = "blue", text = TEXT.rename, size = {200, 92}, fontSize = theme.fontSize.small + 4},
                },
                row "RegionRow" {
                    size = {640, 96}, spacing = gap, alignment = "Left",
                    image "RegionIcon" {size = {96, 72}, preserveAspect = true},
                    button "BtnRegion" {tone = "purple", text = TEXT.region, size = {200, 92}, fontSize = theme.fontSize.small + 4},
                },
            },
        },
        tabs "Tabs" {
            size = {880, 104},
            tab "ToggleHead" {text = TEXT.portraits, isOn = true, redPoint "RedPoint" {id = 150}},
            tab "ToggleHeadFrame" {text = TEXT.frames, isOn = false, redPoint "RedPoint" {id = 150}},
        },
        box "Choices" {
            size = {880, 360},
            component "Image" {sprite = "@Common/well"},
            list "HeadList" {
                flow = "grid", inset = 20, columns = 5, spacing = {18, 18}, cellSize = {150, 150}, alignment = "TopLeft",
                choice "Head" {},
            },
        },
        box "Detail" {
            size = {880, 300},
            component "Image" {sprite = "@Common/card"},
            image "QualityIcon" {size = {220, 64}, at = "topLeft", pos = {24, -20}, sprite = "@Common/rounded"},
            caption "QualityName" {size = {220, 64}, at = "topLeft", pos = {24, -20}, fontSize = theme.fontSize.small + 4},
            text "TxtDesc" {size = {560, 64}, at = "topLeft", pos = {270, -20}, alignment = "Left", color = color.faint, fontSize = theme.fontSize.small + 2},
            scrollList "Bonuses" {size = {600, 120}, at = "topLeft", pos = {24, -100}, list = "PropertyList", spacing = 4, line("Line", 600)},
            roundButton "BtnPropertyDesc" {tone = "purple", icon = "@Menu/help", size = {80, 80}, at = "topRight", pos = {-20, -20}},
            button "BtnPropertyAll" {tone = "blue", text = TEXT.allBonuses, size = {260, 100}, at = "bottomLeft", pos = {24, 20}, fontSize = theme.fontSize.small + 4},
            button "BtnUse" {tone = "green", text = TEXT.use, size = {240, 100}, at = "bottomRight", pos = {-24, 20}, active = false},
        },
        overlay("PropertyAll", {
            caption "AllTitle" {text = TEXT.bonusTitle, size = {800, 80}, at = "top", pos = {0, -30}},
            scrollList "AllBonuses" {
                size = {800, 380}, at = "top", pos = {0, -120},
                list = "AllPropertyList", spacing = 4, line("Line", 740, color.white),
            },
        }, "BtnCloseProperty"),
        overlay("PropertyDesc", {
            paragraph "DescText" {text = TEXT.bonusHelp, inset = {40, 40, 40, 160}, color = color.white},
        }, "BtnCloseDesc"),
    },
}

-- A new name: what it costs after the first, and how long until the next one is allowed.
window "RenameWindow" {
    m_Cost = "Cost",
    dialog {
        title = TEXT.rename, tone = "blue",
        text "TxtDesc" {size = {760, 60}, color = color.faint},
        input "InputName" {hint = TEXT.nameHint, size = {720, 110}},
        text "TxtTime" {size = {760, 60}, fontSize = theme.fontSize.small + 4, color = color.faint},
        row "Btns" {
            spacing = gap,
            box "Cost" {
                size = {220, 90},
                component "BtnCost" {},
                component "Image" {sprite = "@Common/well_dark"},
                icon "CostIcon" {size = {72, 72}, at = "left", pos = {6, 0}},
                caption "CostCount" {inset = {86, 4, 12, 4}, alignment = "Left", fontSize = theme.fontSize.small},
                caption "Des" {size = {1, 1}, active = false},
            },
            button "BtnOk" {tone = "green", text = TEXT.ok},
        },
    },
}

-- The regions to carry the flag of; either button sends the one picked.
window "RegionSelectWindow" {
    m_close = "BtnClose",
    m_confirm = "BtnConfirm",
    m_list = "Regions",
    dialog {
        title = TEXT.chooseRegion, tone = "purple",
        loopList "Regions" {
            size = {760, 842}, spacing = gap / 2, component "ToggleGroup" {},
            box "Region" {
                size = {760, 110},
                component "Toggle" {whenOn = "WhenOn"},
                component "Image" {sprite = "@Common/well", raycastTarget = true},
                image "WhenOn" {sprite = "@Common/select", inset = -8},
                icon "icon" {size = {84, 84}, at = "left", pos = {24, 0}},
                text "name" {inset = {136, 0, 40, 4}, alignment = "Left"},
            },
        },
        button "BtnConfirm" {tone = "green", text = TEXT.ok},
    },
}
