/*
 * Reads a shader file line by line into a ShaderSource, then builds the GLSL of either stage from
 * it. Directives fill the fields; other lines go to the stage opened last. The order of lines
 * matters: a setting can name just a property declared above it, and a keyword's place in the list
 * is its bit number. VertexCode and FragmentCode leave the parsed source unchanged, so one source
 * can give the code of many keyword combinations.
 */
#include "engine/render/materials/ShaderSource.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <span>
#include <stdexcept>

namespace Engine {
namespace {

using Words = std::span<const std::string_view>;

// A keyword is one bit of a uint32_t, so a 33rd would have no bit to stand for it.
constexpr size_t kMaxKeywords = 32;

// Each list is in the order of its enumeration.
constexpr std::string_view kShaderSourceBlendFactors[] = {
    "zero",        "one",       "dst-color",   "src-color",          "1-dst-color", "src-alpha",
    "1-src-color", "dst-alpha", "1-dst-alpha", "src-alpha-saturate", "1-src-alpha"};
constexpr std::string_view kShaderSourceDepthTests[] = {"off",     "never",     "less",          "equal", "less-equal",
                                                        "greater", "not-equal", "greater-equal", "always"};
constexpr std::string_view kSwitches[] = {"off", "on"};
constexpr std::string_view kCullModes[] = {"off", "front", "back"};
// Used in both directions: Choice turns a word into a PropertyType by its index, and Assemble
// prints the word as the uniform's type, so each must also be a GLSL type name.
constexpr std::string_view kPropertyTypes[] = {"float", "int", "vec4", "mat4", "sampler2D"};

constexpr std::string_view kVertexInterface = R"(layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec4 inColor;
layout(location = 2) in vec2 inUv;
uniform mat4 objectToWorld;
uniform mat4 worldToClip;
out vec4 color;
out vec2 uv;
)";

// The two inputs must keep the names and types of the vertex interface's outputs, or the stages
// will not link.
constexpr std::string_view kFragmentInterface = R"(in vec4 color;
in vec2 uv;
out vec4 outColor;
)";

// Stands in when the file has no @vertex.
constexpr std::string_view kPlainVertexStage = R"(void main()
{
    gl_Position = worldToClip * (objectToWorld * vec4(inPosition, 1.0));
    color = inColor;
    uv = inUv;
}
)";

// The words are views into `line` and live no longer than the text behind it. Counting '\r' as a
// blank lets files with Windows line ends parse alike.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    constexpr std::string_view kBlanks = " \t\r";
    std::vector<std::string_view> words;
    for (size_t start = line.find_first_not_of(kBlanks); start != std::string_view::npos;) {
        // At the last word `end` may be npos: substr then stops at the end of the line, and the
        // next search finds nothing, which ends the loop.
        const size_t end = line.find_first_of(kBlanks, start);
        words.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(kBlanks, end);
    }
    return words;
}

// Good for one Parse, which moves the result out of the parser.
class ShaderSourceParser {
public:
    ShaderSource Parse(std::string_view text)
    {
        while (!text.empty()) {
            const std::string_view line = text.substr(0, text.find('\n'));
            // The +1 takes the newline along; the minimum covers a last line that has none.
            text.remove_prefix(std::min(line.size() + 1, text.size()));
            ++m_line;
            ReadLine(line);
        }
        // BeginStage writes a #line into the stage, so this tests whether @fragment occurred, not
        // whether code followed it.
        if (m_source.name.empty() || m_source.fragment.empty()) {
            Fail("a shader needs @name and @fragment");
        }
        return std::move(m_source);
    }

private:
    [[noreturn]] void Fail(std::string_view reason) const
    {
        throw std::runtime_error(fmt::format("line {}: {}", m_line, reason));
    }

    void ReadLine(std::string_view line)
    {
        const std::vector<std::string_view> words = SplitWords(line);
        // Tested before the open stage, so a directive is obeyed even between lines of code.
        if (!words.empty() && words[0].starts_with('@')) {
            ReadDirective(words[0], Words(words).subspan(1));
        } else if (m_stage != nullptr) {
            // Blank lines are copied too, which keeps the driver's line count in step with the
            // file.
            m_stage->append(line).push_back('\n');
        } else if (!words.empty() && !words[0].starts_with("//")) {
            Fail("code belongs after @vertex or @fragment");
        }
    }

