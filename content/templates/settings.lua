-- The settings page and the small windows that it leads to: the language, the gift code and the data deletion.

use "ui"

local color, gap = theme.color, theme.gap

local TEXT = {
    title = 3600001, sound = 3600002, music = 3600003, shakeScreen = 3600004, shakeDevice = 3600005, joystick = 3600006,
    language = 3600007, code = 3600008, clearData = 3600009, privacy = 3600010, followUs = 3600011, logOut = 3600012,
    copy = 3600013, codeHint = 3600014, redeem = 3600015, cancel = 1000184, delete = 3600060, typeCode = 3600016,
    bindAccount = 3600061, bindHint = 3600062,
}

-- An option that is on or off. "on" shows while it is on, and a tap on it turns it off; "off" the other way round.
-- The two sequences bring the switch into either look.
local function switch(name)
    local function knob(side, tone)
        return image "Knob" {sprite = "@Common/round_" .. tone, size = {88, 88}, at = side, pos = {side == "left" and -4 or 4, 0}}
    end
    local function look(name, on)
        return box(name) {size = {0, 0}, component "Sequencer" {steps = {
            {target = "../on", property = "active", to = on},
            {target = "../off", property = "active", to = not on, withPrevious = true},
            {target = on and "../on/Knob" or "../off/Knob", property = "Transform.localScale", from = 0.7, to = 1, duration = 0.15, ease = "OutBack", withPrevious = true},
        }}}
    end
    return box(name) {
        size = {170, 80}, at = "right",
        tapArea "on" {image "Track" {sprite = "@Common/bar_green", inset = 8}, knob("right", "yellow")},
        tapArea "off" {image "Track" {sprite = "@Common/well_dark", inset = 8}, knob("left", "grey"), active = false},
        look("_OnAnima", true),
        look("_OffAnima", false),
    }
end

local function option(name, label, sprite)
    return row(name .. "Row") {
        size = {820, 96}, spacing = gap,
        icon(name .. "Icon") {sprite = sprite, size = {80, 80}},
        text(name .. "Label") {text = label, alignment = "Left", grow = 1, size = {0, 80}},
        switch(name .. "Setting"),
    }
end

-- A button of the grid at the bottom, with a picture above its name.
local function choice(name, label, sprite, tone, contents)
    return button(name) {
        tone = tone, text = label, icon = sprite, size = {400, 116}, fontSize = theme.fontSize.small + 6,
        contents,
    }
end

window "SettingWindow" {
    m_ConcernReward = "ConcernReward",
    dialog {
        title = TEXT.title, tone = "blue", width = 980,
        column "Options" {
            spacing = gap / 2,
            option("Sound", TEXT.sound, "@Menu/sound"),
            option("Music", TEXT.music, "@Menu/music"),
            option("ShakeScreen", TEXT.shakeScreen, "@Skill/lightning"),
            option("ShakeDevice", TEXT.shakeDevice, "@Skill/whirlwind"),
            option("Joystick", TEXT.joystick, "@Skill/aim"),
        },
        row "LanguageRow" {
            size = {820, 110}, spacing = gap,
            icon "LanguageIcon" {sprite = "@Menu/language", size = {80, 80}},
            text "LanguageLabel" {text = TEXT.language, alignment = "Left", size = {260, 80}},
            text "Language" {text = "English", alignment = "Right", grow = 1, size = {0, 80}, color = color.faint},
            button "BtnLaunguge" {tone = "blue", icon = "@Common/arrow_right", size = {120, 100}},
        },
        row "IdRow" {
            size = {820, 110}, spacing = gap,
            text "PlayerId" {alignment = "Left", grow = 1, size = {0, 80}},
            button "BtnCopyID" {tone = "blue", text = TEXT.copy, size = {220, 100}, fontSize = theme.fontSize.small + 6},
        },
        grid "Choices" {
            cellSize = {400, 116}, columns = 2, spacing = {gap, gap}, size = {820, 116 * 2 + gap},
            choice("BtnCode", TEXT.code, "@Item/gift", "green"),
            choice("BtnConcern", TEXT.followUs, "@Item/heart", "purple", {
                -- Left of the badge, which takes the button's corner.
                box "ConcernReward" {
                    size = {150, 56}, at = "top", pos = {60, 24}, free = true,
                    component "SimpleItem" {m_Icon = "RewardIcon", m_Num = "RewardNum"},
                    component "Image" {sprite = "@Common/rounded", color = "#140C28C0"},
                    icon "RewardIcon" {size = {56, 56}, at = "left", pos = {4, 0}},
                    caption "RewardNum" {inset = {60, 0, 8, 4}, fontSize = theme.fontSize.small - 4},
                },
                redPoint "RedPoint" {id = 203},
            }),
            choice("BtnPrivacyPolicy", TEXT.privacy, "@Item/scroll", "blue"),
            choice("BtnClearData", TEXT.clearData, "@Item/bomb", "red"),
        },
        button "BtnQuit" {tone = "orange", text = TEXT.logOut, size = {460, 116}},
        text "Version" {size = {820, 50}, fontSize = theme.fontSize.small, color = color.faint},
    },
}

