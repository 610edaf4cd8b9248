/*
 * Builds two lookup tables, from request type and from response type, to shared definitions. A
 * reload takes the configured entries first and then fills in the catalogue's requests that have
 * no tracked entry yet, so configuration wins over the catalogue. Both tables point at the same
 * immutable definition, and a definition handed out earlier outlives a later reload.
 */
#include "game/net/reconnect/RequestDefs.h"

#include "engine/core/Text.h"
#include "game/net/messages/MessageFactory.h"
#include "kit/base/runtime/types/EnumInt32.h"

namespace TansyGame {

using namespace OrvenKit;
using namespace std::string_view_literals;

namespace {

// The sv suffix keeps the full length, so the zero character is a separator itself and does not
// cut off the newline behind it.
constexpr std::string_view kSeparators = "|,; \0\n"sv;

void ReadIfGiven(const Value& given, int32_t& field)
{
    // The field's present value is the fallback, so a missing entry keeps the default from
    // RequestDef.
    field = static_cast<int32_t>(given.IntegerOr(field));
}

} // namespace

std::optional<MessageType> RequestDefs::TryParse_MessageType(std::string_view name)
{
    // "Foo" and "MSG_Foo" both look up "MSG_Foo".
    const std::string fullName = (name.starts_with("MSG_") ? "" : "MSG_") + std::string(name);
    MessageType type{};
    return EnumInt32<MessageType>::TryParse(fullName, type) ? std::optional(type) : std::nullopt;
}

void RequestDefs::Reload(const Value& cfg)
{
    const Value& section = cfg["net_request_cfg"];
    // Leaves before the tables are cleared, so a file without the section keeps the definitions in
    // force.
    if (!section.isMap()) {
        return;
    }
    m_byRequest.clear();
    m_byResponse.clear();
    for (const auto& [name, entry] : section.AsMap()) {
        const std::optional<MessageType> type = TryParse_MessageType(name);
        // Two spellings of one type, with and without the prefix, would collide here; the first
        // one tracked stays.
        if (type && !m_byRequest.contains(*type)) {
            AddConfigured(*type, entry);
        }
    }
    MessageFactory::Initialize();
    for (const EnumEntry& member : EnumEntries<MessageType>()) {
        RequestDef def{.type = static_cast<MessageType>(member.value)};
        for (const MessageType response : MessageFactory::GetMessageResponses(def.type)) {
            def.responses.push_back(response);
        }
        // Types without responses in the catalogue have nothing to wait for and stay untracked.
        if (!def.responses.empty() && !m_byRequest.contains(def.type)) {
            Add(std::move(def), true);
        }
    }
}

void RequestDefs::AddConfigured(MessageType type, const Value& entry)
{
    RequestDef def{
        .type = type, .overlapAble = entry["overlapAble"].BoolOr(false), .vital = entry["vital"].BoolOr(false)};
    ReadIfGiven(entry["blockUIDelay"], def.blockUIDelay);
    ReadIfGiven(entry["timeout"], def.timeout);
    ReadIfGiven(entry["retry"], def.retry);
    for (const std::string& name :
         Text::SplitAny(entry["responses"].StringOr(""), kSeparators, Text::EmptyPieces::Drop)) {
        // An unknown name keeps its place as MSG_Undefined, because the check below looks at the
        // first position.
        def.responses.push_back(TryParse_MessageType(name).value_or(MessageType::MSG_Undefined));
    }
    if (!def.responses.empty()) {
        // With an unknown first response the request itself is not indexed, which leaves its type
        // open for the catalogue's definition in Reload.
        const bool isFirstKnown = def.responses.front() != MessageType::MSG_Undefined;
        Add(std::move(def), isFirstKnown);
    }
}

void RequestDefs::Add(RequestDef def, bool tracksRequest)
{
    const Shared<const RequestDef> added = MakeShared<RequestDef>(std::move(def));
    for (const MessageType response : added->responses) {
        // Overwrites an earlier owner of the same response.
        m_byResponse[response] = added;
    }
    if (tracksRequest) {
        m_byRequest[added->type] = added;
    }
}

Shared<const RequestDef> RequestDefs::FindByRequest(MessageType type) const
{
    const auto found = m_byRequest.find(type);
    return found != m_byRequest.end() ? found->second : nullptr;
}

Shared<const RequestDef> RequestDefs::FindByResponse(MessageType type) const
{
    const auto found = m_byResponse.find(type);
    return found != m_byResponse.end() ? found->second : nullptr;
}

} // namespace TansyGame
