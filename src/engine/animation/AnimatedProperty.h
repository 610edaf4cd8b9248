#pragma once

#include "engine/core/Value.h"
#include "engine/core/math/Vector.h"

namespace Engine {

class SceneObject;
struct Member;

/// A registered field or property that content animates by name, seen as up to four numbers. The name is
/// "Component.member", as in "Image.color", with an optional axis ("Transform.localPosition.y", "Image.color.a"), or a
/// member of the scene object itself ("active"). Once the target is gone, it does nothing.
class AnimatedProperty {
public:
    /// Throws ValueError when the object has no such thing.
    AnimatedProperty(SceneObject& object, std::string_view name);

    Vector4 Get() const;
    void Set(Vector4 numbers);
    void SetObject(Ref<Object> object);

    /// What content writes for a value: one number for all axes, a truth, a colour, or a list whose missing axes are
    /// taken from `rest`.
    static Vector4 Parse(const Value& value, Vector4 rest);

private:
    void Write(const Value& value);

    Ref<Object> m_target;
    const Member* m_member = nullptr;
    int32_t m_axis = -1;

    /// Written over and over, so that animating allocates nothing.
    Value m_buffer;
};

} // namespace Engine
