/*
 * Pins down the exact output of the text helpers: formatting, lazy strings, paths, splitting and
 * escaping, enum names, type names, colours and dates. The tests share no changing state, and most
 * compare one call with one literal, so a change in rounding, padding or letter case breaks them.
 * The small types near the top supply awkward values: negative and duplicate enum members,
 * combined flags, and a ToString that can throw.
 */
#include "engine/core/Shared.h"
#include "engine/core/math/Vector4Int.h"
#include "kit/base/runtime/text/ColorHelper.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/base/runtime/text/LazyFormatedString.h"
#include "kit/base/runtime/text/PathText.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/base/runtime/time/DateTime.h"
#include "kit/base/runtime/types/EnumInt32.h"
#include "kit/base/runtime/types/TypeExtensions.h"

#include <gmock/gmock.h>

namespace OrvenKit {
namespace {

using namespace StringUtils;
using testing::ElementsAre;

enum class Mood : int32_t { Lost = -1, Calm = 0, Angry = 2, Cross = 2 };
ENGINE_ENUM(Mood, Lost, Calm, Angry, Cross);

enum class Side : int32_t { A = 1, B = 2, C = 4, AB = 3 };
ENGINE_ENUM(Side, A, B, C, AB);

struct Named {
    std::string ToString() const { return broken ? throw std::runtime_error("no text") : "named"; }

