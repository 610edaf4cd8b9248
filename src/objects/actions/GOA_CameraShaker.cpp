/*
 * Shakes the target cameras through render hooks. A `GOU_Shaker` on the same scene object plays
 * the waves, and its list of outputs, one for each hooked camera, is shared with this class as
 * `m_output`. `Awake` must have found the shaker before cameras can be bound or `CameraShake` can
 * add a wave. The hooks then call `Displace` and `Restore`, which apply that list to a transform
 * and undo it.
 */
#include "objects/actions/GOA_CameraShaker.h"

#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/core/gfx/CameraCallbackProxy.h"
#include "objects/utilities/CameraRenderOffsets.h"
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
    // The front output belongs to the camera of greatest depth, since `BindTargetCameras` sorts
    // the list.
    return m_output && !m_output->empty() ? m_output->front().userData.As<CameraCallbackProxy>() : nullptr;
}

Ref<GOU_SRPCameraCallbackProxy> GOA_CameraShaker::proxySRP() const
{
    return m_output && !m_output->empty() ? m_output->front().userData.As<GOU_SRPCameraCallbackProxy>() : nullptr;
}

void GOA_CameraShaker::OnFirstFrame()
{
    // Skips the set-up if `Awake` has already run, which would otherwise rebind the cameras.
    if (!m_awaked) {
        Awake();
    }
}

void GOA_CameraShaker::Awake()
{
    m_shaker = sceneObject()->GetOrAddComponent<GOU_Shaker>();
    m_shaker->m_outputToTarget = false;
    // Comes after `m_shaker` is set, because binding gives up without a shaker.
    BindTargetCameras(cameraTargets());
    m_awaked = true;
}

void GOA_CameraShaker::OnTargetCameraChanged(const std::vector<Ref<Camera>>& cameras)
{
    // A change before `Awake` needs no handling: `Awake` binds whatever `cameraTargets` holds by
    // then.
    if (m_awaked) {
        BindTargetCameras(cameras);
    }
}

void GOA_CameraShaker::OnFinish()
{
    // Must precede the reset, as it clears the proxies through `m_output`. The shaker keeps its
    // own share of the list.
    UnbindOutputs();
    m_output.reset();
}

void GOA_CameraShaker::BindTargetCameras(const std::vector<Ref<Camera>>& cameras)
{
    // Old hooks are released even when there are no new cameras to bind.
    UnbindOutputs();
    if (cameras.empty() || !m_shaker) {
        return;
    }
    std::shared_ptr<std::vector<GOU_Shaker::Output>>& list = m_shaker->m_targets;
    if (!list) {
        list = std::make_shared<std::vector<GOU_Shaker::Output>>();
    }
    // Emptied in place rather than replaced, so the shaker and `m_output` go on sharing one
    // vector.
    list->clear();
    m_output = list;
    for (const Ref<Camera>& camera : cameras) {
        // The callbacks capture `this`, so the hooks must be released before this object goes
        // away.
        CameraRenderHook hook = CameraRenderHook::Bind(
            camera, this, [this](const Ref<Transform>& target) { Displace(target); },
            [this](const Ref<Transform>& target) { Restore(target); });
        // Taken before `hook` is moved from. A camera without a proxy gets neither a hook nor an
        // output.
        const Ref<Object> proxy = hook.proxy();
        if (!proxy) {
            continue;
        }
        m_hooks.push_back(std::move(hook));
        m_output->push_back({camera, camera->sceneObject()->transform(), proxy, {}, {}});
    }
    if (m_output->size() > 1) {
        // Depths 0, 5, 5 become 5, 5, 0, the equal ones in their former order. `m_hooks` is not
        // sorted, so its indices need not match those of the outputs.
        std::ranges::stable_sort(*m_output, [](const GOU_Shaker::Output& a, const GOU_Shaker::Output& b) {
            return a.camera->depth() > b.camera->depth();
        });
    }
}

void GOA_CameraShaker::UnbindOutputs()
{
    // `m_hooks` is already empty when the first `Release` runs.
    for (CameraRenderHook& hook : std::exchange(m_hooks, {})) {
        hook.Release();
    }
    if (m_output) {
        for (GOU_Shaker::Output& output : *m_output) {
            output.userData = nullptr;
        }
    }
}

void GOA_CameraShaker::CameraShake(int32_t id)
{
    // Done before the check, which relies on the current target and outputs.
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
    // Zero or less counts as 1 for the wave, while `m_powerScale` takes `m_power` unchanged.
    wave->power = m_power > 0 ? m_power : 1;
    const auto [curve, curveTime] = GOU_Shaker::GetShakeCurve(id);
    wave->curve = *curve;
    wave->curveTime = curveTime;
    m_shaker->AddTask(std::move(wave));
}

bool GOA_CameraShaker::Applies() const
{
    // Asked for `Displace` only; `Restore` must work after the shake has ended or the component
    // was disabled.
    return m_output && !m_output->empty() && isActiveAndEnabled() && m_shaker && m_shaker->isPlaying();
}

void GOA_CameraShaker::Displace(const Ref<Transform>& target)
{
    if (Applies()) {
        CameraRenderOffsets::Displace(*m_output, target);
    }
}

void GOA_CameraShaker::Restore(const Ref<Transform>& target)
{
    // Whatever was moved goes back, even when the shake stopped in between.
    if (m_output) {
        CameraRenderOffsets::Restore(*m_output, target);
    }
}

} // namespace GOUtility
