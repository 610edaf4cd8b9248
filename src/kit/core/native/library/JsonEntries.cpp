#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "kit/core/native/DLLAPI.h"
#include "kit/core/native/IJsonHandler.h"

#include <algorithm>
#include <utility>

namespace OrvenKit::NativeCore {
namespace {

using Mask = JsonHandlerCallbackMask;

/// Tells a handler of a document's values. Each step answers whether to go on.
class Reporter {
public:
    Reporter(IJsonHandler& handler, Mask mask) : m_handler(handler), m_mask(mask) {}

    bool Report(const Value& value) const
    {
        switch (value.kind()) {
        case Value::Kind::Bool:
            return Skips(Mask::OnBoolean) || m_handler.OnBoolean(value.AsBool());
        case Value::Kind::Integer:
            return ReportInteger(value.AsInteger());
        case Value::Kind::Real:
            return Skips(Mask::OnDouble) || m_handler.OnDouble(value.AsReal());
        case Value::Kind::String:
            return Skips(Mask::OnString) || m_handler.OnString(value.AsString());
        case Value::Kind::List:
            return ReportArray(value.AsList());
        case Value::Kind::Map:
            return ReportObject(value.AsMap());
        default:
            return Skips(Mask::OnNull) || m_handler.OnNull();
        }
    }

private:
    bool Skips(Mask event) const { return (static_cast<int32_t>(m_mask) & static_cast<int32_t>(event)) == 0; }

    bool ReportInteger(int64_t number) const
    {
        if (std::in_range<int32_t>(number)) {
            return Skips(Mask::OnInt) || m_handler.OnInt(static_cast<int32_t>(number));
        }
        if (std::in_range<uint32_t>(number)) {
            return Skips(Mask::OnUInt) || m_handler.OnUInt(static_cast<uint32_t>(number));
        }
        if (number < 0) {
            return Skips(Mask::OnInt64) || m_handler.OnInt64(number);
        }
        return Skips(Mask::OnUInt64) || m_handler.OnUInt64(static_cast<uint64_t>(number));
    }

    bool ReportArray(const Value::List& items) const
    {
        return (Skips(Mask::OnStartArray) || m_handler.OnStartArray()) &&
               std::ranges::all_of(items, [this](const Value& item) { return Report(item); }) &&
               (Skips(Mask::OnEndArray) || m_handler.OnEndArray(static_cast<int32_t>(items.size())));
    }

    bool ReportObject(const Value::Map& members) const
    {
        const auto reportMember = [this](const Value::Entry& member) {
            return (Skips(Mask::OnKey) || m_handler.OnKey(member.key)) && Report(member.value);
        };
        return (Skips(Mask::OnStartObject) || m_handler.OnStartObject()) &&
               std::ranges::all_of(members, reportMember) &&
               (Skips(Mask::OnEndObject) || m_handler.OnEndObject(static_cast<int32_t>(members.size())));
    }

    IJsonHandler& m_handler;
    Mask m_mask;
};

} // namespace

bool DLLAPI::OrvenKit_JSONParseFromString(std::string_view source, IJsonHandler& handler, Mask mask)
{
    const std::optional<Value> document = Json::TryParse(source);
    return document && Reporter(handler, mask).Report(*document);
}

bool DLLAPI::OrvenKit_JSONParseFromFile(const char* path, IJsonHandler& handler, Mask mask)
{
    const std::optional<Bytes> source = Files::TryRead(path);
    return source && OrvenKit_JSONParseFromString(AsText(*source), handler, mask);
}

} // namespace OrvenKit::NativeCore
