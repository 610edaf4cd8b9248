/*
 * Turns typed lines into calls of registered functions. Registrations queue describe functions
 * while statics are made; the first lookup runs them all, filling one shared table, and sorts it.
 * Run cuts a line into pieces, finds the command by the first piece, fits the others to its
 * parameters and calls it. Numbers and truth values are converted inside that call, so a bad value
 * arrives in Run as an exception. A registration made after the first lookup is queued but not
 * described.
 */
#include "engine/platform/console/DebugConsole.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace Engine {

namespace {

using Describe = void (*)(DebugConsole::Registry&);

/// Filled while the program's statics are made, before anything can run a line.
std::vector<Describe>& Describers()
{
    // A local static is made on the first call, so registrations in other source files can push
    // here in whatever order their statics are initialised.
    static std::vector<Describe> describers;
    return describers;
}

std::vector<DebugConsole::Command>& DebugConsoleTable()
{
    static std::vector<DebugConsole::Command> table;
    return table;
}

// The static's initialiser does the work on the first call, and later calls only return the table.
// Describe functions run inside that initialiser, so they must not call Find, commands or Run,
// which would enter it again.
const std::vector<DebugConsole::Command>& Built()
{
    static const bool built = [] {
        DebugConsole::Registry registry;
        for (const Describe describe : Describers()) {
            describe(registry);
        }
        // Stable, so that names which compare equal keep the order in which they were registered.
        std::ranges::stable_sort(DebugConsoleTable(),
                                 [](const auto& a, const auto& b) { return Text::Compare(a.name, b.name) < 0; });
        return true;
    }();
    (void)built;
    return DebugConsoleTable();
}

// The text has its quotes and escapes resolved, while start is the offset of the raw piece,
// opening quote included, so that Arguments can return to the line as typed.
struct Piece {
    std::string text;
    size_t start = 0;
};

// Quotes may open and close within a piece: say "a b"c gives say at 0 and a bc at 4. A quote left
// open runs to the end of the line, and a bare pair of quotes makes an empty piece that still
// counts as an argument.
std::vector<Piece> Pieces(std::string_view line)
{
    std::vector<Piece> pieces;
    size_t at = 0;
    while (true) {
        while (at < line.size() && Text::IsWhiteSpace(static_cast<unsigned char>(line[at]))) {
            ++at;
        }
        if (at == line.size()) {
            return pieces;
        }
        Piece piece{.start = at};
        bool quoted = false;
        for (; at < line.size(); ++at) {
            const char c = line[at];
            if (c == '"') {
                quoted = !quoted;
            } else if (quoted && c == '\\' && at + 1 < line.size() && (line[at + 1] == '"' || line[at + 1] == '\\')) {
                // The increment steps over the backslash to the character it protects. A backslash
                // before anything else, or outside quotes, is kept as typed.
                piece.text += line[++at];
            } else if (!quoted && Text::IsWhiteSpace(static_cast<unsigned char>(c))) {
                break;
            } else {
                piece.text += c;
            }
        }
        pieces.push_back(std::move(piece));
    }
}

std::string_view KindName(DebugConsole::Kind kind)
{
    switch (kind) {
    case DebugConsole::Kind::Integer:
        return "<integer>";
    case DebugConsole::Kind::Unsigned:
        return "<unsigned>";
    case DebugConsole::Kind::Truth:
        return "<true|false>";
    case DebugConsole::Kind::Text:
        break;
    }
    return "<text>";
}

std::string Usage(const DebugConsole::Command& command)
{
    std::string usage = command.name;
    for (const DebugConsole::Kind kind : command.parameters) {
        usage.append(" ").append(KindName(kind));
    }
    return usage;
}

/// The arguments of a line, or nothing when they do not fit the command.
std::optional<std::vector<std::string>> Arguments(const DebugConsole::Command& command, std::string_view line,
                                                  std::span<const Piece> given)
{
    const std::vector<DebugConsole::Kind>& kinds = command.parameters;
    std::vector<std::string> arguments;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const bool isLast = i + 1 == kinds.size();
        if (i >= given.size()) {
            // Only texts may be left out. For a text followed by an integer, a line with just the
            // text is refused here, because the integer has no default.
            if (kinds[i] != DebugConsole::Kind::Text) {
                return std::nullopt;
            }
            arguments.emplace_back();
        } else if (isLast && kinds[i] == DebugConsole::Kind::Text && given.size() > kinds.size()) {
            // With surplus pieces the last text is cut from the raw line, so inner spacing, quotes
            // and backslashes survive. For one text parameter, a "b  c" stays exactly that, while
            // "b  c" alone fits the count and loses its quotes.
            arguments.emplace_back(Text::TrimEnd(line.substr(given[i].start)));
        } else {
            arguments.push_back(given[i].text);
        }
    }
    // The surplus was taken up above only if the last parameter is a text. The empty test comes
    // first because back() needs an element.
    if (given.size() > kinds.size() && (kinds.empty() || kinds.back() != DebugConsole::Kind::Text)) {
        return std::nullopt;
    }
    return arguments;
}

