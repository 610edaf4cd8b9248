#include "engine/core/types/Register.h"
#include "game/messages/BossRushMessages.h"
#include "game/messages/WarGameMessages.h"
#include "game/tables/ChallengeMaps.h"
#include "game/tables/Help.h"
#include "game/tables/Item.h"
#include "game/tables/LoopActivityBox.h"
#include "game/tables/MainMaps.h"
#include "game/tables/MainMenu.h"
#include "game/tables/OptionalItem.h"
#include "game/tables/economy/Shop.h"
#include "game/tables/growth/Collection.h"
#include "game/ui/framework/CommonUtilsWindows.h"
#include "game/ui/framework/Window.h"
#include "game/ui/framework/WindowIDsStatic.h"
#include "game/ui/framework/WindowsManager.h"
#include "journey/client/Measures.h"

#include <fmt/format.h>

namespace Journey {

using namespace Engine;
using namespace TansyGame;

namespace {

template <class Table>
SValue RowOf(const Value& id)
{
    const Row<Table> row = Table::Get(static_cast<int32_t>(id.AsInteger()));
    if (!row) {
        throw std::invalid_argument(fmt::format("there is no row {} of {}", id.AsInteger(), TypeOf<Table>().name()));
    }
    return SValue::Ctor(row);
}

/// The tables whose rows windows are opened with.
const std::map<std::string, SValue (*)(const Value&), std::less<>> kRows{
    {"ChallengeMaps", RowOf<DBConfig::ChallengeMaps>},
    {"Collection", RowOf<DBConfig::Collection>},
    {"Help", RowOf<DBConfig::Help>},
    {"Item", RowOf<DBConfig::Item>},
    {"LoopActivityBox", RowOf<DBConfig::LoopActivityBox>},
    {"MainMaps", RowOf<DBConfig::MainMaps>},
    {"MainMenu", RowOf<DBConfig::MainMenu>},
    {"OptionalItem", RowOf<DBConfig::OptionalItem>},
    {"Shop", RowOf<DBConfig::Shop>},
};

// A message as the server would send it, from its fields by name; a field left out keeps its default.

template <class Field>
void Fill(Field& field, const Value& value);

template <class Record>
void FillFields(Record& record, const Value& value)
{
    Record::VisitFields(record, [&](std::string_view name, auto& field) {
        if (const Value* given = value.Find(name)) {
            Fill(field, *given);
        }
    });
}

template <class Field>
void Fill(Field& field, const Value& value)
{
    if constexpr (std::is_integral_v<Field>) {
        field = static_cast<Field>(value.AsInteger());
    } else if constexpr (std::is_same_v<Field, std::string>) {
        field = value.AsString();
    } else if constexpr (requires { field.Add(std::declval<typename Field::value_type>()); }) {
        for (const Value& each : value.AsList()) {
            typename Field::value_type element{};
            Fill(element, each);
            field.Add(std::move(element));
        }
    } else {
        field = MakeShared<typename Field::element_type>();
        FillFields(*field, value);
    }
}

template <class Message>
SValue MessageOf(const Value& fields)
{
    auto message = MakeShared<Message>();
    FillFields(*message, fields);
    return SValue::Ctor(message);
}

/// The messages that windows are opened with.
const std::map<std::string, SValue (*)(const Value&), std::less<>> kMessages{
    {"G2U_BossRushGuildRewardShow", MessageOf<Msg::G2U_BossRushGuildRewardShow>},
    {"G2U_WarRankRewardShow", MessageOf<Msg::G2U_WarRankRewardShow>},
};

/// Integers as 32 bits where they fit, reals as floats, `{row = "Item", id = 201}` as a row of a table,
/// `{message = "G2U_WarRankRewardShow", rankRewardId = 101}` as a message and `{ints = {1, 2}}` as a list.
SValue ArgumentOf(const Value& argument)
{
    if (argument.isBool()) {
        return SValue::Ctor(argument.AsBool());
    }
    if (argument.kind() == Value::Kind::Integer) {
        const int64_t number = argument.AsInteger();
        return number == static_cast<int32_t>(number) ? SValue::Ctor(static_cast<int32_t>(number))
                                                      : SValue::Ctor(number);
    }
    if (argument.isNumber()) {
        return SValue::Ctor(static_cast<float>(argument.AsReal()));
    }
    if (argument.isString()) {
        return SValue::Ctor(argument.AsString());
    }
    if (const Value* table = argument.Find("row")) {
        const auto found = kRows.find(table->AsString());
        if (found == kRows.end()) {
            throw std::invalid_argument(fmt::format("rows of {} cannot be passed", table->AsString()));
        }
        return found->second(argument["id"]);
    }
    if (const Value* message = argument.Find("message")) {
        const auto found = kMessages.find(message->AsString());
        if (found == kMessages.end()) {
            throw std::invalid_argument(fmt::format("{} cannot be passed", message->AsString()));
        }
        return found->second(argument);
    }
    OrvenKit::List<int32_t> numbers;
    for (const Value& number : argument["ints"].AsList()) {
        numbers.Add(static_cast<int32_t>(number.AsInteger()));
    }
    return SValue::Ctor(numbers);
}

} // namespace

/// Opens and closes the game's windows by id, for the journey that looks at every one of them.
struct WindowTour {
    ENGINE_STRUCT(WindowTour);

