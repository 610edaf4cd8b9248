-- Collections and the sets of collections, partners and leaders, for the growth windows to place:
--
--     local collections = require "collectioncells"
--     list "Collections" {flow = "grid", collections.item "Collection" {}}

local theme = require "theme"
local ui = require "ui"
local text = ui.text

local box, button, caption, icon, image, list, widget = ui.box, ui.button, ui.caption, ui.icon, ui.image, ui.list,
    ui.widget
local take = ui.take

local collections = {}

local function starCell()
    return box "Star" {size = {40, 40}, icon "icon" {inset = 0, sprite = "@Collection/collection_star_1"}}
end

-- A collection of the list: its frame, icon, name, kind, level and stars. A tap opens its detail. Where it shows
-- what the next star brings, the level cap of that star is in the green of what grows.
collections.item = widget({size = {260, 360}, m_NextStarMaxLv = "#7CFF6B"}, function(_, contents)
    return {
        image "QualityIcon" {sprite = "@Collection/collection_1", raycastTarget = true},
        icon "Icon" {size = {180, 180}, at = "top", pos = {0, -30}},
        icon "TypeIcon" {size = {56, 56}, at = "topLeft", pos = {10, -10}},
        caption "TxtName" {size = {240, 50}, at = "top", pos = {0, -216}, fontSize = theme.fontSize.small},
        box "ObjLevel" {
            size = {240, 40}, at = "top", pos = {0, -262},
            caption "TxtLevel" {fontSize = theme.fontSize.small - 6},
        },
        list "StarList" {
            size = {240, 40}, at = "bottom", pos = {0, 16}, spacing = 0,
            box "Star" {size = {40, 40},
                icon "_star" {inset = 0, sprite = "@Collection/collection_star_1"},
                icon "_next" {inset = -4, sprite = "@Common/select", active = false}},
        },
        box "ObjLock" {active = false, icon "_lock" {sprite = "@Menu/lock", size = {80, 80}}},
        ui.tapArea "BtnDetail" {},
        contents,
    }, "CollectionItem"
end)

-- A member of a set: `as` names its component, TrammalCollectionComponent or TrammalRoleComponent, or
-- TrammalMasterComponent for a leader, which has no stars.
collections.member = widget({size = {150, 190}}, function(properties, contents)
    local own = take(properties, {"leader"})
    return {
        image "bg" {sprite = "@Common/card"},
        icon "icon" {size = {120, 120}, at = "top", pos = {0, -10}},
        not own.leader and list "starList" {size = {150, 36}, at = "bottom", pos = {0, 10}, spacing = 0, starCell()},
        box "lock_node" {active = false, icon "_lock" {sprite = "@Menu/lock", size = {64, 64}}},
        contents,
    }
end)

-- A set: title, property, members and the buttons that activate and raise it, with their badges, `Redpoint` rows:
-- `badge` on both, or on the first only where `levelBadge` gives the second's. `as` names its component; `member` the
-- component of its members.
collections.group = widget({size = {940, 420}}, function(properties, contents)
    local own = take(properties, {"member", "badge", "levelBadge", "members"})
    local memberClass = own.member or "TrammalCollectionComponent"
    return {
        image "title_bg" {sprite = "@Common/panel", raycastTarget = true},
        caption "title" {size = {600, 60}, at = "topLeft", pos = {30, -24}, alignment = "Left"},
        caption "prop" {size = {600, 50}, at = "topLeft", pos = {30, -84}, alignment = "Left", fontSize = theme.fontSize.small},
        list(own.members or "collections") {
            size = {880, 190}, at = "top", pos = {0, -140},
            collections.member "Member" {as = memberClass},
        },
        text "desc" {size = {560, 60}, at = "bottomLeft", pos = {30, 24}, alignment = "Left", fontSize = theme.fontSize.small - 4},
        button "active_btn" {tone = "green", icon = "@Common/plus", size = {240, 96}, at = "bottomRight", pos = {-24, 16},
            ui.redPoint "RedPoint" {id = own.badge}},
        button "level_up_btn" {icon = "@Common/arrow_up", size = {240, 96}, at = "bottomRight", pos = {-24, 16}, active = false,
            ui.redPoint "RedPoint" {id = own.levelBadge or own.badge}},
        box "vfx_node" {size = {1, 1}},
        contents,
    }
end)

return collections
