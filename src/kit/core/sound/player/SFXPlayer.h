#pragma once

#include "kit/base/runtime/scene/CachedBehaviour.h"
#include "kit/core/sound/player/BindSFXContainer.h"

#include <memory>

namespace OrvenKit {

/// Plays sound effects for its object, for scene set-ups, animation events and scripts: they follow the object, stop
/// together, or play one after another in sequence mode.
class SFXPlayer final : public CachedBehaviour {
    ENGINE_TYPE(SFXPlayer, CachedBehaviour);

public:
    /// Made on first use, for this object.
    BindSFXContainer& bindSFXContainer();

    bool PlayById(int32_t id, bool is3d = true) { return bindSFXContainer().PlayById(id, is3d); }
    bool Play(std::string_view name, bool is3d = true) { return bindSFXContainer().Play(name, is3d); }
    void SetSequenceMode(bool flag) { bindSFXContainer().SetSequence(flag); }
    /// True, and nothing is made, when nothing was played.
    bool IsFinished(std::string_view name) const { return !m_bindSFXContainer || m_bindSFXContainer->IsFinished(name); }
    void StopAll();
    /// Each container goes to the other component, and follows its object.
    void Swap(SFXPlayer& other);

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    std::unique_ptr<BindSFXContainer> m_bindSFXContainer;
};

} // namespace OrvenKit
