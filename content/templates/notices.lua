-- The notice board, and the preview of the features to come.

use "ui"

local color, gap = theme.color, theme.gap

local TEXT = {
    notices = 3600017, none = 3600019, preview = 3600018, claim = 3400007, claimed = 3600020, later = 3600021,
    features = 3600022, modes = 3600023,
}

-- A notice: a title to tap, with an arrow that turns while it is unfolded, and its text under it, indented as the
-- title's.
local notice = widget({size = {860, 0}}, function(_, contents)
    return {
        component "NoticeInfoItem" {m_CommonList = "Notices"},
        component "ColumnLayout" {spacing = gap / 2, alignment = "Top", padding = {left = 0, top = 0, right = 0, bottom = gap}},
        component "ContentFitter" {fitHeight = true},
        tapArea "BtnNoticeTitle" {
            size = {860, 96},
            component "Image" {sprite = "@Common/card"},
            text "NoticeName" {inset = {30, 0, 100, 4}, alignment = "Left", fontSize = theme.fontSize.button},
            icon "NoticeTag" {sprite = "@Common/arrow_up", color = color.gold, size = {56, 56}, at = "right", pos = {-30, 0}},
        },
        paragraph "NoticeContent" {size = {800, 0}, grow = 0, alignment = "TopLeft", color = color.white, maxHeight = 0},
        contents,
    }
end)

window "NoticeWindow" {
    m_ScrollRect = "Strip",
    m_AdvNoticeList = "Strip",
    m_NoticeListObj = "NoticeArea",
    m_Title = "Title",
    m_NoticeList = "Notices",
    dialog {
        title = TEXT.notices, tone = "blue", width = 1000,
        loopList "Strip" {
            flow = "row", size = {900, 300}, spacing = 0,
            -- The banner's picture stands above its title, on a dark plate at the foot of the card, so that neither
            -- covers the other.
            box "Banner" {
                size = {900, 300},
                component "Image" {sprite = "@Common/card"},
                component "Button" {},
                icon "Picture" {sprite = "@Menu/battle", size = {880, 196}, at = "top", pos = {0, -6}},
                image "TitlePlate" {sprite = "@Common/well_dark", size = {880, 84}, at = "bottom", pos = {0, 8}},
                caption "title" {size = {860, 80}, at = "bottom", pos = {0, 10}, fontSize = theme.fontSize.button},
            },
        },
        scrollList "NoticeArea" {
            size = {900, 1040}, well = "panel_dark", margin = 20,
            list = "Notices", spacing = gap, notice "Notice" {},
        },
        text "None" {text = TEXT.none, size = {900, 120}, color = color.faint, active = false},
    },
}

-- An entry of the preview: the feature's name, its reward or what is still missing, and the claim.
local entry = widget({size = {860, 190}}, function(properties, contents)
    local own = take(properties, {"menu", "icon", "reward", "name"})
    return {
        component "FunctionNoticeNodeComponent" {
            m_mainMenuId = own.menu, m_name = "Name", m_lock_info = "LockInfo", m_item_num = "ItemNum",
            m_get_Btn = "BtnGet", m_unclock_node = "Unlocked", m_lock_node = "Locked", m_got_node = "Got",
            m_close_node = "Closed", m_reward_node = "Reward",
        },
        component "Image" {sprite = "@Common/card"},
        box "Unlocked" {size = {150, 150}, at = "left", pos = {20, 0}, image "Glow" {sprite = "@Common/glow", color = "#FFD54A80"}},
        icon "FeatureIcon" {sprite = own.icon, size = {120, 120}, at = "left", pos = {35, 0}},
        box "Locked" {size = {150, 150}, at = "left", pos = {20, 0}, icon "LockIcon" {sprite = "@Menu/lock", size = {60, 60}, at = "bottomRight"}},
        text "Name" {text = own.name, size = {360, 70}, at = "topLeft", pos = {190, -24}, alignment = "Left", fontSize = theme.fontSize.button},
        text "LockInfo" {size = {420, 70}, at = "bottomLeft", pos = {190, 24}, alignment = "Left", color = color.faint, fontSize = theme.fontSize.small},
        box "Reward" {
            size = {260, 80}, at = "bottomLeft", pos = {190, 20},
            icon "RewardIcon" {sprite = own.reward, size = {72, 72}, at = "left"},
            text "ItemNum" {inset = {84, 0, 0, 0}, alignment = "Left"},
        },
        button "BtnGet" {tone = "green", text = TEXT.claim, size = {220, 110}, at = "right", pos = {-24, 0}},
        box "Got" {
            size = {280, 110}, at = "right", pos = {-24, 0},
            icon "Check" {sprite = "@Common/check", color = theme.tone.green[2], size = {72, 72}, at = "left"},
            text "GotText" {text = TEXT.claimed, inset = {80, 0, 0, 0}, alignment = "Left", color = theme.tone.green[3]},
        },
        box "Closed" {size = {220, 110}, at = "right", pos = {-24, 0}, text "LaterText" {text = TEXT.later, color = color.faint}},
        contents,
    }
end)

local function tabPage(name, shown, entries)
    return column(name) {spacing = gap, at = "top", pos = {0, 0}, pivot = {0.5, 1}, active = shown, entries}
end

window "FunctionNoticeWindow" {
    dialog {
        title = TEXT.preview, tone = "purple", width = 1000,
        roundButton "BtnHelp" {
            tone = "blue", icon = "@Menu/help", size = {96, 96}, free = true, at = "topLeft", pos = {-14, 22},
            component "HelpBtnComponent" {m_cfgId = 1},
        },
        tabs "Tabs" {
            tab "TabFeatures" {text = TEXT.features, isOn = true, component "FunctionNoticeMenuComponent" {m_page = "PageFeatures"}, redPoint "RedPoint" {id = 191}},
            tab "TabModes" {text = TEXT.modes, isOn = false, component "FunctionNoticeMenuComponent" {m_page = "PageModes"}, redPoint "RedPoint" {id = 191}},
        },
        box "Pages" {
            size = {880, 420},
            tabPage("PageFeatures", true, {
                entry "Tower" {menu = 100034, icon = "@Menu/tower", reward = "@Item/gem"},
                entry "Partners" {menu = 100033, icon = "@Menu/partner", reward = "@Item/gold"},
            }),
            tabPage("PageModes", false, {
                entry "Arena" {menu = 100045, icon = "@Menu/arena", reward = "@Item/gem"},
                entry "Guild" {menu = 100099, icon = "@Menu/guild", reward = "@Item/gold", name = 3600024},
            }),
        },
    },
}
