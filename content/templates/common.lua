-- The windows that every feature uses.

use "ui"

local TEXTURES = "Default/UI/Texture/"
local TEXT_LOADING, TEXT_HELD = 3300001, 3300002

local function veil(tint)
    return image "Veil" {sprite = "@Common/white", color = tint, raycastTarget = true}
end

-- Like the launcher's screen, which it follows.
window "LoadingWindow" {
    m_TxtProgressValue = "ProgressText",
    m_ImgProgressValue = "Fill",
    image "Backdrop" {sprite = TEXTURES .. "title.png", raycastTarget = true},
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

window "RollUpTipsWindow" {
    box "Tips" {
        size = {920, 0},
        component "CanvasGroup" {blocksRaycasts = false},
        column "Mid" {
            wide = 0, pos = {0, 300}, padding = {40, 24, 40, 24},
            component "Image" {sprite = "@Common/rounded", color = "#140C28E0"},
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
