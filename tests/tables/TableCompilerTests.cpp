/*
 * Feeds small CSV sources to the table compiler and compares the whole fault text, or parts of the
 * Lua output, with what is expected. Most tests go through `FaultsOf`, which turns the compiler's
 * exception into text, so an empty string stands for sources that compile. The schemas are local
 * to these tests, and some tests bring their own to reach a single rule. Since the messages are
 * compared word for word, a change to their wording, order or line numbers has to be made here as
 * well.
 */
#include "tables/compiler/TableCompiler.h"

#include "tables/compiler/ContentError.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Pack {
namespace {

using testing::HasSubstr;

// The third field is the value that an empty or absent cell takes, so a row without a group has
// group 7. The fourth names what a number must refer to: a table's id, a column of a table after a
// dot, or, for lists of lists, one reference for each place, with `_` for a place that is not
// checked.
constexpr ColumnSchema kLootColumns[] = {
    {"group", CellKind::Int, "7"},
    {"name", CellKind::Int, "", "Language"},
    {"next", CellKind::IntArray, "", "Loot.group"},
    {"rewards", CellKind::IntArray2d, "", "Loot,_"},
};
constexpr ColumnSchema kLanguageColumns[] = {{"cn", CellKind::Text}, {"eng", CellKind::Text}, {"tha", CellKind::Text}};
// The second field names the output, as in `loot.lua`, and the fourth says whether ids are
// strings.
constexpr TableSchema kSchemas[] = {
    {"Language", "language", 1, false, kLanguageColumns},
    {"Loot", "loot", 2, false, kLootColumns},
};

// Only a `ContentError` becomes text; another exception leaves the function and fails the test.
std::string FaultsOf(const TextFiles& sources, std::span<const TableSchema> schemas = kSchemas)
{
    try {
        CompileTables(sources, {.schemas = schemas});
        return "";
    } catch (const ContentError& error) {
        return error.what();
    }
}

TEST(TableCompiler, RefusesABadLineWithItsPlaceAndReason)
{
    const std::pair<std::string, std::string> cases[] = {
        {"group\n1", "1: the first line must name the columns, beginning with 'id'"},
        {"id,colour\n1,red", "1: Loot has no column 'colour'"},
        {"id,group,group", "1: the column 'group' is named twice"},
        {"id,group\n\n# a remark\n1,many", "4: group: 'many' is not a whole number of 32 bits"},
        {"id,group\n1,2147483648", "2: group: '2147483648' is not a whole number of 32 bits"},
        {"id,group\n1,2 3", "2: group: '2 3' is a list, and the column holds one number"},
        {"id,next\n1,7;7", "2: next: '7;7' is not a whole number of 32 bits"},
        {"id,group\n1,2,3", "2: 3 cells for 2 columns; a cell with a comma is written in quotes"},
        {"id,group,next\n1,2",
         "2: 2 cells for 3 columns; a row has a cell for each column, left empty for its default"},
        {"id\n-1", "2: the id '-1' is not a whole number from 0 up"},
        {"id\r\n1\r\n1", "3: the id 1 is already used at tables/Loot.csv:2"},
        {"id,group\n1,\xFF", "2: the line is not UTF-8"},
        {"id,name\n1,40", "2: name: there is no text 40"},
        {"id,next\n1,7 0 -1 8", "2: next: there is no Loot.group 8"},
        {"id,next\n1,1", "2: next: there is no Loot.group 1"},
        {"id,rewards\n1,1 99 99; 2 1", "2: rewards: there is no Loot 2"},
    };
    for (const auto& [csv, fault] : cases) {
        EXPECT_EQ(FaultsOf({{"tables/Loot.csv", csv}}), "tables/Loot.csv:" + fault);
    }
    // Compared in part only, so this case fixes the line and the reason but not the rest of the
    // message.
    EXPECT_THAT(FaultsOf({{"tables/Loot.csv", "id,group\n1,\"2"}}), HasSubstr(":2: a quote is not closed"));
}

TEST(TableCompiler, ChecksEachPlaceOfARowByTheReferenceOfItsPlace)
{
    // Only the third number of each inner list refers to a row of Loot. In `9 9 1; 8 8`, the nines
    // and eights are not looked up, and the second list is too short to have a third place.
    static constexpr ColumnSchema kPrizeColumns[] = {{"prizes", CellKind::IntArray2d, "", "_,_,Loot"}};
    // Loot is here for the prizes to refer to, and Language because a column of Loot refers to it.
    static constexpr TableSchema kPrizes[] = {kSchemas[0], kSchemas[1], {"Prize", "prize", 3, false, kPrizeColumns}};
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"id,prizes\n1,9 9 1; 8 8", ""},
        {"id,prizes\n1,9 9 1; 8 8 4", "tables/Prize.csv:2: prizes: there is no Loot 4"},
    };
    for (const auto& [csv, fault] : cases) {
        SCOPED_TRACE(csv);
        EXPECT_EQ(FaultsOf({{"tables/Loot.csv", "id\n1"}, {"tables/Prize.csv", std::string(csv)}}, kPrizes), fault);
    }
}

