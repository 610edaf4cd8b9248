-- The lobby is all windows, and those outlive the scenes. Behind them lies the title's landscape.

use "ui"

scene("Lobby", {
    canvas "LobbyBackdrop" {
        sortingOrder = -100,
        image "Backdrop" {sprite = "Default/UI/Texture/title.png"},
    },
})
