#pragma once

#include "kit/base/runtime/singletons/BehaviourSingleton.h"
#include "kit/core/native/plugins/NativeModuleBase.h"

#include <map>

namespace OrvenKit {

/// Carries calls to plug-ins as JSON texts, and their answers back. There is no native side here, so each call is
/// answered inside the process: at the end of the frame at the earliest, and never inside the call. Main thread only.
class NativePluginsCentral final : public BehaviourSingleton<NativePluginsCentral> {
    ENGINE_TYPE(NativePluginsCentral, BehaviourSingleton<NativePluginsCentral>);

public:
    using Callback = NativeCallRequest::Callback;

    /// In seconds of scaled time, as are delays.
    static constexpr int32_t DefaultNativeRequestTimeout = 600;

    /// Has the call echoed, which runs `onFinish` a little later. Gives the request's id.
    int32_t AsyncCall(SValue contextObject, Callback onFinish, Callback onTimeout = {}, int32_t delayInSecond = 0,
                      std::string_view debugName = {}, int32_t timeout = -1);
    /// Calls a registered static method with the call's text instead. It answers through `FinishRequest` or `echo`.
    int32_t AsyncCallMethod(const Type* type, std::string_view method, SValue contextObject, Callback onFinish,
                            Callback onTimeout = {}, int32_t delayInSecond = 0, std::string_view debugName = {},
                            int32_t timeout = -1);

    /// For a request that is filled by hand. It is pending from the first of these on.
    Shared<NativeCallRequest> CreateRequest();
    void PostRequest(const Shared<NativeCallRequest>& request, int32_t delayInSecond = 0);

    /// The request goes at the next sweep, without its `onTimeout`. An answer before then still completes it.
    bool Cancel(int32_t requestId);
    bool IsPending(int32_t requestId) const;

    /// False when a module of that type is registered already.
    bool AddModule(Ref<NativeModuleBase> module);
    bool RemoveModule(Ref<NativeModuleBase> module);
    Ref<NativeModuleBase> GetModule(std::string_view typeName) const;

    /// Where a plug-in's texts come in: an answer, and a call of its own.
    void OnRecvNativeCallResponse(std::string_view responseJSON);
    void OnRecvNativeCall(std::string_view rawJSON);

    /// These do nothing while there is no central. `echo` answers a call with its argument "content".
    static void FinishRequest(std::string_view responseJSON);
    static void echo(std::string_view requestJSON);

private:
    void OnFirstFrame() override;
    void IntervalSweep();
    Routine AnswerLater(int32_t requestId, int32_t delayInSecond);
    void Complete(NativeCallRequest& request, const Value& response);

    // For developers, who reach them by name.
    void AsyncCallPrint(std::string message);
    void NativeCallSimulate(Ref<NativeModuleBase> module, std::string methodName, std::string content);
    static void FakeRemoteNativeFunction(std::string_view requestJSON);

    std::map<int32_t, Shared<NativeCallRequest>> m_requestCache;
    std::map<std::string, Ref<NativeModuleBase>, std::less<>> m_modules;
    int32_t m_requestIdGen = 0;
};

} // namespace OrvenKit