TEST(TableCompiler, TakesAStringIdUnlessItIsEmptyOrBeginsWithTwoUnderscores)
{
    static constexpr ColumnSchema kNamedColumns[] = {{"size", CellKind::Int}};
    static constexpr TableSchema kNamed[] = {{"Named", "named", 3, true, kNamedColumns}};
    // One underscore in front, or two at the end, are allowed. The cell is trimmed before the
    // check, so an id of one space is reported as ''.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"id,size\n_wide,1\nx__,2", ""},
        {"id,size\n__wide,1", "tables/Named.csv:2: the id '__wide' is empty or begins with '__'"},
        {"id,size\n ,1", "tables/Named.csv:2: the id '' is empty or begins with '__'"},
    };
    for (const auto& [csv, fault] : cases) {
        SCOPED_TRACE(csv);
        EXPECT_EQ(FaultsOf({{"tables/Named.csv", std::string(csv)}}, kNamed), fault);
    }
}

TEST(TableCompiler, ReportsEveryFaultAcrossFiles)
{
    // A folder `tables/Loot/` holds one table in several files, so ids must be unique across them,
    // while group 5 may occur twice. All faults come in one report, one to a line. The order is
    // not that of the paths: the file with the wrong ending is named before the fault inside
    // `texts/a.csv`. The limit for text ids is itself refused.
    EXPECT_EQ(FaultsOf({{"tables/Loot/a.csv", "id\n1"},
                        {"tables/Loot/b.csv", "id,group\n2,5\n1,5"},
                        {"tables/Lout.csv", "id"},
                        {"texts/a.csv", "id,en,zh\n100000000,Far,远"},
                        {"texts/b.txt", ""}}),
              "tables/Loot/b.csv:3: the id 1 is already used at tables/Loot/a.csv:2\n"
              "tables/Lout.csv: schema/tables/ describes no table 'Lout'\n"
              "texts/b.txt: tables and texts are files that end in .csv\n"
              "texts/a.csv:2: a text's id must be below 100000000");
    // An empty text is a fault, whereas an empty cell of a table takes its column's default.
    EXPECT_EQ(FaultsOf({{"texts/a.csv", "id,en,zh\n5,Hello,"}}), "texts/a.csv:2: zh: the text is empty");
}

TEST(TableCompiler, RefusesATextWhoseBracesAreNoFormat)
{
    // The first row is valid. Its Chinese text reads as `{0}`, `}}`, `{{`, `{2}`, `{1}`, so both
    // languages use placeholders 0, 1 and 2. In the second row the comma ends the cell after `{0`,
    // which leaves the brace open. Places are bytes counted from 0: `Hello ` takes 6 bytes, and so
    // do the two ideographs before `{x}`. Both languages of a row are checked, even when the first
    // has a fault.
    EXPECT_EQ(
        FaultsOf({{"texts/a.csv",
                   "id,en,zh\n1,\"{{0}} {1:f2} {0,-6} {2:#}\",{0}}}{{{2}{1}\n2,Hello {0,你好{x}\n3,a }b,{0:f2\n"}}),
        "texts/a.csv:3: en: the '{' at byte 6 opens no placeholder such as {0}; a brace of the text itself is "
        "written twice\n"
        "texts/a.csv:3: zh: the '{' at byte 6 opens no placeholder such as {0}; a brace of the text itself is "
        "written twice\n"
        "texts/a.csv:4: en: the '}' at byte 2 closes no placeholder; a brace of the text itself is written twice\n"
        "texts/a.csv:4: zh: the '{' at byte 0 opens no placeholder such as {0}; a brace of the text itself is "
        "written twice");
}

