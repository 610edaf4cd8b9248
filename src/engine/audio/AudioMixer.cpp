/*
 * Builds a tree of volume groups from a flat list of paths. Once the fields are loaded, each entry
 * goes through AddGroup, which finds or creates every group along the path and links it to its
 * parent. The mixer holds the groups in one list and destroys them at teardown.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/math/Scalar.h"
#include "engine/core/types/Register.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER(AudioMixerGroup)
{
    type.Property("volume", &AudioMixerGroup::volume, &AudioMixerGroup::SetVolume);
}

void AudioMixerGroup::SetVolume(float volume)
{
    m_volume = Math::Clamp01(volume);
}

float AudioMixerGroup::effectiveVolume() const
{
    float volume = m_volume;
    // Walks up to the root, whose parent is null. A group at 0.5 under one at 0.5 gives 0.25.
    for (Ref<AudioMixerGroup> above = m_parent; above; above = above->m_parent) {
        volume *= above->m_volume;
    }
    return volume;
}

ENGINE_REGISTER(AudioMixer::GroupSettings)
{
    type.Field("path", &GroupSettings::path);
    type.Field("volume", &GroupSettings::volume);
}

ENGINE_REGISTER(AudioMixer)
{
    type.Field("groups", &AudioMixer::m_settings);
}

Ref<AudioMixerGroup> AudioMixer::FindGroup(std::string_view path) const
{
    const auto found =
        std::ranges::find_if(m_groups, [&](Ref<AudioMixerGroup> group) { return group && group->name() == path; });
    return found == m_groups.end() ? nullptr : *found;
}

Ref<AudioMixerGroup> AudioMixer::AddGroup(std::string_view path)
{
    Ref<AudioMixerGroup> group;
    // Each pass takes a longer prefix. "Master/Music" first yields "Master", then the whole path
    // with "Master" as its parent. An empty path still gets one pass, so the result is never the
    // initial null.
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        const Ref<AudioMixerGroup> parent = std::exchange(group, FindGroup(path.substr(0, end)));
        if (!group) {
            group = m_groups.emplace_back(Create<AudioMixerGroup>());
            group->SetName(path.substr(0, end));
            group->m_parent = parent;
        }
        start = end + 1;
    }
    return group;
}

void AudioMixer::OnFieldsLoaded()
{
    // A parent may be listed after its child: AddGroup has then made it already at volume 1, and
    // its own entry sets the volume. If a path occurs twice, the last volume stays.
    for (const GroupSettings& settings : m_settings) {
        AddGroup(settings.path)->SetVolume(settings.volume);
    }
}

void AudioMixer::OnTeardown()
{
    for (const Ref<AudioMixerGroup> group : m_groups) {
        DestroyNow(group);
    }
}

} // namespace Engine
