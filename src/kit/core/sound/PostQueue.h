#pragma once

#include "kit/core/sound/PlaySettings.h"

#include <vector>

namespace OrvenKit {

/// A play that is waiting. Its settings hold its instance id and its type.
struct PostSFXNode {
    bool valid() const { return soundId != 0; }

    int32_t soundId = 0;
    float delay = 0;
    float delaySpeed = 1;
    /// It also waits until its files are loaded.
    bool vital = false;
    /// Pauses less resumes. It holds still while this is above 0.
    int32_t paused = 0;
    PlaySettings settings;
};

/// The sound system's posts, oldest first. Listeners may stop and add posts from inside any of these calls.
class PostQueue {
public:
    using Match = std::function<bool(const PlaySettings&)>;

    PostQueue() { m_nodes.reserve(32); }

    /// True inside Advance, when nothing may be added.
    bool isLocked() const { return m_locker > 0; }
    void Add(PostSFXNode node) { m_nodes.push_back(std::move(node)); }
    /// Good until the next Add or Advance.
    PostSFXNode* Find(int32_t instId);

    void Stop(const Match& match, bool manually = true);
    /// Listeners hear of the first pause, and of the resume that undoes it.
    void SetPaused(const Match& match, bool pause, bool manually);

    /// Counts the delays down, and hands over the posts that are due.
    void Advance(float deltaTime, const std::function<bool(int32_t soundId)>& isLoaded,
                 const std::function<void(const PostSFXNode&)>& play);

private:
    std::vector<PostSFXNode> m_nodes;
    int32_t m_locker = 0;
};

} // namespace OrvenKit
