-- The version of the content, and how it is cut into bundles.

application("Brightmoor", {
    version = "1.0.0",
    resourceVersion = 1,
    platform = "Android",
    contentUrl = "http://127.0.0.1:8470",
    regions = {"Universal"},
    languages = {"zh", "en", "th"}, -- In the order of the client's Language enumeration.
})

-- An asset goes into the first bundle here that has a beginning of its path, and otherwise into a bundle of its own.
bundle("built-in", {builtIn = true, "Default/", "Assets/Scenes/output/Boot.scene", "Assets/Scenes/output/Off.scene",
    "Assets/Shaders/Shadows/Blob.shader"})
bundle("shaders", {default = true, immortal = true, "Assets/Shaders/", "Shaders/"})
bundle("common", {immortal = true, "UI/Atlas/Common.png"})
bundle("interface sounds", {"Sound/UI/"})
bundle("battle sounds", {"Sound/Battle/"})
bundle("effects", {"VFX/", "LOD_VFX/"})
