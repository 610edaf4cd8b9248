#include "kit/base/runtime/scene/BehaviourCallbacks.h"

#include "engine/core/Frame.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/drawing/Drawing.h"
#include "engine/render/textures/RenderTexture.h"

namespace OrvenKit {
namespace {

struct AwakeEvent : RelayEvent {};

/// Passes on what `source` raises for a camera on that object.
Subscription Forward(Event<Camera&>& source, Ref<SceneObject> object, const RelayEvent& target)
{
    return source.Subscribe([object, &target](Camera& camera) {
        if (camera.sceneObject() == object) {
            target.Raise(object);
        }
    });
}

} // namespace

ENGINE_REGISTER(BehaviourCallback_AwakeDestroy) {}
ENGINE_REGISTER(BehaviourCallback_Update) {}
ENGINE_REGISTER(BehaviourCallback_OnGUI) {}
ENGINE_REGISTER(BehaviourCallback_OnRenderImage) {}
ENGINE_REGISTER(BehaviourCallback_PreCull) {}
ENGINE_REGISTER(BehaviourCallback_Rendering) {}

RelayEvent& BehaviourCallback_AwakeDestroy::onAwake()
{
    return Service<AwakeEvent>();
}

void BehaviourCallback_OnGUI::OnEnabled()
{
    m_subscriptions.push_back(Frame::On(Phase::Presentation).Subscribe([this] { onGUI.Raise(sceneObject()); }));
}

void BehaviourCallback_OnRenderImage::OnEnabled()
{
    const auto relay = [this](Ref<RenderTexture> source, Ref<RenderTexture> destination) {
        if (onRenderImage) {
            onRenderImage.Raise(source, destination);
        } else {
            Drawing::Copy(source, destination);
        }
    };
    if (const Ref<Camera> camera = GetComponent<Camera>()) {
        m_subscriptions.push_back(camera->onRenderImage.Subscribe(relay));
    }
}

void BehaviourCallback_PreCull::OnEnabled()
{
    m_subscriptions.push_back(Forward(Camera::onAnyPreCull(), sceneObject(), onPreCull));
}

void BehaviourCallback_Rendering::OnEnabled()
{
    m_subscriptions.push_back(Forward(Camera::onAnyPreCull(), sceneObject(), onPreCull));
    m_subscriptions.push_back(Forward(Camera::onAnyPreRender(), sceneObject(), onPreRender));
    m_subscriptions.push_back(Forward(Camera::onAnyPostRender(), sceneObject(), onPostRender));
}

} // namespace OrvenKit
