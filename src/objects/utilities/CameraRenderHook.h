#pragma once

#include "engine/core/DelegateTarget.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string_view>

namespace Engine {
class Camera;
class Transform;
} // namespace Engine

namespace GOUtility {

/// One user's hold on a camera's rendering, for whoever moves a camera just for its picture: the callback proxy of
/// the kind that renders now (a render pipeline's begin and end of the camera when one is set, else the camera's own
/// pre-cull and post-render), shared with the camera's other users under one counter whatever its kind, and the user's
/// two handlers on it. The handlers get the camera's transform, and are called only while their owner lives.
class CameraRenderHook {
public:
    using Handler = std::function<void(const Engine::Ref<Engine::Transform>&)>;

    CameraRenderHook() = default;
    CameraRenderHook(CameraRenderHook&&) noexcept = default;
    CameraRenderHook& operator=(CameraRenderHook&&) noexcept = default;
    ~CameraRenderHook() = default;

    /// The counter under which every user of a camera holds its proxy.
    static constexpr std::string_view kProxyKey = "AquireComponent: CameraCallbackProxy";

    /// Without a proxy (the camera's object could not take one) the hook holds nothing.
    static CameraRenderHook Bind(const Engine::Ref<Engine::Camera>& camera, Engine::DelegateTarget owner,
                                 Handler before, Handler after);

    /// The proxy held: a camera callback proxy or a render pipeline proxy; null when none.
    const Engine::Ref<Engine::Object>& proxy() const { return m_proxy; }
    /// Whether the proxy is of the kind that the pipeline set now calls.
    bool fitsPipeline() const;

    /// Ends the handlers and gives the proxy back, which goes with its last user.
    void Release();

private:
    Engine::Ref<Engine::Object> m_proxy;
    Engine::Subscription m_before;
    Engine::Subscription m_after;
};

} // namespace GOUtility
