/*
 * Writes small configuration files in XML and binary form, loads them and checks the properties
 * found. Helpers build both forms from short descriptions, and the fixture's load functions put
 * them in a folder for the one ConfigFile that the tests query. The tests cover path lookup,
 * inheritance, conversion between types and the messages it logs, damaged input, and which file is
 * chosen when several share a name.
 */
#include "kit/base/data/ConfigFile.h"

#include <sstream>

#include "engine/core/Bytes.h"
#include "kit/base/data/FastBinaryStreams.h"
#include "support/kit/KitTest.h"

namespace OrvenKit {
namespace {

using DataType = ConfigProperty::DataType;

std::string Property(std::string_view name, std::string_view type, std::string_view value)
{
    return fmt::format(R"(<g nodeType="nodeProperty"><p name="{}" type="{}" value="{}"/></g>)", name, type, value);
}

std::string Node(std::string_view name, std::string_view content)
{
    return fmt::format(R"(<n nodeType="childNode" name="{}">{}</n>)", name, content);
}

std::string Document(std::string_view nodes)
{
    return fmt::format("<config>{}</config>", nodes);
}

/// The binary form of its arguments. A text is a name, with a 32-bit length.
std::string Binary(const auto&... fields)
{
    std::ostringstream stream;
    FastBinaryWriter writer(stream);
    // Numbers are written in their own width, enum values as 32 bits, and anything else as a text
    // with its length. The argument types therefore fix the layout: int16_t{2} gives a two-byte
    // length where a plain 2 would give four.
    const auto write = [&]<class T>(const T& field) {
        if constexpr (std::is_arithmetic_v<T>) {
            writer.Write(field);
        } else if constexpr (std::is_enum_v<T>) {
            writer.Write(static_cast<int32_t>(field));
        } else {
            writer.Write(static_cast<int32_t>(std::strlen(field)));
            writer.WriteBytes(AsBytes(field));
        }
    };
    (write(fields), ...);
    return stream.str();
}

class ConfigFiles : public Testing::KitTest {
protected:
    // The upper-case extension has to be recognized as XML too.
    bool LoadXml(std::string_view nodes) { return config.Load(folder.Write("Config.XML", Document(nodes))); }
    bool LoadBinary(std::string_view bytes) { return config.Load(folder.Write("Config.par", bytes)); }

