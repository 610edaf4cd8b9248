/*
 * Turns touches on a base and a knob into whole degrees and raises them as drag begin, drag and
 * drag end. A press either moves the base under the finger or goes straight on to the drag code,
 * which places the knob, tests the dead zone and compares the new degree with the last one raised.
 * `m_degree` ties these steps together: at -1 no touch drag is running, and the next direction
 * begins one. Lifting the finger or entering the dead zone ends it.
 */
#include "game/tools/joystick/JoystickSimpleUI.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/types/Fields.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/images/Image.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/runtime/Scales.h"
#include "game/tools/GameSetting.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace TansyGame {

ENGINE_REGISTER(JoystickSimpleUI)
{
    // `BindUI` looks for the first three when they are unset; without a canvas group
    // `OnRefreshJoystick` does nothing.
    ENGINE_OPTIONAL_FIELDS(m_joystickRangeBG, m_joystick, m_activationArea, m_canvasGroup);
    type.Method("OnDespawned", &JoystickSimpleUI::OnDespawned);
}

namespace {

constexpr float kKnobReach = 0.4f;

Ref<RectTransform> RectOf(const Ref<Image>& image)
{
    return image ? image->transform().As<RectTransform>() : nullptr;
}

// Searches below the root's children and not on the root itself, because the activation area
// carries an Image of its own.
Ref<Image> FirstImageUnder(const Ref<Transform>& root)
{
    for (const Ref<Transform>& child : root->children()) {
        if (const Ref<Image> image = child->sceneObject()->GetComponentInChildren<Image>(Inactive::Include)) {
            return image;
        }
    }
    return nullptr;
}

void PlaceAt(const Ref<RectTransform>& node, Vector2 local)
{
    if (node) {
        node->SetLocalPosition(Vector3(local.x, local.y, 0));
    }
}

} // namespace

void JoystickSimpleUI::OnCreate()
{
    BindUI();
    ReadSettings();
    WhileAlive(Sig().Battle.RefreshJoystickShow.Subscribe(this, &JoystickSimpleUI::OnRefreshJoystick));
    // The signal tells only of later changes, so the first state is applied by hand.
    OnRefreshJoystick();
}

void JoystickSimpleUI::OnTeardown() {}

void JoystickSimpleUI::BindUI()
{
    // The order matters: the base is sought under the activation area, and the knob under the
    // base.
    if (!m_activationArea) {
        if (const Ref<Transform> area = transform()->Find("ActivationArea")) {
            m_activationArea = area->sceneObject()->GetComponent<Image>();
        }
    }
    if (!m_joystickRangeBG) {
        m_joystickRangeBG = FirstImageUnder(m_activationArea ? m_activationArea->transform() : transform());
    }
    if (!m_joystick && m_joystickRangeBG) {
        m_joystick = FirstImageUnder(m_joystickRangeBG->transform());
    }
    if (m_joystickRangeBG) {
        // `OnPointerDown` moves the base only if the event's target is the activation area, so the
        // base must not catch the touch instead.
        m_joystickRangeBG->SetRaycastTarget(false);
    }
}

void JoystickSimpleUI::ReadSettings()
{
    namespace Config = ApplicationStreamingAssetsLoader::Config;
    const Value& section = Config::Get(Config::Key_Global, false)["joystick"];
    if (!section.isMap()) {
        return;
    }
    // A missing key keeps the current value. The fields are static, so a value read here applies
    // to all sticks at once.
    MinDragDegree = static_cast<int32_t>(section["min_drag_degree"].IntegerOr(MinDragDegree));
    DeadZoneRatio = static_cast<float>(section["dead_zone_ratio"].RealOr(static_cast<double>(DeadZoneRatio)));
    DeadZoneLaunchScale =
        static_cast<float>(section["dead_zone_launch_scale"].RealOr(static_cast<double>(DeadZoneLaunchScale)));
}

void JoystickSimpleUI::OnRefreshJoystick()
{
    if (m_canvasGroup) {
        m_canvasGroup->SetAlpha(!m_hidden && GameSetting::isShowJotstick() ? 1.0f : 0.0f);
    }
}

void JoystickSimpleUI::SetHidden(bool hidden)
{
    m_hidden = hidden;
    OnRefreshJoystick();
}

int32_t JoystickSimpleUI::GetFinalDegree(std::optional<int32_t> fallback) const
{
    int32_t result = -1;
    if (m_degree >= 0 && m_degreeKeyboard >= 0) {
        result = (m_degree + m_degreeKeyboard) >> 1;
    } else if (m_degree >= 0) {
        result = m_degree;
    } else if (m_degreeKeyboard >= 0) {
        result = m_degreeKeyboard;
    } else if (fallback) {
        result = *fallback;
    }
    while (result < 0) {
        result += 360;
    }
    return result;
}

