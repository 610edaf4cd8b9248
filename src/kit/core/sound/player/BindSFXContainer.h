#pragma once

#include "engine/core/Ref.h"
#include "kit/base/Kit.h"

#include <deque>
#include <string>
#include <string_view>

namespace Engine {
class Transform;
}

namespace OrvenKit {

using Engine::Transform;

/// One sound that a container started or holds in its queue.
struct SFXInst {
    /// 0 until it starts.
    int32_t id = 0;
    bool is3D = false;
    /// Seconds to wait, in a sequence, once the sound before it has ended.
    float delay = 0;
    /// Emptied once a queued sound has started.
    std::string sfxName;
};

/// Plays sound effects for a transform: they follow its position and stop together, or, in sequence mode, play one
/// after another. Does nothing while there is no sound system.
class BindSFXContainer {
public:
    void Bind(Ref<Transform> owner) { m_owner = owner; }
    Ref<Transform> owner() const { return m_owner; }

    /// In sequence mode these queue the sound.
    bool Play(std::string_view name, bool is3d = true);
    bool PlayById(int32_t id, bool is3d = true);
    /// Only in sequence mode, and with a name.
    bool AddSeqNode(std::string_view name, float delay = 0, bool is3d = true);

    /// Moves a sequence on, and the 3D sounds to the owner.
    void Update(float deltaTime);
    void StopAll();
    /// A change of mode stops everything.
    void SetSequence(bool flag = true);
    bool isSequence() const { return m_isSequence; }
    /// Whether the newest sound of that name is over; true for a name that never played.
    bool IsFinished(std::string_view name) const;

private:
    bool PlayNow(std::string_view name, int32_t id, bool is3d);

    Ref<Transform> m_owner;
    /// The newest first.
    std::deque<SFXInst> m_container;
    bool m_isSequence = false;
};

} // namespace OrvenKit
