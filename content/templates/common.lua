-- The windows that every feature uses.

use "ui"

local TEXTURES = "Default/UI/Texture/"
local TEXT_LOADING, TEXT_HELD, TEXT_SKIP = 3300001, 3300002, 3300003

local function veil(tint)
    return image "Veil" {sprite = "@Common/white", color = tint, raycastTarget = true}
end

-- Like the launcher's screen, which it follows.
window "LoadingWindow" {
    m_TxtProgressValue = "ProgressText",
    m_ImgProgressValue = "Fill",
    image "Backdrop" {sprite = TEXTURES .. "title.png", raycastTarget = true, cover = true, coverFocus = {0.5, 0.2}},
    icon "Logo" {sprite = TEXTURES .. "logo.png", size = {960, 300}, at = "top", pos = {0, -360}},
    caption "Doing" {text = TEXT_LOADING, size = {1000, 70}, at = "bottom", pos = {0, 262}},
    bar "Progress" {tone = "yellow", amount = 0, size = {860, 48}, at = "bottom", pos = {0, 200}},
}

local function spinner()
    local dots = {}
    for i = 1, 8 do
        local angle, side = i * math.pi / 4, 14 + 3 * i
        dots[i] = image("Dot" .. i) {
            sprite = "@Common/disc", color = theme.color.gold, size = {side, side}, pos = {58 * math.sin(angle), 58 * math.cos(angle)},
        }
    end
    return box "Spinner" {size = {160, 160}, pos = {0, 44}, dots}
end

-- It stops taps at once, but shows only when the wait is long enough to notice.
window "WaitingWindow" {
    veil "#00000000",
    panel "RootNode" {
        sprite = "@Common/panel_dark", size = {440, 340},
        component "CanvasGroup" {},
        component "Sequencer" {playOnEnable = true, steps = {
            {property = "CanvasGroup.alpha", from = 0, to = 0, duration = 0.3},
            {property = "CanvasGroup.alpha", from = 0, to = 1, duration = 0.2},
        }},
        spinner(),
        caption "NetConnectTips" {size = {400, 60}, at = "bottom", pos = {0, 44}},
    },
    box "Anima" {component "Sequencer" {loops = -1, steps = {
        {target = "../RootNode/Spinner", property = "Transform.localEulerAngles", from = {0, 0, 0}, to = {0, 0, -360}, duration = 1, ease = "Linear"},
    }}},
}

window "ConfirmWindow" {
    dialog {
        tone = "blue", close = false, spacing = 56,
        paragraph "TipsContent" {fontSize = theme.fontSize.button},
        row "Buttons" {button "BtnNo" {tone = "blue"}, button "BtnYes" {}},
    },
}

window "CommonHelpTipsWindow" {
    dialog {tone = "blue", paragraph "Tips" {alignment = "TopLeft", lineSpacing = 1.1}},
}

-- A tip rises from below the middle of the screen and fades before it reaches the middle, where a dialog's title or
-- the waiting box stands. Its plate hides whatever label it passes over, so that its words read on the plate alone.
window "RollUpTipsWindow" {
    box "Tips" {
        -- Between the lobby's side bars, whose buttons it rises past.
        size = {800, 0},
        component "CanvasGroup" {blocksRaycasts = false},
        column "Mid" {
            wide = 0, padding = {40, 24, 40, 24},
            component "Image" {sprite = "@Common/rounded", color = "#140C28"},
            paragraph "Desc" {color = theme.color.white, fontSize = theme.fontSize.button},
        },
    },
}

window "GlobalEffectWindow" {
    image "ClickEffect" {
        sprite = "@Common/glow", color = theme.color.gold, size = {170, 170}, active = false,
        component "CanvasGroup" {},
        component "Sequencer" {steps = {
            {property = "Transform.localScale", from = 0.3, to = 1, duration = 0.3},
            {property = "CanvasGroup.alpha", from = 1, to = 0, duration = 0.3, ease = "InQuad", withPrevious = true},
        }},
        icon "Star" {sprite = "@Common/star", size = {56, 56}},
    },
}

-- A point that the game moves to what was touched, with a row or column "PopBg" above it.
local function bubble(group, spec)
    return box "PopSafeBorderController" {
        size = {0, 0},
        component "PopSafeBorderController" {},
        group "PopBg" (merge({pivot = {0.5, 0}, pos = {0, 100}, padding = {44, 40, 44, 52}, component "Image" {sprite = "@Common/panel"}}, spec)),
        icon "Arrow" {sprite = "@Common/arrow_down", color = theme.color.gold, size = {56, 56}, pos = {0, 86}},
    }
end

window "RewardPreviewWindow" {
    m_RacastTargetObj = "PopBg",
    m_ItemList = "PopBg",
    veil "#00000000",
    bubble(list, {cell "Item" {}}),
}

local function info(name, heading)
    return box(name) {
        component "ItemInfoItem" {},
        bubble(column, {
            size = {680, 0}, spacing = 12,
            component "ContentFitter" {fitHeight = true},
            heading,
            paragraph "ItemDes" {color = theme.color.faint},
        }),
    }
