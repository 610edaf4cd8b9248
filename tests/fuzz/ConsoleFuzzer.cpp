// Reads the input as what a tester types or sends to the console: a line to run, escaped as a request carries it or
// not, and the arguments of a script call, typed by their spelling or by a list of type names on the first line.

#include "engine/core/Bytes.h"
#include "engine/core/Text.h"
#include "engine/platform/console/DebugConsole.h"
#include "engine/platform/net/Url.h"
#include "kit/core/presentation/Message.h"
#include "support/engine/LogCapture.h"

#include <cstdlib>

namespace {

using OrvenKit::Game::Message;

int32_t g_calls = 0;

void Count(auto&&...)
{
    ++g_calls;
}

void Text(std::string_view text)
{
    Count(text);
}

void Numbers(int32_t whole, uint64_t count, bool truth)
{
    Count(whole, count, truth);
}

void Rest(int32_t whole, std::string text)
{
    Count(whole, text);
}

void Nothing()
{
    Count();
}

ENGINE_CONSOLE_COMMANDS(FuzzCommands)
{
    console.Add("f", "One text", &Text);
    console.Add("n", "Numbers", &Numbers);
    console.Add("r", "A number and the rest", &Rest);
    console.Add("z", "Nothing", &Nothing);
}

/// Each value is held as the type it is said to have.
void CheckParams(const Message::Params& params)
{
    for (const auto& [type, value] : params) {
        const size_t expected = type == Message::DataType::Bool              ? 0
                                : type == Message::DataType::UnsignedInteger ? 1
                                : type == Message::DataType::Integer         ? 2
                                : type == Message::DataType::Float           ? 3
                                : type == Message::DataType::String          ? 4
                                                                             : std::variant_npos;
        if (value.index() != expected) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Testing::LogCapture log;
    log.Clear();
    const std::string_view text = Engine::AsText({data, size});

    for (const std::string& line : {std::string(text), Engine::Url::Unescape(text)}) {
        // The commands here never throw: one runs exactly when the console says it did, and help counts nothing.
        const int32_t before = g_calls;
        const bool ran = Engine::DebugConsole::Run(line);
        const std::vector<std::string> pieces = Engine::DebugConsole::Split(line);
        const bool isHelp = !pieces.empty() && Engine::Text::EqualsIgnoreCase(pieces.front(), "help");
        const bool called = g_calls != before;
        if (called != ran && !(ran && isHelp)) {
            std::abort();
        }
    }
    if (Engine::Url::Unescape(Engine::Url::Escape(text)) != text) {
        std::abort();
    }

    Message::Params params;
    Message::ParseParams(params, text);
    CheckParams(params);
    const size_t lineEnd = text.find('\n');
    if (lineEnd != std::string_view::npos) {
        Message::ParseParams(params, text.substr(lineEnd + 1), text.substr(0, lineEnd));
        CheckParams(params);
    }
    return 0;
}
