#pragma once

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"

#include <vector>

namespace OrvenKit {

/// The base of a component class `T` whose instances share one tick a frame, made by whichever is updated first.
template <class T>
class UniqueTicker : public Behaviour {
    ENGINE_TYPE(UniqueTicker, Behaviour);

public:
    /// Calls `func(T&)` on each instance, oldest first. It may add and destroy instances.
    template <class Func>
    static void Foreach(Func func)
    {
        for (const Ref<T> instance : std::vector(Service<Instances>().all)) {
            if (instance) {
                func(*instance);
            }
        }
    }

protected:
    /// Before the first instance's `OnInitialize`, and after the last one's `OnUninitialize`.
    virtual void OnStaticInitialize() {}
    virtual void OnStaticUninitialize() {}
    virtual void OnStaticUpdate() {}
    virtual void OnInitialize() {}
    virtual void OnUninitialize() {}

    void OnCreate() final
    {
        std::vector<Ref<T>>& all = Service<Instances>().all;
        all.push_back(static_cast<T*>(this));
        if (all.size() == 1) {
            OnStaticInitialize();
        }
        OnInitialize();
    }

    void OnFrame() final
    {
        if (std::exchange(Service<Instances>().tickedFrame, Time::frameCount()) != Time::frameCount()) {
            OnStaticUpdate();
        }
    }

    void OnTeardown() final
    {
        Guard([this] { OnUninitialize(); });
        Instances& instances = Service<Instances>();
        std::erase(instances.all, Ref<T>(static_cast<T*>(this)));
        if (instances.all.empty()) {
            instances.tickedFrame = -1;
            OnStaticUninitialize();
        }
    }

private:
    struct Instances {
        std::vector<Ref<T>> all;
        int32_t tickedFrame = -1;
    };
};

} // namespace OrvenKit
