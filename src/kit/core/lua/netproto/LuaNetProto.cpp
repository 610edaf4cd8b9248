#include "kit/core/lua/netproto/LuaNetProto.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/lua/LuaTasker.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace OrvenKit::Network {

ENGINE_REGISTER(LuaNetProto)
{
    type.Method("Initialize", &LuaNetProto::Initialize);
    type.Method("Uninitialize", &LuaNetProto::Uninitialize);
}

namespace {

/// Nested records deeper than this are taken for a definition that refers to itself.
constexpr int32_t kMaxDepth = 32;
constexpr char kListMark = '$';

struct Field {
    std::string_view name;
    char letter = 0;
    bool isList = false;
};

enum class Split { KeepAll, DropEmptyLast };

/// A definition's field list, split once: reading splits it as it stands, writing and creating drop an empty last
/// piece, so a text that ends in a comma has two lists. The names point into `text`.
struct Layout {
    std::string text;
    std::vector<Field> kept;
    std::vector<Field> dropped;

    const std::vector<Field>& fields(Split split) const { return split == Split::KeepAll ? kept : dropped; }
};

/// The fields of a text; none when it does not hold one letter for each name.
std::vector<Field> Parse(std::string_view text, Split split)
{
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    if (split == Split::DropEmptyLast && !pieces.empty() && pieces.back().empty()) {
        pieces.pop_back();
    }
    if (pieces.size() < 2 || pieces.size() != pieces.back().size() + 1) {
        return {};
    }
    std::vector<Field> fields;
    fields.reserve(pieces.size() - 1);
    const std::string_view letters = pieces.back();
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        Field field{pieces[i], letters[i], false};
        if (field.name.starts_with(kListMark)) {
            field.name.remove_prefix(1);
            field.isList = true;
        }
        fields.push_back(field);
    }
    return fields;
}

using LayoutPtr = std::shared_ptr<const Layout>;

/// The layouts split so far, by definition table. An entry holds the text it was split from and is split again when
/// the definition's text is no longer that, so a script that changes "fields", or a new table where a collected one
/// was, is read afresh. The walks hold their layouts while the cache may be emptied under them.
class Layouts {
public:
    /// Definitions made and dropped by the thousand would otherwise fill it: past this it starts again.
    static constexpr size_t kMost = 256;

    LayoutPtr Of(const void* def, std::string_view text)
    {
        const auto found = m_ByDef.find(def);
        if (found != m_ByDef.end() && found->second->text == text) {
            return found->second;
        }
        auto layout = std::make_shared<Layout>();
        layout->text = text;
        layout->kept = Parse(layout->text, Split::KeepAll);
        layout->dropped = Parse(layout->text, Split::DropEmptyLast);
        if (found != m_ByDef.end()) {
            found->second = layout;
        } else {
            if (m_ByDef.size() >= kMost) {
                m_ByDef.clear();
            }
            m_ByDef.emplace(def, layout);
        }
        return layout;
    }

    void Clear() { m_ByDef.clear(); }

private:
    std::unordered_map<const void*, LayoutPtr> m_ByDef;
};

/// A list that the message's end cut short: its name, the count it declared and the records that were there.
struct CutList {
    std::string name;
    int32_t declared = 0;
    int32_t read = 0;
};

struct BridgeState {
    LuaNetProto::Glue glue;
    std::vector<uint8_t> buffer;
    std::optional<FastestBinaryReader> reader;
    std::optional<FastestBinaryWriter> writer;
    FastestBinaryReader* curReader = nullptr;
    FastestBinaryWriter* curWriter = nullptr;
    Layouts layouts;
    /// The first list of the message being read that declared more records than the message held.
    std::optional<CutList> cut;
};

BridgeState& luaNetProtoState()
{
    return Service<BridgeState>();
}

/// The layout of a definition, or none when its "fields" is not a string.
LayoutPtr LayoutOf(NativeLuaState L, int32_t def)
{
    const LuaStackGuard guard(L);
    L.RawGetField(def, "fields");
    if (L.Type(-1) != LuaType::String) {
        return nullptr;
    }
    return luaNetProtoState().layouts.Of(L.ToObject(def), L.ToStringView(-1));
}

const std::vector<Field>& FieldsOf(const LayoutPtr& layout, Split split)
{
    static const std::vector<Field> kNone;
    return layout ? layout->fields(split) : kNone;
}

