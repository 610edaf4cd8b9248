#include "kit/core/native/plugins/JSONHelper.h"

#include "engine/platform/Json.h"
#include "kit/base/data/Dataset.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/types/TypeExtensions.h"

namespace OrvenKit::NativePlugins::JSONHelper {

Value BaseValueToJSONObject(const SValue& value)
{
    using Kind = SValue::DataType;
    switch (value.Type()) {
    case Kind::Null:
        return {};
    case Kind::Boolean:
        return value.GetBoolean();
    case Kind::Single:
    case Kind::Double:
        return value.GetSingle();
    case Kind::String:
        return Json::TryParse(value.Get<std::string>()).value_or(Value());
    case Kind::Dataset: {
        const auto dataset = value.Get<Shared<Dataset>>();
        return dataset ? dataset->ToJSON().value_or(Value()) : Value();
    }
    default:
        break;
    }
    if (value.Type() >= Kind::Char && value.Type() <= Kind::Vector4Int) {
        return value.GetInt64();
    }
    const std::type_info* type = value.GetCSType();
    ULogFile::sharedInstance().LogError("Could not convert type '{0}' to JSONObject.",
                                        type != nullptr ? TypeExtensions::ToGenericTypeString(*type) : std::string());
    return {};
}

Value ArrayToJSON(std::span<const SValue> array)
{
    Value::List items;
    for (const SValue& item : array) {
        if (items.emplace_back(BaseValueToJSONObject(item)).isNull()) {
            ULogFile::sharedInstance().LogError("ArrayToJSON failed at index: {0}", items.size() - 1);
        }
    }
    return items;
}

Value HashTableToJSON(const Dictionary<std::string, SValue>& dict)
{
    Value::Map members;
    for (const auto& [key, item] : dict) {
        members.push_back({key, BaseValueToJSONObject(item)});
        if (members.back().value.isNull()) {
            ULogFile::sharedInstance().LogError("ArrayToJSON failed at key: {0}", key);
        }
    }
    return members;
}

SValue SValueFromJSON(const Value& json)
{
    if (json.isString()) {
        return SValue::Ctor(json.AsString());
    }
    if (json.isNumber()) {
        return SValue::Ctor(static_cast<float>(json.RealOr(0)));
    }
    if (json.isBool()) {
        return SValue::Ctor(json.AsBool());
    }
    return json.isMap() || json.isList() ? SValue::Ctor(json) : SValue::nil;
}

} // namespace OrvenKit::NativePlugins::JSONHelper
