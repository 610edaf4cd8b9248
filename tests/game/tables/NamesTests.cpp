#include "TableTest.h"
#include "game/tables/system/Names.h"

#include <utility>
#include <vector>

namespace DBConfig {
namespace {

using NameRule = Testing::KitTest;

TEST_F(NameRule, TrimsANameAndFindsWhatNoNameMayBe)
{
    LoadTables({{"Global", "id,clint_value_2\nNameLength,2 6\nGuild_nameLength,4 8"}});
    struct Case {
        std::string_view typed;
        std::string_view name;
        Names::Fault fault;
    };
    using enum Names::Fault;
    const std::pair<std::string_view, std::vector<Case>> bounds[] = {
        {Names::kPlayerBounds,
         {
             {"  Wren\t", "Wren", None},
             {"", "", Empty},
             {"   ", "", Empty},
             // An ideographic space, a space of no width and a line break show as nothing too.
             {"\u3000\u200B\n", "", Empty},
             {"W", "W", BadLength},
             {"Wren Oak", "Wren Oak", BadLength},
             // Three ideographs count six; a seventh letter is one too many.
             {"风之子", "风之子", None},
             {"风之子a", "风之子a", BadLength},
             // Tags are letters like any other: the game shows them as typed.
             {"<b>W", "<b>W", None},
             {"Wr\ten", "Wr\ten", BadCharacter},
             {"Wr\177en", "Wr\177en", BadCharacter},
             {"Wr\u202Een", "Wr\u202Een", BadCharacter},
             {"Wr\377en", "Wr\377en", BadCharacter},
         }},
        {Names::kGuildBounds,
         {
             {"Wren Oak", "Wren Oak", None},
             {"Wren", "Wren", None},
             {"Wre", "Wre", BadLength},
         }},
    };
    for (const auto& [key, cases] : bounds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << key << ": " << c.typed);
            const Names::Checked checked = Names::Check(c.typed, key);
            EXPECT_EQ(checked.name, c.name);
            EXPECT_EQ(checked.fault, c.fault);
        }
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