/// The array slot of a nested record's letter, or 0.
int32_t LuaNetProtoSlotOf(char letter)
{
    if (letter >= '1' && letter <= '9') {
        return letter - '0';
    }
    if (letter >= 'a' && letter < 'n') {
        return letter - 'a' + 10;
    }
    return 0;
}

bool IsBase(char letter)
{
    return letter >= 'n' && letter <= 'y';
}

void ReadTableAt(NativeLuaState L, int32_t def, const LayoutPtr& layout, int32_t depth);
void WriteTableAt(NativeLuaState L, int32_t def, const LayoutPtr& layout, int32_t msg, int32_t depth);
void CreateTableAt(NativeLuaState L, int32_t def, int32_t depth);

/// Pushes the nested definition of a letter and returns true, or pushes nothing.
bool PushNested(NativeLuaState L, int32_t def, char letter, int32_t depth)
{
    const int32_t slot = LuaNetProtoSlotOf(letter);
    if (slot == 0 || depth >= kMaxDepth) {
        return false;
    }
    L.RawGetI(def, slot);
    if (!L.IsTable(-1)) {
        L.Pop();
        return false;
    }
    return true;
}

/// The bytes that a value of the letter takes, or of a string its count; 0 for a letter that reads nothing.
size_t WidthOf(char letter)
{
    switch (letter) {
    case 'o':
    case 'q':
    case 'r':
        return 8;
    case 'p':
    case 's':
    case 't':
        return 4;
    case 'n':
    case 'u':
    case 'v':
        return 2;
    case 'w':
    case 'x':
    case 'y':
        return 1;
    default:
        return 0;
    }
}

/// Pushes one value, or nil when it cannot be read. A short message is read on as if it went on with nothing, so that
/// the fields an older sender does not send read as nil: the end is tested rather than thrown at.
void ReadBase(NativeLuaState L, char letter, FastestBinaryReader* reader)
{
    if (reader == nullptr || reader->Remaining() < WidthOf(letter)) {
        L.PushNil();
        return;
    }
    try {
        switch (letter) {
        case 'n': {
            const int16_t count = reader->ReadInt16();
            if (count < 0 || reader->Remaining() < static_cast<size_t>(count)) {
                L.PushNil();
                return;
            }
            const std::span<const uint8_t> bytes = reader->ReadBytes(static_cast<size_t>(count));
            const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            L.PushString(text.substr(0, text.find('\0')));
            return;
        }
        case 'o':
            return L.PushNumber(reader->ReadDouble());
        case 'p':
            return L.PushNumber(static_cast<double>(reader->ReadSingle()));
        case 'q':
            return L.PushNumber(static_cast<double>(reader->ReadUInt64()));
        case 'r':
            return L.PushNumber(static_cast<double>(reader->ReadInt64()));
        case 's':
            return L.PushNumber(reader->ReadUInt32());
        case 't':
            return L.PushInteger(reader->ReadInt32());
        case 'u':
            return L.PushInteger(reader->ReadUInt16());
        case 'v':
            return L.PushInteger(reader->ReadInt16());
        case 'w':
            return L.PushInteger(reader->ReadByte());
        case 'x':
            return L.PushInteger(reader->ReadSByte());
        case 'y':
            return L.PushBoolean(reader->ReadBoolean());
        default:
            return L.PushNil();
        }
    } catch (const std::out_of_range&) {
        L.PushNil();
    }
}

/// Pushes a nested record read with the definition on top of the stack, which it takes off.
void ReadNested(NativeLuaState L, int32_t depth)
{
    const int32_t nested = L.GetTop();
    ReadTableAt(L, nested, LayoutOf(L, nested), depth + 1);
    L.Remove(nested);
}

void ReadValue(NativeLuaState L, int32_t def, char letter, int32_t depth)
{
    if (IsBase(letter)) {
        ReadBase(L, letter, luaNetProtoState().curReader);
    } else if (PushNested(L, def, letter, depth)) {
        ReadNested(L, depth);
    } else {
        L.PushNil();
    }
}

int32_t ReadCount()
{
    FastestBinaryReader* reader = luaNetProtoState().curReader;
    if (reader == nullptr || reader->Remaining() < sizeof(int16_t)) {
        return 0;
    }
    try {
        return reader->ReadInt16();
    } catch (const std::out_of_range&) {
        return 0;
    }
}

