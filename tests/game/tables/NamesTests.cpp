#include "TableTest.h"
#include "game/tables/system/Names.h"

namespace DBConfig {
namespace {

using NameRule = Testing::KitTest;

TEST_F(NameRule, TrimsANameAndFindsWhatNoNameMayBe)
{
    LoadTables({{"Global", "id,clint_value_2\nNameLength,2 6\nGuild_nameLength,4 8"}});
    struct Case {
        std::string_view typed;
        std::string_view boundsKey;
        std::string_view name;
        Names::Fault fault;
    };
    using enum Names::Fault;
    for (const Case& c : {
             Case{"  Wren\t", Names::kPlayerBounds, "Wren", None},
             Case{"", Names::kPlayerBounds, "", Empty},
             Case{"   ", Names::kPlayerBounds, "", Empty},
             // An ideographic space, a space of no width and a line break show as nothing too.
             Case{"\u3000\u200B\n", Names::kPlayerBounds, "", Empty},
             Case{"W", Names::kPlayerBounds, "W", BadLength},
             Case{"Wren Oak", Names::kPlayerBounds, "Wren Oak", BadLength},
             Case{"Wren Oak", Names::kGuildBounds, "Wren Oak", None},
             Case{"Wren", Names::kGuildBounds, "Wren", None},
             Case{"Wre", Names::kGuildBounds, "Wre", BadLength},
             // Three ideographs count six; a seventh letter is one too many.
             Case{"风之子", Names::kPlayerBounds, "风之子", None},
             Case{"风之子a", Names::kPlayerBounds, "风之子a", BadLength},
             // Tags are letters like any other: the game shows them as typed.
             Case{"<b>W", Names::kPlayerBounds, "<b>W", None},
             Case{"Wr\ten", Names::kPlayerBounds, "Wr\ten", BadCharacter},
             Case{"Wr\x7F"
                  "en",
                  Names::kPlayerBounds,
                  "Wr\x7F"
                  "en",
                  BadCharacter},
             Case{"Wr\u202Een", Names::kPlayerBounds, "Wr\u202Een", BadCharacter},
             Case{"Wr\xFF"
                  "en",
                  Names::kPlayerBounds,
                  "Wr\xFF"
                  "en",
                  BadCharacter},
         }) {
        SCOPED_TRACE(c.typed);
        const Names::Checked checked = Names::Check(c.typed, c.boundsKey);
        EXPECT_EQ(checked.name, c.name);
        EXPECT_EQ(checked.fault, c.fault);
    }
}

TEST_F(NameRule, CountsAnIdeographTwiceAndACharacterOfTwoUnitsTwice)
{
    EXPECT_EQ(Names::Length("ab风"), 4);
    EXPECT_EQ(Names::Length("é"), 1);
    EXPECT_EQ(Names::Length("\U0001F600"), 2);
}

} // namespace
} // namespace DBConfig
