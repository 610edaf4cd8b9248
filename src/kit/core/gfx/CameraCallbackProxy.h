#pragma once

#include "engine/core/Event.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/scene/CachedBehaviour.h"

namespace Engine {
class Camera;
class RenderTexture;
} // namespace Engine

namespace OrvenKit::Gfx {

/// Passes the camera of its object's callbacks on to any number of listeners, each with the proxy: before culling,
/// before drawing and after drawing. Camera shakes hook one camera through it.
class CameraCallbackProxy : public CachedBehaviour {
    ENGINE_TYPE(CameraCallbackProxy, CachedBehaviour);

public:
    /// The camera of its object, added when it has none.
    Ref<Camera> camera();

    Event<CameraCallbackProxy&> onPreCull;
    Event<CameraCallbackProxy&> onPreRender;
    Event<CameraCallbackProxy&> onPostRender;

protected:
    void OnAwake() override;
    void OnFinish() override;

private:
    Ref<Camera> m_camera;
};

/// The same, with the hook between the drawn picture and the screen. Without a listener the picture passes unchanged.
class CameraRenderImageProxy final : public CameraCallbackProxy {
    ENGINE_TYPE(CameraRenderImageProxy, CameraCallbackProxy);

public:
    /// The listeners fill the destination (null: the screen) from the source.
    Event<CameraRenderImageProxy&, Ref<RenderTexture> /*source*/, Ref<RenderTexture> /*destination*/> onRenderImage;

protected:
    void OnAwake() override;
    void OnFinish() override;

private:
    void OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination);
};

} // namespace OrvenKit::Gfx
