/*
 * Attaches a before and an after handler to one camera's rendering, through a proxy component
 * chosen by whether a render pipeline is set at that moment. Bind takes a counted hold on the
 * proxy and subscribes to it; Release undoes both. The choice is not revisited by itself: once the
 * pipeline changes, fitsPipeline turns false and the owner has to release and bind again.
 */
#include "objects/utilities/CameraRenderHook.h"

#include "engine/render/cameras/Camera.h"
#include "engine/render/cameras/CameraRendering.h"
#include "engine/scene/SceneObject.h"
#include "kit/core/gfx/CameraCallbackProxy.h"
#include "objects/utilities/GOU_CounterGroup.h"
#include "objects/utilities/GOU_RenderHelpers.h"

namespace GOUtility {

using namespace Engine;
using OrvenKit::Gfx::CameraCallbackProxy;

namespace {

bool HasPipeline()
{
    return static_cast<bool>(CameraRendering::pipeline());
}

// A proxy of another kind, or none, casts to null and is left alone, so Release can try both kinds
// without knowing which one it holds.
template <class T>
void ReleaseProxy(const Ref<Object>& held)
{
    Ref<T> proxy = held.As<T>();
    if (proxy) {
        GOU_CounterGroup::ReleaseComponentWithKey<T>(proxy->sceneObject(), proxy, CameraRenderHook::kProxyKey, false);
    }
}

} // namespace

CameraRenderHook CameraRenderHook::Bind(const Ref<Camera>& camera, Engine::DelegateTarget owner, Handler before,
                                        Handler after)
{
    CameraRenderHook hook;
    if (!camera) {
        return hook;
    }
    const Ref<SceneObject> object = camera->sceneObject();
    if (HasPipeline()) {
        // Each successful acquire adds a user under the shared key. The hook's destructor is
        // defaulted and does not call Release, so the owner must do so to give that use back.
        const Ref<GOU_SRPCameraCallbackProxy> proxy =
            GOU_CounterGroup::AquireComponentWithKey<GOU_SRPCameraCallbackProxy>(object, kProxyKey);
        if (!proxy) {
            return hook;
        }
        // Every such proxy hears of every camera.
        const auto bracket = [](Handler handler) {
            return [handler = std::move(handler)](GOU_SRPCameraCallbackProxy& from, const RenderContext&,
                                                  Camera& rendered) {
                // With proxies on cameras A and B, the rendering of B also reaches the proxy of A,
                // and this test drops it there.
                if (from.camera().get() == &rendered) {
                    handler(from.transform());
                }
            };
        };
        // The subscriptions are kept in the hook so that Release can end this user's handlers
        // while other users of the same proxy keep theirs.
        hook.m_before = proxy->onBeginCameraRendering.Subscribe(owner, bracket(std::move(before)));
        hook.m_after = proxy->onEndCameraRendering.Subscribe(owner, bracket(std::move(after)));
        hook.m_proxy = proxy;
        return hook;
    }
    const Ref<CameraCallbackProxy> proxy =
        GOU_CounterGroup::AquireComponentWithKey<CameraCallbackProxy>(object, kProxyKey);
    if (!proxy) {
        return hook;
    }
    const auto bracket = [](Handler handler) {
        return [handler = std::move(handler)](CameraCallbackProxy& from) { handler(from.transform()); };
    };
    // Pre-cull comes before the camera decides what is visible, so a pose set by the handler also
    // counts for culling.
    hook.m_before = proxy->onPreCull.Subscribe(owner, bracket(std::move(before)));
    hook.m_after = proxy->onPostRender.Subscribe(owner, bracket(std::move(after)));
    hook.m_proxy = proxy;
    return hook;
}

bool CameraRenderHook::fitsPipeline() const
{
    return HasPipeline() ? static_cast<bool>(m_proxy.As<GOU_SRPCameraCallbackProxy>())
                         : static_cast<bool>(m_proxy.As<CameraCallbackProxy>());
}

void CameraRenderHook::Release()
{
    // The handlers go first, while the proxy still exists, since giving it back may remove it.
    m_before = {};
    m_after = {};
    // Emptying the member makes a second Release do nothing, so the shared count cannot drop twice
    // for one user.
    const Ref<Object> proxy = std::exchange(m_proxy, nullptr);
    ReleaseProxy<CameraCallbackProxy>(proxy);
    ReleaseProxy<GOU_SRPCameraCallbackProxy>(proxy);
}

} // namespace GOUtility
