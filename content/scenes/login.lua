-- The first level. Its first root outlives it, and carries every window of the game.

use "ui"

scene("Login", {
    canvas "UIRoot" {
        component "EventSystem" {},
        component "CanvasGroup" {},
        component "WindowsManager" {m_settings = "UI/Window/Windows.asset", m_initialWindowID = "LoginWindow"},
    },
})
