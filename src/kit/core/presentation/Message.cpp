/*
 * Turns a line of text into typed values and gathers the material caches of an entity's model.
 * ParseParams cuts the source into tokens, chooses a type for each from the format or from its
 * spelling, and has ParseValue convert it; the first failure ends the list. Parsing keeps no state
 * between calls, and its errors go to the shared log. EntitySkin leaves the walk over the model
 * and its sub-models to ModelInfoCache.
 */
#include "kit/core/presentation/Message.h"

#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/presentation/ModelInfoCache.h"

#include <cctype>

namespace OrvenKit::Game {

ENGINE_REGISTER(EntityPositionFixer)
{
    type.Field("m_enable", &EntityPositionFixer::m_enable).Optional();
    type.Field("m_offset", &EntityPositionFixer::m_offset).Optional();
    type.Field("m_color", &EntityPositionFixer::m_color).Optional();
}

namespace {

void LogError(const auto&... message)
{
    ULogFile::sharedInstance().LogError(message...);
}

std::vector<std::string> Tokens(std::string_view text)
{
    // Dropping empty pieces lets separators stand together: "1, 2" gives two tokens, not three. An
    // empty value between two commas therefore cannot be expressed and shifts the later ones
    // forward.
    return Text::SplitAny(text, Message::ParamSep, Text::EmptyPieces::Drop);
}

Message::DataType TypeNamed(std::string_view name, std::string_view format)
{
    const std::string lower = Text::ToLower(Text::Trim(name));
    // The first letter alone decides, so "int" and "Integer" are the same. An empty name takes the
    // '\0' route to the error below.
    switch (lower.empty() ? '\0' : lower.front()) {
    case 'b':
        return Message::DataType::Bool;
    case 'f':
        return Message::DataType::Float;
    case 'i':
        return Message::DataType::Integer;
    case 's':
        return Message::DataType::String;
    case 'u':
        return Message::DataType::UnsignedInteger;
    default:
        LogError("Invalid typename list! [{0}]", format);
        return Message::DataType::Unknown;
    }
}

} // namespace

Message::DataType Message::ParseType(std::string_view value)
{
    int32_t digits = 0;
    int32_t letters = 0;
    int32_t points = 0;
    for (const char c : value) {
        // The character functions accept no negative values, which a plain char above 0x7F can be.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isdigit(byte) != 0) {
            // Bytes of multi-byte characters count as letters, so a token with such text in it is
            // not taken for a number.
            ++digits;
        } else if (std::isalpha(byte) != 0 || byte >= 0x80) {
            ++letters;
        } else if (c == '.') {
            ++points;
        }
    }
    // Signs and other marks are not counted, so "-12" is an Integer and "-1.5" a Float. A letter
    // rules numbers out: "1e5" becomes a String.
    if (digits > 0 && letters == 0) {
        return points == 1 ? DataType::Float : DataType::Integer;
    }
    if (Text::EqualsIgnoreCase(value, "true") || Text::EqualsIgnoreCase(value, "false")) {
        return DataType::Bool;
    }
    return DataType::String;
}

std::optional<Message::Value> Message::ParseValue(DataType t, std::string_view source)
{
    switch (t) {
    case DataType::Bool:
        if (const std::optional<bool> truth = Text::ParseBool(source)) {
            return *truth;
        }
        // Text that ParseBool does not accept may still be a number: 0 is false, and any other,
        // such as -3, is true.
        if (const std::optional<int32_t> number = Text::ParseInt32(source)) {
            return *number != 0;
        }
        LogError("parse bool value failed!");
        return std::nullopt;
    case DataType::UnsignedInteger:
        if (const std::optional<uint32_t> number = Text::ParseInteger<uint32_t>(source)) {
            return *number;
        }
        LogError("parse uint value failed!");
        return std::nullopt;
    case DataType::Integer:
        if (const std::optional<int32_t> number = Text::ParseInt32(source)) {
            return *number;
        }
        LogError("parse int value failed!");
        return std::nullopt;
    case DataType::Float:
        if (const std::optional<float> number = Text::ParseFloat(source)) {
            return *number;
        }
        LogError("parse int float failed!");
        return std::nullopt;
    case DataType::String:
        return std::string(source);
    case DataType::Unknown:
        break;
    }
    LogError("Invalid msg param type!");
    return std::nullopt;
}

void Message::ParseParams(Params* o, std::string_view source, std::string_view format)
{
    if (o != nullptr) {
        ParseParams(*o, source, format);
    }
}

void Message::ParseParams(Params& o, std::string_view source, std::string_view format)
{
    // Returns before the clear, so an empty source leaves the earlier contents of the list in
    // place.
    if (source.empty()) {
        return;
    }
    o.clear();
    if (format.empty()) {
        for (const std::string& piece : Tokens(source)) {
            const DataType type = ParseType(piece);
            std::optional<Value> value = ParseValue(type, piece);
            if (!value) {
                LogError("Invalid paramter: " + piece);
                return;
            }
            o.emplace_back(type, std::move(*value));
        }
        return;
    }
    // Taken before the split, so the text keeps its spaces and commas. A longer format that begins
    // with "s" does not come here and types single tokens.
    if (Text::EqualsIgnoreCase(format, "s")) {
        o.emplace_back(DataType::String, std::string(source));
        return;
    }
    const std::vector<std::string> names = Tokens(format);
    const std::vector<std::string> values = Tokens(source);
    bool variadic = false;
    // Stops at the shorter of the two lists; values beyond the names are dropped unless "..." was
    // met. With "i ..." and "7 a 2.5", 7 is read as an Integer by name, then "a" becomes a String
    // and 2.5 a Float by spelling, although no third name exists.
    for (size_t at = 0; at < values.size() && (at < names.size() || variadic); ++at) {
        // Once set it stays set, which also keeps names[at] below from being read past its end.
        variadic = variadic || (at < names.size() && names[at] == "...");
        const DataType type = variadic ? ParseType(values[at]) : TypeNamed(names[at], format);
        std::optional<Value> value = ParseValue(type, values[at]);
        if (!value) {
            LogError("parse parameter failed: [{0}]", values[at]);
            return;
        }
        o.emplace_back(type, std::move(*value));
    }
}

std::vector<Ref<Gfx::BaseMaterialsCache>> EntitySkin::GetMaterialsCache() const
{
    std::vector<Ref<Gfx::BaseMaterialsCache>> caches;
    if (m_ownerModelInfoCache) {
        m_ownerModelInfoCache->FillSubsTo(caches);
    }
    return caches;
}

} // namespace OrvenKit::Game
