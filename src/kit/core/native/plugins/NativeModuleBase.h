#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/core/native/plugins/NativeCallRequest.h"

namespace OrvenKit {

class NativePluginsCentral;

/// The game's side of a plug-in. It is registered, under its type's full name, by being placed below the central.
class NativeModuleBase : public Behaviour {
    ENGINE_TYPE(NativeModuleBase, Behaviour);

public:
    const std::string& typeName() const { return GetType().fullName(); }

    /// These log what the module throws.
    void OnRecvNativeCallResponse(NativeCallRequest& request);
    void OnRecvNativeCall(const NativeCallParams& params);

protected:
    virtual void OnNativeCallResponse(NativeCallRequest& /*request*/) {}
    virtual void OnNativeCall(const NativeCallParams& /*params*/) {}
    virtual void OnModuleCreate() {}

private:
    void OnCreate() final;
    void OnParentChanged() final;

    Ref<NativePluginsCentral> m_owner;
};

} // namespace OrvenKit
