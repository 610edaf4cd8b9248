#include "kit/base/runtime/types/Reflection.h"
#include "kit/core/lua/netproto/LuaNetProto.h"
#include "kit/core/lua/netproto/TansyScriptLite.h"
#include "support/kit/LuaTest.h"

#include <gmock/gmock.h>

namespace OrvenKit {
namespace {

using Network::LuaNetProto;
using testing::ElementsAre;

class LuaNetProtoTest : public Testing::LuaTest {
protected:
    LuaNetProtoTest()
    {
        // As the launcher starts it, by name.
        Utils::RflxStaticCall("LuaNetProto", "Initialize");
        LuaNetProto::glue().SendBytes = [this](std::span<uint8_t> frame, bool mask) {
            frames.emplace_back(frame.begin(), frame.end());
            masked = mask;
            return true;
        };
    }

    ~LuaNetProtoTest() override { Utils::RflxStaticCall("LuaNetProto", "Uninitialize"); }

    /// What the chunk writes into a buffer of the test's.
    std::vector<uint8_t> Written(std::string_view chunk)
    {
        std::vector<uint8_t> buffer(64);
        FastestBinaryWriter writer{std::span(buffer)};
        LuaNetProto::BeginWrite(&writer);
        EXPECT_EQ(Run(chunk), "true");
        LuaNetProto::EndWrite();
        buffer.resize(static_cast<size_t>(writer.Position()));
        return buffer;
    }