-- The region's languages, each written in its own script.
window "LanguageSelectWindow" {
    m_LanguageList = "Languages",
    dialog {
        title = TEXT.language, tone = "blue",
        list "Languages" {
            flow = "column", spacing = gap, component "ToggleGroup" {},
            box "Language" {
                size = {640, 110},
                component "Toggle" {whenOn = "WhenOn"},
                component "Image" {sprite = "@Common/well"},
                image "WhenOn" {sprite = "@Common/select", inset = -8},
                text "Label" {inset = {40, 0, 40, 4}},
            },
        },
    },
}

window "CodeWindow" {
    dialog {
        title = TEXT.code, tone = "green", close = false,
        column "Middle" {
            spacing = 2 * gap,
            input "InputField" {hint = TEXT.codeHint, size = {720, 110}},
            row "Btns" {
                button "BtnNo" {tone = "blue", text = TEXT.cancel, component "WindowCloseButton" {}},
                button "BtnYes" {tone = "green", text = TEXT.redeem},
            },
        },
    },
}

window "ClearDataWindow" {
    m_TxtCode = "TxtCode",
    m_InputCode = "InputCode",
    dialog {
        title = TEXT.clearData, tone = "red",
        paragraph "TxtCode" {fontSize = theme.fontSize.button},
        input "InputCode" {hint = TEXT.typeCode, size = {600, 110}, content = "Integer"},
        button "BtnClearData" {tone = "red", text = TEXT.delete},
    },
}

-- A help page: headed paragraphs in a scrolling column.
window "StatementWindow" {
    m_list = "Sections",
    m_title = "Title",
    dialog {
        tone = "blue",
        scrollList "Scroll" {
            size = {840, 640},
            list = "Sections", spacing = gap,
            column "Section" {
                size = {840, 0}, spacing = gap / 2,
                component "ContentFitter" {fitHeight = true},
                caption "title" {size = {840, 64}, alignment = "Left", fontSize = theme.fontSize.button},
                column "bg" {
                    size = {840, 0}, padding = {24, 18, 24, 18},
                    component "ContentFitter" {fitHeight = true},
                    component "Image" {sprite = "@Common/well"},
                    paragraph "content" {size = {792, 0}, alignment = "TopLeft", maxHeight = 0},
                },
            },
        },
    },
}

-- A guest binds the account to a social one. The buttons are named after the login modes; those that the build does
-- not offer are hidden.
window "SwitchAccountWindow" {
    m_accountTypeGroup = "AccountTypes",
    dialog {
        title = TEXT.bindAccount, tone = "purple",
        paragraph "Hint" {text = TEXT.bindHint, size = {760, 0}},
        column "AccountTypes" {
            spacing = gap,
            button "facebook" {tone = "blue", text = "Facebook", size = {520, 124}, active = false},
            button "google" {tone = "green", text = "Google", size = {520, 124}, active = false},
            button "googleplay" {tone = "green", text = "Google Play", size = {520, 124}, active = false},
            button "apple" {tone = "grey", text = "Apple", size = {520, 124}, active = false},
        },
        button "BtnBack" {tone = "blue", text = TEXT.cancel, component "WindowCloseButton" {}},
    },
}
