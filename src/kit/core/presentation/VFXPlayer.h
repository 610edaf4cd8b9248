#pragma once

#include "kit/base/runtime/scene/CachedBehaviour.h"
#include "kit/core/presentation/BindVFXContainer.h"

#include <memory>

namespace OrvenKit {

/// Plays effects that follow its object, and stops them together. It sleeps while none is left to follow.
class VFXPlayer final : public CachedBehaviour {
    ENGINE_TYPE(VFXPlayer, CachedBehaviour);

public:
    /// Null once torn down.
    BindVFXContainer* player() const { return m_player.get(); }

    /// 0 without a container.
    int32_t Play(const VFXPlayParams& params);
    Ref<VFXffect> Play(const VFXPlayParams& params, int32_t& vfxId);
    bool Stop(int32_t id);
    /// Clears the caller's id when it succeeds.
    bool StopAndClear(int32_t& id);
    int32_t StopAll();
    int32_t StopWithTags(int32_t tagMask);
    int32_t StopAllBinded();
    int32_t StopAllBindedWithTags(int32_t tagMask);
    bool SeparateBindedVFXId(int32_t id);
    /// A new container for its transform; the old one's effects play on.
    void Rebind();

protected:
    void OnAwake() override;
    void OnFinish() override;
    void OnFrame() override;

private:
    std::unique_ptr<BindVFXContainer> m_player;
};

} // namespace OrvenKit
