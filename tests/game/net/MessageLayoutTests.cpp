// Every message against its layout as the protocol's tables give it (MessageLayouts.txt): the bytes that the writing
// side puts on the wire, and the values that the reading side takes from them. Both ends come from one description in
// schema/messages/, so a round trip cannot see a field moved, widened, given another sign or dropped at both ends.

#include "devserver/wire/AllWire.h"
#include "engine/core/Shared.h"
#include "game/messages/AllMessages.h"
#include "game/net/messages/BaseMessage.h"
#include "game/net/messages/MessageFactory.h"
#include "game/net/messages/MessageSerializer.h"
#include "kit/base/data/FastestBinaryReader.h"
#include "kit/base/data/FastestBinaryWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

using namespace TansyGame;
using namespace OrvenKit;
using MessageSerializer::RecordField;
namespace Wire = DevServer::Wire;

namespace {

using Body = std::vector<uint8_t>;

struct Field {
    std::string name;
    std::string type;
    bool list = false;
};

/// A message's id (0 for a record) and its fields in wire order.
struct Layout {
    int32_t id = 0;
    std::vector<Field> fields;
};

using Layouts = std::map<std::string, Layout, std::less<>>;

std::string Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string_view::npos ? "" : std::string(text.substr(first, last - first + 1));
}

Layout LayoutOf(std::string_view head, std::string_view fields)
{
    Layout layout;
    if (const size_t space = head.find(' '); space != std::string_view::npos) {
        layout.id = std::stoi(std::string(head.substr(space + 1)));
    }
    std::istringstream each{std::string(fields)};
    for (std::string piece; std::getline(each, piece, ',');) {
        std::istringstream words{piece};
        Field field;
        words >> field.name >> field.type;
        if (field.type.ends_with("[]")) {
            field.type.resize(field.type.size() - 2);
            field.list = true;
        }
        layout.fields.push_back(field);
    }
    return layout;
}

Layouts ReadLayouts()
{
    std::ifstream file(BRIGHTMOOR_SOURCE_DIR "/tests/game/net/MessageLayouts.txt");
    std::vector<std::string> entries;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with(' ')) {
            entries.back() += line;
        } else if (!line.empty() && !line.starts_with('#')) {
            entries.push_back(line);
        }
    }
    Layouts layouts;
    for (const std::string& entry : entries) {
        const size_t colon = entry.find(':');
        const std::string head = Trimmed(std::string_view(entry).substr(0, colon));
        layouts.emplace(head.substr(0, head.find(' ')), LayoutOf(head, std::string_view(entry).substr(colon + 1)));
    }
    return layouts;
}

int WidthOf(std::string_view type)
{
    static const std::map<std::string_view, int> widths{{"bool", 1},   {"int8", 1},  {"uint8", 1}, {"int16", 2},
                                                        {"uint16", 2}, {"int32", 4}, {"int64", 8}};
    const auto found = widths.find(type);
    return found == widths.end() ? 0 : found->second;
}

/// The value of the `serial`-th number of a message: each byte carries the serial, so that two fields trade bytes when
/// they trade places, and the top byte has its top bit set, so that a signed field reads it as negative and an unsigned
/// one as positive. A truth is 1 or 0, by turns.
int64_t NumberOf(std::string_view type, int serial)
{
    if (type == "bool") {
        return serial % 2;
    }
    const int width = WidthOf(type);
    uint64_t bits = 0;
    for (int byte = 0; byte < width; ++byte) {
        bits |= uint64_t{static_cast<uint8_t>(byte + 1 == width ? 0x80 | serial : serial)} << (8 * byte);
    }
    if (!type.starts_with('u') && width < 8) {
        const uint64_t sign = uint64_t{1} << (8 * width - 1);
        return static_cast<int64_t>((bits ^ sign) - sign);
    }
    return static_cast<int64_t>(bits);
}

std::string TextOf(int serial)
{
    return "é" + std::to_string(serial);
}

const Layout* RecordOf(const Layouts& layouts, const Field& field)
{
    const auto found = layouts.find(field.type);
    if (found == layouts.end() || WidthOf(field.type) > 0) {
        ADD_FAILURE() << field.name << " is no record of the layouts";
        return nullptr;
    }
    return &found->second;
}