TEST(TableCompiler, RefusesATextThatNoLanguageCouldFillAlike)
{
    using namespace std::string_literals;
    // The limit of 999999 holds for the width after the comma as well as for the argument's
    // number. The row with the NUL needs the `s` suffix, since a string made from a plain literal
    // would stop at that byte; the ideograph before it takes 3 bytes, so the NUL is at byte 3.
    // Placeholders must match in both directions: one that English lacks is as wrong as one that
    // the translation leaves out.
    const std::pair<std::string, std::string> cases[] = {
        {"1,{99999999999},{0}",
         "en: the placeholder {99999999999} at byte 0 has a number past 999999, the most that a placeholder takes"},
        {"1,\"{0,1000000}\",{0}",
         "en: the placeholder {0,1000000} at byte 0 has a number past 999999, the most that a placeholder takes"},
        {"1,Hello,你\0好"s, "zh: the text holds a NUL byte at byte 3, which would end it there"},
        {"1,Won {0},赢了{1}", "zh: the placeholders {1} differ from English's {0}, and both are filled alike"},
        {"1,{0} of {1},共{1}", "zh: the placeholders {1} differ from English's {0} {1}, and both are filled alike"},
        {"1,Won,赢了{0}", "zh: the placeholders {0} differ from English's none, and both are filled alike"},
    };
    for (const auto& [row, fault] : cases) {
        SCOPED_TRACE(row);
        EXPECT_EQ(FaultsOf({{"texts/a.csv", "id,en,zh\n" + row}}), "texts/a.csv:2: " + fault);
    }
    // The same arguments in another order, under other formats, or with a brace of the text's own, are alike.
    EXPECT_EQ(FaultsOf({{"texts/a.csv", "id,en,zh\n1,\"{0:f2} of {1,-4} {{x}}\",{1}里的{0}"}}), "");
}

TEST(TableCompiler, RefusesAWordJoinerThatHoldsAnIdeographToItsNeighbour)
{
    // The joiner is refused when an ideograph or a full-width bracket stands on either side of it.
    // In the first case the bracket follows `{0}`, which takes 3 bytes; in the second, four
    // ideographs of 3 bytes each put the joiner at byte 12; in the third, the ideograph comes
    // after it. Between a placeholder and a percent sign, or between a Latin full stop and a
    // placeholder, it may stay, even if the text has ideographs elsewhere.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"1,{0} ({1}),{0}\u2060（{1}）", "zh: the word joiner at byte 3"},
        {"1,{0} ({1}),宁静草地\u2060{0}（{1}）", "zh: the word joiner at byte 12"},
        {"1,\u2060起,起", "en: the word joiner at byte 0"},
        {"1,{0}\u2060%,{0}\u2060%", ""},
        {"1,Lv.\u2060{0},等级 Lv.\u2060{0}", ""},
    };
    for (const auto& [row, fault] : cases) {
        SCOPED_TRACE(row);
        const std::string faults = FaultsOf({{"texts/a.csv", "id,en,zh\n" + std::string(row)}});
        if (fault.empty()) {
            EXPECT_EQ(faults, "");
        } else {
            EXPECT_EQ(faults, "texts/a.csv:2: " + std::string(fault) +
                                  " holds an ideograph to its neighbour, so that a wrap falls inside the word before "
                                  "it");
        }
    }
}

