#pragma once

#include "engine/render/drawing/DrawList.h"
#include "engine/ui/canvas/Canvas.h"

namespace Testing {

/// An overlay canvas of 1000 by 2000 units on a screen of as many pixels, an event system, and a default font for
/// Latin, Thai and Chinese. Make it inside a run.
class TestCanvas {
public:
    TestCanvas();

    /// A node at that place, counted from the bottom-left corner of its parent, which by default is the canvas.
    Engine::Ref<Engine::RectTransform> Node(Engine::Rect place, Engine::Ref<Engine::Transform> parent = nullptr) const;

    /// The same with components; gives the last.
    template <class... Components>
    auto Add(Engine::Rect place, Engine::Ref<Engine::Transform> parent = nullptr) const
    {
        const Engine::Ref<Engine::SceneObject> object = Node(place, parent)->sceneObject();
        return std::get<sizeof...(Components) - 1>(std::tuple{object->AddComponent<Components>()...});
    }

    /// What would be drawn now. Needs no device.
    const Engine::DrawList& Draw() const;

    Engine::Ref<Engine::Canvas> canvas;
};

} // namespace Testing