    /// Every window id of the game, in its order.
    static Value ids()
    {
        Value names = Value::List{};
        for (const std::string_view name : WindowIDsStatic::Names()) {
            names.Add(std::string(name));
        }
        return names;
    }

    static void Open(const std::string& id, const Value& arguments)
    {
        WindowArgs args;
        std::ranges::transform(arguments.AsList(), std::back_inserter(args), ArgumentOf);
        Manager().OpenWith(Id(id), args);
    }

    /// The same, timed (Measures.opening).
    static void OpenTimed(const std::string& id, const Value& arguments)
    {
        TimeOpening([&] { Open(id, arguments); });
    }

    /// Times the frame in which the window opens, from now on, whatever opens it.
    static void TimeOpeningOf(const std::string& id)
    {
        TimeOpeningWhen([window = Id(id)] { return window->windowInstance() && window->windowInstance()->IsOpen(); });
    }

    static void Close(const std::string& id) { Manager().Close(Id(id)); }

    /// "opening", "open" once past its transition, "closing", or "closed" once it is hidden.
    static std::string StateOf(const std::string& id)
    {
        const Ref<Window> window = Id(id)->windowInstance();
        if (!window) {
            return "closed";
        }
        if (window->IsOpen()) {
            return window->IsReady() ? "open" : "opening";
        }
        return window->sceneObject()->activeSelf() ? "closing" : "closed";
    }

    static bool HasTemplate(const std::string& id) { return Id(id)->HasTemplate(); }

    /// Whether the windows can be opened: their manager has come with the login's scene.
    static bool ready() { return static_cast<bool>(CommonUtils::GetWindowManager()); }

private:
    static Ref<WindowID> Id(std::string_view name)
    {
        const Ref<WindowID> id = WindowIDsStatic::Find(name);
        if (!id) {
            throw std::invalid_argument(fmt::format("there is no window {}", name));
        }
        return id;
    }

    static WindowsManager& Manager()
    {
        const Ref<WindowsManager> manager = CommonUtils::GetWindowManager();
        if (!manager) {
            throw std::runtime_error("there are no windows yet");
        }
        return *manager;
    }
};

ENGINE_REGISTER(WindowTour)
{
    type.Property("ids", &WindowTour::ids);
    type.Method("Open", &WindowTour::Open);
    type.Method("OpenTimed", &WindowTour::OpenTimed);
    type.Method("TimeOpeningOf", &WindowTour::TimeOpeningOf);
    type.Method("Close", &WindowTour::Close);
    type.Method("StateOf", &WindowTour::StateOf);
    type.Method("HasTemplate", &WindowTour::HasTemplate);
    type.Property("ready", &WindowTour::ready);
}

} // namespace Journey