TEST(TableCompiler, NamesTheFolderThatAFaultyFileCameFrom)
{
    // Maps a source's path to the folder that it was taken from, which the message puts in front
    // of the path.
    const std::map<std::string, std::string> folders{{"tables/Loot.csv", "changes/2"}};
    try {
        CompileTables({{"tables/Loot.csv", "id,group\n1,x"}}, {.schemas = kSchemas, .folders = &folders});
        // Without this, sources that compile would let the test pass with nothing checked.
        FAIL();
    } catch (const ContentError& error) {
        EXPECT_STREQ(error.what(), "changes/2/tables/Loot.csv:2: group: 'x' is not a whole number of 32 bits");
    }
}

TEST(TableCompiler, ARowHoldsOnlyWhatDiffersFromTheCommonestValues)
{
    // Rows 1 and 2 leave the group empty and get 7, and their `next` is the list of 7 alone, so
    // those are the commonest values. Row 3 differs in both columns. Its 9 in `next` is a valid
    // reference because the row's own group is 9.
    const TextFiles files =
        CompileTables({{"tables/Loot.csv", "id,group,next\n1,,7\n2,,7\n3,9,7 9"}}, {.schemas = kSchemas});

    // Row 1 differs in no column, so its mask is 0, written as the first digit, A.
    EXPECT_THAT(files.at("loot.lua"), HasSubstr("[1]={__mask=\"A\"}"));
    // A cell of one number that holds only spaces is a number, not a list of none.
    EXPECT_NO_THROW(CompileTables({{"tables/Loot.csv", "id,group\n1, "}}, {.schemas = kSchemas}));
    // Columns 0 and 2 make 5, the sixth digit.
    EXPECT_THAT(files.at("loot.lua"),
                testing::ContainsRegex(R"(\[3\]=\{\["group"\]=9,\["next"\]=lists\[.\],__mask="F"\})"));
    // Both files are written even though the sources hold no texts.
    EXPECT_TRUE(files.contains("language.lua"));
    EXPECT_TRUE(files.contains("_LocaleText_RunTime.csv"));
}

