#pragma once

#include "engine/core/Bytes.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace OrvenKit {

class DataTableEx;

/// The base of the data components on loadable objects. A binder holds the runtime component that serves its data;
/// when it wakes, a subclass has its `GetInitHook` make that component.
class BaseBehaviourBinder : public Behaviour {
    ENGINE_TYPE(BaseBehaviourBinder, Behaviour);

public:
    using InitHook = std::function<Ref<Behaviour>(Ref<BaseBehaviourBinder>)>;

    Ref<Behaviour> instance() const { return m_instance; }
    /// Destroys the component that it replaces. The binder's own teardown does not.
    void SetInstance(Ref<Behaviour> instance);
    /// Null for anything but a live binder.
    static Ref<Behaviour> GetInstance(Ref<Object> binder);

    virtual InitHook GetInitHook() const { return {}; }
    virtual std::any GetSimpleInternalData() const { return {}; }
    virtual void SetSimpleInternalData(const std::any& /*data*/) {}
    virtual void SerializeToTable(DataTableEx& /*table*/) const {}
    /// Appends to `out`, and returns the number of bytes.
    virtual int32_t SerializeToBin(Bytes& /*out*/) const { return 0; }
    virtual bool IsPrefabRootScript() const { return false; }

    /// The name of the runtime component's class, where it is not the usual one.
    std::string m_classOverride;
    std::string m_assetPath;
    Ref<Object> m_userData;

private:
    Ref<Behaviour> m_instance;
};

/// A binder whose component is made, as it is created, by a hook that the game's set-up fills; the usual hook adds the
/// component that `m_classOverride` names. A disabled binder, or one created while the hook is empty, makes nothing.
class BehaviourBinder : public BaseBehaviourBinder {
    ENGINE_TYPE(BehaviourBinder, BaseBehaviourBinder);

public:
    static InitHook& initHook();
    InitHook GetInitHook() const override { return initHook(); }
    /// Binders are never attached to a template's root here.
    static bool AttachBinderRoot(Ref<SceneObject> /*target*/, bool /*atRoot*/) { return false; }

protected:
    void OnCreate() override;
};

/// Marks the root of a loadable object that has binders.
class BehaviourBinderRoot : public Behaviour {
    ENGINE_TYPE(BehaviourBinderRoot, Behaviour);

public:
    /// In debug mode, makes the spawn pools disable an instance's binders instead of destroying them.
    static inline bool DisableAutoRemovingInSpawnPool = false;

    virtual std::vector<Ref<BaseBehaviourBinder>> GetBinders() const { return {}; }
};

/// The root that lists its object's binders.
class BehaviourBinderRootData final : public BehaviourBinderRoot {
    ENGINE_TYPE(BehaviourBinderRootData, BehaviourBinderRoot);

public:
    std::vector<Ref<BaseBehaviourBinder>> GetBinders() const override { return m_binders; }

    std::vector<Ref<BaseBehaviourBinder>> m_binders;
};

} // namespace OrvenKit
