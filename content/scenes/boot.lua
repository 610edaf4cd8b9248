-- The first scene. Its one component boots the game, and then makes the class that it names.

use "objects"

scene("Boot", {
    node "Entry" {
        component "BehaviourEntry" {m_entryName = "Brightmoor"},
        component "GOU_TargetFrameRateSettings" {},
        component "GOU_CrashReportUploader" {},
    },
})
