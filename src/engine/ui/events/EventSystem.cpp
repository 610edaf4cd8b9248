/*
 * Carries input from the player to handler components in the scene. Each enabled system subscribes
 * to input, but acts only while it stands first in the shared list. Pointer input shares one Touch
 * per pointer id: a press captures the objects that may hear of the release or click, movement may
 * turn the touch into a drag, and the release removes it and settles what was captured. Keys and
 * text go to the focused object, and the wheel to the nearest wheel handler under the pointer.
 */
#include "engine/ui/events/EventSystem.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/canvas/Canvases.h"

namespace Engine {
namespace {

/// How far a finger may wander and still tap, as a share of the screen's height.
constexpr float kDragThreshold = 0.008f;

struct RunningSystems {
    std::vector<Ref<EventSystem>> all;
};

} // namespace

ENGINE_REGISTER(EventSystem) {}

Ref<EventSystem> EventSystem::current()
{
    const auto& all = Service<RunningSystems>().all;
    return all.empty() ? nullptr : all.front();
}

std::vector<Ref<SceneObject>> EventSystem::RaycastAll(Vector2 screen)
{
    return Service<Canvases>().Raycast(screen);
}

Ref<SceneObject> EventSystem::Raycast(Vector2 screen)
{
    const std::vector<Ref<SceneObject>> hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

void EventSystem::SetFocus(Ref<SceneObject> object)
{
    // The focus changes before the old object hears of its loss, so a handler that reads the focus
    // or sets it again already meets the new state. Setting the same object again does nothing.
    if (const Ref<SceneObject> previous = std::exchange(m_focus, object); previous != object) {
        Input::SetTextEntry(static_cast<bool>(object));
        Send(previous, &KeyboardHandler::OnFocusLost);
    }
}

void EventSystem::OnEnabled()
{
    Service<RunningSystems>().all.emplace_back(this);
    // The test runs at each event and not at subscription, so the next system takes over as soon
    // as the first one leaves the list.
    m_input = Input::onEvent().Subscribe([this](const InputEvent& input) {
        if (current() == this) {
            Handle(input);
        }
    });
}

void EventSystem::OnDisabled()
{
    std::erase(Service<RunningSystems>().all, Ref(this));
    m_input.Reset();
    SetFocus(nullptr);
    // Each turn asks for the first entry afresh, since Release removes it and calls handlers that
    // may change the map. These touches end as cancelled: captured objects hear of the release,
    // but no click follows.
    while (!m_touches.empty()) {
        Release(m_touches.begin()->first, std::nullopt);
    }
}

Ref<SceneObject> EventSystem::ParentOf(Ref<SceneObject> object)
{
    const Ref<Transform> parent = object ? object->transform()->parent() : nullptr;
    return parent ? parent->sceneObject() : nullptr;
}

Ref<SceneObject> EventSystem::FindDragger(Ref<SceneObject> object, Vector2 movement)
{
    // Climbs from the hit object until a handler accepts the movement, so an inner object that
    // refuses a direction leaves it to an outer one.
    for (; object; object = ParentOf(object)) {
        for (const auto& [component, handler] : HandlersOn<DragHandler>(object)) {
            if (handler->WantsDrag(movement)) {
                return object;
            }
        }
    }
    return nullptr;
}

void EventSystem::Handle(const InputEvent& input)
{
    switch (input.kind) {
    case InputEvent::Kind::PointerDown:
        Press(input);
        break;
    case InputEvent::Kind::PointerMove:
        Move(input);
        break;
    case InputEvent::Kind::PointerUp:
        Release(input.pointer, input.position);
        break;
    case InputEvent::Kind::Wheel: {
        const PointerEvent event{.position = input.position, .delta = input.notches, .target = Raycast(input.position)};
        Send(FindHandler<WheelHandler>(event.target), &WheelHandler::OnWheel, event);
        break;
    }
    case InputEvent::Kind::KeyDown:
        Send(m_focus, &KeyboardHandler::OnKey, input.key);
        break;
    case InputEvent::Kind::Text:
        Send(m_focus, &KeyboardHandler::OnText, input.text);
        break;
    case InputEvent::Kind::KeyUp:
        break;
    }
}

void EventSystem::Press(const InputEvent& input)
{
    // A release may have been lost, as when the window lost the mouse.
    Release(input.pointer, std::nullopt);

    const Ref<SceneObject> target = Raycast(input.position);
    // Shared ownership keeps the event valid for the calls below even if a handler disables this
    // system, which empties the map.
    const auto touch = std::make_shared<Touch>(Touch{
        .event = {input.pointer, input.position, {}, input.position, target},
        .pressed = FindHandler<PressHandler>(target),
        .clicked = FindHandler<ClickHandler>(target),
    });
    m_touches[input.pointer] = touch;

    // A press only takes focus away; giving it is left to whoever calls SetFocus.
    if (FindHandler<KeyboardHandler>(target) != m_focus) {
        SetFocus(nullptr);
    }
    // Unlike the other events, this one reaches every object on the way up, because the one that
    // will accept the drag is not known yet.
    for (Ref<SceneObject> object = target; object; object = ParentOf(object)) {
        Send(object, &DragHandler::OnDragPossible, touch->event);
    }
    Send(touch->pressed, &PressHandler::OnPointerDown, touch->event);
}

void EventSystem::Move(const InputEvent& input)
{
    const auto found = m_touches.find(input.pointer);
    if (found == m_touches.end()) {
        return;
    }
    const std::shared_ptr<Touch> touch = found->second;
    PointerEvent& event = touch->event;
    event.delta = input.position - std::exchange(event.position, input.position);
    // The distance is taken from the press, so slow movement adds up: on a screen 1000 pixels high
    // a drag is sought after 8 pixels. It is sought once per touch.
    if (!touch->hasMoved && Distance(event.position, event.pressPosition) >= kDragThreshold * Screen::size().y) {
        BeginDrag(*touch);
    }
    Send(touch->dragged, &DragHandler::OnDrag, event);
}

void EventSystem::BeginDrag(Touch& touch)
{
    touch.hasMoved = true;
    touch.dragged = FindDragger(touch.event.target, touch.event.position - touch.event.pressPosition);
    // With nobody to drag, the press and click captures stay, so a release over the same click
    // handler still clicks however far the pointer went.
    if (!touch.dragged) {
        return;
    }
    touch.clicked = nullptr;
    // The capture is cleared as the call is made, so the release cannot send a second OnPointerUp.
    // An object that both takes the press and drags keeps its press until the end.
    if (touch.pressed != touch.dragged) {
        Send(std::exchange(touch.pressed, nullptr), &PressHandler::OnPointerUp, touch.event);
    }
    Send(touch.dragged, &DragHandler::OnBeginDrag, touch.event);
}

/// Without a position the touch is cancelled, and clicks nothing.
void EventSystem::Release(int32_t pointer, std::optional<Vector2> position)
{
    // Taken out before any handler runs, so a handler that causes another release of this pointer
    // finds nothing to repeat.
    const auto entry = m_touches.extract(pointer);
    if (!entry) {
        return;
    }
    const Touch& touch = *entry.mapped();
    PointerEvent event = touch.event;
    event.position = position.value_or(event.position);
    event.delta = event.position - touch.event.position;
    event.target = position ? Raycast(*position) : nullptr;
    // Decided before OnPointerUp goes out, as that handler may move or hide the object. A
    // cancelled touch has no target and so never matches.
    const bool isClick = touch.clicked && FindHandler<ClickHandler>(event.target) == touch.clicked;

    Send(touch.pressed, &PressHandler::OnPointerUp, event);
    if (isClick) {
        Send(touch.clicked, &ClickHandler::OnPointerClick, event);
    }
    Send(touch.dragged, &DragHandler::OnEndDrag, event);
}

} // namespace Engine
