-- The lobby is all windows, and those outlive the scenes.
scene("Lobby", {})
