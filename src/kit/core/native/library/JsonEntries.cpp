#include "engine/platform/Files.h"
#include "kit/core/native/DLLAPI.h"
#include "kit/core/native/IJsonHandler.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace OrvenKit::NativeCore {
namespace {

using JsonEntriesMask = JsonHandlerCallbackMask;

/// Tells a handler of a text's values as the parser meets them, so that a key given twice is told twice and a text
/// that turns out malformed has been told up to its fault. Each step answers whether to go on.
class Reporter {
public:
    using Json = nlohmann::json;

    Reporter(IJsonHandler& handler, JsonEntriesMask mask) : m_handler(handler), m_mask(mask) {}

    bool null()
    {
        CountValue();
        return Skips(JsonEntriesMask::OnNull) || m_handler.OnNull();
    }
    bool boolean(bool b)
    {
        CountValue();
        return Skips(JsonEntriesMask::OnBoolean) || m_handler.OnBoolean(b);
    }
    /// The parser gives a whole number below 0 here, and any other in `number_unsigned`.
    bool number_integer(Json::number_integer_t number)
    {
        CountValue();
        if (std::in_range<int32_t>(number)) {
            return Skips(JsonEntriesMask::OnInt) || m_handler.OnInt(static_cast<int32_t>(number));
        }
        return Skips(JsonEntriesMask::OnInt64) || m_handler.OnInt64(number);
    }
    bool number_unsigned(Json::number_unsigned_t number)
    {
        CountValue();
        return Unsigned(number);
    }
    bool number_float(Json::number_float_t number, const Json::string_t& /*text*/)
    {
        CountValue();
        return Skips(JsonEntriesMask::OnDouble) || m_handler.OnDouble(number);
    }
    bool string(Json::string_t& text)
    {
        CountValue();
        return Skips(JsonEntriesMask::OnString) || m_handler.OnString(text);
    }
    bool binary(Json::binary_t& /*bytes*/) { return false; }
    bool start_object(std::size_t /*elements*/)
    {
        CountValue();
        m_open.push_back({.isArray = false});
        return Skips(JsonEntriesMask::OnStartObject) || m_handler.OnStartObject();
    }
    bool key(Json::string_t& text)
    {
        ++m_open.back().count;
        return Skips(JsonEntriesMask::OnKey) || m_handler.OnKey(text);
    }
    bool end_object() { return Skips(JsonEntriesMask::OnEndObject) || m_handler.OnEndObject(Close()); }
    bool start_array(std::size_t /*elements*/)
    {
        CountValue();
        m_open.push_back({.isArray = true});
        return Skips(JsonEntriesMask::OnStartArray) || m_handler.OnStartArray();
    }
    bool end_array() { return Skips(JsonEntriesMask::OnEndArray) || m_handler.OnEndArray(Close()); }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& /*fault*/)
    {
        return false;
    }

private:
    struct Open {
        bool isArray = false;
        int32_t count = 0;
    };

    bool Skips(JsonEntriesMask event) const
    {
        return (static_cast<int32_t>(m_mask) & static_cast<int32_t>(event)) == 0;
    }

    /// Counts a value of the array that holds it; a member of an object was counted by its key.
    void CountValue()
    {
        if (!m_open.empty() && m_open.back().isArray) {
            ++m_open.back().count;
        }
    }

    int32_t Close()
    {
        const int32_t count = m_open.back().count;
        m_open.pop_back();
        return count;
    }

    bool Unsigned(uint64_t number)
    {
        if (std::in_range<int32_t>(number)) {
            return Skips(JsonEntriesMask::OnInt) || m_handler.OnInt(static_cast<int32_t>(number));
        }
        if (std::in_range<uint32_t>(number)) {
            return Skips(JsonEntriesMask::OnUInt) || m_handler.OnUInt(static_cast<uint32_t>(number));
        }
        return Skips(JsonEntriesMask::OnUInt64) || m_handler.OnUInt64(number);
    }

    IJsonHandler& m_handler;
    JsonEntriesMask m_mask;
    std::vector<Open> m_open;
};

} // namespace

bool DLLAPI::OrvenKit_JSONParseFromString(std::string_view source, IJsonHandler& handler, JsonEntriesMask mask)
{
    Reporter reporter(handler, mask);
    return nlohmann::json::sax_parse(source.begin(), source.end(), &reporter);
}

bool DLLAPI::OrvenKit_JSONParseFromFile(const char* path, IJsonHandler& handler, JsonEntriesMask mask)
{
    const std::optional<Bytes> source = Files::TryRead(path);
    return source && OrvenKit_JSONParseFromString(AsText(*source), handler, mask);
}

} // namespace OrvenKit::NativeCore
