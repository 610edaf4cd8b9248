-- The first screen: the ways in, the server, and what a guest should know.

use "ui"

local color, gap = theme.color, theme.gap
local TEXTURES = "Default/UI/Texture/"

local TEXT = {
    start = 3300010, guest = 3300011, developer = 3300012, server = 3300013, account = 3300014,
    guestTerms = 3300015, agree = 3300016, guestId = 3300017, ok = 3300018, notice = 3300019, servers = 3300020,
    accountHint = 3300021, guestTermsTitle = 3300022, guestIdTitle = 3300023,
}

-- The buttons of the login modes; those that the platform does not offer are hidden. Their names are the modes' keys.
local function modes(size)
    return {
        button "guest" {tone = "yellow", text = TEXT.guest, size = size},
        button "default" {tone = "blue", text = TEXT.developer, size = size},
        button "facebook" {tone = "blue", text = "Facebook", size = size, active = false},
        button "google" {tone = "green", text = "Google", size = size, active = false},
        button "googleplay" {tone = "green", text = "Google Play", size = size, active = false},
        button "apple" {tone = "grey", text = "Apple", size = size, active = false},
        button "wechat" {tone = "green", text = "WeChat", size = size, active = false},
        button "wechat_brenn" {tone = "green", text = "WeChat", size = size, active = false},
        button "wechat_quess" {tone = "green", text = "WeChat", size = size, active = false},
    }
end

-- A server in the list: a toggle that shows its name twice, for when it is on and when it is off.
local serverCell = widget({size = {760, 112}}, function(_, contents)
    local line = {alignment = "Left", inset = {100, 0, 200, 6}}
    return {
        component "Image" {sprite = "@Common/card"},
        image "WhenOn" {sprite = "@Common/rounded", color = "#FFD54A60"},
        text "LabelOff" (line),
        caption "LabelOn" (merge(line, {active = false})),
        text "ping" {alignment = "Right", size = {180, 60}, at = "right", pos = {-36, 0}, fontSize = theme.fontSize.small},
        icon "selectTag" {sprite = "@Common/check", color = theme.tone.green[2], size = {64, 64}, at = "left", pos = {24, 0}},
        contents,
    }, "Toggle"
end)

-- The most that the server list's scroll may take: the canvas less the popup's own padding and a margin above and
-- below, in which the popup's ribbon stands and the chosen server stays in sight.
local serverListRoom = theme.canvas[2] - 2 * 340 - (2.4 + 1.25) * theme.padding

local function popup(name, title, contents)
    return box(name) {
        active = false,
        image "Veil" {sprite = "@Common/white", color = color.veil, raycastTarget = true},
        column "Middle" (merge({
            size = {900, 0}, padding = {theme.padding, 2.4 * theme.padding, theme.padding, 1.25 * theme.padding},
            spacing = 1.5 * gap,
            component "Image" {sprite = "@Common/panel"},
            component "ContentFitter" {fitHeight = true},
            ribbon "Ribbon" {text = title, tone = "blue", at = "top", pos = {0, 56}, free = true},
        }, contents)),
    }
end

window "LoginWindow" {
    m_dropDown = "Dropdown",
    m_txtUser = "InputUser",
    m_versionText = "Version",
    m_guidText = "Guid",
    m_btnNotice = "BtnNotice",
    m_btnCloseNotice = "BtnCloseNotice",
    m_noticeNode = "Notice",
    m_txtNoticeContent = "NoticeContent",
    m_btnServerSelect = "BtnServerSelect",
    m_txtCurSelectServer = "CurSelectServer",
    m_btnCloseServerList = "BtnCloseServerList",
    m_serverListNode = "ServerList",
    m_serverList = "Servers",
    m_btnRefresh = "BtnRefresh",

    -- Its figures stand low in the picture: a screen wider than it cuts the sky rather than them.
    image "Backdrop" {sprite = TEXTURES .. "title.png", raycastTarget = true, cover = true, coverFocus = {0.5, 0.2}},
    icon "Logo" {sprite = TEXTURES .. "logo.png", size = {960, 300}, at = "top", pos = {0, -360}},
    roundButton "BtnNotice" {icon = "@Menu/notice", at = "topRight", pos = {-40, -60}},

    -- For developers, without a server list: an address, and an account to type.
    column "EditorNode" {
        size = {760, 0}, at = "center", pos = {0, -80}, spacing = gap / 2,
        caption "ServerTitle" {text = TEXT.server, alignment = "Left", size = {760, 60}, active = false},
        dropdown "Dropdown" {size = {760, 100}, active = false},
        caption "User" {text = TEXT.account, alignment = "Left", size = {760, 60}, active = false},
        input "InputUser" {hint = TEXT.accountHint, size = {760, 100}, active = false},
    },

    column "Bottom" {
        size = {1000, 0}, at = "bottom", pos = {0, 340}, spacing = gap,
        box "Server" {
            size = {760, 112},
            tapArea "BtnServerSelect" {
                inset = {0, 0, 136, 0},
                component "Image" {sprite = "@Common/well_dark"},
                caption "CurSelectServer" {alignment = "Left", inset = {36, 0, 24, 6}},
            },
            roundButton "BtnRefresh" {icon = "@Common/arrow_down", size = {112, 112}, at = "right"},
        },
        button "BtnEnterGame" {text = TEXT.start, size = {560, 150}, fontSize = theme.fontSize.title, active = false},
        row "Mode" (merge({spacing = gap}, modes({460, 136}))),
    },

    caption "Version" {fontSize = theme.fontSize.small, alignment = "Right", size = {600, 50}, at = "bottomRight", pos = {-36, 36}},
    text "Guid" {size = {600, 50}, at = "bottomLeft", pos = {36, 36}, active = false},

    popup("ServerList", TEXT.servers, {
        roundButton "BtnCloseServerList" {tone = "red", icon = "@Common/close", free = true, at = "topRight", pos = {18, 26}},
        -- A list from the content server may be long: the popup grows with its servers up to the screen's room, and
        -- then the list scrolls.
        scroll "ServerScroll" {
            size = {760, 112},
            component "ContentFitter" {fitHeight = true, maxSize = {0, serverListRoom}},
            list "Servers" {
                flow = "column", spacing = gap / 2, wide = 0, at = "top", pivot = {0.5, 1},
                component "ContentFitter" {fitHeight = true},
                serverCell "Server" {},
            },
        },
    }),

    popup("Notice", TEXT.notice, {
        roundButton "BtnCloseNotice" {tone = "red", icon = "@Common/close", free = true, at = "topRight", pos = {18, 26}},
        paragraph "NoticeContent" {alignment = "TopLeft"},
    }),

    popup("GuestTips", TEXT.guestTermsTitle, {
        roundButton "close" {tone = "red", icon = "@Common/close", free = true, at = "topRight", pos = {18, 26}},
        paragraph "Terms" {text = TEXT.guestTerms},
        row "Mode" (merge({spacing = gap}, modes({360, 124}), {active = false})),
        button "agree" {text = TEXT.agree, size = {440, 124}},
    }),

    popup("GuestIDView", TEXT.guestIdTitle, {
        well "_bgTip" {size = {780, 140}, text "Tips" {inset = {24, 0, 24, 0}}},
        button "agree" {text = TEXT.ok, size = {360, 124}},
    }),
}
