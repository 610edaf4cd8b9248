#include "objects/utilities/GOU_CameraImpulseListener.h"

#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/gfx/CameraCallbackProxy.h"
#include "objects/utilities/GOU_CounterGroup.h"

#include <algorithm>

using namespace Engine;
using OrvenKit::Gfx::CameraCallbackProxy;

namespace GOUtility {

ENGINE_REGISTER(GOU_CameraImpulseListener) {}

namespace {

constexpr std::string_view kProxyKey = "AquireComponent: CameraCallbackProxy";

Ref<CameraCallbackProxy> ProxyOf(const GOU_MotionImpulseListener::Output& output)
{
    return output.userData.As<Ref<CameraCallbackProxy>>();
}

} // namespace

Ref<CameraCallbackProxy> GOU_CameraImpulseListener::proxy() const
{
    if (!m_output || m_output->empty()) {
        return {};
    }
    return ProxyOf(m_output->front());
}

void GOU_CameraImpulseListener::OnAwake()
{
    Awake();
}

void GOU_CameraImpulseListener::OnFrame()
{
    if (!m_awaked) {
        Awake();
    }
}

void GOU_CameraImpulseListener::Awake()
{
    m_listener = sceneObject()->GetComponent<GOU_MotionImpulseListener>();
    if (!m_listener) {
        m_listener = sceneObject()->AddComponent<GOU_MotionImpulseListener>();
    }
    UpdateTargetCameras(false);
    _BindTargetCameras(cameraTargets());
    m_awaked = true;
}

void GOU_CameraImpulseListener::OnTargetCameraChanged(const std::vector<Ref<Camera>>& cameras)
{
    if (m_awaked) {
        _BindTargetCameras(cameras);
    }
}

void GOU_CameraImpulseListener::OnFinish()
{
    if (m_output) {
        _UnbindOutput(*m_output, 0, -1);
    }
    m_output.reset();
}

void GOU_CameraImpulseListener::_BindTargetCameras(const std::vector<Ref<Camera>>& cameras)
{
    std::shared_ptr<std::vector<GOU_MotionImpulseListener::Output>> old = m_output;
    if (!cameras.empty() && m_listener) {
        size_t keep = 0;
        std::shared_ptr<std::vector<GOU_MotionImpulseListener::Output>>& list = m_listener->m_targets;
        if (!list) {
            list = std::make_shared<std::vector<GOU_MotionImpulseListener::Output>>();
        } else if (list == old) {
            keep = list->size();
        } else {
            list->clear();
        }
        m_output = list;
        for (const Ref<Camera>& camera : cameras) {
            if (!camera) {
                continue;
            }
            Ref<CameraCallbackProxy> proxy =
                GOU_CounterGroup::AquireComponentWithKey<CameraCallbackProxy>(camera->sceneObject(), kProxyKey, true);
            if (!proxy) {
                continue;
            }
            m_proxyCallbacks.emplace(
                proxy.get(),
                ProxyCallbacks{proxy->onPreCull.Subscribe(this, &GOU_CameraImpulseListener::OnPreCull),
                               proxy->onPostRender.Subscribe(this, &GOU_CameraImpulseListener::OnPostRender)});
            GOU_MotionImpulseListener::Output output;
            output.camera = camera;
            output.target = camera->sceneObject()->transform();
            output.userData = OrvenKit::AnyObject(proxy);
            m_output->push_back(std::move(output));
        }
        if (keep > 0) {
            _UnbindOutput(*old, 0, static_cast<int32_t>(keep));
            m_output->erase(m_output->begin(), m_output->begin() + static_cast<std::ptrdiff_t>(keep));
            old.reset();
        }
        if (m_output->size() > 1) {
            std::ranges::stable_sort(
                *m_output, [](const GOU_MotionImpulseListener::Output& a, const GOU_MotionImpulseListener::Output& b) {
                    const Ref<CameraCallbackProxy> pa = ProxyOf(a);
                    const Ref<CameraCallbackProxy> pb = ProxyOf(b);
                    const float da = pa && pa->camera() ? pa->camera()->depth() : 0;
                    const float db = pb && pb->camera() ? pb->camera()->depth() : 0;
                    return da > db;
                });
        }
    }
    if (old) {
        _UnbindOutput(*old, 0, -1);
    }
}

void GOU_CameraImpulseListener::_UnbindOutput(std::vector<GOU_MotionImpulseListener::Output>& list, size_t start,
                                              int32_t count)
{
    const size_t end = count < 0 ? list.size() : std::min(list.size(), start + static_cast<size_t>(count));
    for (size_t i = start; i < end; ++i) {
        GOU_MotionImpulseListener::Output& output = list[i];
        Ref<CameraCallbackProxy> proxy = ProxyOf(output);
        if (!proxy) {
            continue;
        }
        output.userData = {};
        if (const auto bound = m_proxyCallbacks.find(proxy.get()); bound != m_proxyCallbacks.end()) {
            m_proxyCallbacks.erase(bound);
        }
        if (output.camera) {
            GOU_CounterGroup::ReleaseComponentWithKey<CameraCallbackProxy>(output.camera->sceneObject(), proxy,
                                                                           kProxyKey, false);
        }
    }
}

bool GOU_CameraImpulseListener::Applies() const
{
    return m_output && isActiveAndEnabled() && m_listener && m_listener->isPlaying();
}

void GOU_CameraImpulseListener::OnPreCull(CameraCallbackProxy& proxy)
{
    if (!Applies()) {
        return;
    }
    const Ref<Transform> self = proxy.sceneObject()->transform();
    std::vector<GOU_MotionImpulseListener::Output>& outputs = *m_output;
    for (size_t i = 0; i < outputs.size(); ++i) {
        GOU_MotionImpulseListener::Output& output = outputs[i];
        if (output.target != self) {
            continue;
        }
        if (const auto saved = output.temp.Find<Vector3>()) {
            output.target->SetPosition(*saved);
            output.temp.Reset();
        }
        if (const auto saved = output.temp1.Find<Quaternion>()) {
            output.target->SetRotation(*saved);
            output.temp1.Reset();
        }
        const auto offset = output.value.Find<Vector3>();
        const auto turn = output.value1.Find<Quaternion>();
        if (!offset || !turn) {
            continue;
        }
        Vector3 move = *offset;
        if (i > 0 && outputs.front().target) {
            move = output.target->localToWorld().MultiplyVector(
                outputs.front().target->worldToLocal().MultiplyVector(move));
        }
        const Vector3 position = output.target->position();
        const Quaternion rotation = output.target->rotation();
        output.temp.Set(position);
        output.temp1.Set(rotation);
        output.target->SetPosition(position + move);
        output.target->SetRotation(rotation * *turn);
    }
}

void GOU_CameraImpulseListener::OnPostRender(CameraCallbackProxy& proxy)
{
    if (!Applies()) {
        return;
    }
    const Ref<Transform> self = proxy.sceneObject()->transform();
    for (GOU_MotionImpulseListener::Output& output : *m_output) {
        if (output.target != self) {
            continue;
        }
        const auto position = output.temp.Find<Vector3>();
        const auto rotation = output.temp1.Find<Quaternion>();
        if (position && rotation) {
            output.target->SetPosition(*position);
            output.target->SetRotation(*rotation);
            output.temp.Reset();
            output.temp1.Reset();
        }
    }
}

} // namespace GOUtility
