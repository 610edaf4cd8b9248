#include "objects/actions/GOA_CameraShaker.h"

#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/cameras/CameraRendering.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/core/gfx/CameraCallbackProxy.h"
#include "objects/utilities/GOU_CounterGroup.h"
#include "objects/utilities/GOU_RenderHelpers.h"

#include <algorithm>

using namespace Engine;
using OrvenKit::Gfx::CameraCallbackProxy;

namespace GOUtility {

ENGINE_REGISTER(GOA_CameraShaker)
{
    type.Field("m_power", &GOA_CameraShaker::m_power);
    type.Field("m_time", &GOA_CameraShaker::m_time);
    type.Method("Shake", &GOA_CameraShaker::Shake);
    type.Method("CameraShake", &GOA_CameraShaker::CameraShake);
    type.Property("awaked", &GOA_CameraShaker::awaked);
}

Ref<CameraCallbackProxy> GOA_CameraShaker::proxy() const
{
    return m_output && !m_output->empty() ? m_output->front().userData.As<CameraCallbackProxy>() : nullptr;
}

Ref<GOU_SRPCameraCallbackProxy> GOA_CameraShaker::proxySRP() const
{
    return m_output && !m_output->empty() ? m_output->front().userData.As<GOU_SRPCameraCallbackProxy>() : nullptr;
}

void GOA_CameraShaker::OnFirstFrame()
{
    if (!m_awaked) {
        Awake();
    }
}

void GOA_CameraShaker::Awake()
{
    m_shaker = sceneObject()->GetOrAddComponent<GOU_Shaker>();
    m_shaker->m_outputToTarget = false;
    BindTargetCameras(cameraTargets());
    m_awaked = true;
}

void GOA_CameraShaker::OnTargetCameraChanged(const std::vector<Ref<Camera>>& cameras)
{
    if (m_awaked) {
        BindTargetCameras(cameras);
    }
}

void GOA_CameraShaker::OnFinish()
{
    UnbindOutputs();
    m_output.reset();
}

void GOA_CameraShaker::BindTargetCameras(const std::vector<Ref<Camera>>& cameras)
{
    UnbindOutputs();
    if (cameras.empty() || !m_shaker) {
        return;
    }
    std::shared_ptr<std::vector<GOU_Shaker::Output>>& list = m_shaker->m_targets;
    if (!list) {
        list = std::make_shared<std::vector<GOU_Shaker::Output>>();
    }
    list->clear();
    m_output = list;
    const bool pipeline = static_cast<bool>(CameraRendering::pipeline());
    for (const Ref<Camera>& camera : cameras) {
        if (!camera) {
            continue;
        }
        Ref<Object> proxy;
        std::array<Subscription, 2> handlers;
        if (pipeline) {
            const auto srp =
                GOU_CounterGroup::AquireComponentWithKey<GOU_SRPCameraCallbackProxy>(camera->sceneObject());
            if (srp) {
                handlers = {srp->onBeginCameraRendering.Subscribe(this, &GOA_CameraShaker::OnBeginCameraRendering),
                            srp->onEndCameraRendering.Subscribe(this, &GOA_CameraShaker::OnEndCameraRendering)};
                proxy = srp;
            }
        } else if (const auto own =
                       GOU_CounterGroup::AquireComponentWithKey<CameraCallbackProxy>(camera->sceneObject())) {
            handlers = {own->onPreCull.Subscribe(this, &GOA_CameraShaker::OnPreCull),
                        own->onPostRender.Subscribe(this, &GOA_CameraShaker::OnPostRender)};
            proxy = own;
        }
        if (!proxy) {
            continue;
        }
        m_handlers.push_back(std::move(handlers));
        m_output->push_back({camera, camera->sceneObject()->transform(), proxy, {}, {}});
    }
    if (m_output->size() > 1) {
        std::ranges::stable_sort(*m_output, [](const GOU_Shaker::Output& a, const GOU_Shaker::Output& b) {
            return a.camera->depth() > b.camera->depth();
        });
    }
}

void GOA_CameraShaker::UnbindOutputs()
{
    m_handlers.clear();
    if (!m_output) {
        return;
    }
    for (GOU_Shaker::Output& output : *m_output) {
        Ref<Object> proxy = std::exchange(output.userData, nullptr);
        if (!proxy || !output.camera) {
            continue;
        }
        if (Ref<CameraCallbackProxy> own = proxy.As<CameraCallbackProxy>()) {
            GOU_CounterGroup::ReleaseComponentWithKey(output.camera->sceneObject(), own);
        } else if (Ref<GOU_SRPCameraCallbackProxy> srp = proxy.As<GOU_SRPCameraCallbackProxy>()) {
            GOU_CounterGroup::ReleaseComponentWithKey(output.camera->sceneObject(), srp);
        }
    }
}

void GOA_CameraShaker::CameraShake(int32_t id)
{
    UpdateTargetCameras(false);
    if (!m_shaker || !m_output || m_output->empty() || !cameraTarget()) {
        OrvenKit::ULogFile::sharedInstance().LogError("GOA_CameraShaker: Shaker not found. {0}",
                                                      OrvenKit::EngineUtils::GetHierarchyPath(transform()));
        return;
    }
    m_shaker->m_shakeTime = m_time;
    m_shaker->m_powerScale = m_power;
    m_shaker->m_outputToTarget = false;
    auto wave = std::make_unique<GOU_Shaker::Task>();
    wave->type = GOU_Shaker::Type::Random;
    wave->totalTime = m_time;
    wave->power = m_power > 0 ? m_power : 1;
    const auto [curve, curveTime] = GOU_Shaker::GetShakeCurve(id);
    wave->curve = *curve;
    wave->curveTime = curveTime;
    m_shaker->AddTask(std::move(wave));
}

bool GOA_CameraShaker::Applies() const
{
    return m_output && !m_output->empty() && isActiveAndEnabled() && m_shaker && m_shaker->isPlaying();
}

void GOA_CameraShaker::OnPreCull(CameraCallbackProxy& proxy)
{
    Displace(proxy.transform());
}

void GOA_CameraShaker::OnPostRender(CameraCallbackProxy& proxy)
{
    Restore(proxy.transform());
}

void GOA_CameraShaker::OnBeginCameraRendering(GOU_SRPCameraCallbackProxy& proxy, const RenderContext&, Camera& camera)
{
    // Every proxy hears of every camera.
    if (proxy.camera().get() == &camera) {
        Displace(proxy.transform());
    }
}

void GOA_CameraShaker::OnEndCameraRendering(GOU_SRPCameraCallbackProxy& proxy, const RenderContext&, Camera& camera)
{
    if (proxy.camera().get() == &camera) {
        Restore(proxy.transform());
    }
}

void GOA_CameraShaker::Displace(const Ref<Transform>& target)
{
    if (!Applies()) {
        return;
    }
    std::vector<GOU_Shaker::Output>& outputs = *m_output;
    for (size_t i = 0; i < outputs.size(); ++i) {
        GOU_Shaker::Output& output = outputs[i];
        if (output.target != target) {
            continue;
        }
        // A rendering that began twice without ending must not add its offset twice.
        if (const auto saved = output.temp.Find<Vector3>()) {
            output.target->SetPosition(*saved);
            output.temp.Reset();
        }
        const auto offset = output.value.Find<Vector3>();
        if (!offset) {
            continue;
        }
        Vector3 move = *offset;
        if (i > 0 && outputs.front().target) {
            move = output.target->localToWorld().MultiplyVector(
                outputs.front().target->worldToLocal().MultiplyVector(move));
        }
        const Vector3 position = output.target->position();
        output.temp.Set(position);
        output.target->SetPosition(position + move);
    }
}

void GOA_CameraShaker::Restore(const Ref<Transform>& target)
{
    // Whatever was moved goes back, even when the shake stopped in between.
    if (!m_output) {
        return;
    }
    for (GOU_Shaker::Output& output : *m_output) {
        if (output.target != target) {
            continue;
        }
        if (const auto saved = output.temp.Find<Vector3>()) {
            output.target->SetPosition(*saved);
            output.temp.Reset();
        }
    }
}

} // namespace GOUtility