    void ReadDirective(std::string_view directive, Words arguments)
    {
        // Throws when the name matches but the count does not, so the branches below can index
        // `arguments` without a check.
        const auto is = [&](std::string_view name, size_t fewest, size_t most) {
            if (directive == name && (arguments.size() < fewest || arguments.size() > most)) {
                Fail(fmt::format("wrong number of arguments for {}", name));
            }
            return directive == name;
        };
        if (is("@name", 1, 1)) {
            m_source.name = arguments[0];
        } else if (is("@queue", 1, 1)) {
            m_source.queue = Number<int32_t>(arguments[0]);
        } else if (is("@blend", 2, 2)) {
            m_source.blendSource = Setting(arguments[0], kShaderSourceBlendFactors);
            m_source.blendDestination = Setting(arguments[1], kShaderSourceBlendFactors);
        } else if (is("@depth-test", 1, 1)) {
            m_source.depthTest = Setting(arguments[0], kShaderSourceDepthTests);
        } else if (is("@depth-write", 1, 1)) {
            m_source.depthWrite = Setting(arguments[0], kSwitches);
        } else if (is("@cull", 1, 1)) {
            m_source.cull = Setting(arguments[0], kCullModes);
        } else if (is("@tag", 2, 2)) {
            m_source.tags[std::string(arguments[0])] = arguments[1];
        } else if (is("@keywords", 1, kMaxKeywords - m_source.keywords.size())) {
            // The upper bound is the room left: after 30 keywords a line may add two, and after 32
            // even one is refused.
            m_source.keywords.insert(m_source.keywords.end(), arguments.begin(), arguments.end());
        } else if (is("@property", 2, 6)) {
            ReadProperty(arguments);
        } else if (is("@vertex", 0, 0)) {
            BeginStage(m_source.vertex);
        } else if (is("@fragment", 0, 0)) {
            BeginStage(m_source.fragment);
        } else {
            Fail(fmt::format("unknown directive {}", directive));
        }
    }

    void ReadProperty(Words arguments)
    {
        ShaderProperty property{PropertyIdOf(arguments[1]),
                                static_cast<PropertyType>(Choice(arguments[0], kPropertyTypes))};
        if (IsDeclared(property.id)) {
            Fail(fmt::format("{} is declared twice", arguments[1]));
        }
        // The six-argument limit on @property leaves at most four numbers, which is the size of
        // `initial`. Those left out stay 0: "vec4 _Tint 1 0.5" starts as 1, 0.5, 0, 0.
        std::ranges::transform(arguments.subspan(2), property.initial.begin(),
                               [&](std::string_view word) { return Number<float>(word); });
        m_source.properties.push_back(property);
    }

    void BeginStage(std::string& stage)
    {
        // The driver's complaints then name lines of the file.
        stage += fmt::format("#line {}\n", m_line + 1);
        // Points into m_source, which stays in place until Parse returns.
        m_stage = &stage;
    }

    bool IsDeclared(PropertyId id) const
    {
        return std::ranges::count(m_source.properties, id, &ShaderProperty::id) > 0;
    }

    // A word with a leading underscore that names a declared property binds the setting to it. An
    // undeclared one falls through to Choice and fails there with the list of valid words.
    StateSetting Setting(std::string_view word, Words choices) const
    {
        if (word.starts_with('_') && IsDeclared(PropertyIdOf(word))) {
            return {.property = PropertyIdOf(word)};
        }
        return {.value = Choice(word, choices)};
    }

    // The index of the word is the value of the enumeration: "back" among the cull modes gives 2.
    int32_t Choice(std::string_view word, Words choices) const
    {
        const auto found = std::ranges::find(choices, word);
        if (found == choices.end()) {
            Fail(fmt::format("'{}' is none of {}", word, fmt::join(choices, ", ")));
        }
        return static_cast<int32_t>(found - choices.begin());
    }

    // The whole word must be used up: as an int32_t, "1.5" stops at the dot and is refused. So is
    // a number out of range or one with a leading plus sign.
    template <class T>
    T Number(std::string_view word) const
    {
        T value{};
        const char* end = word.data() + word.size();
        if (const auto result = std::from_chars(word.data(), end, value);
            result.ec != std::errc{} || result.ptr != end) {
            Fail(fmt::format("'{}' is not a number", word));
        }
        return value;
    }

    ShaderSource m_source;
    std::string* m_stage = nullptr;
    int32_t m_line = 0;
};

// GLSL wants #version before everything else, and the defines precede the body so that its #if
// lines see them. Keywords and properties go into both stages alike.
std::string Assemble(const ShaderSource& source, uint32_t keywordBits, std::string_view interface,
                     std::string_view body)
{
    std::string code = "#version 310 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
    for (size_t i = 0; i < source.keywords.size(); ++i) {
        // Bit i belongs to keyword i: bits 5 (binary 101) define the first and third. Bits beyond
        // the list are ignored.
        if ((keywordBits >> i & 1) != 0) {
            code += fmt::format("#define {} 1\n", source.keywords[i]);
        }
    }
    for (const ShaderProperty& property : source.properties) {
        const std::string_view type = kPropertyTypes[static_cast<size_t>(property.type)];
        code += fmt::format("uniform {} {};\n", type, PropertyName(property.id));
    }
    return code.append(interface).append(body);
}

} // namespace

ShaderSource ShaderSource::Parse(std::string_view text)
{
    return ShaderSourceParser().Parse(text);
}

std::string ShaderSource::VertexCode(uint32_t keywordBits) const
{
    return Assemble(*this, keywordBits, kVertexInterface, vertex.empty() ? kPlainVertexStage : vertex);
}

std::string ShaderSource::FragmentCode(uint32_t keywordBits) const
{
    return Assemble(*this, keywordBits, kFragmentInterface, fragment);
}

} // namespace Engine
