#pragma once

#include "engine/core/types/Member.h"
#include "engine/input/Input.h"
#include "support/engine/EngineTest.h"
#include "support/engine/TestCanvas.h"

#include <gmock/gmock.h>

namespace Engine {

inline void PrintTo(const Rect& rect, std::ostream* out)
{
    *out << '{' << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << '}';
}

/// A canvas, and a finger to work it with.
class InterfaceTest : public Testing::EngineTest, public Testing::TestCanvas {
protected:
    void Send(InputEvent event)
    {
        Input::Inject(std::move(event));
        RunFrames();
    }

    void Tap(Vector2 point)
    {
        Send(InputEvent::PointerDown(point));
        Send(InputEvent::PointerUp(point));
    }

    /// Leaves the finger down at the end of the way.
    void Drag(Vector2 from, Vector2 step, int frames)
    {
        Send(InputEvent::PointerDown(from));
        for (int frame = 1; frame <= frames; ++frame) {
            Send(InputEvent::PointerMove(from + step * static_cast<float>(frame)));
        }
    }

    void Lift() { Send(InputEvent::PointerUp(Input::pointerPosition())); }

    /// Sets fields as a template does.
    static void Author(Ref<Object> object, Value::Map fields)
    {
        WriteFields(*object, std::move(fields));
        object->OnFieldsLoaded();
    }

    /// Where a node is on the screen, to a tenth of a pixel.
    static Rect OnScreen(Ref<Component> component)
    {
        const Rect box = component->transform().As<RectTransform>()->screenRect();
        const auto tenths = [](Vector2 point) {
            return Vector2(std::round(point.x * 10), std::round(point.y * 10)) / 10;
        };
        return Rect::MinMax(tenths(box.min()), tenths(box.max()));
    }
};

} // namespace Engine
