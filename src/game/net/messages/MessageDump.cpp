/*
 * Turns a message into a tree of values for logs. DumpMessage finds the concrete class by its id,
 * Dump walks the fields recursively through VisitFields, and AddField masks secret ones by name.
 */
#include "game/net/messages/MessageDump.h"

#include "game/messages/AllMessages.h"
#include "game/net/messages/MessageSerializer.h"

namespace TansyGame {

using Engine::Value;

namespace {

// The name "key" is masked whatever its type, the listed names only as texts. A text `sign`
// holding "abc" is stored as m_sign: "***".
void AddField(Value& fields, std::string_view name, Value value, bool isText)
{
    constexpr std::string_view kSecretTexts[] = {"sign", "bindToken", "parm1", "parm2", "parm3", "uid"};
    const bool isSecret = name == "key" || (isText && std::ranges::count(kSecretTexts, name) > 0);
    fields.Set("m_" + std::string(name), isSecret ? "***" : std::move(value));
}

template <class T>
Value Dump(const T& field)
{
    if constexpr (MessageSerializer::ListField<T>) {
        Value items = Value::List{};
        for (const auto& item : field) {
            items.Add(Dump(item));
        }
        return items;
    } else if constexpr (MessageSerializer::RecordField<T>) {
        // A null record is kept as a null value, so the field still shows up in the log.
        return field ? Dump(*field) : Value();
    } else if constexpr (std::derived_from<T, SerializeAble>) {
        Value fields = Value::Map{};
        T::VisitFields(field, [&]<class Field>(const char* name, const Field& member) {
            AddField(fields, name, Dump(member), std::is_same_v<Field, std::string>);
        });
        return fields;
    } else {
        return field;
    }
}

} // namespace

Value DumpMessage(const BaseMessage& msg)
{
    // The cast relies on GetId() naming the object's real class. An id outside the list gives an
    // empty map.
    switch (msg.GetId()) {
#define MESSAGE(Name)                                                                                                  \
    case Msg::Name::ID:                                                                                                \
        return Dump(static_cast<const Msg::Name&>(msg));
#include "game/messages/MessageList.inc"
#undef MESSAGE
    default:
        return Value::Map{};
    }
}

} // namespace TansyGame
