#pragma once

#include "objects/motion/GOU_Shaker.h"
#include "objects/utilities/CameraRenderHook.h"
#include "objects/utilities/GOU_CameraSearcher.h"

#include <memory>
#include <vector>

namespace OrvenKit::Gfx {
class CameraCallbackProxy;
}

namespace GOUtility {

class GOU_SRPCameraCallbackProxy;

/// Shakes its target cameras by a shaker on its own object, a random wave a call. A camera moves only while it
/// renders: it is put back right after, so nothing that reads the camera sees the shake. With a render pipeline the
/// pipeline's begin and end of a camera's rendering bracket the move, else the camera's own pre-cull and post-render.
class GOA_CameraShaker final : public GOU_CameraSearcher {
    ENGINE_TYPE(GOA_CameraShaker, GOU_CameraSearcher);

public:
    /// Curve 1 whatever the id, for designer events.
    void Shake(int32_t /*id*/) { CameraShake(1); }
    /// A wave of the configured curve `id`.
    void CameraShake(int32_t id);

    bool awaked() const { return m_awaked; }
    Engine::Ref<GOU_Shaker> shaker() const { return m_shaker; }
    /// The first output's proxy of that kind, or null.
    Engine::Ref<OrvenKit::Gfx::CameraCallbackProxy> proxy() const;
    Engine::Ref<GOU_SRPCameraCallbackProxy> proxySRP() const;
    const std::shared_ptr<std::vector<GOU_Shaker::Output>>& outputs() const { return m_output; }

    float m_power = 1;
    float m_time = 0.2F;

protected:
    void OnAwake() override { Awake(); }
    void OnFinish() override;
    void OnTargetCameraChanged(const std::vector<Engine::Ref<Engine::Camera>>& cameras) override;
    void OnFirstFrame() override;

private:
    void Awake();
    void BindTargetCameras(const std::vector<Engine::Ref<Engine::Camera>>& cameras);
    void UnbindOutputs();
    /// Moves the cameras of that object by their offsets, and back.
    void Displace(const Engine::Ref<Engine::Transform>& target);
    void Restore(const Engine::Ref<Engine::Transform>& target);
    bool Applies() const;

    bool m_awaked = false;
    std::shared_ptr<std::vector<GOU_Shaker::Output>> m_output;
    Engine::Ref<GOU_Shaker> m_shaker;
    /// The hold on each bound camera's rendering.
    std::vector<CameraRenderHook> m_hooks;
};

} // namespace GOUtility
