#pragma once

#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/frame/BehaviourCallType.h"
#include "kit/base/runtime/frame/UpdateCallbackGroup.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

namespace OrvenKit {

/// The component behind one of the registers of GlobalUpdate.h. It is made by the first registration, and is enabled
/// only while it has callbacks.
template <class T, bool (*Publish)(EngineUtils::UpdateRegister)>
class UpdateRegisterProxy : public BehaviourSingleton<T> {
    ENGINE_TYPE(UpdateRegisterProxy, BehaviourSingleton<T>);

public:
    static EngineUtils::UpdateRegister GetRegs() { return {Register, Unregister}; }

    /// False when there can be no proxy, as while the application quits.
    static bool Register(const Delegate<>& func, int32_t orderId = EngineUtils::kLastUpdateOrder)
    {
        const Ref<T> proxy = T::sharedInstance();
        if (!proxy) {
            return false;
        }
        proxy->m_group.Register(func, orderId);
        proxy->SetEnabled(proxy->m_group.Count() > 0);
        return true;
    }

    static bool Unregister(const Delegate<>& func, int32_t orderId = EngineUtils::kLastUpdateOrder)
    {
        return T::valid() && T::sharedInstance()->m_group.Unregister(func, orderId);
    }

protected:
    void OnInitialize() override
    {
        ULogFile::sharedInstance().Log("{0}.OnInitialize", this->GetType().name());
        Publish(GetRegs());
        this->SetEnabled(false);
    }

    void OnUninitialize() override
    {
        ULogFile::sharedInstance().Log("{0}.OnUninitialize", this->GetType().name());
        Publish({});
    }

    void Run(BehaviourCallType callType, std::source_location where = std::source_location::current())
    {
        const BehaviourCallTypeGuard marker(callType);
        const FunctionCallStackScope scope(std::string(), where);
        if (m_group.Update() == 0) {
            this->SetEnabled(false);
        }
    }

private:
    UpdateCallbackGroup m_group;
};

/// Runs before the behaviours of the usual order, the boot component among them.
class PreUpdateProxy final : public UpdateRegisterProxy<PreUpdateProxy, EngineUtils::SetGlobalPreUpdateRegister> {
    ENGINE_TYPE(PreUpdateProxy, UpdateRegisterProxy);

public:
    static constexpr int32_t kExecutionOrder = -1000;

protected:
    void OnFrame() override;
};

/// Runs after them.
class UpdateProxy final : public UpdateRegisterProxy<UpdateProxy, EngineUtils::SetGlobalUpdateRegister> {
    ENGINE_TYPE(UpdateProxy, UpdateRegisterProxy);

public:
    static constexpr int32_t kExecutionOrder = 1000;

protected:
    void OnFrame() override;
};

/// Runs after their late updates.
class LateUpdateProxy final : public UpdateRegisterProxy<LateUpdateProxy, EngineUtils::SetGlobalLateUpdateRegister> {
    ENGINE_TYPE(LateUpdateProxy, UpdateRegisterProxy);

public:
    static constexpr int32_t kExecutionOrder = 1000;

protected:
    void OnLateFrame() override;
};

/// Installs the three proxies as the global registers. The boot does it before anything registers.
void PublishUpdateProxies();

} // namespace OrvenKit
