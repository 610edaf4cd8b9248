#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

/// A behaviour of an interface node.
class Widget : public Behaviour {
    ENGINE_TYPE(Widget, Behaviour);

public:
    /// Null on an object that has a plain transform.
    Ref<RectTransform> rectTransform() const { return transform().As<RectTransform>(); }
};

/// The first `T` on a node, if it is enabled. The node itself need not be active.
template <class T>
T* FindEnabled(const Component& node)
{
    T* found = node.GetComponent<T>().get();
    return found && found->enabled() && !found->isDying() ? found : nullptr;
}

} // namespace Engine