    bool broken = false;
};

} // namespace

// An explicit specialisation must stand in a namespace that encloses its template, so the unnamed
// namespace is closed for it and reopened below. It also has to come before the first use with
// Side.
template <>
inline constexpr bool kIsFlagsEnum<Side> = true;

namespace {

TEST(Format, FillsPlaceholdersAndAlignsThem)
{
    EXPECT_EQ(Format("{1}-{0}-{1} {{{0}}}", 7, "x"), "x-7-x {7}");
    // Width counts characters, not bytes: "héé" takes five bytes in UTF-8 yet gets three spaces to
    // reach six. A width smaller than the text never cuts it, and the tie in 2.25 rounds away from
    // zero to 2.3.
    EXPECT_EQ(Format("[{0,6}][{0,-6}][{0,1}][{1, 7:f1}]", "héé", 2.25f), "[   héé][héé   ][héé][    2.3]");
}

TEST(Format, PrintsEachKindOfValue)
{
    EXPECT_EQ(Format("{0} {1} {2} {3} {4}", true, false, 'c', u'é', int8_t{-3}), "True False c é -3");
    // A shared value prints the name declared first, so Cross comes out as Angry. A value without
    // a name prints as its number.
    EXPECT_EQ(Format("{0} {1} {2:x} {3}", Mood::Cross, Mood{7}, Mood::Angry, EnumInt32(Mood::Lost)), "Angry 7 2 Lost");
    // A combined name wins over its parts, so 7 is AB plus C. In 9 the bit 8 has no name, and the
    // whole value falls back to its number instead of printing A with a remainder.
    EXPECT_EQ(Format("{0}|{1}|{2}", Side{5}, Side{7}, Side{9}), "A, C|AB, C|9");
    EXPECT_EQ(Format("{0}|{1}|{2}|{3}|{4:00}", MakeShared<Named>(), Shared<Named>(), nullptr, std::optional<int>(),
                     std::optional(4)),
              "named||||04");
    EXPECT_EQ(Format("{0} {1} {2}", Vector2(1, 0.5f), Vector2Int(1, 2), Vector4Int(1, 2)),
              "(1.00, 0.50) (1, 2) (1, 2, 0, 0)");
    EXPECT_EQ(ToString(std::out_of_range("why")), "std.out_of_range: why");
}

TEST(Format, FollowsNumberSpecifiers)
{
    const auto expect = [](auto value, std::string_view specifier, std::string_view text) {
        EXPECT_EQ(ToString(value, specifier), text) << "under " << specifier;
    };
    expect(255, "X4", "00FF");
    expect(-1, "x8", "ffffffff");
    // Negative hex shows the two's complement of the value's own type: 16 bits give FFFE, where an
    // int would give eight digits.
    expect(int16_t{-2}, "X", "FFFE");
    // The minus sign does not count towards the four digits.
    expect(-42, "D4", "-0042");
    expect(INT64_MIN, "", "-9223372036854775808");
    expect(UINT64_MAX, "", "18446744073709551615");
    expect(1200, "", "1200");
    expect(1234567, "N0", "1,234,567");
    expect(5, "f2", "5.00");
    expect(0.1f, "", "0.1");
    expect(0.1 + 0.2, "", "0.3");
    expect(0.1 + 0.2, "R", "0.30000000000000004");
    expect(1e7f, "", "1E+07");
    expect(0.0001, "", "0.0001");
    expect(0.00001, "", "1E-05");
    // The float nearest to 2.675 lies slightly below it, at about 2.67499995, so rounding the
    // exact binary value would give 2.67. The expected 2.68 requires rounding the short decimal
    // form.
    expect(2.675f, "f2", "2.68");
    expect(0.125, "F2", "0.13");
    expect(999.996, "f2", "1000.00");
    expect(0.005, "f2", "0.01");
    // A negative number that rounds to zero loses its sign.
    expect(-0.001, "f2", "0.00");
    expect(1234.5, "g3", "1.23e+03");
    expect(12.345, "g4", "12.35");
    expect(1234.5, "E2", "1.23E+003");
    expect(0.256f, "P1", "25.6 %");
    expect(7.5f, "000.00", "007.50");
    // Zeros before the point set a minimum: 7.5 is padded to 007.50, but here all five integer
    // digits stay.
    expect(12345.678, "00.0", "12345.7");
    expect(0.5f, "##.##", ".5");
    expect(3.0f, "0.##", "3");
    expect(-3.456, "0.##", "-3.46");
    expect(0.256, "0.#%", "25.6%");
    expect(1234567, "#,0", "1,234,567");
    expect(5, "00", "05");
    expect(std::nanf(""), "f2", "NaN");
    expect(0, "X0", "0");
    expect(42, "D10", "0000000042");
    expect(1.5, "G0", "1.5");
    expect(1.2345678f, "E7", "1.2345678E+000");
}

TEST(Format, GivesNothingForABadFormatUnlessAskedToThrow)
{
    // Covers an index past the two arguments, stray and unclosed braces, a missing or excessive
    // width, and specifiers that don't suit their value, such as hex for the double 2.0. The
    // literal "a" before a bad placeholder must not leak into FormatFast's result.
    for (const char* format : {"a{2}", "a{", "a}", "{x}", "{0", "{0,}", "{0,9999999}", "{0:Q}", "{1:x}"}) {
        SCOPED_TRACE(format);
        EXPECT_THROW(Format(format, 1, 2.0), FormatError);
        EXPECT_EQ(FormatFast(format, 1, 2.0), "");
    }
    std::string buffer = "kept";
    // The argument throws after " lost " has been read from the format, so the buffer must be cut
    // back to its earlier length, not merely left unfinished.
    EXPECT_EQ(AppendFormatFast(buffer, " lost {0}", Named{true}), "kept");
    EXPECT_EQ(AppendFormatFast(buffer, " {0}", Named{}), "kept named");
    EXPECT_EQ(FormatMessage({"{alone}"}), "{alone}");
}

TEST(LazyFormatedString, FormatsOnceAndOnlyWhenAsked)
{
    struct Counted {
        // Each call returns a higher number, so formatting a second time would change the text to
        // "12Calm" as well as the counter.
        std::string ToString() const { return std::to_string(++*calls); }
        int* calls;
    };
    int calls = 0;
    const LazyFormatedString joined("", 1, Counted{&calls}, Mood::Calm, nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(joined.GetFormatedString(), "11Calm");
    EXPECT_EQ(Format("{0}", joined), "11Calm");
    EXPECT_EQ(calls, 1);

    std::string owner = "hero";
    const auto formatted = LazyFormatedString("{0} x{1:D2}", owner.c_str(), 3);
    // The arguments must have been copied by now: a kept pointer into owner would no longer read
    // "hero".
    owner = "gone";
    EXPECT_EQ(formatted.ToString(), "hero x03");
    EXPECT_EQ(LazyFormatedString("{1}", 1).ToString(), "");
    EXPECT_EQ(LazyFormatedString("finished").ToString(), "finished");
}

TEST(PathText, CombinesAndSplits)
{
    EXPECT_EQ(CombinePath("a", "b/", "", "c"), "a/b/c");
    EXPECT_EQ(CombinePath("a", "/b"), "/b");
    EXPECT_EQ(CombinePath("", "b"), "b");
    EXPECT_EQ(StandardisePath("a\\b"), "a/b/");
    EXPECT_EQ(StandardisePath(""), "");

    std::string base, extension, folder;
    // Only a dot in the last name starts an extension, so the one in "d.ir" is ignored, and
    // "file.tar.gz" splits at its last dot.
    SplitFullFilename("d.ir\\sub/file.tar.gz", base, extension, folder);
    EXPECT_EQ(folder + '|' + base + '|' + extension, "d.ir/sub/|file.tar|gz");
    // The same strings are passed again, so parts that are absent must be cleared, or "gz" and the
    // old folder would remain.
    SplitFullFilename("plain", base, extension, folder);
    EXPECT_EQ(folder + '|' + base + '|' + extension, "|plain|");
}

TEST(PathText, MakesRelativePathsFromWholeNames)
{
    // Each row holds the start, the target and the expected way. "x/yz" shares only text with
    // "x/y", not a whole name, so the way goes up one level; paths with no common first name
    // return the target unchanged.
    const std::array<std::string_view, 3> cases[] = {
        {"x/y", "x/y/z", "z"}, {"x/y/", "x/y/z/w", "z/w"}, {"x/y", "x/yz", "../yz"}, {"x/y", "x/z/w", "../z/w"},
        {"x/y", "q/r", "q/r"}, {"x/y", "x/y", ""},         {"x/y/z", "x", "../.."},  {"/", "/a", "a"},
    };
    for (const auto& [from, to, way] : cases) {
        EXPECT_EQ(MakeRelativePath(from, to), way) << from << " to " << to;
    }
}

TEST(StringUtils, SplitsAtAnySplitter)
{
    EXPECT_THAT(Split("a||b,", "|,"), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(Split("a||b,", "|,", true), ElementsAre("a", "b"));
    EXPECT_THAT(Split("", "|"), ElementsAre(""));
    // With a limit of one cut, the text is divided at the second bar and the leading one stays in
    // the first part.
    EXPECT_THAT(Split("|a|b", "|", false, 1), ElementsAre("|a", "b"));
}

TEST(StringUtils, MatchesWildcards)
{
    // A question mark stands for one character or none: "ab?c" and "abc?*" both match "abc". That
    // is also why "a?" fails below, since two characters are left for it.
    for (const char* pattern : {"a*c", "a?c", "a*", "*", "*?", "ab?c", "abc?*"}) {
        EXPECT_TRUE(MatchWildcard("abc", pattern)) << pattern;
    }
    for (const char* pattern : {"", "ABC", "a?", "*b", "abcd", "b*"}) {
        EXPECT_FALSE(MatchWildcard("abc", pattern)) << pattern;
    }
    EXPECT_TRUE(MatchWildcard("Éb", "éB", true));
    EXPECT_TRUE(MatchWildcard("é", "?"));
    // Plain backtracking over this many stars would take far too long on 200 letters, so the test
    // guards the running time as much as the answer.
    EXPECT_FALSE(MatchWildcard(std::string(200, 'a'), "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST(StringUtils, EscapesReadsIdsAndPrintsSizes)
{
    EXPECT_EQ(EncodeEscape("a\t\"\\"), R"(a\t\"\\)");
    // The numbers are a start and an exclusive end, not a length: 1 to 2 covers the newline but
    // not the "b".
    EXPECT_EQ(EncodeEscape("a\nb", 1, 2), R"(\n)");
    EXPECT_THROW(EncodeEscape("ab", 0, 3), std::out_of_range);
    // The doubled backslash is used up as a pair, so the n after it stays a letter. An unknown
    // escape and a lone backslash at the end are kept as they are.
    EXPECT_EQ(DecodeEscape(R"(\t\\n\x\)"), "\t\\n\\x\\");

    EXPECT_EQ(ParseGUID("1a2B-ff"), 0x1A2BU);
    // A character that is no hex digit still takes a place, as zero, while the dash above ends the
    // reading.
    EXPECT_EQ(ParseGUID("12x4"), 0x1204U);

    EXPECT_EQ(FormatMemorySize(1023), "1023 B");
    // The unit is chosen before rounding: one byte short of a megabyte is still counted in KB,
    // though it prints as 1024.00.
    EXPECT_EQ(FormatMemorySize(1048575), "1024.00 KB");
    EXPECT_EQ(FormatMemorySize(-1536), "-1.50 KB");
    EXPECT_EQ(FormatMemorySize(1 << 30), "1.00 GB");
}

TEST(EnumInt32, ListsAndParsesNames)
{
    std::vector<std::string_view> names;
    for (const EnumEntry& member : EnumInt32<Mood>::GetDefines()) {
        names.push_back(member.name);
    }
    // The list is ordered by the unsigned value, which puts -1 last; equal values keep their
    // declared order. Comparison further down is signed, so there Lost is less than Angry.
    EXPECT_THAT(names, ElementsAre("Calm", "Angry", "Cross", "Lost"));

    Mood mood = Mood::Lost;
    EXPECT_FALSE(EnumInt32<Mood>::TryParse("cross", mood));
    // A failed parse overwrites the output with zero, so the earlier Lost is not kept.
    EXPECT_EQ(mood, Mood::Calm);
    EXPECT_TRUE(EnumInt32<Mood>::TryParse("cross", mood, TextComparison::IgnoreCase));
    EXPECT_TRUE(EnumInt32(mood) == Mood::Angry && EnumInt32(mood) == 2 && EnumInt32(Mood::Lost) < EnumInt32(mood));

    EXPECT_EQ(EnumFlagsToString(Side{5}), "A | C ( 1 + 4 ) = 5");
    // This printer splits AB into single bits, the opposite of Format, which prefers the combined
    // name.
    EXPECT_EQ(EnumFlagsToString(Side::AB, false), "A | B");
    EXPECT_EQ(EnumFlagsToString(Side{8}), "None (  ) = 8");
    EXPECT_EQ(EnumFlagsToString(Side{}), "None");
    // The 32 bits are widened without their sign, so -1 becomes 2^32 - 1.
    EXPECT_EQ(Unsafe::ToInt64(Mood::Lost), 4294967295);
}

template <class T>
struct Box {
    struct Lid {};
};

template <class First, class Second>
struct Crate {
    struct Lid {};
};

TEST(TypeExtensions, DropsNamespacesAndEnclosingClassesAtEveryDepth)
{
    EXPECT_EQ((TypeExtensions::ToGenericTypeString<std::pair<int, Shared<Vector2>>>()), "pair<int,Shared<Vector2>>");
    EXPECT_EQ(TypeExtensions::ToGenericTypeString<Box<int>::Lid>(), "Lid");
    EXPECT_EQ((TypeExtensions::ToGenericTypeString<std::pair<Box<Vector2>::Lid, Box<int>>>()), "pair<Lid,Box<int>>");
    // The enclosing type has a comma and nested angle brackets among its arguments, so dropping it
    // takes bracket matching, not a search for the first closing one.
    EXPECT_EQ((TypeExtensions::ToGenericTypeString<Crate<int, Box<int>>::Lid>()), "Lid");
}

TEST(ColorHelper, EncodesColours)
{
    EXPECT_EQ(ColorHelper::GetColorHTML(ColorIndex::Yellow), "<color=#FFEB04FF>");
    EXPECT_EQ(ColorHelper::GetColorHEX(ColorIndex::Grey), "808080FF");
    EXPECT_EQ(ColorHelper::EncodeColor32(ColorHelper::GetNumberColor(27)), "EE82EEFF");
    EXPECT_EQ(ColorHelper::EncodeColor32(ColorHelper::GetColor(ColorNumber::Gold)), "FFD700FF")
        << "gold and silver come by name alone";
    EXPECT_THROW(ColorHelper::GetNumberColor(-1), std::out_of_range);
}

TEST(DateTime, KnowsTheCalendar)
{
    EXPECT_EQ(DateTime(1970, 1, 1).ticks(), DateTime::kUnixEpochTicks);
    // 23:07:09 plus an hour crosses midnight into 29 February, which 2024 has. The extra 421,000
    // ticks of 100 ns are 0.0421 s, printed as 0421.
    const DateTime leapDay = DateTime(2024, 2, 28, 23, 7, 9).AddTicks(DateTime::kTicksPerHour + 421'000);
    EXPECT_EQ(Format("{0:yyyy-M-d HH:mm:ss (ffff)} {0}", leapDay), "2024-2-29 00:07:09 (0421) 02/29/2024 00:07:09");
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
}

} // namespace
} // namespace OrvenKit
