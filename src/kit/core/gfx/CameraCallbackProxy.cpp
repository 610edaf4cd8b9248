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
    if (!m_camera) {
        m_camera = sceneObject()->GetOrAddComponent<Camera>();
    }
    return m_camera;
}

void CameraCallbackProxy::OnAwake()
{
    const Ref<Camera> watched = camera();
    m_preCull = watched->onPreCull.Subscribe([this] {
        if (onPreCull) {
            onPreCull.Invoke(*this);
        }
    });
    m_preRender = watched->onPreRender.Subscribe([this] {
        if (onPreRender) {
            onPreRender.Invoke(*this);
        }
    });
    m_postRender = watched->onPostRender.Subscribe([this] {
        if (onPostRender) {
            onPostRender.Invoke(*this);
        }
    });
}

void CameraCallbackProxy::OnFinish()
{
    m_preCull = {};
    m_preRender = {};
    m_postRender = {};
    onPreCull.Reset();
    onPreRender.Reset();
    onPostRender.Reset();
}

void CameraRenderImageProxy::OnAwake()
{
    CameraCallbackProxy::OnAwake();
    m_renderImage = camera()->onRenderImage.Subscribe(
        [this](Ref<RenderTexture> source, Ref<RenderTexture> destination) { OnRenderImage(source, destination); });
}

void CameraRenderImageProxy::OnFinish()
{
    CameraCallbackProxy::OnFinish();
    m_renderImage = {};
    onRenderImage.Reset();
}

void CameraRenderImageProxy::OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination)
{
    if (onRenderImage) {
        onRenderImage.Invoke(*this, source, destination);
    } else {
        Drawing::Copy(source, destination);
    }
}

} // namespace OrvenKit::Gfx
