#pragma once

#include "engine/core/Event.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "engine/ui/events/Handlers.h"

#include <map>

namespace Engine {

/// Turns input into calls on the handlers of the interface. Without a running one the interface takes no input; of
/// several, the one that has run longest does the work.
class EventSystem final : public Behaviour {
    ENGINE_TYPE(EventSystem, Behaviour);

public:
    static Ref<EventSystem> current();

    /// Every object that takes pointers at a point of the screen, the topmost first.
    static std::vector<Ref<SceneObject>> RaycastAll(Vector2 screen);
    static Ref<SceneObject> Raycast(Vector2 screen);

    /// The nearest of `object` and those above it that has a running `Handler`.
    template <class Handler>
    static Ref<SceneObject> FindHandler(Ref<SceneObject> object)
    {
        while (object && HandlersOn<Handler>(object).empty()) {
            object = ParentOf(object);
        }
        return object;
    }

    /// Calls the object's own running handlers: `Send(object, &ClickHandler::OnPointerClick, event)`.
    template <class Handler, class... Parameters, class... Args>
    static void Send(Ref<SceneObject> object, void (Handler::*method)(Parameters...), const Args&... args)
    {
        for (const auto& [component, handler] : HandlersOn<Handler>(object)) {
            if (component && component->isActiveAndEnabled()) {
                Guard([&] { (handler->*method)(args...); });
            }
        }
    }

    /// The object that gets the keyboard. A press anywhere else takes it away.
    Ref<SceneObject> focus() const { return m_focus; }
    void SetFocus(Ref<SceneObject> object);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    /// A pointer that is down, and the objects it has captured.
    struct Touch {
        PointerEvent event;
        Ref<SceneObject> pressed;
        Ref<SceneObject> clicked;
        Ref<SceneObject> dragged;
        bool hasMoved = false;
    };

    template <class Handler>
    static std::vector<std::pair<Ref<Component>, Handler*>> HandlersOn(Ref<SceneObject> object)
    {
        std::vector<std::pair<Ref<Component>, Handler*>> found;
        for (Component* component : object ? object->components() : std::span<Component* const>()) {
            if (auto* handler = dynamic_cast<Handler*>(component); handler && component->isActiveAndEnabled()) {
                found.emplace_back(component, handler);
            }
        }
        return found;
    }

    static Ref<SceneObject> ParentOf(Ref<SceneObject> object);
    static Ref<SceneObject> FindDragger(Ref<SceneObject> object, Vector2 movement);

    void Handle(const InputEvent& input);
    void Press(const InputEvent& input);
    void Move(const InputEvent& input);
    void BeginDrag(Touch& touch);
    void Release(int32_t pointer, std::optional<Vector2> position);

    std::map<int32_t, std::shared_ptr<Touch>> m_touches;
    Ref<SceneObject> m_focus;
    Subscription m_input;
};

} // namespace Engine
