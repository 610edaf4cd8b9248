-- The mailbox and one mail in full.

use "ui"

local color, gap = theme.color, theme.gap

local TEXT = {title = 3700201, none = 3700202, collectAll = 3700203, mail = 3700204}

-- A mail of the list: a letter, or a chest while it brings items; dimmed once settled.
local mailRow = widget({size = {900, 190}}, function(_, contents)
    return {
        component "MailItem" {},
        image "Bg" {sprite = "@Common/card"},
        tapArea "BtnMail" {},
        icon "MailIcon" {size = {130, 130}, at = "left", pos = {30, 0}},
        text "MailName" {size = {560, 70}, at = "topLeft", pos = {190, -24}, alignment = "Left"},
        text "MailDate" {size = {400, 50}, at = "bottomLeft", pos = {190, 28}, alignment = "Left", fontSize = theme.fontSize.small, color = color.faint},
        text "DeleteTime" {size = {300, 50}, at = "bottomRight", pos = {-30, 28}, alignment = "Right", fontSize = theme.fontSize.small, color = color.faint},
        image "Mask" {sprite = "@Common/card", color = "#140C2860", raycastTarget = false, active = false},
        redPoint "RedPoint" {id = 10042, pos = {-6, -6}},
        contents,
    }
end)

window "MailWindow" {
    dialog {
        title = TEXT.title, tone = "blue", width = 1000,
        -- However many mails there are, only the rows in sight exist.
        box "Mails" {
            size = {920, 1200},
            component "Image" {sprite = "@Common/well"},
            loopList "MailList" {inset = 8, spacing = gap / 2, padding = {0, 10, 0, 10}, mailRow "Mail" {}},
            column "NullMail" {
                size = {600, 300}, spacing = gap,
                icon "_empty" {sprite = "@UIMain/mail_04", size = {160, 160}},
                text "_none" {text = TEXT.none, size = {600, 60}, color = color.faint},
            },
        },
        button "BtnGetAllMail" {tone = "green", text = TEXT.collectAll, size = {440, 124}},
    },
}

-- The body of a mail scrolls inside its area, whose first child is the scroll.
local function body(name, height)
    return box(name) {
        size = {840, height},
        component "Image" {sprite = "@Common/well"},
        scroll "Scroll" {
            inset = 16,
            column "Content" {wide = 0, at = "top", pivot = {0.5, 1}, component "ContentFitter" {fitHeight = true},
                paragraph "TxtMailContent" {size = {800, 0}, alignment = "TopLeft", maxHeight = 0}},
        },
    }
end

window "MailDetailWindow" {
    m_MailName = "MailName",
    m_BtnGetDesc = "BtnGetText",
    m_UIEffectBtnGet = "BtnGet",
    dialog {
        title = TEXT.mail, tone = "blue",
        text "MailName" {size = {840, 80}, fontSize = theme.fontSize.button},
        body("ContentText", 700),
        body("ContentTextAward", 460),
        list "AwardList" {size = {840, 190}, spacing = gap, cell "Item" {}},
        button "BtnGet" {
            text = 1000010, size = {360, 124},
            component "UIColorEffect" {color = "#808080"},
            redPoint "RedPoint" {id = 10043},
        },
    },
}
