-- The bag of items: a tab for each kind of bag, and the items of the one chosen.

use "ui"

local gap = theme.gap

-- An item on its tile, to tap: its quality's frame, its icon, its count and its badge.
local bagCell = widget({size = theme.size.cell}, function(_, contents)
    return {
        component "EquipItem" {quality = "Quality", icon = "Icon", num = "Num", Select = "Select", m_btn = "."},
        image "Quality" {sprite = "@Common/ItemQuality_10", raycastTarget = true},
        icon "Icon" {inset = 22},
        caption "Num" {fontSize = theme.fontSize.small + 4, alignment = "BottomRight", inset = {10, 10, 16, 8}},
        image "Select" {sprite = "@Common/select", inset = -12, active = false},
        redPoint "RedPoint" {id = 201},
        contents,
    }, "Button"
end)

window "BagWindow" {
    m_ItemList = "Items", m_ItemTypeList = "Tabs", m_ItemTypeListScrollView = "TabStrip",
    page {
        title = 3953001, tone = "purple", close = "BtnClose", spacing = gap,
        box "TabStrip" {
            size = {1000, 120},
            row "Tabs" {
                spacing = gap / 3, component "ToggleGroup" {}, component "CommonList" {m_Item = "Tab"},
                tab "Tab" {isOn = false, caption "LabelOn" {inset = {16, 8, 16, 26}, active = false}, caption "LabelOff" {inset = {16, 8, 16, 26}},
                    redPoint "RedPoint" {id = 196}},
            },
        },
        scrollList "Area" {
            size = {1000, 1500}, well = "panel_dark", margin = 24,
            list = "Items", flow = "grid", columns = 5, cellSize = {168, 168}, spacing = {gap, gap}, alignment = "TopLeft",
            bagCell "Item" {},
        },
    },
}
