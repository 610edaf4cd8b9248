#pragma once

#include "engine/core/DelegateTarget.h"
#include "engine/core/Errors.h"
#include "engine/core/Service.h"
#include "kit/base/Kit.h"

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace OrvenKit {

class SingletonBase : public EventTarget {
public:
    SingletonBase() = default;
    SingletonBase(const SingletonBase&) = delete;
    SingletonBase& operator=(const SingletonBase&) = delete;
    virtual ~SingletonBase() = default;

protected:
    /// What these throw is logged. `OnInitialize` may already use `sharedInstance`; the constructor may not.
    virtual void OnInitialize() {}
    virtual void OnUninitialize() {}

private:
    friend class SingletonSlot;
};

/// The life of one singleton class's instance.
class SingletonSlot {
public:
    using Factory = std::unique_ptr<SingletonBase> (*)();

    SingletonBase* instance() const { return m_instance; }

    void Create(const std::type_info& type, Factory factory);
    void Destroy(const std::type_info& type);
    /// Frees the instance without calling it, and allows a new one.
    void Reset();

private:
    SingletonBase* m_instance = nullptr;
    /// A destroyed instance keeps its memory, so that a method which is under way can finish.
    std::vector<std::unique_ptr<SingletonBase>> m_memory;
    bool m_created = false;
    bool m_destroyed = false;
};

/// The base of a service that is a plain object: `class Shop final : public Singleton<Shop>`. Main thread only.
///
/// The instance is made on first use. Its owner ends it with `Destroy`, after which there is none for the rest of the
/// run. An instance that is left when the run ends is only destructed.
template <class T>
class Singleton : public SingletonBase {
public:
    /// Throws NullReference where `Create` gives null.
    static T& sharedInstance()
    {
        T* instance = Create();
        if (instance == nullptr) [[unlikely]] {
            ThrowNullReference(typeid(T*));
        }
        return *instance;
    }

    /// The instance, made if need be. Null after `Destroy`, or when the constructor threw.
    static T* Create()
    {
        if (!valid()) [[unlikely]] {
            s_slot.Create(typeid(T), []() -> std::unique_ptr<SingletonBase> { return std::make_unique<T>(); });
            // Only now, so that the services which the instance started with end after it.
            Service<RunEnd>();
        }
        return static_cast<T*>(s_slot.instance());
    }

    static bool valid() { return s_slot.instance() != nullptr; }

    static void Destroy()
    {
        s_slot.Destroy(typeid(T));
        Service<RunEnd>();
    }

private:
    struct RunEnd {
        ~RunEnd() { s_slot.Reset(); }
    };

    static constinit inline SingletonSlot s_slot;
};

namespace SingletonReg {

/// The singleton classes that have been created and not destroyed, each with the call stack that did it in debug mode.
const std::map<std::string, std::string>& entries();

} // namespace SingletonReg
} // namespace OrvenKit