void Help()
{
    for (const DebugConsole::Command& command : DebugConsole::commands()) {
        Log::Info(fmt::format("{}: {}", Usage(command), command.help));
    }
}

} // namespace

ENGINE_CONSOLE_COMMANDS(ConsoleHelp)
{
    console.Add("help", "List the console commands", &Help);
}

void DebugConsole::Registry::Insert(Command command)
{
    DebugConsoleTable().push_back(std::move(command));
}

DebugConsole::Registration::Registration(void (*describe)(Registry&))
{
    // Only queued here: this runs during static initialisation, and Built calls the function at
    // the first lookup.
    Describers().push_back(describe);
}

std::span<const DebugConsole::Command> DebugConsole::commands()
{
    return Built();
}

const DebugConsole::Command* DebugConsole::Find(std::string_view name)
{
    for (const Command& command : Built()) {
        if (Text::EqualsIgnoreCase(command.name, name)) {
            return &command;
        }
    }
    return nullptr;
}

bool DebugConsole::Run(std::string_view line)
{
    const std::vector<Piece> pieces = Pieces(line);
    if (pieces.empty()) {
        // A blank line is refused without a log entry, unlike the refusals below.
        return false;
    }
    const Command* command = Find(pieces.front().text);
    if (!command) {
        Log::Warning(fmt::format("Unknown console command: '{}'. \"help\" lists them.", pieces.front().text));
        return false;
    }
    // Offsets are moved from the whole line to the part after the name. In give 12 gold the pieces
    // start at 0, 5 and 8, so rest is 12 gold and the arguments start at 0 and 3. Without
    // arguments, rest is empty.
    const size_t argumentsStart = pieces.size() > 1 ? pieces[1].start : line.size();
    const std::string_view rest = line.substr(argumentsStart);
    std::vector<Piece> given(pieces.begin() + 1, pieces.end());
    for (Piece& piece : given) {
        piece.start -= argumentsStart;
    }
    const std::optional<std::vector<std::string>> arguments = Arguments(*command, rest, given);
    if (!arguments) {
        Log::Warning(fmt::format("Usage: {}", Usage(*command)));
        return false;
    }
    // Failed conversions throw from within run, so they end up here together with the command's
    // own exceptions. Something thrown that is not a std::exception passes through to the caller.
    try {
        command->run(*arguments);
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error, fmt::format("Console command '{}'", command->name));
        return false;
    }
}

std::vector<std::string> DebugConsole::Split(std::string_view line)
{
    std::vector<std::string> texts;
    for (Piece& piece : Pieces(line)) {
        texts.push_back(std::move(piece.text));
    }
    return texts;
}

int32_t DebugConsole::ToInteger(std::string_view piece)
{
    // Throws instead of returning a default, so that a mistyped number stops the command before
    // its function is entered.
    if (const std::optional<int32_t> value = Text::ParseInt32(piece)) {
        return *value;
    }
    throw std::invalid_argument(fmt::format("'{}' is not a 32-bit integer", piece));
}

uint64_t DebugConsole::ToUnsigned(std::string_view piece)
{
    if (const std::optional<uint64_t> value = Text::ParseInteger<uint64_t>(piece)) {
        return *value;
    }
    throw std::invalid_argument(fmt::format("'{}' is not an unsigned 64-bit integer", piece));
}

// Case does not matter, so ON is true, but other numbers are not truth values: 2 throws.
bool DebugConsole::ToTruth(std::string_view piece)
{
    for (const std::string_view yes : {"true", "1", "yes", "on"}) {
        if (Text::EqualsIgnoreCase(piece, yes)) {
            return true;
        }
    }
    for (const std::string_view no : {"false", "0", "no", "off"}) {
        if (Text::EqualsIgnoreCase(piece, no)) {
            return false;
        }
    }
    throw std::invalid_argument(fmt::format("'{}' is not a truth value", piece));
}

} // namespace Engine
