#include "kit/core/native/plugins/NativeCallRequest.h"

#include "engine/core/types/Type.h"
#include "engine/platform/Json.h"

namespace OrvenKit {

using namespace NativeKeys;

NativeCallRequest::RValRaw NativeCallRequest::RValRaw::From(const Value& json)
{
    const Value* jsonValue = json.Find(JKey_JSONValue);
    return {.errorCode = static_cast<int32_t>(json[JKey_ErrorCode].IntegerOr(0)),
            .callType = json[JKey_CallType].StringOr(""),
            .jsonValue = jsonValue != nullptr ? std::optional<Value>(std::in_place, *jsonValue) : std::nullopt,
            .stringValue = json[JKey_StringValue].StringOr("")};
}

void NativeCallRequest::MakeCallArgsJSON()
{
    Value call;
    call.Set(JKey_ID, id);
    if (!methodName.empty()) {
        call.Set("debugName", debugName);
    }
    call.Set("className", className);
    if (methodOwnerType != nullptr) {
        call.Set("methodOwnerType", methodOwnerType->fullName());
    }
    call.Set(JKey_MethodName, methodName);
    call.Set(JKey_Context, context);
    call.Set("timeoutSec", timeoutSec);
    if (m_args) {
        call.Set(JKey_Args, m_args->ToJSON().value_or(Value()));
    }
    callArgsJSON = Json::Write(call);
}

int32_t NativeCallRequest::CountOf(const Shared<Dataset>& values)
{
    return values ? values->GetArrayCount() + values->GetTableCount() : 0;
}

bool NativeCallRequest::ArgsAs(Dataset::Type type)
{
    if (!m_args) {
        m_args = Dataset::FromPool(type);
    }
    return m_args->type() == type;
}

} // namespace OrvenKit