TEST(TableCompiler, RefusesAFlagOutsideItsWordSharedInItOrReadInTwoWaysThatDiffer)
{
    static constexpr ColumnSchema kStepColumns[] = {{"index", CellKind::Int}, {"track", CellKind::Int}};
    // The text after the columns says how a row's flag is found. Commas separate several ways to
    // read it, which must agree; the columns after a colon group the rows that share one word;
    // `place` is the row's rank by id within its group, counted from 1. The number after it is the
    // word's size in bits. Goal gives none, so its index 70 is accepted.
    static constexpr TableSchema kFlagged[] = {
        {"Box", "box", 3, false, {}, "id", 4},
        {"Goal", "goal", 4, false, kStepColumns, "index:track"},
        {"Milestone", "milestone", 5, false, kStepColumns, "index,place", 2},
        {"Step", "step", 6, false, kStepColumns, "place:track", 2},
        // Ids 10 × track + box, the box's flag read from the id and from its index alike.
        {"Chest", "chest", 7, false, kStepColumns, "index:track,id%10:track", 8},
    };
    struct Case {
        std::string_view table, csv, fault;
    };
    const Case cases[] = {
        {"Box", "id\n1\n4", ""},
        {"Box", "id\n5\n0",
         "tables/Box.csv:3: Box 0: id 0 names a flag outside its word of 4 bits, which holds flags 1 to 4\n"
         "tables/Box.csv:2: Box 5: id 5 names a flag outside its word of 4 bits, which holds flags 1 to 4"},
        {"Milestone", "id,index\n7,1\n8,3",
         "tables/Milestone.csv:3: Milestone 8: index 3 names a flag outside its word of 2 bits, which holds flags 1 "
         "to 2"},
        // Places follow the ids, not the lines.
        {"Milestone", "id,index\n9,3\n2,1\n5,2",
         "tables/Milestone.csv:2: Milestone 9: index 3 names a flag outside its word of 2 bits, which holds flags 1 "
         "to 2\n"
         "tables/Milestone.csv:2: Milestone 9: place 3 among the rows names a flag outside its word of 2 bits, which "
         "holds flags 1 to 2"},
        {"Milestone", "id,index\n3,2\n4,1",
         "tables/Milestone.csv:2: Milestone 3: index 2 and place 1 among the rows differ, and the game takes either "
         "for its flag\n"
         "tables/Milestone.csv:3: Milestone 4: index 1 and place 2 among the rows differ, and the game takes either "
         "for its flag"},
        {"Step", "id,track\n1,7\n2,8\n4,7\n3,8", ""},
        {"Step", "id,track\n1,7\n2,8\n4,7\n3,7",
         "tables/Step.csv:4: Step 4: place 3 among the rows with track 7 names a flag outside its word of 2 bits, "
         "which holds flags 1 to 2"},
        {"Goal", "id,index\n1,70\n2,0", "tables/Goal.csv:3: Goal 2: index 0 names no flag, as flags run from 1"},
        // The rows of a word are those that share its columns.
        {"Goal", "id,index,track\n1,3,7\n2,3,8\n4,3,7",
         "tables/Goal.csv:4: Goal 4: index 3 is also the flag of Goal 1 among the rows with track 7, so the game "
         "cannot "
         "tell the two apart"},
        {"Chest", "id,index,track\n11,1,1\n12,2,1\n21,1,2\n28,8,2", ""},
        {"Chest", "id,index,track\n11,2,1\n12,1,1\n20,1,2\n29,9,2",
         "tables/Chest.csv:2: Chest 11: index 2 and id 11 modulo 10 (1) differ, and the game takes either for its "
         "flag\n"
         "tables/Chest.csv:3: Chest 12: index 1 and id 12 modulo 10 (2) differ, and the game takes either for its "
         "flag\n"
         "tables/Chest.csv:4: Chest 20: id 20 modulo 10 (0) names a flag outside its word of 8 bits, which holds "
         "flags 1 to 8\n"
         "tables/Chest.csv:5: Chest 29: index 9 names a flag outside its word of 8 bits, which holds flags 1 to 8\n"
         "tables/Chest.csv:5: Chest 29: id 29 modulo 10 (9) names a flag outside its word of 8 bits, which holds "
         "flags 1 to 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        EXPECT_EQ(FaultsOf({{fmt::format("tables/{}.csv", c.table), std::string(c.csv)}}, kFlagged), c.fault);
    }
}

TEST(TableCompiler, RefusesAnIdOrACellPastTheNumbersThatCarryIt)
{
    // The last two numbers are the lowest and highest value that a cell may hold, both included.
    // In a list each number is checked by itself.
    static constexpr ColumnSchema kPetColumns[] = {
        {"group", CellKind::Int, "", "", true, -128, 127},
        {"slots", CellKind::IntArray, "", "", true, 0, 255},
    };
    // The last two numbers bound the ids in the same way, here from 1 to 127.
    static constexpr TableSchema kPets[] = {{"Pet", "pet", 7, false, kPetColumns, "", 0, 1, 127}};
    // The ends of each range pass, and an empty list has nothing to check. In `3 256 -1`, the 3
    // passes and the others give a fault each, in the order of the cell, after the fault of the
    // column before.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"id\n1\n128\n127\n0",
         "tables/Pet.csv:5: Pet 0: the id lies outside 1 to 127, which the messages that name it can carry\n"
         "tables/Pet.csv:3: Pet 128: the id lies outside 1 to 127, which the messages that name it can carry"},
        {"id,group,slots\n1,-128,0 255\n2,127,", ""},
        {"id,group,slots\n1,-129,3 256 -1\n2,128,",
         "tables/Pet.csv:2: Pet 1: group -129 lies outside -128 to 127, which the messages that carry it can hold\n"
         "tables/Pet.csv:2: Pet 1: slots 256 lies outside 0 to 255, which the messages that carry it can hold\n"
         "tables/Pet.csv:2: Pet 1: slots -1 lies outside 0 to 255, which the messages that carry it can hold\n"
         "tables/Pet.csv:3: Pet 2: group 128 lies outside -128 to 127, which the messages that carry it can hold"},
    };
    for (const auto& [csv, fault] : cases) {
        SCOPED_TRACE(csv);
        EXPECT_EQ(FaultsOf({{"tables/Pet.csv", std::string(csv)}}, kPets), fault);
    }
}

} // namespace
} // namespace Pack
