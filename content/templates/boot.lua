-- What the launcher shows before any bundle is open.

use "ui"

local TEXTURES = "Default/UI/Texture/"

template("Default/UI/DefaultLoadingUI", canvas "LoadingCanvas" {
    sortingOrder = 1000,
    box "DefaultLoadingUI" {
        image "BG" {sprite = TEXTURES .. "title.png", raycastTarget = true},
        icon "Logo" {sprite = TEXTURES .. "logo.png", size = {960, 300}, at = "top", pos = {0, -360}},
        box "Text" {
            size = {860, 48}, at = "bottom", pos = {0, 200},
            component "Image" {sprite = TEXTURES .. "loading.png#track"},
            image "Progressor" {sprite = TEXTURES .. "loading.png#fill", fill = "Horizontal", fillAmount = 0, inset = 5},
            caption "Value" {size = {1000, 70}, pos = {0, 74}},
        },
        caption "Version" {fontSize = theme.fontSize.small, alignment = "Right", size = {600, 50}, at = "bottomRight", pos = {-36, 36}},
    },
})

template("Default/UI/EventSystem", node "EventSystem" {component "EventSystem" {}})
