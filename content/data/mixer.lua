use "objects"

asset("Default/Sound/AudioMixer.mixer", data "AudioMixer" {
    groups = map({"", "/Music", "/Ambient", "/SFX", "/Speech", "/UI"}, function(group)
        return {path = "Master" .. group}
    end),
})
