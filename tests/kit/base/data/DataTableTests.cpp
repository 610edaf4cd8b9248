/*
 * Checks two index-keyed tables: how they grow, what their values read back as in another type,
 * and how nested tables are listed as text. Scalars convert among each other, while vectors, user
 * data and shared objects come back only as the type that was stored. A mismatch gives a default
 * in some cases and an exception in others, and the tests pin down which.
 */
#include "kit/base/data/DataTable.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace OrvenKit {
namespace {

enum class Mood { Calm, Angry };

DataTableEx::Value ValueOf(const auto& content)
{
    DataTableEx::Value value;
    value.Set(content);
    return value;
}

TEST(DataTableEx, GrowsWithEmptyEntriesAndChangesValuesInPlace)
{
    DataTableEx table;
    EXPECT_FALSE(table.Set(-1, 1));
    EXPECT_TRUE(table.Set(2, "text"));
    // The value object is held across the next Set, which writes into this same object instead of
    // putting a new one in the entry.
    const Shared<DataTableEx::Value> value = table.GetValue(2);
    table.Set(2, 1.5f);
    EXPECT_EQ(value->ToNumber(), 1.5);
    // Entry 2 now holds a number, and a quaternion read from it is the identity, with w 1. An
    // entry without a value gives an all-zero quaternion instead: below, -1 is out of range, 0 was
    // left empty by the growth and 3 is past the end.
    EXPECT_EQ(table.Get<Quaternion>(2).w, 1);
    for (const int32_t missing : {-1, 0, 3}) {
        EXPECT_EQ(table.Get<Quaternion>(missing).w, 0);
    }
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    // Clear lets go of the entries but does not wipe a value that someone else still holds.
    EXPECT_EQ(value->ToNumber(), 1.5);
}

TEST(DataTableEx, ConvertsAmongScalars)
{
    struct Case {
        DataTableEx::Value value;
        DataKind kind;
        bool flag;
        int32_t integer;
        double number;
        std::string text;
    };
    // Members left out of a case are zero, false or empty, which is what the last four kinds must
    // read as. 4294967301 is 2^32 + 5, so 32 bits keep 5. The text 12 is a number but not true,
    // and 1.5 as text gives the integer 0, whereas the real -3.5 is cut to -3.
    const Case cases[] = {
        {{}, DataKind::Nil},
        {ValueOf(true), DataKind::Bool, true, 1, 1, "True"},
        {ValueOf(u'A'), DataKind::Integer, true, 65, 65, "65"},
        {ValueOf(UINT32_MAX), DataKind::Integer, true, -1, -1, "-1"},
        {ValueOf(int64_t{4294967301}), DataKind::Int64, true, 5, 4294967301, "4294967301"},
        {ValueOf(-3.5f), DataKind::Double, true, -3, -3.5, "-3.5"},
        {ValueOf("TRUE"), DataKind::String, true, 0, 0, "TRUE"},
        {ValueOf("12"), DataKind::String, false, 12, 12, "12"},
        {ValueOf("1.5"), DataKind::String, false, 0, 1.5, "1.5"},
        {ValueOf(Color32(1, 2, 3)), DataKind::Color32},
        {ValueOf(Vector4Int(1, 2)), DataKind::Vector4i},
        {ValueOf(Mood::Angry), DataKind::UserData},
        {ValueOf(MakeShared<DataTableEx>()), DataKind::Table},
    };
    for (const auto& [value, kind, flag, integer, number, text] : cases) {
        EXPECT_EQ(std::tuple(value.valueType(), value.Get<bool>(), value.Get<int32_t>(), value.Get<double>()),
                  std::tuple(kind, flag, integer, number));
        EXPECT_EQ(value.Get<std::string>(), text);
    }
    EXPECT_EQ(ValueOf(UINT32_MAX).Get<uint32_t>(), UINT32_MAX);
    // 64-bit integers read back as numbers, the unsigned ones above the signed range kept in the same 64 bits.
    EXPECT_EQ(ValueOf(UINT64_MAX).Get<uint64_t>(), UINT64_MAX);
    EXPECT_EQ(ValueOf(UINT64_MAX).Get<int64_t>(), -1);
    EXPECT_EQ(ValueOf(INT64_MIN).Get<int64_t>(), INT64_MIN);
    EXPECT_EQ(ValueOf(-2.75).Get<int64_t>(), -2) << "a real is cut toward zero, as into 32 bits";
}

TEST(DataTableEx, ReadsVectorsAndUserDataOnlyAsWhatTheyAre)
{
    EXPECT_EQ(ValueOf(Vector3(1, 2, 3)).Get<Vector3>(), Vector3(1, 2, 3));
    // A vector of another size gives a default vector, without an exception.
    EXPECT_EQ(ValueOf(Vector3(1, 2, 3)).Get<Vector2>(), Vector2());
    EXPECT_EQ(ValueOf(Mood::Angry).Get<Mood>(), Mood::Angry);
    // Reading an enum from a value that holds no user data throws NullReference. When there is
    // user data of another type, it is bad_cast.
    EXPECT_THROW(ValueOf(1).Get<Mood>(), NullReference);
    EXPECT_THROW(ValueOf(Mood::Angry).Get<Vector2Int>(), std::bad_cast);

    const auto object = MakeShared<int>(1);
    EXPECT_EQ(ValueOf(object).Get<Shared<int>>(), object);
    // A shared pointer read from a text is null, but one read from an object of another type
    // throws.
    EXPECT_FALSE(ValueOf("text").Get<Shared<int>>());
    EXPECT_THROW(ValueOf(object).Get<Shared<float>>(), std::bad_cast);
}

TEST(DataTable, ListsNestedTablesIndented)
{
    const auto nested = MakeShared<DataTable>();
    nested->Set(0, true);
    nested->Set(2, Vector2(1, 2));
    DataTable table;
    EXPECT_EQ(table.ToString(), "");
    table.Set(0, 1);
    table.Set(1, "a");
    table.Set(2, nested);
    // Entry 1 of the nested table was never set and gets no line, though entry 2 keeps its index.
    // The vector there is listed as null, and the nested lines are indented by a tab.
    EXPECT_EQ(table.ToString(), "\n[0] = 1\n[1] = a\n[2]:\n\n\t[0] = True\n\t[2] = null\n\n");
    EXPECT_EQ(table.GetValue(2)->ToString(), "\n[0] = True\n[2] = null\n");

    table.Set(0, Vector3());
    EXPECT_EQ(table.GetValue(0)->valueType(), DataKind::UserData);
    ASSERT_TRUE(table.GetValue(1)) << "setting an earlier entry keeps the later ones";
    EXPECT_EQ(table.GetValue(1)->ToString(), "a");
}

TEST(DataTable, ListsTablesFiveHundredAndTwelveLevelsDeepButNoDeeper)
{
    // Builds a root with the given number of tables nested inside it, one in the other, so the
    // root itself is not counted.
    const auto chain = [](int32_t inside) {
        const auto root = MakeShared<DataTable>();
        Shared<DataTable> last = root;
        for (int32_t level = 0; level < inside; ++level) {
            const auto inner = MakeShared<DataTable>();
            // The number is replaced by the next table in the following round, so just the
            // innermost table keeps it.
            inner->Set(0, level);
            last->Set(0, inner);
            last = inner;
        }
        return root;
    };
    EXPECT_NO_THROW(chain(512)->ToString());
    EXPECT_THROW(chain(513)->ToString(), std::length_error);
}

} // namespace
} // namespace OrvenKit