void JoystickSimpleUI::OnPointerDown(const PointerEvent& e)
{
    const Ref<RectTransform> base = RectOf(m_joystickRangeBG);
    // `m_moveCenter` lets the base move once per touch, until `OnPointerUp`. The point is
    // converted in the parent's space, where the base's local position is measured. If that fails,
    // the press counts as a drag.
    if (!m_moveCenter && m_activationArea && base && e.target == m_activationArea->sceneObject()) {
        const Ref<RectTransform> parent = base->parent().As<RectTransform>();
        if (const std::optional<Vector2> local = parent ? parent->ScreenToLocal(e.position) : std::nullopt) {
            PlaceAt(base, *local);
            m_moveCenter = true;
            m_deadZoneEnlarged = true;
            return;
        }
    }
    OnDrag(e);
}

void JoystickSimpleUI::OnDrag(const PointerEvent& e)
{
    const Ref<RectTransform> base = RectOf(m_joystickRangeBG);
    if (!base) {
        return;
    }
    const std::optional<Vector2> local = base->ScreenToLocal(e.position);
    if (!local) {
        return;
    }
    Vector2 point = *local;
    const Vector2 size = base->size();
    const float nx = 2 * point.x / size.x;
    const float ny = 2 * point.y / size.y;
    const float lengthSquared = nx * nx + ny * ny;
    // At the very centre there is no direction to normalise: the previous one stays, or right is
    // taken if there was none.
    if (lengthSquared < 8 * std::numeric_limits<float>::denorm_min()) {
        if (m_inputVector.x == 0 && m_inputVector.y == 0) {
            m_inputVector = Vector2(1, 0);
        }
    } else {
        const float length = std::sqrt(lengthSquared);
        m_inputVector = Vector2(nx / length, ny / length);
    }
    if (const Ref<RectTransform> knob = RectOf(m_joystick)) {
        // With a base of 200 by 200 the reach is 80 and the dead zone 80 * 0.15 = 12, or 30 while
        // enlarged by 2.5. Squares are compared to spare a root.
        const float reach = std::max(kKnobReach * size.x, kKnobReach * size.y);
        const float ratio = DeadZoneRatio * (m_deadZoneEnlarged ? DeadZoneLaunchScale : 1.0f);
        const float distanceSquared = point.x * point.x + point.y * point.y;
        const bool inDeadZone = distanceSquared < reach * reach * ratio * ratio;
        if (!inDeadZone && distanceSquared > reach * reach) {
            point = m_inputVector * reach;
        }
        PlaceAt(knob, point);
        // The knob has already followed the finger. Leaving the dead zone later raises a new drag
        // begin, since `EndDrag` sets the degree to -1.
        if (inDeadZone) {
            EndDrag();
            return;
        }
    }
    const int32_t angle = RoundToInt(std::atan2(m_inputVector.y, m_inputVector.x) * DBConfig::kDegreesPerRadian);
    // `atan2` gives -180 to 180 degrees; -45 becomes 315.
    const int32_t degree = (angle + 360) % 360;
    // The comparison is with the last raised degree, so slow turns add up: from 90, 93 is held
    // back and 95 is raised, with the default of 5.
    if (degree == m_degree || (m_degree != -1 && std::abs(m_degree - degree) < MinDragDegree)) {
        return;
    }
    m_deadZoneEnlarged = false;
    // The old degree picks the event, but the new one must be stored first because
    // `GetFinalDegree` reads it.
    const int32_t old = m_degree;
    m_degree = degree;
    (old < 0 ? m_onJoystickDragBegin : m_onJoystickDrag).Raise(GetFinalDegree());
}

void JoystickSimpleUI::EndDrag()
{
    if (m_degree == -1) {
        return;
    }
    // Raised before the reset, while `GetFinalDegree` still sees the touch degree.
    if (const int32_t last = GetFinalDegree(); last != -1) {
        m_onJoystickDragEnd.Raise(last);
    }
    m_degree = -1;
}

void JoystickSimpleUI::OnPointerUp(const PointerEvent&)
{
    EndDrag();
    m_inputVector = Vector2(0, 0);
    PlaceAt(RectOf(m_joystick), Vector2(0, 0));
    if (m_activationArea) {
        PlaceAt(RectOf(m_joystickRangeBG), Vector2(0, 0));
    }
    m_moveCenter = false;
    m_deadZoneEnlarged = false;
}

void JoystickSimpleUI::OnDespawned()
{
    m_onJoystickDragBegin.Reset();
    m_onJoystickDrag.Reset();
    m_onJoystickDragEnd.Reset();
    // Set directly and not through `EndDrag`, so despawning raises no drag end.
    m_degree = -1;
    m_degreeKeyboard = -1;
    m_inputVector = Vector2(0, 0);
    PlaceAt(RectOf(m_joystick), Vector2(0, 0));
    SetHidden(false);
}

} // namespace TansyGame
