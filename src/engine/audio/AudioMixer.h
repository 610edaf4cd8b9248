#pragma once

#include "engine/core/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A volume control that the sources routed to it share. Its name is its path in the mixer, such as "Master/Music".
class AudioMixerGroup final : public Object {
    ENGINE_TYPE(AudioMixerGroup, Object);

public:
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    /// Its own volume times that of every group above it.
    float effectiveVolume() const;

private:
    friend class AudioMixer;

    Ref<AudioMixerGroup> m_parent;
    float m_volume = 1;
};

/// An asset that holds a tree of groups. Its field "groups" lists them as {path, volume}.
class AudioMixer final : public Object {
    ENGINE_TYPE(AudioMixer, Object);

public:
    struct GroupSettings {
        ENGINE_STRUCT(GroupSettings);

        std::string path;
        float volume = 1;
    };

    /// The group with exactly this path, or null.
    Ref<AudioMixerGroup> FindGroup(std::string_view path) const;
    /// The group with this path, made along with those above it where they are missing.
    Ref<AudioMixerGroup> AddGroup(std::string_view path);

    void OnFieldsLoaded() override;

protected:
    void OnTeardown() override;

private:
    std::vector<GroupSettings> m_settings;
    std::vector<Ref<AudioMixerGroup>> m_groups;
};

} // namespace Engine
