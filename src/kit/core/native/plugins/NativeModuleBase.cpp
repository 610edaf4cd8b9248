#include "kit/core/native/plugins/NativeModuleBase.h"

#include "engine/core/types/Register.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/native/plugins/NativePluginsCentral.h"

namespace OrvenKit {

ENGINE_REGISTER(NativeModuleBase)
{
    type.Method("echo", &NativePluginsCentral::echo);
}

void NativeModuleBase::OnRecvNativeCallResponse(NativeCallRequest& request)
{
    Utils::PCall([&] { OnNativeCallResponse(request); });
}

void NativeModuleBase::OnRecvNativeCall(const NativeCallParams& params)
{
    Utils::PCall([&] { OnNativeCall(params); });
}

void NativeModuleBase::OnCreate()
{
    // It may have been born below the central, and then its parent never changes.
    OnParentChanged();
    Utils::PCall([this] { OnModuleCreate(); });
}

void NativeModuleBase::OnParentChanged()
{
    if (const Ref<NativePluginsCentral> owner = std::exchange(m_owner, nullptr)) {
        owner->RemoveModule(this);
    }
    const Ref<Transform> parent = transform()->parent();
    const auto central = parent ? parent->GetComponentInParent<NativePluginsCentral>() : nullptr;
    if (central && central->AddModule(this)) {
        m_owner = central;
    }
}

} // namespace OrvenKit
