/*
 * Keeps a list of cameras chosen by tag and searches anew when MaySearchAgain finds a reason or a
 * caller forces it. InternalUpdateCameras records the settings and the camera count of its search,
 * and MaySearchAgain compares the present ones with them. Results pass through ChangeCamera, which
 * tells the subclass when the list differs. The target getters check for changes themselves, so a
 * caller needs no update beforehand.
 */
#include "objects/utilities/GOU_CameraSearcher.h"

#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "kit/base/runtime/scene/CameraTracker.h"
#include "objects/utilities/GOU_CustomTag.h"

#include <algorithm>

namespace GOUtility {

using namespace Engine;

ENGINE_REGISTER(GOU_CameraSearcher)
{
    type.Field("m_customTag", &GOU_CameraSearcher::m_customTag);
    type.Field("m_includeInactive", &GOU_CameraSearcher::m_includeInactive);
    type.Field("m_useCustomTag", &GOU_CameraSearcher::m_useCustomTag);
}

namespace {

constexpr std::string_view kMainCamera = "MainCamera";

bool IsRunning(const Camera& camera)
{
    return camera.enabled() && camera.sceneObject()->activeInHierarchy();
}

void AddOnce(std::vector<Ref<Camera>>& output, const Ref<Camera>& camera)
{
    if (std::ranges::find(output, camera) == output.end()) {
        output.push_back(camera);
    }
}

} // namespace

void GOU_CameraSearcher::SetCustomTag(std::string_view tag)
{
    m_customTag = tag;
    m_useCustomTag = !tag.empty();
    InternalUpdateCameras();
}

void GOU_CameraSearcher::SetIncludeInactive(bool include)
{
    if (include != m_includeInactive) {
        m_includeInactive = include;
        InternalUpdateCameras();
    }
}

Ref<Camera> GOU_CameraSearcher::cameraTarget()
{
    // This may search, and so call OnTargetCameraChanged, before the getter returns.
    UpdateTargetCameras(false);
    return m_camera.empty() ? nullptr : m_camera.front();
}

const std::vector<Ref<Camera>>& GOU_CameraSearcher::cameraTargets()
{
    UpdateTargetCameras(false);
    return m_camera;
}

void GOU_CameraSearcher::_FindCamera(std::vector<Ref<Camera>>& output, std::string_view tag, bool useCustomTag,
                                     bool includeInactive)
{
    output.clear();
    // A custom tag that is empty also lands here and means the main cameras. The test for the
    // untagged name belongs to this branch alone; a custom tag spelled the same is looked up like
    // any other.
    if (!useCustomTag || tag.empty()) {
        if (tag == SceneObject::kUntagged) {
            return;
        }
        const std::string_view wanted = tag.empty() ? kMainCamera : tag;
        std::vector<Ref<Camera>> cameras;
        OrvenKit::CameraTracker::GetAllCameras(cameras);
        for (const Ref<Camera>& camera : cameras) {
            if (camera->sceneObject()->tag() == wanted && (includeInactive || IsRunning(*camera))) {
                AddOnce(output, camera);
            }
        }
        return;
    }
    std::vector<Ref<SceneObject>> objects;
    GOU_CustomTag::FindSceneObjectsWithCustomTag(tag, &objects, includeInactive, false);
    for (const Ref<SceneObject>& object : objects) {
        const Ref<Camera> camera = object->GetComponent<Camera>();
        // A tagged object need not carry a camera.
        if (camera && (includeInactive || IsRunning(*camera))) {
            AddOnce(output, camera);
        }
    }
}

void GOU_CameraSearcher::InternalUpdateCameras()
{
    std::vector<Ref<Camera>> found;
    _FindCamera(found, m_useCustomTag ? std::string_view(m_customTag) : sceneObject()->tag(), m_useCustomTag,
                m_includeInactive);
    ChangeCamera(found);
    m_lastCustomTag = m_customTag;
    m_lastUseCustomTag = m_useCustomTag;
    m_lastIncludeInactive = m_includeInactive;
    std::vector<Ref<Camera>> all;
    // Counts all tracked cameras, not the matches, so a camera added anywhere makes MaySearchAgain
    // ask for a search.
    m_lastCameraTotalCount = OrvenKit::CameraTracker::GetAllCameras(all);
}

bool GOU_CameraSearcher::MaySearchAgain() const
{
    const bool hasTracker = OrvenKit::CameraTracker::valid();
    // In frame 100, a stopped target last active in frame 99 is kept, as 99 < 99 fails, while one
    // last active in frame 98 starts a search.
    for (const Ref<Camera>& camera : m_camera) {
        if (!camera) {
            return true;
        }
        // One frame off is a camera between two uses, which stays.
        if (!m_includeInactive && !IsRunning(*camera) && hasTracker &&
            OrvenKit::CameraTracker::sharedInstance()->GetLastActiveFrame(camera) < Time::frameCount() - 1) {
            return true;
        }
    }
    std::vector<Ref<Camera>> all;
    // While there are no targets, each check asks for a search. A camera that is enabled or tagged
    // later is thus found although the camera count stays the same.
    return m_camera.empty() || m_customTag != m_lastCustomTag || m_useCustomTag != m_lastUseCustomTag ||
           m_includeInactive != m_lastIncludeInactive ||
           OrvenKit::CameraTracker::GetAllCameras(all) != m_lastCameraTotalCount;
}

void GOU_CameraSearcher::UpdateTargetCameras(bool force)
{
    if (force || MaySearchAgain()) {
        InternalUpdateCameras();
    }
}

const std::vector<Ref<Camera>>& GOU_CameraSearcher::ChangeCamera(const std::vector<Ref<Camera>>& cameras)
{
    // The order counts too: the same cameras in another order are a new set.
    if (cameras != m_camera) {
        // Stored before the callback, so a nested search that finds the same cameras does not call
        // it again.
        m_camera = cameras;
        OnTargetCameraChanged(m_camera);
    }
    return m_camera;
}

void GOU_CameraSearcher::OnCreate()
{
    // With the switch left on, an empty tag would select the main cameras. Off, the search goes by
    // the object's own engine tag.
    if (m_useCustomTag && m_customTag.empty()) {
        m_useCustomTag = false;
    }
    OnAwake();
}

void GOU_CameraSearcher::OnEnabled()
{
    // Forced, so a scene load searches even when settings and camera count look unchanged.
    WhileEnabled(Scenes::onLoaded().Subscribe([this](Ref<Scene>, SceneLoadMode) { UpdateTargetCameras(true); }));
}

void GOU_CameraSearcher::OnTeardown()
{
    OnFinish();
}

} // namespace GOUtility
