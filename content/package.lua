-- The version of the content, and how it is cut into bundles.

application("Brightmoor", {
    version = "1.0.0",
    resourceVersion = 1,
    platform = "Android",
    contentUrl = "http://127.0.0.1:8470",
    regions = {"Universal"},
    languages = {"zh", "en", "th"}, -- In the order of the client's Language enumeration.
    -- A downloader build's package holds the launcher's bundles and those that the login needs, and fetches the
    -- expansion's before it shows the login. It is for the makers' network, whose content server answers its beacon.
    downloader = {beacon = "http://127.0.0.1:8470/gather/dot", "Assets/Scenes/output/Login.scene", "UI/Window/Prefabs/LoginWindow.prefab",
        "UI/Window/Prefabs/LoadingWindow.prefab", "UI/Window/Prefabs/WaitingWindow.prefab",
        "UI/Window/Prefabs/WarEffectWindow.prefab", "UI/Window/Prefabs/GlobalEffectWindow.prefab",
        "UI/Window/Prefabs/NarrativeWindow.prefab", "UI/Window/Prefabs/GuideWindow.prefab",
        "UI/Window/Prefabs/ConfirmWindow.prefab", "UI/Window/Prefabs/RollUpTipsWindow.prefab",
        "UI/Window/Prefabs/ItemInfoWindow.prefab", "UI/Window/Prefabs/RewardPreviewWindow.prefab",
        "UI/Window/Prefabs/CommonHelpTipsWindow.prefab", "UI/Window/Prefabs/GmButton.prefab",
        "UI/Window/Prefabs/GmWindow.prefab", "Sound/Music/main_menu.wav",
        "Sound/UI/click_select.wav"},
    expansion = {"Sound/Battle/airforce.wav", "UI/Window/Prefabs/BossRushWindow.prefab"},
})

-- An asset goes into the first bundle here that has a beginning of its path, and otherwise into a bundle of its own.
bundle("built-in", {builtIn = true, "Default/", "Assets/Scenes/output/Boot.scene", "Assets/Scenes/output/Off.scene",
    "Assets/Shaders/Shadows/Blob.shader"})
bundle("shaders", {default = true, immortal = true, "Assets/Shaders/", "Shaders/"})
bundle("common", {immortal = true, "UI/Atlas/Common.png"})
bundle("interface sounds", {"Sound/UI/"})
bundle("battle sounds", {"Sound/Battle/"})
bundle("effects", {"VFX/", "LOD_VFX/"})
bundle("gm tools", {"UI/Window/Prefabs/GmButton.prefab", "UI/Window/Prefabs/GmWindow.prefab"})
bundle("tips", {"UI/Window/Prefabs/RollUpTipsWindow.prefab", "UI/Window/Prefabs/CommonHelpTipsWindow.prefab"})
