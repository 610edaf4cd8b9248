#include "kit/core/native/plugins/NativePluginsCentral.h"

#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Json.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/math/Utils.h"
#include "kit/base/runtime/types/Reflection.h"

namespace OrvenKit {
namespace {

using namespace NativeKeys;

constexpr std::string_view kEchoMethod = "echo";
constexpr std::string_view kFakeRemoteMethod = "_FakeRemoteNativeFunction";
constexpr std::string_view kContentArgument = "content";

void CallInProcess(const NativeCallRequest& request)
{
    if (request.methodName.empty() || (request.methodOwnerType == nullptr && request.className.empty())) {
        NativePluginsCentral::echo(request.callArgsJSON);
    } else if (request.methodOwnerType != nullptr) {
        Utils::RflxStaticCall(request.methodOwnerType, request.methodName, {request.callArgsJSON});
    } else {
        Utils::RflxStaticCall(request.className, request.methodName, {request.callArgsJSON});
    }
}

void AnswerWith(Value call, Value::List results)
{
    call.Set(JKey_RVal, std::move(results));
    NativePluginsCentral::FinishRequest(Json::Write(call, Json::Style::Indented));
}

void ReadResults(NativeCallRequest& request, const Value& results)
{
    if (results.isMap() || results.isList()) {
        const Shared<DatasetValue> cell = Dataset::JSONToValue(results);
        request.rval = cell->MoveoutDataset();
        cell->Dispose();
    } else if (!results.isNull()) {
        ULogFile::sharedInstance().LogError("NativeCallRequest result must be a object or array.");
    }
}

void PrintIn(ColorIndex color, const auto&... message)
{
    const auto scope = UDebug::ChangeColor(color);
    UDebug::Print(message...);
}

} // namespace

ENGINE_REGISTER(NativePluginsCentral)
{
    type.Method("OnRecvNativeCallResponse", &NativePluginsCentral::OnRecvNativeCallResponse);
    type.Method("OnRecvNativeCall", &NativePluginsCentral::OnRecvNativeCall);
    type.Method(kEchoMethod, &NativePluginsCentral::echo);
    type.Method("_AsyncCallPrint", &NativePluginsCentral::AsyncCallPrint);
    type.Method("_NativeCallSimulate", &NativePluginsCentral::NativeCallSimulate);
    type.Method(kFakeRemoteMethod, &NativePluginsCentral::FakeRemoteNativeFunction);
}

int32_t NativePluginsCentral::AsyncCall(SValue contextObject, Callback onFinish, Callback onTimeout,
                                        int32_t delayInSecond, std::string_view debugName, int32_t timeout)
{
    return AsyncCallMethod(nullptr, kEchoMethod, std::move(contextObject), std::move(onFinish), std::move(onTimeout),
                           delayInSecond, debugName, timeout);
}

int32_t NativePluginsCentral::AsyncCallMethod(const Type* type, std::string_view method, SValue contextObject,
                                              Callback onFinish, Callback onTimeout, int32_t delayInSecond,
                                              std::string_view debugName, int32_t timeout)
{
    const Shared<NativeCallRequest> request = CreateRequest();
    request->methodOwnerType = type;
    request->methodName = method;
    request->debugName = debugName;
    request->contextObject = std::move(contextObject);
    request->onFinish = std::move(onFinish);
    request->onTimeout = std::move(onTimeout);
    if (timeout >= 1) {
        request->timeoutSec = timeout;
    }
    PostRequest(request, delayInSecond);
    return request->id;
}

Shared<NativeCallRequest> NativePluginsCentral::CreateRequest()
{
    const auto request = MakeShared<NativeCallRequest>();
    request->id = ++m_requestIdGen;
    request->timeoutSec = DefaultNativeRequestTimeout;
    m_requestCache[request->id] = request;
    return request;
}

void NativePluginsCentral::PostRequest(const Shared<NativeCallRequest>& request, int32_t delayInSecond)
{
    request->MakeCallArgsJSON();
    request->async = false;
    if (Application::profile().isPlaying) {
        StartRoutine(AnswerLater(request->id, delayInSecond));
    }
    request->async = true;
}

Routine NativePluginsCentral::AnswerLater(int32_t requestId, int32_t delayInSecond)
{
    co_await EndOfFrame();
    for (int32_t second = 0; second < delayInSecond; ++second) {
        co_await Seconds(1);
    }
    if (const auto pending = m_requestCache.find(requestId); pending != m_requestCache.end()) {
        const Shared<NativeCallRequest> request = pending->second;
        CallInProcess(*request);
    }
}

bool NativePluginsCentral::Cancel(int32_t requestId)
{
    const auto pending = m_requestCache.find(requestId);
    if (pending != m_requestCache.end()) {
        pending->second->MarkToCancel();
    }
    return pending != m_requestCache.end();
}

bool NativePluginsCentral::IsPending(int32_t requestId) const
{
    const auto pending = m_requestCache.find(requestId);
    return pending != m_requestCache.end() && !pending->second->isCanceled();
}

bool NativePluginsCentral::AddModule(Ref<NativeModuleBase> module)
{
    if (GetModule(module->typeName())) {
        return false;
    }
    m_modules[module->typeName()] = module;
    return true;
}

bool NativePluginsCentral::RemoveModule(Ref<NativeModuleBase> module)
{
    return GetModule(module->typeName()) == module && m_modules.erase(module->typeName()) > 0;
}

Ref<NativeModuleBase> NativePluginsCentral::GetModule(std::string_view typeName) const
{
    const auto found = m_modules.find(typeName);
    return found != m_modules.end() ? found->second : nullptr;
}

void NativePluginsCentral::OnRecvNativeCallResponse(std::string_view responseJSON)
{
    LogFile& log = ULogFile::sharedInstance();
    if (responseJSON.empty()) {
        log.Log("OnRecvNativeCallResponse: void");
        return;
    }
    const Value response = Json::TryParse(responseJSON).value_or(Value());
    const bool lacksId = response.isMap() && response.Find(JKey_ID) == nullptr;
    if (lacksId || !Text::EqualsIgnoreCase(response[JKey_MethodName].StringOr(""), kEchoMethod)) {
        log.Log("OnRecvNativeCallResponse: '{0}'", responseJSON);
    }
    if (lacksId) {
        return;
    }
    // Taken out first, so that a callback which answers again finds nothing to complete.
    const int64_t id = response[JKey_ID].IntegerOr(0);
    const auto pending = m_requestCache.extract(std::in_range<int32_t>(id) ? static_cast<int32_t>(id) : 0);
    if (!pending) {
        log.LogError("Invalid call: {0}", responseJSON);
        return;
    }
    Utils::PCall([&] { Complete(*pending.mapped(), response); });
}

void NativePluginsCentral::Complete(NativeCallRequest& request, const Value& response)
{
    request.done = response.Find(JKey_Done) == nullptr || response[JKey_Done].BoolOr(false);
    request.rvalRaw = NativeCallRequest::RValRaw::From(response);
    ReadResults(request, response[JKey_RVal]);
    if (const Ref<NativeModuleBase> module = GetModule(request.module)) {
        module->OnRecvNativeCallResponse(request);
    }
    request.onFinish(request);
}

void NativePluginsCentral::OnRecvNativeCall(std::string_view rawJSON)
{
    ULogFile::sharedInstance().Log("OnRecvNativeCall: {0}", rawJSON.empty() ? "--" : rawJSON);
    const Value call = Json::TryParse(rawJSON).value_or(Value());
    if (const Ref<NativeModuleBase> module = GetModule(call[JKey_Module].StringOr(""))) {
        const auto plain = NativeCallRequest::RValRaw::From(call);
        module->OnRecvNativeCall({.errorCode = plain.errorCode,
                                  .module = module->typeName(),
                                  .context = static_cast<int32_t>(call[JKey_Context].IntegerOr(0)),
                                  .type = plain.callType,
                                  .json = plain.jsonValue,
                                  .text = plain.stringValue});
    }
}

void NativePluginsCentral::FinishRequest(std::string_view responseJSON)
{
    if (valid()) {
        sharedInstance()->OnRecvNativeCallResponse(responseJSON);
    }
}

void NativePluginsCentral::echo(std::string_view requestJSON)
{
    if (!requestJSON.empty()) {
        const Value call = Json::Parse(requestJSON);
        AnswerWith(call, {call[JKey_Args][kContentArgument].StringOr("")});
    }
}

void NativePluginsCentral::OnFirstFrame()
{
    CallEvery(0, 1, [this] { IntervalSweep(); });
}

void NativePluginsCentral::IntervalSweep()
{
    // A copy, because the callbacks may post and answer.
    for (const auto& [id, request] : std::map(m_requestCache)) {
        const bool isOver = request->timeoutSec-- <= 0 || request->isCanceled();
        if (!isOver || m_requestCache.erase(id) == 0 || request->isCanceled()) {
            continue;
        }
        request->m_outdated = true;
        if (request->onTimeout) {
            ULogFile::sharedInstance().Log("NativeRequest Timeout: {0}, id = {1}", request->methodName, id);
            Utils::PCall(request->onTimeout, *request);
        }
    }
}

void NativePluginsCentral::AsyncCallPrint(std::string message)
{
    const auto print = [](NativeCallRequest& request) { UDebug::Print(request.contextObject.Get<std::string>()); };
    AsyncCall(SValue::Ctor(message), print, {}, 0, "_AsyncCallPrint");
}

void NativePluginsCentral::NativeCallSimulate(Ref<NativeModuleBase> module, std::string methodName, std::string content)
{
    constexpr int32_t kTimeoutBound = 3;
    constexpr int32_t kDelayBound = 1200;

    const Shared<NativeCallRequest> request = CreateRequest();
    request->module = module ? module->typeName() : std::string();
    request->className = module ? module->typeName() : GetType().fullName();
    request->methodName = methodName.empty() ? kFakeRemoteMethod : methodName;
    request->timeoutSec = Utils::Rand(kTimeoutBound);
    if (!module && methodName.empty()) {
        request->SetArg("name", "unknown");
        request->SetArg("age", 20);
    } else {
        request->SetArg(kContentArgument, content.empty() ? "..." : content);
    }
    request->onFinish = [](NativeCallRequest& call) {
        PrintIn(ColorIndex::Green, "[LOCAL] {4}Call {0}.{1}; return = {3}; callinfo = {2}", call.className,
                call.methodName, call.callArgsJSON, call.rval ? call.rval->ToJSONString(false) : "void",
                call.async ? "Async" : "");
    };
    request->onTimeout = [](NativeCallRequest& call) {
        PrintIn(ColorIndex::Red, "[LOCAL] {3}Call {0}.{1}; callinfo = {2}", call.className, call.methodName,
                call.callArgsJSON, call.async ? "Async" : "");
    };
    PostRequest(request, Utils::Rand(kDelayBound));
    PrintIn(ColorIndex::Cyan, "[LOCAL] Request NativeCall: {0}.{1}, callinfo = {2}", request->className,
            request->methodName, request->callArgsJSON);
}

void NativePluginsCentral::FakeRemoteNativeFunction(std::string_view requestJSON)
{
    if (!requestJSON.empty()) {
        PrintIn(ColorIndex::Yellow, "[REMOTE] Execute Native Method: {0}", requestJSON);
        AnswerWith(Json::Parse(requestJSON), {"我是返回值1", "我是返回值2"});
    }
}

} // namespace OrvenKit
