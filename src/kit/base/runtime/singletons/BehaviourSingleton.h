#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"

#include <string>
#include <string_view>

namespace OrvenKit {

/// The part of `BehaviourSingleton` that is the same for every class.
class BehaviourSingletonBase : public Behaviour {
    ENGINE_TYPE(BehaviourSingletonBase, Behaviour);

public:
    /// "[TypeName]": what the instance's object is called when no other behaviour is on it.
    static std::string GetTitleName(std::string_view typeName);

    /// True when `sharedInstance` added the component, false when it came from a scene.
    bool manually() const { return m_manually; }

protected:
    /// One singleton class: its type and its instance.
    struct Slot {
        const Type& type;
        Ref<BehaviourSingletonBase> instance;
    };

    static void FindOrCreate(Slot& slot);
    static void Adopt(Slot& slot);
    static void DestroyInstance(Slot& slot);

    /// What these throw is logged. A duplicate is destroyed without any of them.
    virtual void OnInitialize() {}
    virtual void OnUninitialize() {}
    /// Puts the object under the program root, with a reset transform.
    virtual void OnResetSingletonProperties();

    void OnCreate() final;
    void OnTeardown() final;

private:
    virtual Slot& slot() const = 0;

    static bool IsSettled(const Slot& slot);
    void RecordAndReset();
    void NameObjectIfAlone();
    void FixTag();

    bool m_manually = false;
    bool m_initialized = false;

    // For the inspection of a debug build.
    std::string m_createDate;
    std::string m_createLevelPath;
};

/// The base of a service that is a component, for the main thread:
///
///     class Weather final : public BehaviourSingleton<Weather> {
///         ENGINE_TYPE(Weather, BehaviourSingleton<Weather>);
template <class T>
class BehaviourSingleton : public BehaviourSingletonBase {
    ENGINE_TYPE(BehaviourSingleton, BehaviourSingletonBase);

public:
    /// The one in the scenes, or else a new one under the program root. Once the application is quitting there is no
    /// new one, and the result may be null.
    static Ref<T> sharedInstance()
    {
        if (!valid()) [[unlikely]] {
            FindOrCreate(classSlot());
        }
        return instance();
    }

    static Ref<T> Create() { return sharedInstance(); }

    /// The one in the scenes, or null.
    static Ref<T> TryGet()
    {
        Adopt(classSlot());
        return instance();
    }

    static bool valid() { return static_cast<bool>(classSlot().instance); }

    /// Destroys the instance's whole object, at once.
    static void Destroy() { DestroyInstance(classSlot()); }

private:
    static Slot& classSlot()
    {
        static Slot slot{Engine::TypeOf<T>(), nullptr};
        return slot;
    }

    static Ref<T> instance() { return static_cast<T*>(classSlot().instance.get()); }

    Slot& slot() const final { return classSlot(); }
};

/// The component singletons in the order of their making.
namespace BehaviourSingletonSaver {

bool Exists(std::string_view typeName);
/// Ignored when a live one of that type is recorded.
void Save(Ref<Behaviour> component);
bool Remove(Ref<Behaviour> component);
/// Destroys their objects, newest first.
void DeleteAll();

} // namespace BehaviourSingletonSaver
} // namespace OrvenKit
