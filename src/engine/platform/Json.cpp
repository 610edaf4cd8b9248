/*
 * Reads JSON text into a `Value` and writes it back through the nlohmann library. For reading, the
 * library's parser sends events to `Builder`, which keeps a stack of the open lists and maps and
 * puts each finished value into the one above it; lenient text first loses its trailing commas.
 * For writing, `Writer` adds the punctuation and line breaks itself and leaves scalars and keys to
 * the library's serializer. Both append to one text buffer, so the calls must come in the order of
 * the text.
 */
#include "engine/platform/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine::Json {

namespace {

/// Builds a Value from the parser's events. The methods' names are the library's.
class Builder final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit Builder(Json::Duplicates duplicates) : m_duplicates(duplicates) {}

    Value TakeResult() { return std::move(m_result); }

    bool null() override { return Put({}); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(int64_t value) override { return Put(value); }
    bool number_float(double value, const std::string&) override { return Put(value); }
    bool string(std::string& value) override { return Put(std::move(value)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(size_t) override { return Open(Value::Map()); }
    bool start_array(size_t) override { return Open(Value::List()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool number_unsigned(uint64_t value) override
    {
        // The parser reports whole numbers without a minus sign here: 9223372036854775807 still
        // fits and stays whole, while 9223372036854775808 becomes a real and may lose digits.
        return std::in_range<int64_t>(value) ? Put(value) : Put(static_cast<double>(value));
    }

    // Picks the place in the parent map that the next value goes to, and adds a null member there
    // if it is new. With `LaterHolds`, {"a":1,"b":2,"a":3} finds index 0 for the second "a", so 3
    // overwrites 1 and the order stays a, b. With `Keep` the index is always the current size, so
    // a third member is added.
    bool key(std::string& name) override
    {
        Container& parent = m_open.back();
        parent.currentMember = parent.value.size();
        if (m_duplicates == Json::Duplicates::LaterHolds) {
            parent.currentMember = parent.memberIndexes.try_emplace(name, parent.currentMember).first->second;
        }
        if (parent.currentMember == parent.value.size()) {
            parent.value.AsMap().push_back({std::move(name), {}});
        }
        return true;
    }

    bool parse_error(size_t, const std::string&, const nlohmann::json::exception& error) override
    {
        // The library's own code for the error stands in front, in brackets.
        const std::string message = error.what();
        // Only the part after the bracket is kept, with its leading space. Were there no bracket,
        // `npos + 1` wraps to 0 and the whole message is used. Throwing here is what ends the
        // parse, so `Parse` need not look at the parser's result.
        throw JsonError("Malformed JSON:" + message.substr(message.find(']') + 1));
    }

private:
    struct Container {
        Value value;
        /// Spares a large manifest the map's linear search.
        std::unordered_map<std::string, size_t> memberIndexes;
        size_t currentMember = 0;
    };

    // Stores a finished value: as the result when nothing is open, at the end of an open list, or
    // in the member that `key` chose. Returning true tells the parser to go on.
    bool Put(Value value)
    {
        if (m_open.empty()) {
            m_result = std::move(value);
        } else if (Container& parent = m_open.back(); parent.value.isList()) {
            parent.value.Add(std::move(value));
        } else {
            parent.value.AsMap()[parent.currentMember].value = std::move(value);
        }
        return true;
    }

    bool Open(Value container)
    {
        // 128 containers may be open at once; the 129th throws. The limit also bounds the
        // recursion of code that later walks the value.
        if (m_open.size() == kMaxDepth) {
            throw JsonError("JSON is nested too deeply");
        }
        m_open.push_back({std::move(container)});
        return true;
    }

    bool Close()
    {
        // The value is moved out before the pop destroys its container. After the pop the parent
        // is on top again, with `currentMember` still naming the member this container belongs to.
        Value finished = std::move(m_open.back().value);
        m_open.pop_back();
        return Put(std::move(finished));
    }

    std::vector<Container> m_open;
    Json::Duplicates m_duplicates;
    Value m_result;
};

} // namespace

namespace {

/// Where the comment or blank space from `at` ends.
size_t SkipBlanks(std::string_view text, size_t at)
{
    while (at < text.size()) {
        // The cast matters: `isspace` is undefined for negative values, which bytes of UTF-8 text
        // can be where `char` is signed.
        if (std::isspace(static_cast<unsigned char>(text[at])) != 0) {
            ++at;
        } else if (text.substr(at, 2) == "//") {
            // Stops at the line break, which the next round skips as a blank. A comment that is
            // never closed, of either kind, runs to the end of the text.
            const size_t end = text.find('\n', at);
            at = end == std::string_view::npos ? text.size() : end;
        } else if (text.substr(at, 2) == "/*") {
            const size_t end = text.find("*/", at + 2);
            at = end == std::string_view::npos ? text.size() : end + 2;
        } else {
            break;
        }
    }
    return at;
}

/// The text without the commas that follow a value and stand just before a closing bracket or brace, outside strings
/// and comments.
std::string WithoutTrailingCommas(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    char last = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t blanks = SkipBlanks(text, at);
        if (blanks != at) {
            // Blanks and comments are copied as they are, so line breaks survive and the line in a
            // parser's error still fits the original text.
            kept.append(text.substr(at, blanks - at));
            at = blanks;
            continue;
        }
        const char c = text[at];
        if (c == '"') {
            size_t end = at + 1;
            while (end < text.size() && text[end] != '"') {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the string. This can step past the end of an unfinished string, hence the `min`
                // below.
                end += text[end] == '\\' ? 2 : 1;
            }
            end = std::min(end + 1, text.size());
            kept.append(text.substr(at, end - at));
            last = c;
            at = end;
            continue;
        }
        const size_t next = SkipBlanks(text, at + 1);
        const bool closes = next < text.size() && (text[next] == ']' || text[next] == '}');
        // A comma is dropped only after a value: "[1, 2,]" becomes "[1, 2]", while "[,]" and
        // "[1,,]" keep theirs and are refused by the parser.
        if (c != ',' || !closes || last == '[' || last == '{' || last == ',') {
            kept += c;
            last = c;
        }
        ++at;
    }
    return kept;
}

} // namespace

Value Parse(std::string_view text, Duplicates duplicates, Syntax syntax)
{
    Builder builder(duplicates);
    if (syntax == Syntax::Strict) {
        nlohmann::json::sax_parse(text, &builder);
    } else {
        const std::string plain = WithoutTrailingCommas(text);
        // The first flag refuses anything after the value, the second makes the parser skip the
        // comments that were left in.
        nlohmann::json::sax_parse(plain, &builder, nlohmann::json::input_format_t::json, true, true);
    }
    return builder.TakeResult();
}

std::optional<Value> TryParse(std::string_view text, Syntax syntax)
{
    try {
        return Parse(text, Duplicates::LaterHolds, syntax);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

std::string Write(const Value& value, Style style)
{
    Writer writer(style);
    writer.Write(value);
    return writer.TakeText();
}

/// The library's own writer of scalars, kept with the text that it appends to and a string value that each string is
/// copied into, so that a scalar is written without a value of the library made for it.
struct Writer::Output {
    static constexpr size_t kIndent = 4;

    // The serializer's adapter holds a reference to `text`, so `text` must be declared before
    // `scalars`, and an `Output` must stay at its address. Moving a `Writer` moves just the
    // pointer to it.
    explicit Output(Style style)
        : indented(style == Style::Indented),
          scalars(std::make_shared<nlohmann::detail::output_string_adapter<char, std::string>>(text), ' ',
                  nlohmann::json::error_handler_t::replace)
    {}

    void Scalar(const nlohmann::json& scalar)
    {
        BeforeValue();
        // The flags mean no pretty printing and no escaping of non-ASCII characters, which stay
        // UTF-8.
        scalars.dump(scalar, false, false, 0);
    }

    // A value after a key follows on the same line, since `Key` has already written the comma. At
    // depth 0 nothing comes before it.
    void BeforeValue()
    {
        if (afterKey) {
            afterKey = false;
        } else if (depth > 0) {
            BeforeItem();
        }
    }

    void BeforeItem()
    {
        if (!first[depth]) {
            text += ',';
        }
        first[depth] = false;
        StartLine();
    }

    void Begin(char opening)
    {
        BeforeValue();
        text += opening;
        ++depth;
        if (first.size() <= depth) {
            first.resize(depth + 1);
        }
        // Set afresh each time, since an earlier container at this depth may have left its mark.
        first[depth] = true;
    }

    void End(char closing)
    {
        if (depth == 0 || afterKey) {
            throw JsonError("A list or map ended that was not begun, or a member without its value");
        }
        const bool empty = first[depth];
        // Lowered before the new line, so that the bracket lines up with the line that opened it:
        // items at depth 2 have 8 spaces, their closing bracket 4. An empty container closes on
        // the same line, as "[]".
        --depth;
        if (!empty) {
            StartLine();
        }
        text += closing;
    }

    void StartLine()
    {
        if (indented) {
            text += '\n';
            text.append(depth * kIndent, ' ');
        }
    }

    const bool indented;
    std::string text;
    nlohmann::detail::serializer<nlohmann::json> scalars;
    nlohmann::json string = std::string();
    size_t depth = 0;
    /// For each open list or map, whether it has no item yet.
    std::vector<char> first{1};
    bool afterKey = false;
};

Writer::Writer(Style style) : m_state(std::make_unique<Output>(style)) {}

// The destructor and moves are defined here because `Output` is complete only in this file, and
// `unique_ptr` needs that to delete it. A writer that was moved from has no state and must be
// assigned to before it is used.
Writer::~Writer() = default;
Writer::Writer(Writer&&) noexcept = default;
Writer& Writer::operator=(Writer&&) noexcept = default;

// Keeps the capacity of `text`, which is what spares the next text an allocation. `first` needs no
// reset, as `Begin` sets its entry.
void Writer::Clear()
{
    m_state->text.clear();
    m_state->depth = 0;
    m_state->afterKey = false;
}

void Writer::Reserve(size_t bytes, size_t longest)
{
    m_state->text.reserve(bytes);
    m_state->string.get_ref<std::string&>().reserve(longest);
}

void Writer::Write(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        return Null();
    case Value::Kind::Bool:
        return Bool(value.AsBool());
    case Value::Kind::Integer:
        return Integer(value.AsInteger());
    case Value::Kind::Real:
        return Real(value.AsReal());
    case Value::Kind::String:
        return String(value.AsString());
    case Value::Kind::List:
        BeginList();
        for (const Value& item : value.AsList()) {
            Write(item);
        }
        return EndList();
    case Value::Kind::Map:
        BeginMap();
        for (const Value::Entry& member : value.AsMap()) {
            Key(member.key);
            Write(member.value);
        }
        return EndMap();
    case Value::Kind::Object:
        // What was written before the object stays in the buffer, so a writer that is kept needs
        // `Clear` after this.
        throw JsonError("An engine object has no JSON form");
    }
}

void Writer::Null()
{
    m_state->Scalar(nullptr);
}

void Writer::Bool(bool truth)
{
    m_state->Scalar(truth);
}

void Writer::Integer(int64_t number)
{
    m_state->Scalar(number);
}

void Writer::Real(double number)
{
    m_state->Scalar(number);
}

void Writer::String(std::string_view text)
{
    // Assigning reuses the capacity of the one string that keys share; a new library value would
    // allocate.
    m_state->string.get_ref<std::string&>().assign(text);
    m_state->Scalar(m_state->string);
}

void Writer::BeginList()
{
    m_state->Begin('[');
}

void Writer::EndList()
{
    m_state->End(']');
}

void Writer::BeginMap()
{
    m_state->Begin('{');
}

void Writer::EndMap()
{
    m_state->End('}');
}

void Writer::Key(std::string_view key)
{
    Output& state = *m_state;
    if (state.depth == 0 || state.afterKey) {
        throw JsonError("A member's name outside a map, or after another name");
    }
    state.BeforeItem();
    state.string.get_ref<std::string&>().assign(key);
    // Goes to the serializer directly: `Scalar` would call `BeforeValue` and put a second comma
    // before the name.
    state.scalars.dump(state.string, false, false, 0);
    state.text += state.indented ? ": " : ":";
    state.afterKey = true;
}

std::string_view Writer::text() const
{
    return m_state->text;
}

std::string Writer::TakeText()
{
    std::string taken = std::move(m_state->text);
    // The buffer left with the text, so the next text allocates anew. `Clear` also gives the
    // moved-from string a known state.
    Clear();
    return taken;
}

} // namespace Engine::Json
