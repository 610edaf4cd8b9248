/*
 * Relays a camera's events to the proxy's own events, adding the proxy as an argument. OnAwake
 * subscribes to the camera, and OnFinish clears the listeners; the image variant runs the base
 * step first in both and adds one more event.
 */
#include "kit/core/gfx/CameraCallbackProxy.h"

#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/drawing/Drawing.h"
#include "engine/render/textures/RenderTexture.h"
#include "engine/scene/SceneObject.h"

namespace OrvenKit::Gfx {

ENGINE_REGISTER(CameraCallbackProxy) {}
ENGINE_REGISTER(CameraRenderImageProxy) {}

Ref<Camera> CameraCallbackProxy::camera()
{
    // The lookup happens on first use, so callers may ask for the camera before OnAwake has run.
    if (!m_camera) {
        m_camera = sceneObject()->GetOrAddComponent<Camera>();
    }
    return m_camera;
}

void CameraCallbackProxy::OnAwake()
{
    const Ref<Camera> watched = camera();
    WhileAlive(watched->onPreCull.Subscribe([this] {
        if (onPreCull) {
            onPreCull.Raise(*this);
        }
    }));
    WhileAlive(watched->onPreRender.Subscribe([this] {
        if (onPreRender) {
            onPreRender.Raise(*this);
        }
    }));
    WhileAlive(watched->onPostRender.Subscribe([this] {
        if (onPostRender) {
            onPostRender.Raise(*this);
        }
    }));
}

void CameraCallbackProxy::OnFinish()
{
    onPreCull.Reset();
    onPreRender.Reset();
    onPostRender.Reset();
}

void CameraRenderImageProxy::OnAwake()
{
    CameraCallbackProxy::OnAwake();
    WhileAlive(camera()->onRenderImage.Subscribe(
        [this](Ref<RenderTexture> source, Ref<RenderTexture> destination) { OnRenderImage(source, destination); }));
}

void CameraRenderImageProxy::OnFinish()
{
    CameraCallbackProxy::OnFinish();
    onRenderImage.Reset();
}

void CameraRenderImageProxy::OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination)
{
    if (onRenderImage) {
        onRenderImage.Raise(*this, source, destination);
    } else {
        // Subscribing makes the proxy responsible for filling the destination, so with no listener
        // it has to copy the picture itself.
        Drawing::Copy(source, destination);
    }
}

} // namespace OrvenKit::Gfx