/// How many numbers and texts a field holds, its records' included: the serials that it takes.
int SerialsOf(const Layouts& layouts, const Field& field)
{
    if (WidthOf(field.type) > 0 || field.type == "string") {
        return 1;
    }
    int serials = 0;
    if (const Layout* record = RecordOf(layouts, field)) {
        for (const Field& inner : record->fields) {
            serials += SerialsOf(layouts, inner);
        }
    }
    return serials;
}

/// The bytes of a layout whose numbers and texts are those of their serials, from `serial` on; each list holds one.
/// A writer puts a truth as 1 or 0, and a reader takes any byte but 0 as true: `toRead` gives every truth as the serial
/// with its top bit set, which no other number of its width reads as 1.
void Lay(const Layouts& layouts, const Layout& layout, bool toRead, int& serial, Body& out)
{
    const auto put = [&](uint64_t bits, int width) {
        for (int byte = 0; byte < width; ++byte) {
            out.push_back(static_cast<uint8_t>(bits >> (8 * byte)));
        }
    };
    for (const Field& field : layout.fields) {
        if (field.list) {
            put(1, 2);
        }
        if (field.type == "bool" && toRead) {
            put(0x80 | serial++, 1);
        } else if (const int width = WidthOf(field.type)) {
            put(static_cast<uint64_t>(NumberOf(field.type, serial++)), width);
        } else if (field.type == "string") {
            const std::string text = TextOf(serial++);
            put(text.size(), 2);
            out.insert(out.end(), text.begin(), text.end());
        } else if (const Layout* record = RecordOf(layouts, field)) {
            Lay(layouts, *record, toRead, serial, out);
        }
    }
}

/// Walks the fields of a message or a record of either side beside their layout, by name: the first serial of each
/// field follows from the layout's order, not from the order in which the class holds its fields.
template <class Value, class Visit>
void ForEachField(Value& value, const Layouts& layouts, const Layout& layout, int serial, Visit&& visit)
{
    std::set<std::string> met;
    std::remove_cvref_t<Value>::VisitFields(value, [&](const char* name, auto& field) {
        int first = serial;
        for (const Field& expected : layout.fields) {
            if (expected.name == name) {
                met.insert(name);
                visit(field, expected, first);
                return;
            }
            first += SerialsOf(layouts, expected);
        }
        ADD_FAILURE() << "a field " << name << " that the layout does not have";
    });
    for (const Field& expected : layout.fields) {
        EXPECT_TRUE(met.contains(expected.name)) << "no field " << expected.name;
    }
}

template <class Value>
void Fill(Value& value, const Layouts& layouts, const Layout& layout, int serial);

template <class T>
void FillField(T& field, const Layouts& layouts, const Field& expected, int serial)
{
    if constexpr (std::is_integral_v<T>) {
        field = static_cast<T>(NumberOf(expected.type, serial));
    } else if constexpr (std::is_same_v<T, std::string>) {
        field = TextOf(serial);
    } else if constexpr (RecordField<T>) {
        field = Engine::MakeShared<typename T::element_type>();
        FillField(*field, layouts, expected, serial);
    } else if constexpr (requires { field.push_back({}); }) {
        field.push_back({});
        FillField(*field.begin(), layouts, expected, serial);
    } else if (const Layout* record = RecordOf(layouts, expected)) {
        Fill(field, layouts, *record, serial);
    }
}

template <class Value>
void Fill(Value& value, const Layouts& layouts, const Layout& layout, int serial)
{
    ForEachField(value, layouts, layout, serial,
                 [&](auto& field, const Field& expected, int first) { FillField(field, layouts, expected, first); });
}

/// Holds what a reader took from the bytes that `Lay` gives `toRead`: every truth is true.
template <class Value>
void Check(const Value& value, const Layouts& layouts, const Layout& layout, int serial);

