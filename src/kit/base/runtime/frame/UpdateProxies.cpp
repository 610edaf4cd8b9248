#include "kit/base/runtime/frame/UpdateProxies.h"

namespace OrvenKit {

void PreUpdateProxy::OnFrame()
{
    Run(BehaviourCallType::Update);
}

void UpdateProxy::OnFrame()
{
    Run(BehaviourCallType::Update);
}

void LateUpdateProxy::OnLateFrame()
{
    Run(BehaviourCallType::LateUpdate);
}

void PublishUpdateProxies()
{
    EngineUtils::SetGlobalPreUpdateRegister(PreUpdateProxy::GetRegs());
    EngineUtils::SetGlobalUpdateRegister(UpdateProxy::GetRegs());
    EngineUtils::SetGlobalLateUpdateRegister(LateUpdateProxy::GetRegs());
}

} // namespace OrvenKit
