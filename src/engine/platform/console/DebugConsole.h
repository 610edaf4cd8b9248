#pragma once

#include "engine/core/types/Register.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Lists console commands in the source file of the functions they call, at namespace scope:
///
///     ENGINE_CONSOLE_COMMANDS(ChestCommands)
///     {
///         console.Add("chest.open", "Open the day's chest", &ChestCommands::Open);
///     }
#define ENGINE_CONSOLE_COMMANDS(Name)                                                                                  \
    static void ENGINE_JOIN(Name, Describe)(::Engine::DebugConsole::Registry&);                                        \
    static const ::Engine::DebugConsole::Registration ENGINE_JOIN(Name, Registration)(&ENGINE_JOIN(Name, Describe));   \
    static void ENGINE_JOIN(Name, Describe)([[maybe_unused]] ::Engine::DebugConsole::Registry & console)

namespace Engine {

/// The developers' console: commands that a tester types on the device, each a name, a help text and a function whose
/// parameters are texts, 32-bit integers, unsigned 64-bit integers and truth values. A line is the command's name and
/// its arguments, split at white space; double quotes keep a piece together, and the last text parameter takes the rest
/// of the line. Text parameters at the end may be left out, and are then empty. A line that fits no command is logged
/// as a warning with the command's usage; an argument that does not convert, and a command that throws, as an error.
/// Main thread only.
class DebugConsole {
public:
    enum class Kind : uint8_t { Text, Integer, Unsigned, Truth };

    struct Command {
        std::string name;
        std::string help;
        std::vector<Kind> parameters;
        std::function<void(std::span<const std::string>)> run;
    };

    class Registry {
    public:
        template <class... Args>
        void Add(std::string_view name, std::string_view help, void (*function)(Args...))
        {
            Insert({std::string(name),
                    std::string(help),
                    {KindOf<Args>()...},
                    [function](std::span<const std::string> arguments) {
                        CallWith(function, arguments, std::index_sequence_for<Args...>{});
                    }});
        }

    private:
        void Insert(Command command);
    };

    /// Made at namespace scope by ENGINE_CONSOLE_COMMANDS; the console reads the list when it is first used.
    class Registration {
    public:
        explicit Registration(void (*describe)(Registry&));
    };

    /// Every command, by name.
    static std::span<const Command> commands();
    static const Command* Find(std::string_view name);

    /// Runs one line. False when it was refused or its command threw, which is logged.
    static bool Run(std::string_view line);

    /// The pieces of a line, quotes removed.
    static std::vector<std::string> Split(std::string_view line);

    /// What a typed piece means for a parameter of that kind; throws std::invalid_argument when it means nothing.
    static int32_t ToInteger(std::string_view piece);
    static uint64_t ToUnsigned(std::string_view piece);
    static bool ToTruth(std::string_view piece);

private:
    template <class T>
    static constexpr Kind KindOf()
    {
        using Bare = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<Bare, bool>) {
            return Kind::Truth;
        } else if constexpr (std::is_same_v<Bare, int32_t>) {
            return Kind::Integer;
        } else if constexpr (std::is_same_v<Bare, uint64_t>) {
            return Kind::Unsigned;
        } else {
            static_assert(std::is_same_v<Bare, std::string> || std::is_same_v<Bare, std::string_view>,
                          "a console parameter is a text, a 32-bit integer, an unsigned 64-bit integer or a truth "
                          "value");
            return Kind::Text;
        }
    }

    template <class T>
    static auto Convert(const std::string& piece)
    {
        using Bare = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<Bare, bool>) {
            return ToTruth(piece);
        } else if constexpr (std::is_same_v<Bare, int32_t>) {
            return ToInteger(piece);
        } else if constexpr (std::is_same_v<Bare, uint64_t>) {
            return ToUnsigned(piece);
        } else {
            return Bare(piece);
        }
    }

    template <class... Args, size_t... Index>
    static void CallWith(void (*function)(Args...), std::span<const std::string> arguments,
                         std::index_sequence<Index...>)
    {
        function(Convert<Args>(arguments[Index])...);
    }
};

} // namespace Engine