template <class T>
void CheckField(const T& field, const Layouts& layouts, const Field& expected, int serial)
{
    if constexpr (std::is_integral_v<T>) {
        EXPECT_EQ(static_cast<int64_t>(field), expected.type == "bool" ? 1 : NumberOf(expected.type, serial))
            << expected.name;
    } else if constexpr (std::is_same_v<T, std::string>) {
        EXPECT_EQ(field, TextOf(serial)) << expected.name;
    } else if constexpr (RecordField<T>) {
        if (field) {
            CheckField(*field, layouts, expected, serial);
        } else {
            ADD_FAILURE() << expected.name << " was not read";
        }
    } else if constexpr (requires { field.size(); }) {
        EXPECT_EQ(field.size(), 1U) << expected.name;
        if (field.size() == 1) {
            CheckField(*field.begin(), layouts, expected, serial);
        }
    } else if (const Layout* record = RecordOf(layouts, expected)) {
        Check(field, layouts, *record, serial);
    }
}

template <class Value>
void Check(const Value& value, const Layouts& layouts, const Layout& layout, int serial)
{
    ForEachField(value, layouts, layout, serial, [&](const auto& field, const Field& expected, int first) {
        CheckField(field, layouts, expected, first);
    });
}

Body BodyOf(const BaseMessage& request)
{
    Body body(BaseMessage::BYTE_BUFFER_SIZE);
    FastestBinaryWriter writer{std::span(body)};
    body.resize(request.Serialize(writer));
    return body;
}

Engine::Shared<BaseMessage> Receive(MessageType id, const Body& body)
{
    MessageFactory::Initialize();
    FastestBinaryReader reader;
    reader.BindBuffer(body);
    return MessageFactory::Create(id, reader);
}

/// A request is written by the client and read by the server; any other message the other way round.
template <class Client, class Server>
void ExpectLaidOut(const Layouts& layouts, std::string_view name, std::set<std::string, std::less<>>& met)
{
    SCOPED_TRACE(name);
    const auto found = layouts.find(name);
    if (found == layouts.end()) {
        ADD_FAILURE() << "a message that the layouts do not have";
        return;
    }
    met.emplace(name);
    const Layout& layout = found->second;
    EXPECT_EQ(static_cast<int32_t>(Client::ID), layout.id);
    EXPECT_EQ(Server::kId, layout.id);

    // Serials run from 1, so that no byte of a number is 0.
    int next = 1;
    Body written;
    Lay(layouts, layout, false, next, written);
    ASSERT_LE(next, 0x80) << "more numbers than a byte's serials can tell apart";
    Body toRead;
    next = 1;
    Lay(layouts, layout, true, next, toRead);
    if constexpr (requires { Client::sharedInstance(); }) {
        Client request;
        Fill(request, layouts, layout, 1);
        EXPECT_EQ(BodyOf(request), written);
        Check(Wire::Decode<Server>(toRead), layouts, layout, 1);
    } else {
        Server message;
        Fill(message, layouts, layout, 1);
        EXPECT_EQ(Wire::Encode(message), written);
        const Engine::Shared<BaseMessage> received = Receive(MessageType{Server::kId}, toRead);
        if (const auto* read = dynamic_cast<const Client*>(received.get())) {
            Check(*read, layouts, layout, 1);
        } else {
            ADD_FAILURE() << "not read as its class";
        }
    }
}

TEST(MessageLayouts, EveryMessageTravelsAsItsTableLaysItOut)
{
    const Layouts layouts = ReadLayouts();
    ASSERT_FALSE(layouts.empty());
    std::set<std::string, std::less<>> met;
#define MESSAGE(Name) ExpectLaidOut<Msg::Name, Wire::Name>(layouts, #Name, met);
#include "game/messages/MessageList.inc"
#undef MESSAGE
    for (const auto& [name, layout] : layouts) {
        EXPECT_TRUE(layout.id == 0 || met.contains(name)) << name << " is not in the catalogue";
    }
}

/// The numbers that travel under a name, as the protocol gives them: both sides take them from one description, so
/// only numbers written down apart from it can tell that one has moved.
struct Named {
    Named(std::string_view name, auto client, auto server, int64_t travels)
        : name(name), client(static_cast<int64_t>(client)), server(static_cast<int64_t>(server)), travels(travels)
    {}

