/*
 * Checks a dictionary stored as two parallel lists, one of keys and one of values, both on its own
 * and as a registered field of an object that is cloned.
 */
#include "kit/base/collections/CollectionCodecs.h"

#include "engine/core/types/Register.h"
#include "kit/base/Kit.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

namespace OrvenKit {
namespace {

using testing::ElementsAre;
using testing::Pair;

class Tally final : public Object {
    ENGINE_TYPE(Tally, Object);

public:
    EngineSerializedDictionary<Ref<Object>, int32_t> counts;
};

ENGINE_REGISTER(Tally)
{
    type.Field("counts", &Tally::counts);
}

using SerializedDictionaryTest = Testing::EngineTest;

TEST_F(SerializedDictionaryTest, LoadsAsManyPairsAsBothListsHave)
{
    using Records = EngineSerializedDictionary<int32_t, int32_t>;
    // The lists differ in length, so the fourth key, 9, has no value and is dropped. Key 4 comes
    // twice: its later value 3 replaces 1, but it keeps its first place.
    const Value stored = Value::Map{{"keyData", Value::List{4, 7, 4, 9}}, {"valueData", Value::List{1, 2, 3}}};
    const auto records = FromValue<Records>(stored);
    EXPECT_THAT(records, ElementsAre(Pair(4, 3), Pair(7, 2)));
    EXPECT_EQ(ToValue(records)["valueData"], Value(Value::List{3, 2}));
}

TEST_F(SerializedDictionaryTest, IsClonedAndKeepsADestroyedObjectAsAKey)
{
    const Ref<Tally> tally = Create<Tally>();
    const Ref<Tally> other = Create<Tally>();
    tally->counts.Add(other, 5);
    const Ref<Tally> copy = Clone(tally);
    DestroyNow(other);
    // A destroyed key must still be found through its old reference and must not turn into the
    // null key.
    EXPECT_EQ(copy->counts[other], 5);
    EXPECT_FALSE(copy->counts.ContainsKey(nullptr));
}

} // namespace
} // namespace OrvenKit
