/*
 * Binds a render hook to each target camera and moves the camera's transform from inside the
 * hook's two callbacks. Awake gets the impulse listener first, then _BindTargetCameras makes one
 * output per bound hook and sorts them. The output list is shared with the listener through its
 * m_targets, so both sides work on the same entries. The proxy in an output's user data is also
 * the key of its hook in m_hooks, which is how _UnbindOutput finds what to release.
 */
#include "objects/utilities/GOU_CameraImpulseListener.h"

#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/gfx/CameraCallbackProxy.h"
#include "objects/utilities/CameraRenderOffsets.h"
#include "objects/utilities/GOU_RenderHelpers.h"

#include <algorithm>

using namespace Engine;
using OrvenKit::Gfx::CameraCallbackProxy;

namespace GOUtility {

ENGINE_REGISTER(GOU_CameraImpulseListener) {}

namespace {

Ref<Object> ProxyOf(const GOU_MotionImpulseListener::Output& output)
{
    return output.userData.As<Ref<Object>>();
}

/// The depth of the camera whose proxy the output holds.
float DepthOf(const GOU_MotionImpulseListener::Output& output)
{
    const Ref<Object> proxy = ProxyOf(output);
    Ref<Camera> camera;
    if (const auto own = proxy.As<CameraCallbackProxy>()) {
        camera = own->camera();
    } else if (const auto srp = proxy.As<GOU_SRPCameraCallbackProxy>()) {
        camera = srp->camera();
    }
    return camera ? camera->depth() : 0;
}

} // namespace

Ref<CameraCallbackProxy> GOU_CameraImpulseListener::proxy() const
{
    return m_output && !m_output->empty() ? m_output->front().userData.As<Ref<CameraCallbackProxy>>() : nullptr;
}

Ref<GOU_SRPCameraCallbackProxy> GOU_CameraImpulseListener::proxySRP() const
{
    return m_output && !m_output->empty() ? m_output->front().userData.As<Ref<GOU_SRPCameraCallbackProxy>>() : nullptr;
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
    // m_awaked is still false here, so OnTargetCameraChanged ignores whatever this search finds.
    // The next line does the first binding, once.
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
            // These are the outputs of the last binding. New ones are appended behind them, then
            // the first `keep` are released and erased: 2 old and 3 new make 5, and 3 remain.
            keep = list->size();
        } else {
            list->clear();
        }
        m_output = list;
        for (const Ref<Camera>& camera : cameras) {
            if (!camera) {
                continue;
            }
            CameraRenderHook hook = CameraRenderHook::Bind(
                camera, this, [this](const Ref<Transform>& target) { Displace(target); },
                [this](const Ref<Transform>& target) { Restore(target); });
            // Read before the hook is moved into the map, where the proxy is its key. A camera
            // without a proxy gets no output.
            const Ref<Object> proxy = hook.proxy();
            if (!proxy) {
                continue;
            }
            m_hooks.emplace(proxy, std::move(hook));
            GOU_MotionImpulseListener::Output output;
            output.camera = camera;
            output.target = camera->sceneObject()->transform();
            output.userData = OrvenKit::AnyObject(proxy);
            m_output->push_back(std::move(output));
        }
        if (keep > 0) {
            _UnbindOutput(*old, 0, static_cast<int32_t>(keep));
            m_output->erase(m_output->begin(), m_output->begin() + static_cast<std::ptrdiff_t>(keep));
            // Here old is the same list as m_output, so leaving it set would make the last step
            // unbind the new outputs too.
            old.reset();
        }
        if (m_output->size() > 1) {
            // Highest depth first, and equal depths keep the order of the search: 0, 2, 0 becomes
            // 2, 0, 0. DepthOf reads the camera through the proxy, so the user data must be set by
            // now.
            std::ranges::stable_sort(*m_output, std::ranges::greater(), DepthOf);
        }
    }
    if (old) {
        _UnbindOutput(*old, 0, -1);
    }
}

void GOU_CameraImpulseListener::_UnbindOutput(std::vector<GOU_MotionImpulseListener::Output>& list, size_t start,
                                              int32_t count)
{
    // With 5 outputs and start 0, a count of 2 ends at 2 and a count of -1 ends at 5.
    const size_t end = count < 0 ? list.size() : std::min(list.size(), start + static_cast<size_t>(count));
    for (size_t i = start; i < end; ++i) {
        GOU_MotionImpulseListener::Output& output = list[i];
        const auto bound = m_hooks.find(ProxyOf(output));
        // A proxy of the other pipeline's kind is not this pipeline's to give back.
        if (bound == m_hooks.end() || !bound->second.fitsPipeline()) {
            continue;
        }
        output.userData = {};
        bound->second.Release();
        m_hooks.erase(bound);
    }
}

bool GOU_CameraImpulseListener::Applies() const
{
    return m_output && isActiveAndEnabled() && m_listener && m_listener->isPlaying();
}

void GOU_CameraImpulseListener::Displace(const Ref<Transform>& target)
{
    // Hooks stay bound while the component is disabled or no impulse plays, so this is asked again
    // at each call.
    if (Applies()) {
        CameraRenderOffsets::Displace(*m_output, target);
    }
}

void GOU_CameraImpulseListener::Restore(const Ref<Transform>& target)
{
    // Whatever was moved goes back, even when the shake ended or the listener was switched off in between.
    if (m_output) {
        CameraRenderOffsets::Restore(*m_output, target);
    }
}

} // namespace GOUtility