/// Whether a value of the letter takes at least one byte: a base value does, a record when one of its fields does, a
/// list by its count. Such a value cannot begin at the data's end; one that takes nothing (a record of no fields, a
/// letter that reads nothing) can, and is still read there.
bool TakesBytes(NativeLuaState L, int32_t def, char letter, int32_t depth)
{
    if (IsBase(letter)) {
        return true;
    }
    const LuaStackGuard guard(L);
    if (!PushNested(L, def, letter, depth)) {
        return false;
    }
    const int32_t nested = L.GetTop();
    const LayoutPtr layout = LayoutOf(L, nested);
    return std::ranges::any_of(FieldsOf(layout, Split::KeepAll), [&](const Field& field) {
        return field.isList || TakesBytes(L, nested, field.letter, depth + 1);
    });
}

/// Notes the first list of a message that its end cut short, to be logged once the message is read.
void NoteCut(const Field& field, int32_t declared, int32_t read)
{
    std::optional<CutList>& cut = luaNetProtoState().cut;
    if (!cut) {
        cut = CutList{std::string(field.name), declared, read};
    }
}

/// Tells where a list's records end, so that a short message makes no more records than its bytes can hold however
/// many its list declares. The next record would begin past the data's end when nothing is left, or when the record
/// before took none of what is left: a record that takes bytes takes at least one when it is there.
class ListEnd {
public:
    ListEnd(NativeLuaState L, int32_t def, const Field& field, int32_t count, int32_t depth)
        : m_L(L), m_def(def), m_field(field), m_count(count), m_depth(depth)
    {}

    /// Whether record `k` is to be read.
    bool Reads(int32_t k)
    {
        if (k > m_count) {
            return false;
        }
        const FastestBinaryReader* reader = luaNetProtoState().curReader;
        const int64_t at = reader == nullptr ? 0 : reader->Position();
        const bool ended = reader == nullptr || reader->Remaining() == 0 || (k > 1 && at == m_lastAt);
        m_lastAt = at;
        if (!ended) {
            return true;
        }
        if (!m_takesBytes) {
            m_takesBytes = TakesBytes(m_L, m_def, m_field.letter, m_depth);
        }
        if (!*m_takesBytes) {
            return true;
        }
        NoteCut(m_field, m_count, k - 1);
        return false;
    }

private:
    NativeLuaState m_L;
    int32_t m_def;
    const Field& m_field;
    int32_t m_count;
    int32_t m_depth;
    int64_t m_lastAt = -1;
    std::optional<bool> m_takesBytes;
};

/// Fills a list of up to `count` values of the letter into the table on top; it ends at the data's end. The records of
/// a list share one definition, so it is looked up once.
void ReadRecordList(NativeLuaState L, int32_t def, const Field& field, int32_t count, int32_t depth)
{
    if (IsBase(field.letter)) {
        FastestBinaryReader* reader = luaNetProtoState().curReader;
        ListEnd end(L, def, field, count, depth);
        for (int32_t k = 1; end.Reads(k); ++k) {
            ReadBase(L, field.letter, reader);
            L.RawSetI(-2, k);
        }
        return;
    }
    if (count <= 0 || !PushNested(L, def, field.letter, depth)) {
        return;
    }
    const int32_t nested = L.GetTop();
    const LayoutPtr layout = LayoutOf(L, nested);
    ListEnd end(L, def, field, count, depth);
    for (int32_t k = 1; end.Reads(k); ++k) {
        ReadTableAt(L, nested, layout, depth + 1);
        L.RawSetI(-3, k);
    }
    L.Pop();
}

/// Room for the records a list declares, as far as the data left can hold them: a record that takes bytes takes one
/// at least.
int32_t RoomFor(int32_t count)
{
    const FastestBinaryReader* reader = luaNetProtoState().curReader;
    const size_t left = reader == nullptr ? 0 : reader->Remaining();
    return static_cast<int32_t>(std::min(static_cast<size_t>(std::max(count, 0)), left));
}

void ReadTableAt(NativeLuaState L, int32_t def, const LayoutPtr& layout, int32_t depth)
{
    const std::vector<Field>& fields = FieldsOf(layout, Split::KeepAll);
    L.NewTable(0, static_cast<int32_t>(fields.size()));
    const int32_t table = L.GetTop();
    for (const Field& field : fields) {
        if (field.isList) {
            const int32_t count = ReadCount();
            L.NewTable(RoomFor(count), 0);
            ReadRecordList(L, def, field, count, depth);
        } else {
            ReadValue(L, def, field.letter, depth);
        }
        L.RawSetField(table, field.name);
    }
}

