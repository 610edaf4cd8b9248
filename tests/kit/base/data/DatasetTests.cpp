/*
 * Checks Dataset, a container with an array part and a named part, together with the pooled cells
 * that hold its values. Cells and datasets go back to a pool on disposal and are handed out again,
 * so much here is about references that must notice this: views, handles and Veakref handles turn
 * false even when the object behind them is in use again. Disposing a cell also empties the
 * dataset in it, unless that was moved out first. The rest covers conversions on reading, and JSON
 * in both directions. Several tests clear a shared pool to make reuse predictable or to have
 * pooled cells destroyed.
 */
#include "kit/base/data/Dataset.h"

#include "engine/platform/Json.h"
#include "kit/base/data/Veakref.h"
#include "kit/base/pools/SimplePool.h"
#include "support/engine/EngineTest.h"

namespace OrvenKit {
namespace {

using Datasets = Testing::EngineTest;

// 200 fits the unsigned byte but not a signed one, where it reads as 200 - 256 = -56.
enum class Tint : uint8_t { None, Red = 200 };

Shared<Dataset::Value> CellOf(const auto& value)
{
    Shared<Dataset::Value> cell = Dataset::Value::FromPool();
    cell->Set(value);
    return cell;
}

TEST_F(Datasets, TypeDecidesWhichPartsTakeWrites)
{
    using enum Dataset::Type;
    // The numbers are the entries expected after three writes to either part: one Set, one Add and
    // one raw call. A part that the type does not have refuses them all and stays at 0.
    for (const auto& [type, slots, names] : {std::tuple{Default, 3, 3}, {Array, 3, 0}, {HashTable, 0, 3}}) {
        const Shared<Dataset> dataset = Dataset::FromPool(type);
        EXPECT_EQ(dataset->Set(0, 1), slots > 0);
        EXPECT_EQ(dataset->Set("a", 1), names > 0);
        EXPECT_FALSE(dataset->Set(-1, 1));
        EXPECT_FALSE(dataset->Set("", 1));
        Shared<Dataset::Value> element = CellOf(3);
        Shared<Dataset::Value> member = CellOf(3);
        dataset->Add(2).Add("b", 2).RawAdd(element).RawSet("c", member);
        // A raw write takes the cell over and nulls the caller's pointer, but a refused one leaves
        // the caller its cell.
        EXPECT_EQ(element == nullptr, slots > 0);
        EXPECT_EQ(member == nullptr, names > 0);
        EXPECT_EQ(dataset->GetArrayCount(), slots);
        EXPECT_EQ(dataset->GetTableCount(), names);
    }
}

TEST_F(Datasets, ReadsConvertAndTellMissingFromZero)
{
    Dataset dataset;
    dataset.Set(3, 2.9f);
    dataset.Add("zero", 0).Add("null", SValue::nil).Add("tint", Tint::Red);
    // Writing index 3 first makes slots 0 to 2 as empty ones, so the count is 4.
    EXPECT_EQ(dataset.GetArrayCount(), 4);
    EXPECT_EQ(dataset.Get<int32_t>(3), 2);
    EXPECT_EQ(dataset.Get<std::string>(3), "");
    EXPECT_TRUE(dataset.TryGet<int32_t>("zero").HasValue());

    // These keys are an empty slot, an index past the end, a negative one, a name that holds nil,
    // a name in the wrong case and an empty name. On such a miss Get leaves the caller's value
    // alone, while TryGetValue resets it to 0.
    for (const Dataset::Key key : std::initializer_list<Dataset::Key>{1, 4, -1, "null", "Zero", ""}) {
        int32_t value = 7;
        EXPECT_FALSE(dataset.Get(key, value));
        EXPECT_EQ(value, 7);
        EXPECT_FALSE(dataset.TryGetValue(key, value));
        EXPECT_EQ(value, 0);
        EXPECT_FALSE(dataset.TryGet<int32_t>(key).HasValue());
    }

    EXPECT_EQ(dataset.Get<Tint>("tint"), Tint::Red);
    EXPECT_EQ(dataset.Get<int32_t>("tint"), 200);
    EXPECT_EQ(dataset.Get<int8_t>("tint"), -56);
    EXPECT_EQ(dataset.Get<Vector2>("tint"), Vector2());
    EXPECT_EQ(dataset.Get<Tint>(3), Tint::None);
}

TEST_F(Datasets, AViewLastsAsLongAsItsCell)
{
    Dataset dataset;
    dataset.Set("hp", 1);
    const Dataset::ValueView first = dataset.RawGet("hp");
    dataset.Set("hp", 2);
    // A plain Set writes into the cell already there, so the earlier view sees the new number.
    EXPECT_EQ(first.Get<int32_t>(), 2);

    Shared<Dataset::Value> cell = CellOf(3);
    // RawSet puts another cell under the name and the old one returns to the pool, from which the
    // next Set takes it. The first view must be dead even so, and a dead view does not equal even
    // itself.
    const Dataset::ValueView second = dataset.RawSet("hp", cell);
    dataset.Set("reuses the first cell", 3);
    EXPECT_FALSE(first);
    EXPECT_FALSE(first.Equals(first));
    EXPECT_TRUE(second.Equals(dataset.RawGet("reuses the first cell")));

    EXPECT_TRUE(dataset.Remove("hp"));
    EXPECT_FALSE(dataset.Remove("hp"));
    // The removed cell lies in the pool, and clearing that lets it go. The view must then find
    // nothing, not read a destroyed cell.
    SimplePool<Dataset::Value>::sharedInstance().Clear();
    EXPECT_FALSE(second.ToSValue().HasValue());
}

TEST_F(Datasets, ComesBackFromThePoolOnceEmptyAndUnderANewId)
{
    // With the pool empty, the dataset disposed of below is the one that the next FromPool must
    // return.
    SimplePool<Dataset>::sharedInstance().Clear();
    const Shared<Dataset> dataset = Dataset::FromPool(Dataset::Type::Array);
    const Shared<Dataset::Value> holder = CellOf(dataset);
    const HandleRef<Dataset> handle = holder->GetRef<Dataset>();
    EXPECT_EQ(handle.refvalue(), dataset.get());
    dataset->Add(1);
    dataset->Dispose();
    // A second Dispose must not put the dataset into the pool twice, or the two FromPool calls
    // below would hand the same object to two owners.
    dataset->Dispose();
    dataset->Add("late", 1);

    EXPECT_EQ(Dataset::FromPool(Dataset::Type::HashTable), dataset);
    EXPECT_NE(Dataset::FromPool(), dataset);
    EXPECT_EQ(dataset->ToString(), "");
    EXPECT_EQ(dataset->type(), Dataset::Type::HashTable);
    // The object is the same and alive, but it has been given out anew, so neither the old handle
    // nor the cell that held it may lead to it.
    EXPECT_FALSE(handle);
    EXPECT_FALSE(holder->GetRef<Dataset>());
}

TEST_F(Datasets, ACellIsEmptiedByItsDisposeWhetherItCameFromThePoolOrNot)
{
    for (const bool pooled : {true, false}) {
        SCOPED_TRACE(pooled);
        const Shared<Dataset::Value> cell = pooled ? Dataset::Value::FromPool() : MakeShared<Dataset::Value>();
        const Shared<Dataset> inner = Dataset::FromPool();
        inner->Add(1);
        cell->Set(inner);
        cell->Dispose();
        EXPECT_FALSE(cell->HasValue());
        // The cell's Dispose reaches the dataset inside, though the test still holds a pointer to
        // it.
        EXPECT_EQ(inner->GetArrayCount(), 0);
    }
}

TEST_F(Datasets, ClearingEmptiesTheTreeExceptWhatWasMovedOut)
{
    const Shared<Dataset> kept = Dataset::FromPool();
    kept->Add(1);
    const Shared<Dataset::Value> cell = CellOf(kept);
    // Moving the dataset out ends the cell's hold on it, so the Dispose that follows leaves its
    // entry in place.
    EXPECT_EQ(cell->MoveoutDataset(), kept);
    cell->Dispose();
    EXPECT_EQ(kept->GetArrayCount(), 1);

    const Shared<Dataset> root = Dataset::FromPool();
    // The root now contains itself twice, and once more through its child. Writing it out must end
    // in length_error, not in endless recursion, and Clear must finish in spite of the loops.
    root->Add("child", kept).Add("self", root).Add(root);
    kept->Add(root);
    EXPECT_THROW(root->ToString(), std::length_error);
    EXPECT_THROW(root->ToJSON(), std::length_error);
    root->Clear();
    EXPECT_EQ(root->GetTableCount() + root->GetArrayCount() + kept->GetArrayCount(), 0);
}

TEST_F(Datasets, ReadsJsonIntoTypedCells)
{
    const Shared<Dataset> dataset =
        Dataset::JSONToValue(
            Json::Parse(R"({"i":1,"l":3000000000,"f":0.1,"b":true,"s":"x","n":null,"":1,"a":[1,null,2]})"))
            ->MoveoutDataset();
    // 3000000000 is too large for 32 bits and becomes an Int64. The member with the empty name is
    // left out, and the null in the array leaves a gap at index 1.
    EXPECT_EQ(dataset->ToString(), "i = Int32 : 1\nl = Int64 : 3000000000\nf = Single : 0.1\nb = Boolean : True\n"
                                   "s = String : x\nn = Null : null\n"
                                   "a:\n\n\t[0] = Int32 : 1\n\t[2] = Int32 : 2\n\n");
    // Nulls and gaps are not written, so the array's second number moves from index 2 to index 1
    // on the way through JSON.
    EXPECT_EQ(dataset->ToJSONString(false), R"({"i":1,"l":3000000000,"f":0.1,"b":true,"s":"x","a":[1,2]})");
}

TEST_F(Datasets, WritesAsJsonOnlyWhatHasAJsonForm)
{
    Dataset dataset;
    EXPECT_EQ(dataset.ToJSON(), std::nullopt);
    EXPECT_EQ(dataset.ToJSONString(true), "{}");

    dataset.Set(1, Color32(1, 1, 0, 0));
    dataset.Add("vector", Vector2Int(1, 2)).Add("empty", Dataset::FromPool()).Add("big", UINT64_MAX);
    dataset.Add("letter", u'A');
    // The vector and the empty dataset are left out. The color is packed with red in the lowest
    // byte, giving 1 + 256 = 257, and the largest unsigned number comes out as -1. Indexed entries
    // go under a name of their own.
    EXPECT_EQ(dataset.ToJSONString(false), R"({"big":-1,"letter":65,"__arraypart":[257]})");
}

TEST_F(Datasets, AVeakrefRevokesEveryCopyOfItsHandle)
{
    const auto cache = MakeShared<int>(5);
    Veakref::Handle owner = Veakref::Alloc(cache);
    const Veakref::Handle first = owner;
    // Realloc carries the content over to a new handle and ends the old one, including the copy
    // made before.
    Veakref::Handle renewed = Veakref::Realloc(owner);
    EXPECT_FALSE(owner);
    EXPECT_FALSE(first);
    EXPECT_EQ(renewed.refvalue()->Get<Shared<int>>(), cache);

    const Veakref::Handle second = renewed;
    EXPECT_TRUE(Veakref::Delete(renewed));
    EXPECT_FALSE(Veakref::Delete(renewed));
    SimplePool<Dataset::Value>::sharedInstance().Clear();
    EXPECT_FALSE(second);
    // With the handle deleted and the pool cleared, no cell may still own the cached object, which
    // leaves the test's own pointer.
    EXPECT_EQ(cache.use_count(), 1);

    // A deleted handle's cell is emptied as it goes, and with it a dataset that it held.
    const Shared<Dataset> held = Dataset::FromPool();
    held->Add(1);
    Veakref::Handle holder = Veakref::AllocValue(SValue::Ctor(held));
    EXPECT_TRUE(Veakref::Delete(holder));
    EXPECT_EQ(held->GetArrayCount(), 0);
}

} // namespace
} // namespace OrvenKit
