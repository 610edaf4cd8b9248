#pragma once

#include "engine/core/Value.h"
#include "game/net/messages/MessageSerializer.h"

/// The fields of messages and records as values, for logs and tools: a record is a map in field order, a list a list.
namespace TansyGame::MessageSerializer {

template <class T>
Engine::Value FieldsToValue(const T& object);

template <class T>
Engine::Value FieldValue(const T& field)
{
    if constexpr (ListField<T>) {
        Engine::Value::List items;
        for (const auto& item : field) {
            items.push_back(FieldValue(item));
        }
        return items;
    } else if constexpr (RecordField<T>) {
        return field ? FieldsToValue(*field) : Engine::Value();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return field;
    } else if constexpr (std::is_same_v<T, uint64_t>) {
        // Past the signed range it is shown as text, whole.
        return field > static_cast<uint64_t>(INT64_MAX) ? Engine::Value(std::to_string(field))
                                                        : Engine::Value(static_cast<int64_t>(field));
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int64_t>(field);
    } else {
        return field;
    }
}

template <class T>
Engine::Value FieldsToValue(const T& object)
{
    Engine::Value::Map fields;
    T::VisitFields(object, [&](const char* name, const auto& field) { fields.push_back({name, FieldValue(field)}); });
    return fields;
}

} // namespace TansyGame::MessageSerializer

namespace TansyGame::Msg {

/// The fields of any generated message; null for one of another kind.
Engine::Value DescribeMessage(const BaseMessage& message);

} // namespace TansyGame::Msg