FastestBinaryWriter& Writer()
{
    FastestBinaryWriter* writer = luaNetProtoState().curWriter;
    if (writer == nullptr) {
        throw LuaError("LuaNetProto: nothing to write to");
    }
    return *writer;
}

uint16_t CheckedCount(size_t count)
{
    if (count > static_cast<size_t>(LuaNetProto::kMaxCount)) {
        throw LuaError("LuaNetProto: a list or string of " + std::to_string(count) + " is too long");
    }
    return static_cast<uint16_t>(count);
}

void WriteBase(NativeLuaState L, char letter, int32_t value)
{
    FastestBinaryWriter& writer = Writer();
    switch (letter) {
    case 'n': {
        std::string text;
        if (L.Type(value) == LuaType::String || L.Type(value) == LuaType::Number) {
            text = L.ToString(value);
        } else if (!L.IsNil(value) && L.Type(value) != LuaType::None) {
            text = L.Describe(value);
        }
        writer.Write(CheckedCount(text.size()));
        writer.WriteBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
        return;
    }
    case 'o':
        return writer.Write(L.ToNumber(value));
    case 'p':
        return writer.Write(static_cast<float>(L.ToNumber(value)));
    case 'q':
        return writer.Write(static_cast<uint64_t>(L.ToInteger64(value)));
    case 'r':
        return writer.Write(L.ToInteger64(value));
    case 's':
        return writer.Write(static_cast<uint32_t>(L.ToInteger64(value)));
    case 't':
        return writer.Write(static_cast<int32_t>(L.ToInteger64(value)));
    case 'u':
        return writer.Write(static_cast<uint16_t>(L.ToInteger64(value)));
    case 'v':
        return writer.Write(static_cast<int16_t>(L.ToInteger64(value)));
    case 'w':
        return writer.Write(static_cast<uint8_t>(L.ToInteger64(value)));
    case 'x':
        return writer.Write(static_cast<int8_t>(L.ToInteger64(value)));
    case 'y':
        return writer.Write(L.ToBoolean(value));
    default:
        return;
    }
}

/// Writes a nested record, or its zero values when `value` is not a table, with the definition at `nested`.
void WriteNested(NativeLuaState L, int32_t nested, const LayoutPtr& layout, int32_t value, int32_t depth)
{
    if (L.IsTable(value)) {
        WriteTableAt(L, nested, layout, value, depth + 1);
        return;
    }
    L.NewTable();
    WriteTableAt(L, nested, layout, L.GetTop(), depth + 1);
    L.Pop();
}

void WriteValue(NativeLuaState L, int32_t def, char letter, int32_t value, int32_t depth)
{
    if (IsBase(letter)) {
        WriteBase(L, letter, value);
    } else if (PushNested(L, def, letter, depth)) {
        const int32_t nested = L.GetTop();
        WriteNested(L, nested, LayoutOf(L, nested), value, depth);
        L.Remove(nested);
    }
}

/// Writes elements 1 to `count` of the list at `list`; the records share one definition, looked up once.
void WriteRecordList(NativeLuaState L, int32_t def, char letter, int32_t list, int32_t count, int32_t depth)
{
    const bool base = IsBase(letter);
    if (count == 0 || (!base && !PushNested(L, def, letter, depth))) {
        return;
    }
    const int32_t nested = base ? 0 : L.GetTop();
    const LayoutPtr layout = base ? nullptr : LayoutOf(L, nested);
    for (int32_t k = 1; k <= count; ++k) {
        L.RawGetI(list, k);
        if (base) {
            WriteBase(L, letter, L.GetTop());
        } else {
            WriteNested(L, nested, layout, L.GetTop(), depth);
        }
        L.Pop();
    }
    if (!base) {
        L.Remove(nested);
    }
}

void WriteTableAt(NativeLuaState L, int32_t def, const LayoutPtr& layout, int32_t msg, int32_t depth)
{
    for (const Field& field : FieldsOf(layout, Split::DropEmptyLast)) {
        const LuaStackGuard guard(L);
        L.RawGetField(msg, field.name);
        const int32_t value = L.GetTop();
        if (!field.isList) {
            WriteValue(L, def, field.letter, value, depth);
            continue;
        }
        if (!L.IsTable(value)) {
            Writer().Write(uint16_t{0});
            continue;
        }
        const uint16_t count = CheckedCount(static_cast<size_t>(L.RawLen(value)));
        Writer().Write(count);
        WriteRecordList(L, def, field.letter, value, count, depth);
    }
}

