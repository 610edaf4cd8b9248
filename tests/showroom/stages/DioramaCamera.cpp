#include "engine/core/Time.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "journey/client/Nodes.h"
#include "kit/core/gfx/shadows/ShadowCaster.h"
#include "kit/core/presentation/CameraController.h"
#include "launcher/env/ConfigManager.h"
#include "objects/utilities/GOU_CullingGroup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace Journey {

using namespace Engine;
using namespace OrvenKit;

namespace {

constexpr std::string_view kFollowed = "Figures/Knight";
constexpr std::string_view kSceneCamera = "Main Camera";
/// Looking down on the knight from behind, far enough out that the pitch is not eased.
constexpr float kPitch = 36;
constexpr float kDistance = 9;
/// The boundary stands across the view at the ground's middle, as wide as the ground.
constexpr float kBoundaryWidth = 14;
constexpr float kBoundaryHeight = 12;
constexpr float kWalkSpeed = 3;
/// The camera has settled once it moves less than this in a frame.
constexpr float kStill = 1e-4F;

/// The diorama's scene camera, made as a game would make it, and a knight that walks where the journey sends it.
class DioramaCamera final : public Behaviour {
    ENGINE_TYPE(DioramaCamera, Behaviour);

public:
    /// Puts the scene camera in place of the scene's own, looking at the knight, and fences its view in; the culling
    /// groups take it as their camera.
    static void Open()
    {
        const Ref<SceneObject> stage = SceneObject::Create("DioramaStage");
        const Ref<DioramaCamera> self = stage->AddComponent<DioramaCamera>();
        const Ref<Transform> sceneCamera = FindNode(kSceneCamera);
        const Ref<CameraController> controller = CameraController::CreateSceneCamera();
        if (sceneCamera) {
            controller->camera()->SetBackgroundColor(
                sceneCamera->sceneObject()->GetComponent<Camera>()->backgroundColor());
            controller->camera()->SetClearMode(sceneCamera->sceneObject()->GetComponent<Camera>()->clearMode());
            sceneCamera->sceneObject()->SetActive(false);
        }
        self->m_controller = controller;
        self->m_knight = FindNode(kFollowed);
        self->m_goal = self->m_knight->position();
        controller->m_target = self->m_knight;
        Launcher::ConfigManager::MakesureLoaded();
        controller->InitialFromConfig(Launcher::ConfigManager::global().get(), kPitch, 0, kDistance);
        controller->ResetCamera();
        controller->AlignToTargetImmediately();

        const Ref<Camera> camera = controller->camera();
        controller->SetupBoundaryData({.origin = Vector3::Zero(),
                                       .width = kBoundaryWidth,
                                       .height = kBoundaryHeight,
                                       .pitch = controller->pitch(),
                                       .yaw = controller->yaw(),
                                       .distance = controller->orbitDistance(),
                                       .fov = camera->fieldOfView(),
                                       .aspect = camera->aspect(),
                                       .near = camera->nearClip()});
        controller->SetEnableBoundary(true);
        // What was culled for the scene's camera is culled for this one, as a game does when it makes its camera.
        for (const Ref<GOUtility::GOU_CullingGroup>& group : Scenes::FindComponents<GOUtility::GOU_CullingGroup>()) {
            group->SetTargetCamera(camera);
        }
    }

    /// Sends the knight walking toward a point of the ground's plane, or past its edge.
    static void WalkTo(float x, float z) { Current()->m_goal = {x, 0, z}; }
    /// Sends the knight to a point that the scene's landmarks keep, on the ground under it.
    static void WalkToLandmark(int32_t index)
    {
        Current()->m_goal = Gfx::Landmark::GetLandmarkPosition(Gfx::Landmark::sharedInstance()->points().at(index));
    }
    static int32_t landmarks() { return static_cast<int32_t>(Gfx::Landmark::sharedInstance()->points().size()); }

    /// The knight has arrived and the camera stands still.
    static bool settled()
    {
        const DioramaCamera& self = *Current();
        return self.m_knight->position() == self.m_goal && self.m_moved < kStill;
    }

    /// How far the boundary holds the camera back from where it would follow the knight to.
    static float held()
    {
        const Ref<CameraController> controller = Current()->m_controller;
        return Length(controller->camera()->transform()->position() - controller->cameraNode()->position());
    }

    /// How far the view's farthest corner lies beyond the boundary, found from what the camera shows: where the
    /// corners of its picture meet the plane of the boundary. 0 inside it.
    static float overshoot()
    {
        const Ref<CameraController> controller = Current()->m_controller;
        const Ref<Camera> camera = controller->camera();
        const Quaternion facing = Quaternion::Euler(controller->pitch(), controller->yaw(), 0);
        const Plane plane(-(facing * Vector3::Forward()), Vector3::Zero());
        float farthest = 0;
        for (const Vector2 corner : std::array<Vector2, 4>{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}) {
            const Vector3 nearPoint = camera->ViewportToWorldPoint({corner, camera->nearClip()});
            const Ray ray(nearPoint, camera->ViewportToWorldPoint({corner, camera->farClip()}) - nearPoint);
            const std::optional<float> along = plane.Raycast(ray);
            if (!along) {
                return Math::kInfinity;
            }
            const Vector3 hit = ray.GetPoint(*along);
            const float across = std::abs(Dot(hit, facing * Vector3::Right())) - kBoundaryWidth / 2;
            const float up = std::abs(Dot(hit, facing * Vector3::Up())) - kBoundaryHeight / 2;
            farthest = std::max({farthest, across, up});
        }
        return farthest;
    }

    /// Where the node stands in the space of the main camera, the scene's own or the scene camera once it is open.
    static Vector3 InView(const std::string& path)
    {
        const Ref<Camera> camera = Camera::main();
        return camera ? camera->transform()->InverseTransformPoint(FindNode(path)->position()) : Vector3();
    }

protected:
    void OnFrame() override
    {
        const Vector3 at = m_knight->position();
        const float step = kWalkSpeed * Time::delta();
        m_knight->SetPosition(Length(m_goal - at) <= step ? m_goal : at + Normalized(m_goal - at) * step);
        const Vector3 camera = m_controller->camera()->transform()->position();
        m_moved = Length(camera - m_lastCamera);
        m_lastCamera = camera;
    }

private:
    static Ref<DioramaCamera> Current()
    {
        return FindNode("DioramaStage")->sceneObject()->GetComponent<DioramaCamera>();
    }

    Ref<CameraController> m_controller;
    Ref<Transform> m_knight;
    Vector3 m_goal;
    Vector3 m_lastCamera;
    float m_moved = Math::kInfinity;
};

} // namespace

ENGINE_REGISTER(DioramaCamera)
{
    type.Method("Open", &DioramaCamera::Open);
    type.Method("WalkTo", &DioramaCamera::WalkTo);
    type.Method("WalkToLandmark", &DioramaCamera::WalkToLandmark);
    type.Property("landmarks", &DioramaCamera::landmarks);
    type.Method("InView", &DioramaCamera::InView);
    type.Property("settled", &DioramaCamera::settled);
    type.Property("held", &DioramaCamera::held);
    type.Property("overshoot", &DioramaCamera::overshoot);
}

} // namespace Journey
