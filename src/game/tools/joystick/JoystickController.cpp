/*
 * Carries stick input from the UI to a JoystickTarget. UI events only add commands to a queue;
 * OnFrame takes them in order, updates the drag state and has ApplyDirection write a
 * camera-adjusted direction to the target. BindUI runs on enable and again every frame, so a UI
 * assigned late is still picked up. JoystickCenter holds a static reference through which other
 * code reaches the controller.
 */
#include "game/tools/joystick/JoystickController.h"

#include "engine/core/math/Scalar.h"
#include "engine/core/types/Fields.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "game/tools/joystick/JoystickSimpleUI.h"
#include "game/tools/joystick/JoystickTarget.h"
#include "kit/base/logging/UDebug.h"

#include <algorithm>
#include <cmath>

namespace TansyGame {

ENGINE_REGISTER(JoystickController)
{
    ENGINE_OPTIONAL_FIELDS(m_mainCamera, m_target, m_ui);
    // OnDespawned is not an override; it is registered here under its string name.
    type.Method("OnDespawned", &JoystickController::OnDespawned);
}

ENGINE_REGISTER(JoystickCenter)
{
    ENGINE_OPTIONAL_FIELDS(_controller);
}

namespace {

using Engine::Math::kDegToRad;
constexpr float kTwoPi = 6.2831855f;

} // namespace

float JoystickController::WorldRoll(const Ref<Camera>& camera, int32_t degree)
{
    if (!camera) {
        return 0;
    }
    const float radians = static_cast<float>(degree) * kDegToRad;
    const Vector3 world = camera->cameraToWorld().MultiplyVector(Vector3(std::cos(radians), std::sin(radians), 0));
    const float length = std::sqrt(world.x * world.x + world.y * world.y);
    // Avoids dividing by almost zero when the direction points nearly along the world z axis; the
    // zero vector then yields a roll of π/2.
    const Vector2 flat = length > 1e-5f ? Vector2(world.x / length, world.y / length) : Vector2(0, 0);
    // Rounding can push x slightly past 1, where acos returns NaN, hence the clamp.
    const float roll = std::acos(std::clamp(flat.x, -1.0f, 1.0f));
    // acos covers only 0 to π, so the sign of y picks the half. With an unrotated camera, 270
    // degrees gives (0, -1), acos(0) is 1.571, and the result is 4.712.
    return flat.y < 0 ? kTwoPi - roll : roll;
}

void JoystickController::BindUI()
{
    if (m_uiBinded || !m_ui) {
        return;
    }
    m_uiBinded = true;
    IJoystickUI& ui = *m_ui;
    m_uiDrags.push_back(ui.GetJoystickEventSlot_DragBegin().Subscribe(this, &JoystickController::JoystickUIDragBegin));
    m_uiDrags.push_back(ui.GetJoystickEventSlot_Drag().Subscribe(this, &JoystickController::JoystickUIDrag));
    m_uiDrags.push_back(ui.GetJoystickEventSlot_DragEnd().Subscribe(this, &JoystickController::JoystickUIDragEnd));
}

void JoystickController::UnbindUI()
{
    // Dropping the subscriptions and clearing the flag go together, so that the next BindUI
    // subscribes afresh.
    m_uiDrags.clear();
    m_uiBinded = false;
}

void JoystickController::OnFrame()
{
    if (!m_mainCamera || !m_mainCamera->isActiveAndEnabled()) {
        m_mainCamera = Camera::main();
    }
    BindUI();
    if (m_joystickCmdList.empty()) {
        // No new input while the stick is held: the direction is worked out again, as the camera
        // may have turned.
        if (m_joystickOn) {
            ApplyDirection();
        }
        return;
    }
    // A listener may queue more while the queue is applied: those wait for the next frame.
    const std::vector<JoystickCmd> commands = std::exchange(m_joystickCmdList, {});
    for (const JoystickCmd& command : commands) {
        switch (command.state) {
        case JoystickState::Begin:
            m_joystickOn = true;
            m_curJoystickDegree = command.degree;
            ApplyDirection();
            break;
        case JoystickState::Dragging:
            // A drag without a preceding begin is ignored.
            if (m_joystickOn) {
                m_curJoystickDegree = command.degree;
                m_curDragPoint = command.curPosition;
                ApplyDirection();
            }
            break;
        case JoystickState::End:
            // The end is written before the command is erased below, and only if a drag was in
            // progress; the erase happens either way.
            if (m_joystickOn && m_target) {
                m_target->Write_JoystickCmdEnd();
            }
            m_joystickOn = false;
            m_curJoystickDegree = 0;
            m_curDragPoint.reset();
            if (m_target) {
                m_target->Erase_JoystickCmd();
            }
            break;
        }
    }
}

void JoystickController::ApplyDirection()
{
    if (!m_target) {
        return;
    }
    const float roll = WorldRoll(m_mainCamera, m_curJoystickDegree);
    const Vector2 d(std::cos(roll), std::sin(roll));
    const Vector2 change = d - m_curAdjustedDragDir2d;
    // A squared change under 1e-10, a distance of 1e-5, keeps the old direction, so rounding noise
    // does not reach the target.
    if (change.x * change.x + change.y * change.y >= 1e-10f) {
        m_curAdjustedDragDir2d = d;
    }
    m_target->Write_JoystickCmd(m_curAdjustedDragDir2d, m_curDragPoint, false);
}

void JoystickController::OnDespawned()
{
    m_joystickCmdList.clear();
    m_joystickOn = false;
    m_curJoystickDegree = 0;
    m_curDragPoint.reset();
    m_uiBinded = false;
    // (1, 1) is longer than any unit vector, at least 0.41 away from each, so the first direction
    // of the next drag always replaces it.
    m_curAdjustedDragDir2d = Vector2(1, 1);
}

void JoystickCenter::SetStickHidden(bool hidden)
{
    const Ref<JoystickController> stick = s_sharedInstance ? s_sharedInstance->controller() : nullptr;
    // Does nothing when there is no centre, controller or UI.
    if (stick && stick->m_ui) {
        stick->m_ui->SetHidden(hidden);
    }
}

void JoystickCenter::OnEnabled()
{
    UDebug::Ensure(!s_sharedInstance, "JoystickCenter");
    s_sharedInstance = Ref<JoystickCenter>(this);
}

void JoystickCenter::OnDisabled()
{
    // A centre that has been replaced by another must not clear the newer one's registration.
    if (s_sharedInstance.get() == this) {
        s_sharedInstance = nullptr;
    }
}

} // namespace TansyGame