    std::vector<std::vector<uint8_t>> frames;
    bool masked = false;
};

TEST_F(LuaNetProtoTest, WritesTheWireFormByTypeLetter)
{
    EXPECT_THAT(Written("return LuaNetProto.Serialize({fields = 'id,name,ok,tny'}, {id = 0x01020304, name = 'ab'})"),
                ElementsAre(0x04, 0x03, 0x02, 0x01, 0x02, 0x00, 'a', 'b', 0x00));
    // A list is a 16-bit count and its records, inline; a missing list is empty.
    EXPECT_THAT(Written("local item = {fields = 'n,u,wv'} "
                        "return LuaNetProto.Serialize({item, fields = '$items,$none,11'}, "
                        "{items = {{n = 255, u = -2}, {n = 1}}})"),
                ElementsAre(0x02, 0x00, 0xFF, 0xFE, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00));
    EXPECT_THAT(
        Written("return LuaNetProto.Serialize({fields = 'a,b,c,d,srqp'}, {a = -1, b = 2^40, c = '-1', d = 0.5})"),
        ElementsAre(0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                    0x00, 0x00, 0x00, 0x3F));
}

TEST_F(LuaNetProtoTest, ReadsBackWhatItWrote)
{
    EXPECT_EQ(Run(R"(
        local item = {fields = 'id,tags,tn'}
        local def = {item, fields = 'a,b,c,d,e,f,g,h,i,j,k,l,$items,nopqrstuvwxy1'}
        local msg = LuaNetProto.Create(def)
        msg.a, msg.b, msg.c, msg.d, msg.e = 'héllo', 0.1, 1.5, 2^53, -2^53
        msg.f, msg.g, msg.h, msg.i, msg.j, msg.k, msg.l = 4294967295, -7, 65535, -32768, 255, -128, true
        msg.items = {{id = 3, tags = 'x'}, {id = 4, tags = ''}}
        LuaNetProto.BeginWrite()
        assert(LuaNetProto.Serialize(def, msg))
        LuaNetProto.EndWrite()
        LuaNetProto.BeginRead()
        local back = LuaNetProto.Deserialize(def)
        LuaNetProto.EndRead()
        local parts = {}
        for _, key in ipairs({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'}) do
            parts[#parts + 1] = tostring(back[key])
        end
        parts[#parts + 1] = back.items[1].id .. back.items[1].tags .. back.items[2].id .. #back.items
        return table.concat(parts, ' ')
    )"),
              "héllo 0.1 1.5 9.007199254741e+15 -9.007199254741e+15 4294967295 -7 65535 -32768 255 -128 true 3x42");
}

TEST_F(LuaNetProtoTest, CreatesDefaultsAndRefusesLayoutsThatDoNotAddUp)
{
    EXPECT_EQ(Run("local m = LuaNetProto.Create({{fields = 'x,t'}, fields = 'n,q,r,t,y,$l,z,r1,Z,nqrtywz12'}) "
                  "return table.concat({m.n == '' and 'empty' or '?', m.q, m.r, m.t, tostring(m.y), #m.l, "
                  "tostring(m.z), m.r1.x, tostring(m.Z)}, ' ')"),
              "empty 0 0 0 false 0 nil 0 nil");
    // A trailing comma: reading splits it off as an empty piece of letters, the others drop it.
    EXPECT_EQ(Run("local def = {fields = 'a,b,tt,'} local m = LuaNetProto.Create(def) "
                  "LuaNetProto.BeginRead() local r = LuaNetProto.Deserialize(def) "
                  "return tostring(m.a) .. ' ' .. tostring(r.a)"),
              "0 nil");
    EXPECT_EQ(Run("return next(LuaNetProto.Create({fields = 'a,b,t'})) == nil"), "true");
    EXPECT_EQ(Run("return LuaNetProto.Deserialize(1, 'not a table')"), "not a table");
    EXPECT_EQ(Run("return LuaNetProto.Serialize({}, 3)"), "false");
    // A definition that holds itself is not followed for ever.
    EXPECT_EQ(Run("local def = {fields = 'a,1'} def[1] = def local m = LuaNetProto.Create(def) return type(m.a)"),
              "table");
}

TEST_F(LuaNetProtoTest, RefusesListsWhoseCountWouldReadBackNegative)
{
    const std::string list = "local l = {} for i = 1, N do l[i] = 0 end LuaNetProto.BeginWrite() "
                             "return LuaNetProto.Serialize({fields = '$l,w'}, {l = l})";
    for (const auto& [count, result] : {std::pair{32767, "true"}, {32768, "false"}, {40000, "false"}}) {
        std::string chunk = list;
        chunk.replace(chunk.find('N'), 1, std::to_string(count));
        EXPECT_EQ(Run(chunk), result) << count;
    }
    EXPECT_EQ(Run("return LuaNetProto.Serialize({fields = 's,n'}, {s = string.rep('x', 40000)})"), "false");
}

TEST_F(LuaNetProtoTest, AShortMessageReadsNilWhereAValueDoesNotFitAndGoesOn)
{
    const auto read = [this](std::vector<uint8_t> bytes, std::string_view chunk) {
        FastestBinaryReader reader{std::span<const uint8_t>(bytes)};
        LuaNetProto::BeginRead(&reader);
        std::string result = Run(chunk);
        LuaNetProto::EndRead();
        return result;
    };
    EXPECT_EQ(read({1, 2, 3}, "local r = LuaNetProto.Deserialize({fields = 'a,b,c,tuw'}) "
                              "return tostring(r.a) .. ' ' .. r.b .. ' ' .. r.c"),
              "nil 513 3");
    // A text's count is read even when the text is not all there.
    EXPECT_EQ(read({5, 0, 'A'}, "local r = LuaNetProto.Deserialize({fields = 's,w,nw'}) return tostring(r.s) .. r.w"),
              "nil65");
    // A list ends at the message's end, whatever its count says.
    EXPECT_EQ(read({3, 0, 7}, "local r = LuaNetProto.Deserialize({{fields = 'x,y,wt'}, fields = '$l,1'}) "
                              "return #r.l .. ' ' .. r.l[1].x .. ' ' .. tostring(r.l[1].y)"),
              "1 7 nil");
    EXPECT_EQ(log.Take("shorter than its list \"l\" said: it held 1 of the 3 records"), 1);
}

TEST_F(LuaNetProtoTest, ReadsBytesWorkedOutByHandByTypeLetter)
{
    // An unsigned 64-bit count, a text padded with a zero, and records by the first and the last letters of a slot.
    const std::vector<uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                        3,    0,    'a',  'b',  0,    7,    0xFE, 0xFF};
    FastestBinaryReader reader{std::span<const uint8_t>(bytes)};
    LuaNetProto::BeginRead(&reader);
    EXPECT_EQ(Run("local r = LuaNetProto.Deserialize({[10] = {fields = 'x,w'}, [22] = {fields = 'y,v'}, "
                  "fields = 'big,name,first,last,qnam'}) "
                  "return tostring(r.big) .. ' ' .. r.name .. ' ' .. #r.name .. ' ' .. r.first.x .. ' ' .. r.last.y"),
              "1.844674407371e+19 ab 2 7 -2");
    LuaNetProto::EndRead();
}

TEST_F(LuaNetProtoTest, AListEndsAtTheMessagesEndAndSaysSoOnce)
{
    // A record that holds a list of its own kind, as a tree of items would.
    const std::string_view tree = "local node = {fields = 'x,$sub,t1'} node[1] = node ";
    struct Case {
        std::vector<uint8_t> bytes;
        std::string_view chunk;
        std::string_view read;
        int cuts;
        /// The list that the line names: the first that the message cut short.
        std::string_view named = {};
    };
    const Case cases[] = {
        // 32,767 records declared and two there, the second's own list cut as well: one line for the message.
        {{0xFF, 0x7F, 5, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0xFF, 0x7F},
         "local r = LuaNetProto.Deserialize({node, fields = '$l,1'}) "
         "return #r.l .. ' ' .. r.l[1].x .. ' ' .. #r.l[1].sub .. ' ' .. r.l[2].x .. ' ' .. #r.l[2].sub",
         "2 5 0 6 0",
         1,
         "list \"sub\" said: it held 0 of the 32767 records"},
        // One byte left that no record can take: the record that began there is read, and no more.
        {{0xFF, 0x7F, 9},
         "local r = LuaNetProto.Deserialize({node, fields = '$l,1'}) "
         "return #r.l .. ' ' .. tostring(r.l[1].x)",
         "1 nil",
         1},
        {{4, 0, 1, 2, 3},
         "local r = LuaNetProto.Deserialize({fields = '$l,w'}) return table.concat(r.l, ' ')",
         "1 2 3",
         1},
        // A record of nothing but a list takes the list's count.
        {{0xFF, 0x7F},
         "return #LuaNetProto.Deserialize({{{fields = 'a,z'}, fields = '$s,1'}, fields = '$l,1'}).l",
         "0",
         1},
        // Records that take no bytes are all there at the end, as they were written; and a whole list says nothing.
        {{3, 0}, "return #LuaNetProto.Deserialize({{fields = 'a,z'}, fields = '$l,1'}).l", "3", 0},
        {{2, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0},
         "local r = LuaNetProto.Deserialize({node, fields = '$l,1'}) return #r.l .. ' ' .. r.l[2].x",
         "2 2",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        FastestBinaryReader reader{std::span<const uint8_t>(c.bytes)};
        LuaNetProto::BeginRead(&reader);
        EXPECT_EQ(Run(std::string(tree) + std::string(c.chunk)), c.read);
        LuaNetProto::EndRead();
        EXPECT_TRUE(log.Contains(c.named));
        EXPECT_EQ(log.Take("the message was shorter than its list"), c.cuts);
    }
}

TEST_F(LuaNetProtoTest, AHostileMessageMakesNoMoreThanItsBytesCanHold)
{
    // Each record begins a list of 32,767 of its own kind, down to the end of fifty bytes.
    std::vector<uint8_t> bytes{0xFF, 0x7F};
    while (bytes.size() + 6 <= 50) {
        bytes.insert(bytes.end(), {1, 0, 0, 0, 0xFF, 0x7F});
    }
    FastestBinaryReader reader{std::span<const uint8_t>(bytes)};
    LuaNetProto::BeginRead(&reader);
    // Kilobytes of the script machine's memory that the message read takes.
    const std::string taken = Run(R"(
        local node = {fields = 'x,$sub,t1'} node[1] = node
        collectgarbage('stop')
        local before = collectgarbage('count')
        local r = LuaNetProto.Deserialize({node, fields = '$l,1'})
        local taken = collectgarbage('count') - before
        collectgarbage('restart')
        local depth = 0
        while r and #r.l > 0 do depth, r = depth + 1, {l = r.l[1].sub} end
        return depth .. ' ' .. (taken < 16 and 'small' or taken))");
    LuaNetProto::EndRead();
    EXPECT_EQ(taken, "8 small");
    EXPECT_EQ(log.Take("shorter than its list"), 1);
}

TEST_F(LuaNetProtoTest, ADefinitionThatAScriptChangesIsReadAfresh)
{
    // Each walk takes the fields as they stand: a letter changed (the text as long as before), the nested definition's
    // own fields changed, and a name changed.
    EXPECT_THAT(Written(R"(
        local item = {fields = 'v,w'}
        local def = {item, fields = 'a,$l,w1'}
        LuaNetProto.Serialize(def, {a = 1, l = {{v = 2}}})
        def.fields = 'a,$l,u1'
        item.fields = 'v,u'
        LuaNetProto.Serialize(def, {a = 3, l = {{v = 4}}})
        def.fields = 'b,w'
        return LuaNetProto.Serialize(def, {a = 5, b = 6})
    )"),
                ElementsAre(1, 1, 0, 2, 3, 0, 1, 0, 4, 0, 6));
    EXPECT_EQ(
        Run("local def = {fields = 'a,t'} local before = LuaNetProto.Create(def) def.fields = 'b,n' "
            "local after = LuaNetProto.Create(def) return before.a .. tostring(after.a) .. '[' .. after.b .. ']'"),
        "0nil[]");
    const std::vector<uint8_t> bytes{5, 0, 0, 0, 5, 0, 0, 0};
    FastestBinaryReader reader{std::span<const uint8_t>(bytes)};
    LuaNetProto::BeginRead(&reader);
    EXPECT_EQ(Run("local def = {fields = 'a,t'} local before = LuaNetProto.Deserialize(def) def.fields = 'a,b,ww' "
                  "local after = LuaNetProto.Deserialize(def) return before.a .. ' ' .. after.a .. ' ' .. after.b"),
              "5 5 0");
    LuaNetProto::EndRead();
}

TEST_F(LuaNetProtoTest, SendsAWholeClientFrame)
{
    EXPECT_EQ(Run("return LuaNetProto.GetNetProtoVersionCS()"), "0");
    LuaNetProto::glue().ProtocolVersion = 15;
    EXPECT_EQ(Run("return LuaNetProto.GetNetProtoVersionCS()"), "15");

    EXPECT_EQ(Run("return LuaNetProto.SendRawMessage({fields = 'a,b,w'}, {}, 37059)"), "true");
    EXPECT_EQ(Run("return LuaNetProto.SendRawMessage({fields = 'a,b,ww'}, {a = 200, b = 100}, 65536 + 2)"), "true");
    ASSERT_EQ(frames.size(), 2U);
    EXPECT_THAT(frames[0], ElementsAre(7, 0, 0, 0, 0xC3, 0x90, 0));
    EXPECT_THAT(frames[1], ElementsAre(9, 0, 0, 0, 2, 0, 44, 200, 100));
    EXPECT_TRUE(masked);

    // The send leaves no writer behind.
    EXPECT_EQ(Run("LuaNetProto.BeginWrite() LuaNetProto.SendRawMessage({fields = 'a,b,w'}, {}, 1) "
                  "return LuaNetProto.Serialize({fields = 'a,t'}, {a = 1})"),
              "false");
    EXPECT_EQ(Run("LuaNetProto.BeginWrite() return LuaNetProto.Serialize({fields = 'a,t'}, {a = 1})"), "true");

    LuaNetProto::glue().SendBytes = [](std::span<uint8_t>, bool) { return false; };
    EXPECT_EQ(Run("return LuaNetProto.SendRawMessage({fields = 'a,t'}, {a = 1}, 1)"), "false");
    EXPECT_EQ(Run("local l = {} for i = 1, 40000 do l[i] = 0 end "
                  "return LuaNetProto.SendRawMessage({fields = '$a,w'}, {a = l}, 1)"),
              "false");
    EXPECT_EQ(log.Take("too long"), 1);
}

TEST_F(LuaNetProtoTest, AScriptHandleCallsItsTablesFunctionsAndLogsTheirErrors)
{
    Run("script = {hit = function() hits = (hits or 0) + 1 end, fail = function() error('broken') end, value = 3}");
    L.GetGlobal("script");
    TansyLua::TansyScriptLite handle(L, L.L_Ref(NativeLuaState::kRegistryIndex));
    for (const char* name : {"hit", "value", "missing", ""}) {
        handle.Action(name);
    }
    EXPECT_EQ(Run("return hits"), "1");

    const int32_t top = L.GetTop();
    handle.Action("fail");
    EXPECT_EQ(L.GetTop(), top);
    EXPECT_EQ(log.Count("stack traceback"), 1);
    EXPECT_EQ(log.Take("broken"), 1);
    // Nothing has been given a way to push host objects.
    handle.Action("hit", nullptr, [] {});
    EXPECT_EQ(log.Take("nothing pushes host objects"), 1);

    handle.Dispose();
    handle.Action("hit");
    EXPECT_EQ(Run("return hits"), "1");
}

} // namespace
} // namespace OrvenKit