    ConfigFile config;
};

TEST_F(ConfigFiles, FindsPropertiesByFullAndRelativePath)
{
    ASSERT_TRUE(LoadXml(Node("Root", Node("Pool", Property("interval", "float", "2.5"))) +
                        Node("Other", Property("interval", "float", "7"))));
    // The doubled dot counts as one separator.
    EXPECT_EQ(config.GetFloat("Root..Pool.interval"), 2.5f);
    // The second argument makes the lookup ignore case; without it the same path finds nothing, as
    // the loop below shows.
    EXPECT_EQ(config.GetFloat("Root.Pool.INTERVAL", true), 2.5f);
    for (const char* path : {"Root.Pool.INTERVAL", "root.Pool.interval", "interval", "Root.", ".", ""}) {
        EXPECT_EQ(config.Find(path), nullptr) << path;
    }
    {
        // While this object lives, names are looked up under Root.Pool first and then from the
        // top, so Other.interval is still found. Its destructor restores the empty path.
        const ConfigFile::ScopedPath section(config, "Root.Pool");
        EXPECT_EQ(config.GetFloat("interval"), 2.5f);
        EXPECT_EQ(config.GetFloat("Other.interval"), 7);
    }
    EXPECT_EQ(config.currentPath(), "");
}

TEST_F(ConfigFiles, FollowsInheritanceButNotInCircles)
{
    const auto inherits = [](std::string_view base) { return Property("[inherit]", "string", base); };
    // A inherits from C, C from B and B from A. Looking up x in C goes through B to A, while y is
    // found nowhere and the search has to end after one round.
    ASSERT_TRUE(LoadXml(Node("Root", Node("A", Property("x", "int", "1") + inherits("Root.C")) +
                                         Node("B", inherits("Root.A")) + Node("C", inherits("Root.B")))));
    EXPECT_EQ(config.GetInt("Root.C.x"), 1);
    EXPECT_EQ(config.Find("Root.C.y"), nullptr);
}

TEST_F(ConfigFiles, ConvertsWithAWarningAndReportsWhatItCannot)
{
    ASSERT_TRUE(LoadXml(Node("R", Property("f", "float", "2.9") + Property("s", "string", "TRUE") +
                                      Property("u", "unsigned int", "4294967295") + Property("b", "bool", "True") +
                                      Property("spaced", "string", " true"))));
    EXPECT_TRUE(config.GetBool("R.b"));
    EXPECT_EQ(config.GetString("R.s"), "TRUE");
    EXPECT_EQ(config.GetString("R.missing"), "");
    // Reading a value as its own type logs nothing, and neither does a missing string.
    EXPECT_EQ(log.Count("R."), 0);

    // The fraction is cut off, not rounded, so 2.9 gives 2.
    EXPECT_EQ(config.GetInt("R.f"), 2);
    // The largest unsigned value keeps its bits and so turns into -1.
    EXPECT_EQ(config.GetInt("R.u"), -1);
    EXPECT_EQ(config.GetInt("R.b"), 1);
    EXPECT_EQ(log.Take(" to int..."), 3);
    EXPECT_TRUE(config.GetBool("R.s"));
    EXPECT_TRUE(config.GetBool("R.u"));
    EXPECT_EQ(log.Take(" to bool..."), 2);

    // A float is not converted to bool even though it is not zero; the result is false with a
    // message.
    EXPECT_FALSE(config.GetBool("R.f"));
    EXPECT_EQ(log.Take("Can't convert R.f to bool type!"), 1);
    // Case does not matter in a text read as bool, but the leading space does.
    EXPECT_FALSE(config.GetBool("R.spaced"));
    EXPECT_EQ(log.Take("Can't convert R.spaced to bool type!"), 1);
    EXPECT_EQ(config.GetInt("R.s"), 0);
    EXPECT_EQ(log.Take("Can't convert R.s to int type!"), 1);
    // An unsigned value is not converted to float: it counts as a mismatch and gives 0.
    EXPECT_EQ(config.GetFloat("R.u"), 0);
    EXPECT_EQ(log.Take("PropertyR.u not found or type mismatch"), 1);
    EXPECT_EQ(config.GetInt("R.missing"), 0);
    EXPECT_EQ(log.Take("PropertyR.missing not found"), 1);
}

TEST_F(ConfigFiles, ABadValueIsZeroAndABadTypeEndsItsNode)
{
    // The vector lacks v1, which becomes 0 while the other two parts are kept.
    const std::string vector = R"(<g nodeType="nodeProperty"><p name="v" type="vector3" v0="1" v2="3"/></g>)";
    // The type names are case-sensitive, so "Int" is unknown and ends the node: a is kept, c is
    // lost, and the nodes and properties after Cut still load.
    const std::string cutShort = Property("a", "int", "1") + Property("b", "Int", "2") + Property("c", "int", "3");
    ASSERT_TRUE(LoadXml(
        Node("R", Node("Cut", cutShort) + vector + Property("i", "int", "1.5") + Property("t", "bool", "true "))));
    EXPECT_EQ(*config.Find("R.v")->As<Vector3>(), Vector3(1, 0, 3));
    EXPECT_EQ(config.GetInt("R.i"), 0);
    EXPECT_EQ(config.GetInt("R.Cut.a"), 1);
    EXPECT_EQ(config.Find("R.Cut.c"), nullptr);
    EXPECT_EQ(log.Take("Invalid vector3 in XML file!"), 1);
    EXPECT_EQ(log.Take("Invalid integer in XML file!"), 1);
    EXPECT_FALSE(*config.Find("R.t")->As<bool>());
    EXPECT_EQ(log.Take("Invalid boolean data in XML file!"), 1);

    // At the top level the same cut-off node makes the whole load fail, though it did not inside
    // R.
    EXPECT_FALSE(LoadXml(Node("Cut", cutShort)));
    EXPECT_EQ(log.Take("Invalid property type."), 2);
    EXPECT_FALSE(LoadXml(Node("Empty", "")));
    EXPECT_FALSE(LoadXml(""));
    EXPECT_FALSE(LoadXml("<open>"));
    // Documents without a property fail quietly; only the malformed one logs this message.
    EXPECT_EQ(log.Take("load xml failed! path:"), 1);
}

TEST_F(ConfigFiles, ReadsTheBinaryForm)
{
    // A node is its name, its number of children, its number of properties, then the properties
    // and the children. The unknown type 99 has no value and is skipped, and the child with an
    // empty name ends right after that name. Next announces far more children than follow, and the
    // end of the file ends them.
    ASSERT_TRUE(LoadBinary(
        Binary("Root", 2, 3, "s", DataType::STRING, int16_t{2}, 'h', 'i', "odd", 99, "v", DataType::VECTOR2, 1.0, 2.0) +
        Binary("") + Binary("A", 0, 2, "f", DataType::FLOAT, 0.5, "b", DataType::Bool, true) +
        Binary("Next", INT32_MAX, 1, "i", DataType::INT, -7)));
    EXPECT_EQ(config.GetString("Root.s"), "hi");
    EXPECT_EQ(*config.Find("Root.v")->As<Vector2>(), Vector2(1, 2));
    EXPECT_EQ(config.GetFloat("Root.A.f"), 0.5f);
    EXPECT_TRUE(config.GetBool("Root.A.b"));
    EXPECT_EQ(config.GetInt("Next.i"), -7);
    EXPECT_TRUE(LoadBinary(""));
}

TEST_F(ConfigFiles, RefusesADamagedBinaryFile)
{
    std::string bottomless;
    // Each node announces one child, so a reader that recursed without a limit would go 100000
    // calls deep.
    for (int level = 0; level < 100000; ++level) {
        bottomless += Binary("n", 1, 0);
    }
    // Impossible name lengths, counts and string lengths must be refused before they are used to
    // reserve room or to loop.
    for (const std::string& bytes : {Binary(INT32_MAX), Binary(-1), Binary("n", -1, 0), Binary("n", 0, INT32_MAX),
                                     Binary("n", 0, 1, "s", DataType::STRING, int16_t{-1}), bottomless}) {
        EXPECT_THROW(LoadBinary(bytes), std::out_of_range);
    }
}

TEST_F(ConfigFiles, TakeTwoHundredAndFiftySevenLevelsOfNodesButNoMore)
{
    // Builds a chain in which every node but the last has one child, so nested(257) is 257 nodes
    // deep.
    const auto nested = [](int levels) {
        std::string bytes;
        for (int level = 1; level < levels; ++level) {
            bytes += Binary("n", 1, 0);
        }
        return bytes + Binary("n", 0, 0);
    };
    EXPECT_TRUE(LoadBinary(nested(257)));
    EXPECT_THROW(LoadBinary(nested(258)), std::out_of_range);
}

TEST_F(ConfigFiles, PrefersXmlToBinaryAndTheDiskToThePackage)
{
    const auto xml = [](std::string_view x) { return Document(Node("R", Property("x", "int", x))); };
    const auto binary = [](int32_t x) { return Binary("R", 0, 1, "x", DataType::INT, x); };
    // Takes a name without its extension, so the loader has to choose the file. A failed load
    // gives 0, which no file here contains.
    const auto load = [&](std::string_view name) { return config.Load(folder / name) ? config.GetInt("R.x") : 0; };
    // Each file holds its own number, so the value read tells which one was chosen.
    RestartWithPackage({{"Both.xml", xml("1")},
                        {"Both.par", binary(2)},
                        {"Binary.par", binary(3)},
                        {"Empty.par", ""},
                        {"Damaged.par", "x"}});

    EXPECT_EQ(load("Both"), 1);
    EXPECT_EQ(load("Binary"), 3);
    // The binary file on disk now hides the packaged one of the same name, and the XML file
    // written next hides both.
    folder.Write("Binary.par", binary(4));
    EXPECT_EQ(load("Binary"), 4);
    folder.Write("Binary.xml", xml("5"));
    EXPECT_EQ(load("Binary"), 5);
    // Loaded by name, an empty or damaged packaged file fails with one message instead of
    // succeeding or throwing.
    for (const char* name : {"Missing", "Empty", "Damaged"}) {
        EXPECT_EQ(load(name), 0);
        EXPECT_EQ(log.Take(fmt::format("Load {} failed!", folder / name)), 1);
    }
    log.Clear();
}

} // namespace
} // namespace OrvenKit
