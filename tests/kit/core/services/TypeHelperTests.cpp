/*
 * Checks how type names and method signatures written as text are resolved to script types and
 * methods. Names go through aliases and namespaces to a type, signatures are cut into strings, and
 * the last test joins the two by choosing a method whose types fit the parsed parts.
 */
#include "engine/core/Text.h"
#include "kit/core/services/types/ScriptType.h"
#include "kit/core/services/types/TypeHelper.h"
#include "support/kit/KitTest.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

#include <typeinfo>

namespace OrvenKit {
namespace {

using TypeNames = Testing::KitTest;

TEST_F(TypeNames, ResolveInBothSyntaxes)
{
    TypeHelper types;
    EXPECT_EQ(types.ParseFullTypeName("List<Int32>"), nullptr);
    types.AddNamespace("System.Collections.Generic");
    types.AddNamespace("OrvenKit");
    // The family must be cached before the lookups below, whose results are dereferenced at once.
    // It also brings in PatchSystem, which is derived from Behaviour.
    TypeHelper::CacheTypeFamily(ScriptType::Of(TypeOf<Behaviour>()), true);
    EXPECT_TRUE(TypeHelper::AddAlias("Script", *types.FindType("Behaviour")));
    EXPECT_FALSE(TypeHelper::AddAlias("int", *types.FindType("Behaviour")));

    // Both the angle brackets and the form with a backtick and a count give the same short name,
    // with aliases resolved and spaces dropped. An empty expectation stands for no type: a missing
    // bracket or argument, or a count that does not match, as in one announced and two given.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"int", "Int32"},
        {"System.Int32", "Int32"},
        {"Void", "Void"},
        {"int[]", "Int32[]"},
        {"Script", "Behaviour"},
        {"PatchSystem", "PatchSystem"},
        {"Dictionary< String , List< int > >", "Dictionary<String,List<Int32>>"},
        {"Dictionary`2[System.String,List`1[Behaviour]]", "Dictionary<String,List<Behaviour>>"},
        {"List<>", ""},
        {"List<int", ""},
        {"List<int,int>", ""},
        {"List`1[int,int]", ""},
        {"List`x[int]", ""},
        {"Dictionary<,int>", ""},
        {"", ""},
    };
    for (const auto& [name, expected] : cases) {
        const ScriptType* type = types.ParseFullTypeName(name);
        EXPECT_EQ(type != nullptr ? type->shortName : "", expected) << name;
    }
    // Compares pointers, so both spellings must lead to the same type object.
    EXPECT_EQ(types.ParseFullTypeName("List<int>"), types.FindType("List<Int32>"));
    EXPECT_EQ(ScriptType::Of(typeid(uint16_t)), types.FindType("ushort")) << "a host type is named as scripts name it";
    EXPECT_TRUE(ScriptType::Find(std::string(TypeOf<SceneObject>().fullName())));
    EXPECT_FALSE(ScriptType::Find("SceneObject")) << "a host type is found by its full name alone";
    EXPECT_TRUE(TypeHelper::IsBaseOn(*types.FindType("PatchSystem"), *types.FindType("Script")));
}

TEST(Signatures, AreCutIntoTheirParts)
{
    // The parts are return type, method, generic arguments and parameter types, joined by bars.
    // Parameter names are dropped, and a comma inside a parameter's own brackets does not split
    // it.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"A.Table Tool.Read( string table )", "A.Table|Tool.Read||string"},
        {"Foo(int)", "|Foo||int"},
        {"Foo(int a, bool b)", "|Foo||int;bool"},
        {" void Foo", "void|Foo||"},
        {"T Get<T, U>(Dictionary<int,string> a, int b)", "T|Get|T;U|Dictionary<int,string>;int"},
        {"Foo<List<int>>", "|Foo|List<int|"},
        {"void Foo<A,B(int", "void|Foo|A|"},
        {"Foo<,>(a,b)", "|Foo||a;b"},
    };
    for (const auto& [text, expected] : cases) {
        const MethodSignature parsed = MethodSignature::Parse(text).value();
        const std::array parts{parsed.returnType, parsed.methodName, Text::Join(parsed.genericArguments, ";"),
                               Text::Join(parsed.arguments, ";")};
        EXPECT_EQ(Text::Join(parts, "|"), expected);
    }
    EXPECT_FALSE(MethodSignature::Parse(" \t"));
    EXPECT_EQ(MemberSignature::Parse("  int \t count ")->memberName, "count");
    EXPECT_FALSE(MemberSignature::Parse("count "));
}

TEST_F(TypeNames, TheFirstOverloadThatFitsIsSelected)
{
    const TypeHelper types;
    const ScriptType* integer = types.FindType("int");
    const std::vector<ScriptMethod> methods{{"Get", integer, {{.genericIndex = 0}}, 1},
                                            {"Get", integer, {{integer}}},
                                            {"Get", types.FindType("void"), {{types.FindType("string")}}}};
    // A bare name skips the generic method and takes the first other one. Empty parentheses set no
    // condition, so "void Get()" is decided by its return type. For the generic method, bool fills
    // the parameter, so passing an int does not fit.
    for (const auto& [text, index] : {std::pair{"Get", 1},
                                      {"void Get()", 2},
                                      {"Get(string)", 2},
                                      {"Get<bool>(bool)", 0},
                                      {"Get<bool>(int)", -1},
                                      {"Nothing Get(int)", -1}}) {
        const ScriptMethod* method = types.SelectMethod(methods, *MethodSignature::Parse(text));
        EXPECT_EQ(method != nullptr ? method - methods.data() : -1, index) << text;
    }
}

} // namespace
} // namespace OrvenKit
