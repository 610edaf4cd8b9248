#include "engine/core/types/Codec.h"
#include "engine/scene/SceneObject.h"
#include "kit/core/lua/state/LuaDiagnostics.h"
#include "kit/core/lua/values/LuaReferences.h"
#include "kit/core/lua/values/ObjectCache.h"
#include "support/kit/LuaTest.h"

namespace OrvenKit {
namespace {

using LuaValues = Testing::LuaTest;

struct Token {};

TEST_F(LuaValues, FunctorsPassTypedArgumentsAndEndWithTheMachine)
{
    Run("Tools = {Text = {Join = function(a, b, c) return a .. b .. tostring(c) end, Fail = error}}");
    LuaFunctor join = LuaFunctor::Find(L, "Tools.Text.Join");
    const std::string longText = std::string(20'000, 'a') + "长";
    EXPECT_EQ(join.RInvoke<std::string>(longText, 2.5F, true), longText + "2.5true");
    EXPECT_FALSE(LuaFunctor::Find(L, "Tools.Absent.Join"));

    const LuaFunctor fail = LuaFunctor::Find(L, "Tools.Text.Fail");
    EXPECT_EQ(fail.RInvoke<int32_t>("it failed"), 0);
    EXPECT_EQ(log.Take("it failed"), 1);
    EXPECT_EQ(L.GetTop(), 0);

    LuaDelegate<std::function<void()>> subscription{join, [] {}};
    subscription.Dispose();
    EXPECT_FALSE(join.Invoke(1, 2));
    Reopen();
    EXPECT_FALSE(fail.Invoke("into the next machine"));
}

TEST_F(LuaValues, AHostObjectIsOneUserdataThatKeepsItAlive)
{
    Run("function Keep(object) local same = rawequal(kept, object); kept = object; return same end "
        "function Kept() return kept end");
    const LuaFunctor keep = LuaFunctor::Find(L, "Keep");
    const LuaFunctor kept = LuaFunctor::Find(L, "Kept");
    Shared<Token> token = MakeShared<Token>();
    const Weak<Token> watch = token;
    EXPECT_FALSE(keep.RInvoke<bool>(token));
    EXPECT_TRUE(keep.RInvoke<bool>(token));
    token = nullptr;
    GC(L, LuaBinder::LUA_GC::Collect);
    EXPECT_EQ(kept.RInvoke<Shared<Token>>(), watch.Lock());
    EXPECT_TRUE(watch);
    EXPECT_THROW(kept.RInvoke<Ref<SceneObject>>(), LuaError);
    EXPECT_EQ(Run("return getmetatable(kept)"), "false");

    const Ref<SceneObject> object = SceneObject::Create("kept");
    keep.Invoke(object);
    GC(L, LuaBinder::LUA_GC::Collect);
    EXPECT_FALSE(watch);
    EXPECT_EQ(kept.RInvoke<Ref<SceneObject>>(), object);
    DestroyNow(object);
    EXPECT_FALSE(kept.RInvoke<Ref<SceneObject>>());
    keep.Invoke(object);
    EXPECT_EQ(Run("return kept"), "nil");

    // Another object may come where the destroyed one was, and is another userdata.
    RunFrames(1);
    const Ref<SceneObject> next = SceneObject::Create("next");
    keep.Invoke(next);
    EXPECT_EQ(kept.RInvoke<Ref<SceneObject>>(), next);
}

TEST_F(LuaValues, ACollectorCallbackRunsOnceAndIsNoHostObject)
{
    std::vector<const void*> collected;
    const auto note = [&](const void* table) { collected.push_back(table); };
    L.NewTable();
    const void* identity = L.ToObject(-1);
    EXPECT_TRUE(ObjectCache::AddGCCallback(L, -1, note, true));
    EXPECT_FALSE(ObjectCache::AddGCCallback(L, -1, note, true));
    L.RawGetField(-1, "<gc_callback>");
    EXPECT_FALSE(LuaBinder::lua_toobject(L, -1));
    L.SetTop(0);
    GC(L, LuaBinder::LUA_GC::Collect);
    EXPECT_EQ(collected, std::vector{identity});
}

TEST_F(LuaValues, ConvertToTheShapeThatIsAskedFor)
{
    struct Case {
        std::string source;
        const Shape& shape;
        Value expected;
    };
    const Case cases[] = {
        {"-2.9", Codec<int32_t>::kShape, -2},
        {"'12'", Codec<int32_t>::kShape, 12},
        {"true", Codec<float>::kShape, 1.0},
        {"3", Codec<std::string>::kShape, "3"},
        {"0", Codec<bool>::kShape, false},
        {"-1", Codec<bool>::kShape, true},
        {"true", Codec<std::string>::kShape, "True"},
        {"2^31", Codec<Value>::kShape, 2147483648.0},
        {"{}", Codec<int32_t>::kShape, nullptr},
        {"'x'", Codec<int32_t>::kShape, nullptr},
        {"{b=2, a='x', c='', d={}, 5}", Codec<std::map<std::string, std::string>>::kShape,
         Value::Map{{"a", "x"}, {"b", "2"}}},
        {"{b=2, a=true, d={}}", Codec<std::map<std::string, Value>>::kShape, Value::Map{{"a", true}, {"b", 2.0}}},
    };
    for (const Case& c : cases) {
        L.Load("return " + c.source, "=case");
        L.Call(0, 1);
        EXPECT_EQ(LuaBinder::ReadObjectAsType(L, c.shape, -1), c.expected) << c.source;
    }
    EXPECT_EQ(log.Take("ReadObjectAsType failed"), 1);

    LuaBinder::PushObject(L, Value::Map{{"list", Value::List{1, "two"}}});
    L.SetGlobal("pushed");
    EXPECT_EQ(Run("return pushed.list[1] .. pushed.list[2]"), "1two");
}

TEST_F(LuaValues, TheFirstReadHookThatAnswersIsTheOneTaken)
{
    const auto answering = [](Value answer) {
        return [answer](NativeLuaState, int32_t, const Shape*) { return answer; };
    };
    LuaBinder::hooks().FP_ReadObject = {answering({}), answering("second"), answering("third")};
    L.PushInteger(4);
    EXPECT_EQ(LuaBinder::ReadObjectAsLuaType(L, -1), "second");
    LuaBinder::hooks().FP_ReadObject.clear();
    EXPECT_EQ(LuaBinder::ReadObjectAsLuaType(L, -1), 4);
}

TEST_F(LuaValues, ATableViewFollowsItsTableUntilItLeavesTheStack)
{
    L.PushNil();
    L.Load("return {7, size = 2}", "=view");
    L.Call(0, 1);
    LuaBinder::Table table(L, -1);
    L.Remove(1);
    EXPECT_EQ(table.ArrayGet(0, 1), 7);
    EXPECT_EQ(table.ArrayGet(1, 1), 1);
    EXPECT_FALSE(table.GetSubTable("size"));
    EXPECT_EQ(table.Get("size", 5), 2);
    EXPECT_EQ(table.Get("missing", 5), 5) << "a key the table lacks gives the default";
    L.PushValue(1);
    L.SetGlobal("kept");
    L.SetTop(0);
    EXPECT_EQ(table.Get("size", 5), 5);
    EXPECT_EQ(log.Take("invalid table!"), 1);

    // Once lost it stays lost, even should a table at the same address come onto the stack.
    L.GetGlobal("kept");
    EXPECT_EQ(table.Get("size", 5), 5);
    EXPECT_EQ(log.Take("invalid table!"), 1);
}

} // namespace
} // namespace OrvenKit
