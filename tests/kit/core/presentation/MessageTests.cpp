/*
 * Checks how a line of text becomes a list of typed message values, with or without a list of type
 * names to steer it. A table of cases drives one loop, which compares the parsed list and the
 * logged complaint. The last test covers an entity skin that has no owner.
 */
#include "kit/core/presentation/Message.h"
#include "support/kit/KitTest.h"

using namespace OrvenKit;
using namespace OrvenKit::Game;
using DT = Message::DataType;

namespace {

class Messages : public Testing::KitTest {};

TEST_F(Messages, ParseTextIntoTypedValuesByTheirSpellingOrByATypeList)
{
    using Pair = std::pair<DT, Message::Value>;
    struct Case {
        std::string_view source;
        std::string_view format;
        std::vector<Pair> expected;
        std::string_view logged;
    };
    // Without a format the spelling decides: 1e5 stays a string, and 1.2.3 stops the parse, so the
    // 9 after it is lost while the values before it are kept. With a format, the shorter of the
    // two lists sets the length: "1 2 3" with "i f" gives two values, "1" with "i f s" gives one.
    // After "..." the spelling decides again, and for a bool 2 counts as true.
    const Case cases[] = {
        {"true,12;1.5", "", {{DT::Bool, true}, {DT::Integer, 12}, {DT::Float, 1.5F}}, ""},
        {"-3 word", "", {{DT::Integer, -3}, {DT::String, std::string("word")}}, ""},
        {"1e5", "", {{DT::String, std::string("1e5")}}, ""},
        {"FALSE 4 1.2.3 9", "", {{DT::Bool, false}, {DT::Integer, 4}}, "Invalid paramter: 1.2.3"},
        {"a, b;c", "S", {{DT::String, std::string("a, b;c")}}, ""},
        {"7", "uint", {{DT::UnsignedInteger, 7U}}, ""},
        {"-7", "uint", {}, "parse parameter failed: [-7]"},
        {"5 x 2.5 true",
         "int ...",
         {{DT::Integer, 5}, {DT::String, std::string("x")}, {DT::Float, 2.5F}, {DT::Bool, true}},
         ""},
        {"2 0", "b, Bool", {{DT::Bool, true}, {DT::Bool, false}}, ""},
        {"1 2 3", "i f", {{DT::Integer, 1}, {DT::Float, 2.0F}}, ""},
        {"1", "i f s", {{DT::Integer, 1}}, ""},
        {"1 2", "i x", {{DT::Integer, 1}}, "Invalid typename list! [i x]"},
        {"yes", "b", {}, "parse bool value failed!"},
    };
    for (const Case& each : cases) {
        // Starts with an old entry, so a parse that appended to the list, or failed without
        // clearing it, would show up in the comparison.
        Message::Params params{{DT::String, std::string("stale")}};
        Message::ParseParams(params, each.source, each.format);
        EXPECT_EQ(params, each.expected) << each.source << " / " << each.format;
        if (!each.logged.empty()) {
            EXPECT_GE(log.Take(each.logged), 1) << each.source;
        }
    }
    // What led to the failures above.
    for (const std::string_view cause :
         {"parse int value failed!", "parse uint value failed!", "Invalid msg param type!",
          "parse parameter failed: [2]", "parse parameter failed: [yes]"}) {
        EXPECT_GE(log.Take(cause), 1) << cause;
    }

    Message::Params kept{{DT::Integer, 1}};
    Message::ParseParams(kept, "", "");
    EXPECT_EQ(kept.size(), 1U) << "an empty source leaves the list as it was";
    // A null list is allowed: the call has nowhere to put the values and just has to return.
    Message::ParseParams(nullptr, "1 2");
}

TEST_F(Messages, AnEntitysSkinWithoutAnOwnerHasNoMaterials)
{
    const EntitySkin skin;
    EXPECT_FALSE(skin.GetRootModelInfoCache());
    EXPECT_TRUE(skin.GetMaterialsCache().empty());
}

} // namespace
