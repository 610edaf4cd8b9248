#pragma once

#include "objects/utilities/CameraRenderHook.h"
#include "objects/utilities/GOU_CameraSearcher.h"
#include "objects/utilities/GOU_MotionImpulseListener.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace OrvenKit::Gfx {
class CameraCallbackProxy;
}

namespace GOUtility {
class GOU_SRPCameraCallbackProxy;
}

namespace GOUtility {

/// Shakes its target cameras by the offsets of the impulse listener on its object, only while each camera renders:
/// the pose is saved and moved just before the camera renders and put back right after, through the render pipeline's
/// notifications when one is set and the camera's own pre-cull and post-render without.
class GOU_CameraImpulseListener final : public GOU_CameraSearcher {
    ENGINE_TYPE(GOU_CameraImpulseListener, GOU_CameraSearcher);

public:
    using Output = GOU_MotionImpulseListener::Output;

    bool awaked() const { return m_awaked; }
    Engine::Ref<GOU_MotionImpulseListener> listener() const { return m_listener; }
    /// The first output's proxy of that kind, or null.
    Engine::Ref<OrvenKit::Gfx::CameraCallbackProxy> proxy() const;
    Engine::Ref<GOU_SRPCameraCallbackProxy> proxySRP() const;
    const std::shared_ptr<std::vector<Output>>& outputs() const { return m_output; }

protected:
    void OnAwake() override;
    void OnFinish() override;
    void OnTargetCameraChanged(const std::vector<Engine::Ref<Engine::Camera>>& cameras) override;
    void OnFrame() override;

private:
    void Awake();
    void _BindTargetCameras(const std::vector<Engine::Ref<Engine::Camera>>& cameras);
    /// A negative count means to the end.
    void _UnbindOutput(std::vector<Output>& list, size_t start, int32_t count);
    /// Moves the cameras of that object by their offsets, and back.
    void Displace(const Engine::Ref<Engine::Transform>& target);
    void Restore(const Engine::Ref<Engine::Transform>& target);
    bool Applies() const;

    bool m_awaked = false;
    std::shared_ptr<std::vector<Output>> m_output;
    /// One hook for each output bound to a proxy; two outputs may share a camera's proxy.
    std::unordered_multimap<Engine::Ref<Engine::Object>, CameraRenderHook> m_hooks;
    Engine::Ref<GOU_MotionImpulseListener> m_listener;
};

} // namespace GOUtility
