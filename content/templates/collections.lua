-- The collections: the list of all of them, one collection's page, the bonds between them, and the question that
-- spends a substitute in place of a missing material.

use "ui"

local collections = require "collectioncells"

local color, gap = theme.color, theme.gap

local TEXT = {
    title = 3610001, sort = 1000346, draw = 3610002, bonds = 3610003, activate = 3610004, level = 3610005,
    quick = 3610006, star = 3610007, levelTab = 3610008, starTab = 3610009, effects = 3610010, max = 3610011,
    next = 3610012, skip = 3610013, close = 3610014, grown = 3610015, substitute = 3610016, yes = 3610017,
    no = 1000184, held = 3610018,
}

-- A price on a badge: the item's icon and what is held of what is needed.
local function price(name)
    return box(name) {
        size = {260, 84},
        component "BtnCost" {},
        component "Image" {sprite = "@Common/well_dark"},
        icon "CostIcon" {size = {76, 76}, at = "left", pos = {4, 0}},
        caption "CostCount" {inset = {84, 4, 12, 4}, alignment = "Left", fontSize = theme.fontSize.small},
        caption "Des" {size = {1, 1}, active = false},
    }
end

window "CollectionWindow" {
    m_LoopList = "Collections",
    page {
        title = TEXT.title, tone = "purple",
        loopList "Collections" {
            rise = 1, wide = 0, flow = "grid", cellSize = {290, 400}, columns = 3, spacing = {30, 24}, padding = {20, 10, 20, 10},
            box "Row" {size = {290, 400}, collections.item "Item" {redPoint "RedPoint" {id = 147}}},
        },
        row "Buttons" {
            size = {1040, 130}, spacing = gap,
            -- The order's name ("Sort: quality") is the longest of the three, and keeps to one line.
            button "BtnSort" {tone = "blue", icon = "@Common/arrow_down", text = TEXT.sort, size = {400, 124}, fontSize = theme.fontSize.small + 6},
            button "BtnTrammal" {tone = "green", icon = "@Item/necklace", text = TEXT.bonds, size = {296, 124}, fontSize = theme.fontSize.small + 6,
                redPoint "RedPoint" {id = 194}},
            button "BtnGacha" {tone = "orange", icon = "@Item/chest", text = TEXT.draw, size = {296, 124}, fontSize = theme.fontSize.small + 6},
        },
    },
    m_TxtSort = "BtnSortText",
}

-- A star effect: its text, the star that unlocks it and, while it is locked, a padlock over that star.
local function effectRow()
    return box "Effect" {
        size = {860, 90},
        component "Image" {sprite = "@Common/rounded", color = "#140C2860"},
        caption "Text" {
            inset = {130, 0, 20, 0}, alignment = "Left", fontSize = theme.fontSize.small,
            icon "unlock" {size = {64, 64}, at = "left", pos = {-116, 0}, sprite = "@Collection/collection_star_1",
                caption "star" {size = {60, 40}, at = "bottomRight", pos = {26, -6}, fontSize = theme.fontSize.small - 4}},
            box "lock" {
                size = {64, 64}, at = "left", pos = {-116, 0}, active = false,
                icon "lock" {inset = 0, sprite = "@Collection/collection_star_1", color = "#808080"},
                icon "_padlock" {size = {40, 40}, at = "center", sprite = "@Menu/lock"},
            },
        },
    }
end