end

local function itemName()
    return paragraph "ItemName" {fontSize = theme.fontSize.button}
end

window "ItemInfoWindow" {
    info("TipsInfo", itemName()),
    info("ItemInfo", {cell "Item" {}, itemName(), paragraph "ItemNumTitle" {text = TEXT_HELD, fontSize = theme.fontSize.small}}),
}

-- A pointer that taps at the button the tutorial wants pressed: two rings and the pointer, which bobs.
local function pointer(name)
    return box(name) {
        size = {0, 0}, active = false,
        icon "circle1" {sprite = "@Common/ring", color = theme.color.gold, size = {190, 190}},
        icon "circle2" {sprite = "@Common/ring", color = "#FFD24A80", size = {250, 250}},
        icon "finger" {sprite = "@Common/pointer", size = {120, 120}, pivot = {0.1, 0.9}},
        box "_AnimaIn" {component "Sequencer" {loops = -1, steps = {
            {target = "../circle1", property = "Transform.localScale", from = 0.8, to = 1.1, duration = 0.45},
            {target = "../finger", property = "Transform.localPosition", from = {40, -40, 0}, to = {10, -10, 0}, duration = 0.45, withPrevious = true},
            {target = "../circle1", property = "Transform.localScale", from = 1.1, to = 0.8, duration = 0.45},
            {target = "../finger", property = "Transform.localPosition", from = {10, -10, 0}, to = {40, -40, 0}, duration = 0.45, withPrevious = true},
        }}},
    }
end

-- One step of a tutorial. Over the window that holds the target: a veil that lets only the target through, or a
-- catcher that passes any tap on, the highlight and the pointer, which follow the target, and a late skip button.
window "GuideWindow" {
    image "Mask" {sprite = "@Common/white", color = "#00000060", raycastTarget = true, component "Button" {pressedScale = 1}},
    image "MaskPenetration" {sprite = "@Common/white", color = "#00000001", raycastTarget = true, component "UIPenetrationEventHandler" {}},
    box "FingerPoint" {
        size = {0, 0}, pos = {-10000, 0},
        image "Hole" {sprite = "@Common/glow", color = "#FFF2B070", size = {320, 320}, active = false},
        tapArea "BtnGuide" {size = {200, 200}},
        pointer "finger",
    },
    button "BtnSkip" {text = TEXT_SKIP, tone = "blue", size = {220, 96}, at = "topRight", pos = {-40, -160}, active = false},
}

-- A conversation: speakers stand left and right above a shared speech box; a tap anywhere goes on. Each side's name
-- sits in its arrow's group, so that it fades with the arrow when the other side speaks.
local function speakerTag(arrow, name, at)
    local left = at == "topLeft"
    return box(arrow) {
        size = {420, 120}, at = at, pos = {left and 30 or -30, 60},
        component "CanvasGroup" {alpha = 0},
        caption(name) {size = {420, 64}, at = "top", alignment = left and "Left" or "Right"},
        icon "Pip" {sprite = "@Common/arrow_down", color = theme.color.gold, size = {56, 56}, at = left and "bottomLeft" or "bottomRight", pos = {left and 120 or -120, 0}},
    }
end

window "NarrativeWindow" {
    image "Veil" {sprite = "@Common/white", color = "#0000006A", raycastTarget = true},
    tapArea "NextDailogBtn" {},
    box "LeftRolesNode" {size = {480, 480}, at = "bottomLeft", pos = {60, 520}},
    box "RightRolesNode" {size = {480, 480}, at = "bottomRight", pos = {-60, 520}},
    panel "ContentNode" {
        sprite = "@Common/panel_dark", size = {0, 400}, wide = 40, at = "bottom", pos = {0, 120}, raycastTarget = false,
        speakerTag("ContentArrowLeft", "ContentLeftName", "topLeft"),
        speakerTag("ContentArrowRight", "ContentRightName", "topRight"),
        paragraph "Content" {inset = {48, 80, 48, 40}, color = theme.color.white, fontSize = theme.fontSize.button, alignment = "TopLeft"},
        box "ShowItemBg" {
            size = {170, 170}, at = "top", pos = {0, 130}, active = false,
            component "Image" {sprite = "@Common/card"},
            icon "ShowItemIcon" {inset = 18},
        },
    },
    button "SkipBtn" {text = TEXT_SKIP, tone = "blue", size = {220, 96}, at = "topRight", pos = {-40, -160}},
}

-- The figures that speak in the conversations, by the names of their portraits.
for _, name in ipairs {"wizard", "ranger", "rogue", "owl", "fox", "troll"} do
    template("Narrative/" .. name, box(name) {
        size = {460, 460},
        image "body" {inset = 0, sprite = "@Portrait/" .. name, preserveAspect = true, component "UIColorEffect" {}},
        box "emoji" {size = {130, 130}, at = "topRight", active = false, icon "type" {inset = 0}},
    })
end