    std::string_view name;
    int64_t client, server, travels;
};

TEST(MessageLayouts, TheNamedNumbersAreTheProtocolsOwn)
{
#define NAMED(Enum, Name, Number) Named(#Enum "::" #Name, Msg::Enum::Name, Wire::Enum::Name, Number)
    const Named cases[] = {
        NAMED(AdvType, Shop, 0),
        NAMED(AdvType, Gacha, 1),
        NAMED(AdvType, Energy, 2),
        NAMED(AdvType, Rebirth, 3),
        NAMED(AdvType, ActivityShop, 4),
        NAMED(AdvType, RandmonShop, 5),
        NAMED(AdvType, Patrol, 6),
        NAMED(AdvType, RefreshSkill, 7),
        NAMED(AdvType, TV, 8),
        NAMED(AdvType, Bomb, 9),
        NAMED(AdvType, MedKit, 10),
        NAMED(AdvType, SkillBox, 11),
        NAMED(AdvType, FreeReward, 12),
        NAMED(AdvType, Magnet, 13),
        // A goal's progress once its reward is taken.
        NAMED(Progress, Claimed, -1),
        NAMED(GachaType, OneFree, 0),
        NAMED(GachaType, OneReplace, 1),
        NAMED(GachaType, OneCost, 2),
        NAMED(GachaType, MoreFree, 3),
        NAMED(GachaType, MoreReplace, 4),
        NAMED(GachaType, MoreCost, 5),
        NAMED(GuildJoinType, Private, 0),
        NAMED(GuildJoinType, Public, 1),
        NAMED(GuildJoinType, Max, 2),
        NAMED(ItemChangeType, LevelUp, 6),
        NAMED(ItemChangeType, ItemUse, 7),
        NAMED(ItemChangeType, EquipMix, 14),
        NAMED(ItemChangeType, MainStageChallenge, 18),
        NAMED(ItemChangeType, Gacha, 25),
        NAMED(ItemChangeType, DailyActivityChallenge, 26),
        NAMED(ItemChangeType, QuickEquipMix, 34),
        NAMED(ItemChangeType, DailyChallenge, 35),
        NAMED(ItemChangeType, TV, 40),
        NAMED(ItemChangeType, CollectionUpLv, 48),
        NAMED(ItemChangeType, BossRush, 59),
        NAMED(ItemChangeType, BossRushChallenge, 61),
        NAMED(ItemChangeType, PartnerChallenge, 65),
        NAMED(ItemChangeType, TowerChallenge, 67),
        NAMED(ItemChangeType, WarGameRankReward, 75),
        NAMED(ItemChangeType, WarGameWave, 77),
        NAMED(ItemChangeType, CollectionGacha, 83),
        NAMED(ItemChangeType, LoopActivityGacha, 90),
        NAMED(ItemChangeType, ArenaRankReward, 93),
        NAMED(ItemChangeType, Arena, 96),
        NAMED(ItemChangeType, LoopActivityGacha1, 107),
        NAMED(ItemChangeType, LoopActivityGacha2, 108),
        NAMED(ItemChangeType, LoopActivityGacha3, 109),
        NAMED(ItemChangeType, LoopActivityGacha4, 110),
        NAMED(EnergyChangeReason, UpLevel, 6),
        NAMED(EnergyChangeReason, AdBuy, 19),
        NAMED(EnergyChangeReason, CostBuy, 20),
        NAMED(GiftState, PushFailed, -1),
        NAMED(GiftState, Normal, 0),
        NAMED(GiftState, PushSuccess, 1),
        NAMED(GiftState, Buyed, 2),
        NAMED(PatrolType, Energy, 0),
        NAMED(PatrolType, Adv, 1),
        NAMED(BattleOutcome, Lose, -1),
        NAMED(BattleOutcome, Waive, 0),
        NAMED(BattleOutcome, Win, 1),
    };
#undef NAMED
    for (const Named& c : cases) {
        EXPECT_EQ(c.client, c.travels) << c.name;
        EXPECT_EQ(c.server, c.travels) << c.name;
    }
}

} // namespace
