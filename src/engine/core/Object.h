#pragma once

#include "engine/core/Ref.h"
#include "engine/core/types/Type.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Marks for inspection tools. They change nothing in a running game.
namespace HideFlags {
constexpr uint32_t kNone = 0;
constexpr uint32_t kHiddenInTree = 1;
constexpr uint32_t kHiddenInInspector = 2;
constexpr uint32_t kNotSaved = 4;
constexpr uint32_t kNotEditable = 8;
} // namespace HideFlags

/// The base of scene objects, components and assets: made by Create, held by Ref, ended by Destroy. Main thread only.
///
/// A destroyed object's memory is freed at the end of the frame, so a callback can outlive its object. Clean-up that
/// touches other objects belongs in OnTeardown, not in the destructor.
class Object {
public:
    using Self = Object;
    using Super = void;

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    virtual const Type& GetType() const;

    template <class T>
    bool Is() const
    {
        return GetType().IsA(TypeOf<T>());
    }

    /// This object as a `T`, or null.
    template <class T>
    T* As()
    {
        static_assert(std::is_same_v<typename T::Self, T>, "the class lacks its ENGINE_TYPE line");
        return Is<T>() ? static_cast<T*>(this) : nullptr;
    }

    ObjectId objectId() const { return m_id; }

    /// A positive number that no other object of this process has had.
    int32_t instanceId() const { return m_instanceId; }

    /// False once the teardown is over.
    bool isAlive() const { return Detail::g_objectSlots[m_id.slot].object == this; }

    /// True from the moment the destruction begins.
    bool isDying() const { return m_isDying; }

    virtual const std::string& name() const { return m_name; }
    virtual void SetName(std::string_view name) { m_name = name; }

    uint32_t hideFlags() const { return m_hideFlags; }
    void SetHideFlags(uint32_t flags) { m_hideFlags = flags; }

    /// "name (Type)".
    virtual std::string ToString() const;

    /// Called by whoever has written registered fields (the asset reader, Clone), before a component wakes.
    virtual void OnFieldsLoaded() {}

    /// Called on a clone before OnFieldsLoaded, to copy what is not in registered fields.
    virtual void OnClonedFrom(const Object& /*source*/) {}

protected:
    Object();

    /// The object's last callback. References to it still hold while it runs.
    virtual void OnTeardown() {}

private:
    friend class Objects;
    friend class Component;
    friend class SceneObject;
    friend class Scene;

    /// Runs the callbacks of a destruction, and ends with Objects::Retire.
    virtual void Dismantle();
    virtual Ref<Object> MakeClone();

    ObjectId m_id;
    int32_t m_instanceId;
    uint32_t m_hideFlags = HideFlags::kNone;
    bool m_isDying = false;
    std::string m_name;
};

/// The table that owns every engine object.
class Objects {
public:
    static size_t liveCount();

    /// Every live object of a type, templates and assets included, oldest first.
    static std::vector<Ref<Object>> All(const Type& type);

    static void DestroyNow(Ref<Object> object);
    static void DestroyLater(Ref<Object> object);
    static Ref<Object> Clone(Ref<Object> source);

    /// The end of a frame: carries out deferred destruction, then frees the memory of all that was destroyed.
    static void Collect();
    /// Room for that many objects destroyed in one frame to wait for Collect, so that their list does not grow.
    static void MakeRoomForRetiring(size_t count);

    /// The end of a run.
    static void DestroyAll();

private:
    friend class Object;
    friend class Component;
    friend class SceneObject;
    friend class Scene;

    /// Makes every reference to the object read null, and queues its memory for Collect.
    static void Retire(Object& object);
};

/// Makes an asset or another free-standing object. Scene objects and components have their own ways.
template <class T, class... Args>
Ref<T> Create(Args&&... args)
{
    static_assert(std::is_same_v<typename T::Self, T>, "the class lacks its ENGINE_TYPE line");
    // The object has entered itself in the table, which owns it from here on.
    return std::make_unique<T>(std::forward<Args>(args)...).release();
}

/// Destroys the object at the end of the frame. Null and destroyed objects are ignored, here and below.
inline void Destroy(Ref<Object> object)
{
    Objects::DestroyLater(object);
}

/// Destroys the object at the end of the frame in which `delay` scaled seconds have passed.
void Destroy(Ref<Object> object, float delay);

/// Destroys the object inside this call. Safe from any callback, the object's own included.
inline void DestroyNow(Ref<Object> object)
{
    Objects::DestroyNow(object);
}

/// Copies an object's registered fields into a new object. A scene object is copied with all that is below it into the
/// active scene, and a component with its scene object; references that point inside are turned to the copies.
template <class T>
Ref<T> Clone(Ref<T> source)
{
    return Objects::Clone(source).template As<T>();
}

} // namespace Engine
