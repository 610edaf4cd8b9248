-- What the launcher shows before any bundle is open.

use "ui"

local TEXTURES = "Default/UI/Texture/"

template("Default/UI/DefaultLoadingUI", canvas "LoadingCanvas" {
    sortingOrder = 1000,
    box "DefaultLoadingUI" {
        image "BG" {sprite = TEXTURES .. "title.png", raycastTarget = true, cover = true, coverFocus = {0.5, 0.2}},
        icon "Logo" {sprite = TEXTURES .. "logo.png", size = {960, 300}, at = "top", pos = {0, -360}},
        box "Text" {
            size = {860, 48}, at = "bottom", pos = {0, 200},
            component "Image" {sprite = TEXTURES .. "loading.png#track"},
            image "Progressor" {sprite = TEXTURES .. "loading.png#fill", fill = "Horizontal", fillAmount = 0, inset = 5},
            -- Aligned to the left, so that the moving dots at its end do not shake it.
            caption "Value" {alignment = "Left", size = {860, 70}, pos = {0, 74}},
        },
        caption "Version" {fontSize = theme.fontSize.small, alignment = "Right", size = {600, 50}, at = "bottomRight", pos = {-36, 36}},
    },
})

template("Default/UI/StartupMarker", canvas "MarkerCanvas" {
    sortingOrder = 1001,
    caption "InstanceID" {fontSize = 24, alignment = "Left", size = {460, 50}, at = "bottomLeft", pos = {36, 36}},
})

template("Default/UI/EventSystem", node "EventSystem" {component "EventSystem" {}})