void CreateBase(NativeLuaState L, char letter)
{
    switch (letter) {
    case 'n':
        return L.PushString("");
    case 'q':
    case 'r':
        return L.PushString("0");
    case 'y':
        return L.PushBoolean(false);
    default:
        return IsBase(letter) ? L.PushInteger(0) : L.PushNil();
    }
}

void CreateTableAt(NativeLuaState L, int32_t def, int32_t depth)
{
    const LayoutPtr layout = LayoutOf(L, def);
    const std::vector<Field>& fields = FieldsOf(layout, Split::DropEmptyLast);
    L.NewTable(0, static_cast<int32_t>(fields.size()));
    const int32_t table = L.GetTop();
    for (const Field& field : fields) {
        if (field.isList) {
            L.NewTable();
        } else if (IsBase(field.letter)) {
            CreateBase(L, field.letter);
        } else if (PushNested(L, def, field.letter, depth)) {
            const int32_t nested = L.GetTop();
            CreateTableAt(L, nested, depth + 1);
            L.Remove(nested);
        } else {
            L.PushNil();
        }
        L.RawSetField(table, field.name);
    }
}

// The library. "Deserialize" and "Create" look at their last argument alone.

int Deserialize(NativeLuaState L)
{
    const int32_t def = L.GetTop();
    if (def == 0 || !L.IsTable(def)) {
        return 1;
    }
    LuaNetProto::ReadTable(L, def);
    return 1;
}

int Serialize(NativeLuaState L)
{
    bool done = false;
    if (L.IsTable(1) && L.IsTable(2)) {
        try {
            LuaNetProto::WriteTable(L, 1, 2);
            done = true;
        } catch (const std::exception&) {
            // A failed write is an answer to the script, not an error.
        }
    }
    L.PushBoolean(done);
    return 1;
}

int CreateMessage(NativeLuaState L)
{
    const int32_t def = L.GetTop();
    if (def == 0 || !L.IsTable(def)) {
        return 1;
    }
    LuaNetProto::CreateTable(L, def);
    return 1;
}

int BeginReadOwn(NativeLuaState)
{
    BridgeState& bridge = luaNetProtoState();
    if (bridge.reader) {
        bridge.reader->SetPosition(0);
    }
    bridge.curReader = bridge.reader ? &*bridge.reader : nullptr;
    return 0;
}

int EndReadOwn(NativeLuaState)
{
    luaNetProtoState().curReader = nullptr;
    return 0;
}

int BeginWriteOwn(NativeLuaState)
{
    BridgeState& bridge = luaNetProtoState();
    if (bridge.writer) {
        bridge.writer->SetPosition(0);
    }
    bridge.curWriter = bridge.writer ? &*bridge.writer : nullptr;
    return 0;
}

int EndWriteOwn(NativeLuaState)
{
    luaNetProtoState().curWriter = nullptr;
    return 0;
}

bool SendRaw(NativeLuaState L)
{
    BridgeState& bridge = luaNetProtoState();
    const LuaNetProto::Glue& glue = bridge.glue;
    if (!bridge.writer) {
        throw LuaError("LuaNetProto is not initialized");
    }
    FastestBinaryWriter& writer = *bridge.writer;
    bridge.curWriter = &writer;
    writer.SetPosition(glue.GetSendLoadOffset());
    if (!L.IsTable(1) || !L.IsTable(2)) {
        return false;
    }
    const auto id = static_cast<uint16_t>(L.Type(3) == LuaType::None ? 0 : L.ToInteger64(3));
    LuaNetProto::WriteTable(L, 1, 2);
    const auto length = static_cast<int32_t>(writer.Position());
    writer.SetPosition(0);
    writer.Write(static_cast<uint32_t>(length));
    writer.Write(id);
    writer.Write(glue.CheckSum(bridge.buffer, length));
    return glue.SendBytes(std::span(bridge.buffer).first(static_cast<size_t>(length)), true);
}

int SendRawMessage(NativeLuaState L)
{
    bool sent = false;
    try {
        sent = SendRaw(L);
    } catch (const std::exception& error) {
        std::ranges::fill(luaNetProtoState().buffer, uint8_t{0});
        ULogFile::sharedInstance().LogException(error);
    }
    luaNetProtoState().curWriter = nullptr;
    L.PushBoolean(sent);
    return 1;
}

int GetNetProtoVersionCS(NativeLuaState L)
{
    L.PushInteger(luaNetProtoState().glue.ProtocolVersion);
    return 1;
}

