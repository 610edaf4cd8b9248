-- An item: what it is, how many are held, where it can be had and, from the bag, its use with a count; a box also
-- shows what it holds.

use "ui"

local color, gap = theme.color, theme.gap
local small = theme.fontSize.small

local TEXT = {title = 3640001, use = 3640002, get = 3640003, owned = 3640004, max = 3640005, holds = 3640006, choose = 3640007}

local function itemWindow(name, contents)
    window(name) {
        m_Items = "Item",
        m_ItemName = "ItemName",
        m_OwnNum = "OwnNum",
        m_ItemDes = "ItemDes",
        m_InputUseCount = "Count",
        dialog {
            title = TEXT.title, tone = "blue",
            row "Top" {
                size = {780, 200}, spacing = 2 * gap,
                cell "Item" {},
                column "Info" {
                    size = {560, 200}, spacing = gap / 3,
                    caption "ItemName" {size = {560, 64}, alignment = "Left", fontSize = theme.fontSize.title - 6},
                    row "Owned" {
                        size = {560, 56}, spacing = gap / 2,
                        text "_owned" {text = TEXT.owned, size = {160, 56}, alignment = "Left", fontSize = small, color = color.faint},
                        caption "OwnNum" {size = {300, 56}, alignment = "Left"},
                    },
                },
            },
            text "ItemDes" {size = {780, 110}, alignment = "Left", fontSize = small},
            contents or false,
            column "UseNode" {
                size = {780, 0}, spacing = gap,
                component "ContentFitter" {fitHeight = true},
                row "SelectNumNode" {
                    size = {780, 110}, spacing = gap,
                    roundButton "BtnLess" {icon = "@Common/minus"},
                    input "Count" {size = {300, 100}},
                    roundButton "BtnAdd" {icon = "@Common/plus"},
                    button "BtnMax" {tone = "blue", text = TEXT.max, size = {180, 100}},
                },
                button "BtnUse" {text = TEXT.use},
            },
            button "BtnGo" {tone = "purple", text = TEXT.get, size = {300, 110}},
        },
    }
end

itemWindow("ItemUseBaseWindow")
itemWindow("ItemBoxUseWindow", {
    caption "_holds" {text = TEXT.holds, size = {780, 50}, fontSize = small},
    list "ItemList" {spacing = gap, cell "Content" {}},
})

-- An option of a choice chest: the item with its name and how many are held, and how many chests go to it.
local function option()
    return box "Option" {
        size = {780, 190},
        component "Image" {sprite = "@Common/card"},
        component "ItemSelectItemComponent" {m_Item = "OptionItem", m_ItemName = "OptionName", m_OwnNum = "OptionOwned",
            m_InputFieldSelectCount = "OptionCount", m_BtnLess10 = "OptionLess10", m_BtnLess = "OptionLess",
            m_BtnAdd = "OptionAdd", m_BtnAdd10 = "OptionAdd10", m_BtnMax = "OptionMax"},
        cell "OptionItem" {size = {150, 150}, at = "left", pos = {20, 0}},
        caption "OptionName" {size = {380, 56}, at = "topLeft", pos = {190, -16}, alignment = "Left", fontSize = small},
        row "_owned" {
            size = {280, 48}, at = "topRight", pos = {-20, -18}, spacing = gap / 3,
            text "_held" {text = TEXT.owned, size = {100, 48}, alignment = "Right", fontSize = small - 4, color = color.faint},
            text "OptionOwned" {size = {160, 48}, alignment = "Left", fontSize = small - 4},
        },
        -- Its buttons take the whole of its 586 units, clear of the item on its left.
        row "_count" {
            size = {586, 96}, at = "bottomLeft", pos = {180, 14}, spacing = 6,
            button "OptionLess10" {tone = "blue", text = "-10", size = {84, 84}, fontSize = small - 2},
            roundButton "OptionLess" {icon = "@Common/minus", size = {84, 84}},
            input "OptionCount" {size = {120, 84}},
            roundButton "OptionAdd" {icon = "@Common/plus", size = {84, 84}},
            button "OptionAdd10" {tone = "blue", text = "+10", size = {84, 84}, fontSize = small - 2},
            button "OptionMax" {tone = "orange", text = TEXT.max, size = {100, 84}, fontSize = small - 2},
        },
    }
end

itemWindow("SelectMoreItemWindow", {
    caption "_choose" {text = TEXT.choose, size = {780, 50}, fontSize = small},
    list "ItemList" {
        flow = "column", size = {780, 0}, spacing = gap / 2,
        component "ContentFitter" {fitHeight = true},
        option(),
    },
})