window "CollectionDetailWindow" {
    m_CollectionInfo = "Card",
    m_NextStarColor = "#7CFF6B",
    m_MaxLvDesc = "MaxText",
    m_ToggleGroup = "Tabs",
    dialog {
        title = TEXT.title, tone = "purple", width = 980,
        row "Top" {
            size = {900, 400}, spacing = gap,
            collections.item "Card" {},
            column "Info" {
                size = {560, 400}, spacing = gap / 2,
                caption "TxtCollectionName" {size = {560, 64}, alignment = "Left", fontSize = theme.fontSize.title - 6},
                row "QualityRow" {
                    size = {560, 56}, spacing = gap / 2,
                    image "Quality" {size = {56, 56}, sprite = "@Setting/quality_1"},
                    caption "QualityName" {size = {400, 56}, alignment = "Left", fontSize = theme.fontSize.small},
                },
                text "TxtDesc" {size = {560, 130}, alignment = "Left", fontSize = theme.fontSize.small, overflow = "Shrink"},
                row "Property" {
                    size = {560, 70}, spacing = gap / 2,
                    icon "ImgBasePropertyIcon" {size = {60, 60}, sprite = "@Common/HP"},
                    caption "TxtBaseProperty" {size = {150, 60}, alignment = "Left"},
                    box "NextStarPropertyNode" {
                        size = {220, 60}, active = false,
                        icon "_arrow" {size = {48, 48}, at = "left", sprite = "@Common/arrow_right"},
                        caption "NextStarProperty" {inset = {56, 0, 0, 0}, alignment = "Left", color = "#7CFF6B"},
                    },
                    caption "ObjMax" {size = {120, 60}, text = TEXT.max, color = color.gold, fontSize = theme.fontSize.small, active = false},
                },
            },
        },
        tabs "Tabs" {
            active = false,
            tab "TogUpLv" {text = TEXT.levelTab, redPoint "RedPoint" {id = 138}},
            tab "TogUpStar" {text = TEXT.starTab, redPoint "RedPoint" {id = 139}},
        },
        caption "_EffectsTitle" {size = {860, 50}, text = TEXT.effects, fontSize = theme.fontSize.small},
        list "ListProperty" {flow = "column", spacing = gap / 3, effectRow()},
        row "Costs" {
            size = {860, 100}, spacing = gap,
            list "CostList" {spacing = gap, price "Cost"},
            box "CommonCostObj" {
                size = {260, 84}, active = false,
                component "Image" {sprite = "@Common/rounded", color = "#140C2880"},
                text "CommonCostDes" {size = {120, 40}, at = "topLeft", pos = {8, 30}, text = TEXT.substitute, fontSize = theme.fontSize.small - 8},
                icon "CommonCostIcon" {size = {72, 72}, at = "left", pos = {110, 0}},
                caption "CommonCostNum" {inset = {186, 4, 8, 4}, alignment = "Left", fontSize = theme.fontSize.small},
            },
            box "MaxNode" {size = {600, 84}, active = false, caption "MaxText" {inset = 0, color = color.gold}},
        },
        row "Actions" {
            size = {860, 130}, spacing = gap,
            button "BtnActive" {tone = "green", text = TEXT.activate, redPoint "RedPoint" {id = 140}},
            button "BtnUpLv" {text = TEXT.level, size = {300, 124}, redPoint "RedPoint" {id = 138}},
            button "BtnQueckUpLv" {tone = "orange", text = TEXT.quick, size = {300, 124}, redPoint "RedPoint" {id = 138}},
            button "BtnUpStar" {text = TEXT.star, icon = "@Collection/collection_star_1", redPoint "RedPoint" {id = 139}},
        },
        box "ShowPropertyNode" {
            size = {860, 190}, active = false,
            caption "ShowPropertyTitle" {size = {860, 50}, at = "top", text = TEXT.grown, color = color.gold},
            row "_Buttons" {
                size = {860, 130}, at = "bottom", spacing = gap,
                button "BtnShowPropertySkip" {tone = "blue", text = TEXT.skip, size = {280, 124}},
                button "BtnShowPropertyNext" {text = TEXT.next, size = {280, 124}, component "WindowCloseButton" {}},
                button "BtnShowPropertyClose" {text = TEXT.close, size = {280, 124}, component "WindowCloseButton" {}},
            },
        },
    },
}

window "CollectionTrammalWindow" {
    m_list = "Bonds",
    dialog {
        title = TEXT.bonds, tone = "green", width = 1000,
        scrollList "View" {
            size = {960, 1100},
            list = "Bonds", spacing = gap, collections.group "Bond" {as = "CollectionTrammalGroupComponent", badge = 194},
        },
    },
}

-- One of two items, with how many.
local function exchanged(name)
    return box(name) {
        size = theme.size.cell,
        image "_frame" {sprite = "@Common/ItemQuality_30"},
        image "icon" {inset = 22, preserveAspect = true},
        caption "num" {size = {168, 44}, at = "bottom", pos = {0, -48}, fontSize = theme.fontSize.small},
    }
end

window "ItemChangeConfirmWindow" {
    dialog {
        title = TEXT.substitute, tone = "blue", close = false,
        row "Items" {
            size = {700, 240}, spacing = 3 * gap,
            exchanged "ItemFrom",
            icon "_arrow" {sprite = "@Common/arrow_right", size = {96, 96}},
            exchanged "ItemTo",
        },
        paragraph "TipsContent" {size = {780, 0}},
        row "Buttons" {
            size = {780, 130}, spacing = gap,
            button "BtnNo" {tone = "blue", text = TEXT.no},
            button "BtnYes" {text = TEXT.yes},
        },
    },
}