int OpenLibrary(lua_State* machine)
{
    static constexpr LuaLibraryEntry kFunctions[] = {
        {"Deserialize", LuaCallback<Deserialize>},
        {"Serialize", LuaCallback<Serialize>},
        {"Create", LuaCallback<CreateMessage>},
        {"BeginRead", LuaCallback<BeginReadOwn>},
        {"EndRead", LuaCallback<EndReadOwn>},
        {"BeginWrite", LuaCallback<BeginWriteOwn>},
        {"EndWrite", LuaCallback<EndWriteOwn>},
        {"SendRawMessage", LuaCallback<SendRawMessage>},
        {"GetNetProtoVersionCS", LuaCallback<GetNetProtoVersionCS>},
    };
    NativeLuaState(machine).L_NewLib(kFunctions);
    return 1;
}

} // namespace

LuaNetProto::Glue& LuaNetProto::glue()
{
    return luaNetProtoState().glue;
}

uint8_t LuaNetProto::DefaultImp_CheckSum(std::span<const uint8_t> frame, int32_t length)
{
    const int32_t offset = glue().GetSendLoadOffset();
    uint8_t sum = 0;
    for (int32_t i = offset; i < length && i < std::ssize(frame); ++i) {
        sum = static_cast<uint8_t>(sum + frame[static_cast<size_t>(i)]);
    }
    return sum;
}

void LuaNetProto::Initialize()
{
    const NativeLuaState L = LuaTasker::GetLuaMainThread();
    if (!L) {
        ULogFile::sharedInstance().LogError("LuaNetProto.Initialize fail due to the LuaState is NULL.");
        return;
    }
    {
        const LuaStackGuard guard(L);
        L.L_RequireF(LIB_NAME.data(), OpenLibrary, true);
    }
    BridgeState& bridge = luaNetProtoState();
    bridge.buffer.assign(static_cast<size_t>(std::max(bridge.glue.BYTE_BUFFER_SIZE, 0)), 0);
    bridge.reader.emplace(std::span<const uint8_t>(bridge.buffer));
    bridge.writer.emplace(std::span<uint8_t>(bridge.buffer));
}

void LuaNetProto::Uninitialize()
{
    BridgeState& bridge = luaNetProtoState();
    // A current reader or writer of the bridge's own would point into the buffer.
    if (bridge.reader && bridge.curReader == &*bridge.reader) {
        bridge.curReader = nullptr;
    }
    if (bridge.writer && bridge.curWriter == &*bridge.writer) {
        bridge.curWriter = nullptr;
    }
    bridge.reader.reset();
    bridge.writer.reset();
    bridge.buffer = {};
    // The definitions go with the machine.
    bridge.layouts.Clear();
}

bool LuaNetProto::isInitialized()
{
    return luaNetProtoState().writer.has_value();
}

void LuaNetProto::BeginRead(FastestBinaryReader* reader)
{
    luaNetProtoState().curReader = reader;
}

void LuaNetProto::BeginWrite(FastestBinaryWriter* writer)
{
    luaNetProtoState().curWriter = writer;
}

FastestBinaryReader* LuaNetProto::curReader()
{
    return luaNetProtoState().curReader;
}

FastestBinaryWriter* LuaNetProto::curWriter()
{
    return luaNetProtoState().curWriter;
}

void LuaNetProto::ReadTable(NativeLuaState L, int32_t defTable)
{
    const int32_t def = L.AbsIndex(defTable);
    std::optional<CutList>& cut = luaNetProtoState().cut;
    cut.reset();
    ReadTableAt(L, def, LayoutOf(L, def), 0);
    if (cut) {
        ULogFile::sharedInstance().LogError(
            "LuaNetProto: the message was shorter than its list \"{0}\" said: it held {1} of the {2} records, and the "
            "list ends there.",
            cut->name, cut->read, cut->declared);
    }
}

void LuaNetProto::WriteTable(NativeLuaState L, int32_t defTable, int32_t msgTable)
{
    const LuaStackGuard guard(L);
    const int32_t def = L.AbsIndex(defTable);
    WriteTableAt(L, def, LayoutOf(L, def), L.AbsIndex(msgTable), 0);
}

void LuaNetProto::CreateTable(NativeLuaState L, int32_t defTable)
{
    CreateTableAt(L, L.AbsIndex(defTable), 0);
}

} // namespace OrvenKit::Network
