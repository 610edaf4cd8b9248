/*
 * Exercises SValue, which holds a built-in value, a shared or engine object, or a value of some
 * other type, tagged with a type number. Ctor and Set store a value, Get reads it back without
 * converting numbers, and As converts; the helpers Read and Same wrap Ctor with As and Equals. The
 * engine and pool tests follow a stored reference past the moment its object is destroyed or
 * reused. The TypeID tests fix the numbering beneath it all: built-in kinds first, other types
 * from 30, enumerations with extra top bits.
 */
#include "kit/base/values/SValue.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/data/Dataset.h"
#include "kit/base/data/DatasetValue.h"
#include "support/engine/EngineTest.h"

namespace OrvenKit {
namespace {

using SValueObjects = Testing::EngineTest;

// Angry is nonzero, so a read that yields 0 or Calm shows that the stored enumerator was not
// converted.
enum class Mood : int32_t { Calm, Angry };
enum class Tint : uint8_t { Red = 200 };
// Lists the single enumerator that the last TypeID test counts through ToTypeInfo.
ENGINE_ENUM(Tint, Red);

// The bool is followed by seven bytes of padding, which a comparison of two values must not take
// into account.
struct Padded {
    int64_t number = 0;
    bool flag = false;

    bool operator==(const Padded&) const = default;
};

/// Padded's twin in layout, of a type of its own.
struct Twin {
    int64_t number = 0;
    bool flag = false;

    bool operator==(const Twin&) const = default;
};

struct Shape {
    virtual ~Shape() = default;
};
struct Named {
    virtual ~Named() = default;
    std::string name = "disc";
};
// With two polymorphic bases, a Shape pointer and a Named pointer to one Disc hold different
// addresses. Casts between them must adjust the pointer, and identity must not be judged by the
// raw address.
struct Disc : Shape, Named {
    std::string ToString() const { return name; }
};

// Stores the value under its own type, then reads it with As, the converting read. Tests that need
// the strict read call Get themselves.
template <class To>
To Read(auto value)
{
    return SValue::Ctor(value).template As<To>();
}

// Each argument is stored under its own static type, so Same(5, int64_t{5}) compares two different
// kinds.
bool Same(auto a, auto b)
{
    return SValue::Ctor(a).Equals(SValue::Ctor(b));
}

TEST(SValue, GivesEachBuiltInTypeItsKind)
{
    const std::pair<SValue, std::string_view> cases[] = {
        {SValue::nil, "Null : null"},
        {SValue::Ctor(true), "Boolean : True"},
        {SValue::Ctor(u'é'), "Char : é"},
        {SValue::Ctor(int8_t{-1}), "SByte : -1"},
        {SValue::Ctor(uint8_t{65}), "Byte : 65"},
        {SValue::Ctor(int16_t{-2}), "Int16 : -2"},
        {SValue::Ctor(uint16_t{2}), "UInt16 : 2"},
        {SValue::Ctor(-42), "Int32 : -42"},
        {SValue::Ctor(42u), "UInt32 : 42"},
        {SValue::Ctor(INT64_MIN), "Int64 : -9223372036854775808"},
        {SValue::Ctor(UINT64_MAX), "UInt64 : 18446744073709551615"},
        {SValue::Ctor(IntPtr{-3}), "IntPtr : -3"},
        {SValue::Ctor(UIntPtr{3}), "UIntPtr : 3"},
        {SValue::Ctor(Color32(255, 0, 1, 2)), "Color32 : RGBA(255, 0, 1, 2)"},
        {SValue::Ctor(Vector2Int(1, 2)), "Vector2Int : (1, 2)"},
        {SValue::Ctor(Vector3Int(1, 2, 3)), "Vector3Int : (1, 2, 3)"},
        {SValue::Ctor(Vector4Int(1, 2, 3, 4)), "Vector4Int : (1, 2, 3, 4)"},
        {SValue::Ctor(1.5f), "Single : 1.5"},
        {SValue::Ctor(Vector2(1, 2.5f)), "Vector2 : (1.00, 2.50)"},
        {SValue::Ctor(Vector3(1, 2, 3)), "Vector3 : (1.00, 2.00, 3.00)"},
        {SValue::Ctor(Vector4(1, 2, 3, 4)), "Vector4 : (1.00, 2.00, 3.00, 4.00)"},
        {SValue::Ctor(Quaternion(0, 0, 0, 1)), "Quaternion : (0.00000, 0.00000, 0.00000, 1.00000)"},
        {SValue::Ctor(Color(1, 0.5f, 0, 1)), "Color : RGBA(1.000, 0.500, 0.000, 1.000)"},
        {SValue::Ctor(0.25), "Double : 0.25"},
        {SValue::Ctor(Decimal(1.5)), "Decimal : 1.5"},
        {SValue::Ctor(AnyObject(MakeShared<Disc>())), "Object : disc"},
        {SValue::Ctor("text"), "String : text"},
        {SValue::Ctor(Shared<Dataset>()), "Dataset : <...>"},
        {SValue::Ctor(Ref<Object>()), "EngineObject : <...>"},
    };
    // The rows stand in the order of the kind numbers, starting from 0 for nil. A new kind must be
    // inserted at its own position, or each later row fails.
    int32_t kind = 0;
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(static_cast<int32_t>(value.Type()), kind++) << text;
        EXPECT_EQ(value.ToString(), text);
    }
    // Without the type name only the content is printed, and a Rect has no text form here.
    EXPECT_EQ(SValue::Ctor(Rect()).ToString(false), "<...>");
}

TEST(SValue, KeepsNothingOfItsEarlierContent)
{
    SValue value = SValue::Ctor(Vector4(1, 2, 3, 4));
    value.Set(int8_t{-1});
    // The Vector4 had filled all 16 bytes. Storing one byte must clear the other 15, because the
    // raw data is compared as a whole.
    EXPECT_EQ((value.GetRawData().As<std::array<uint64_t, 2>>()), (std::array<uint64_t, 2>{0xFF, 0}));
    value.Set("text");
    value.Set(1);
    // Storing a number has to let go of the earlier string object as well, not just change the
    // type.
    EXPECT_FALSE(value.Get<AnyObject>());
}

TEST(SValue, ConvertsBetweenNumbers)
{
    // Integers keep their low bits: 300 - 256 = 44. A negative source is sign-extended first, so
    // int8_t -1 fills all 16 bits of a char16_t.
    EXPECT_EQ(Read<uint8_t>(300), 44);
    EXPECT_EQ(Read<char16_t>(int8_t{-1}), u'\xFFFF');
    EXPECT_EQ(Read<uint64_t>(-1), UINT64_MAX);
    EXPECT_EQ(Read<int64_t>(UINT32_MAX), 4294967295);
    EXPECT_EQ(Read<int32_t>(IntPtr{7}), 7);
    // Pointer-sized integers convert in one direction only: an IntPtr reads as int32_t, but
    // neither an int64_t nor an IntPtr turns into another pointer-sized type, and the result is
    // zero.
    EXPECT_EQ(Read<IntPtr>(int64_t{7}), IntPtr());
    EXPECT_EQ(Read<UIntPtr>(IntPtr{7}), UIntPtr());
    // The four channels read as one integer with the first in the lowest byte: 255 + 1 * 256 =
    // 511.
    EXPECT_EQ(Read<int32_t>(Color32(255, 1, 0, 0)), 511);
    EXPECT_EQ(Read<int32_t>(Vector2(1.5f, 7)), 1);
    // Text is not parsed and an enumerator is not unwrapped; both read as 0 without an exception.
    EXPECT_EQ(Read<int32_t>("12"), 0);
    EXPECT_EQ(Read<int32_t>(Mood::Angry), 0);
    // Truth means "not equal to zero": NaN counts as true, while a negative zero is false, for a
    // real as for a Decimal with decimals.
    EXPECT_TRUE(Read<bool>(NAN));
    EXPECT_FALSE(Read<bool>(-0.0));
    EXPECT_FALSE(Read<bool>(Decimal(0, 0, 0, true, 2)));
    EXPECT_EQ(Read<Decimal>(0.1f).ToString(), "0.1");
    EXPECT_EQ(Read<Decimal>(true).ToString(), "1");
    // Decimal conversions are checked, unlike those between the built-in numbers, so NaN and 40000
    // as int16_t throw instead of wrapping.
    EXPECT_THROW(Read<Decimal>(NAN), std::overflow_error);
    EXPECT_THROW(Read<int16_t>(Decimal(40000)), std::overflow_error);
}

// Converting an out-of-range real to an integer is undefined in C++, so the results are pinned
// here. In each row the 8-bit results are the low bytes of the 32-bit ones: 1e10 gives INT32_MAX,
// whose low byte 0xFF is -1 as int8_t.
TEST(SValue, TruncatesEveryRealToADefinedInteger)
{
    struct Case {
        float real;
        int8_t int8;
        uint8_t uint8;
        int32_t int32;
        uint32_t uint32;
        int64_t int64;
        uint64_t uint64;
    };
    const Case cases[] = {
        {3.99f, 3, 3, 3, 3, 3, 3},
        {200, -56, 200, 200, 200, 200, 200},
        {-1.5f, -1, 255, -1, UINT32_MAX, -1, UINT64_MAX},
        {1e10f, -1, 255, INT32_MAX, UINT32_MAX, 10000000000, 10000000000},
        {NAN, 0, 0, 0, 0, 0, 0},
        {INFINITY, 0, 255, INT32_MIN, UINT32_MAX, INT64_MIN, UINT64_MAX},
        {-INFINITY, 0, 0, INT32_MIN, 0x80000000, INT64_MIN, 0x8000000000000000},
    };
    for (const Case& c : cases) {
        const SValue v = SValue::Ctor(c.real);
        EXPECT_EQ(std::tuple(v.GetSByte(), v.GetByte(), v.GetInt32(), v.GetUInt32(), v.GetInt64(), v.GetUInt64()),
                  std::tuple(c.int8, c.uint8, c.int32, c.uint32, c.int64, c.uint64))
            << c.real;
    }
}

// Integer channels run to 255 where real ones run to 1, so reading across the two scales
// multiplies or divides by 255. For the integer 306 the Color channel is 306 / 255 = 1.2 and the
// byte channel 306 - 256 = 50. Members left out of a row are zero.
TEST(SValue, ScalesColourChannelsBetweenRealsAndIntegers)
{
    struct Case {
        SValue value;
        Vector4 vector;
        Vector4Int integers;
        Color color;
        Color32 bytes;
    };
    // Reals scaled to bytes are truncated and then wrapped: 1.5 * 255 = 382.5 becomes 382 - 256 =
    // 126. A Color source is rounded and clamped instead, so 0.5 gives 128 and 1.2 gives 255,
    // though its plain integer reading still truncates to 127 and 306.
    const Case cases[] = {
        {SValue::Ctor(true), {1, 0, 0, 0}, {1, 0}, {1, 0, 0, 0}, {255, 0, 0, 0}},
        {SValue::Ctor(306), {306, 0, 0, 0}, {306, 0}, {1.2f, 0, 0, 0}, {50, 0, 0, 0}},
        {SValue::Ctor(0.5), {0.5f, 0, 0, 0}, {}, {0.5f, 0, 0, 0}, {127, 0, 0, 0}},
        {SValue::Ctor(Decimal(1)), {1, 0, 0, 0}, {1, 0}, {1 / 255.0f, 0, 0, 0}, {255, 0, 0, 0}},
        {SValue::Ctor(Vector2(1.5f, 2.5f)), {1.5f, 2.5f, 0, 0}, {1, 2}, {1.5f, 2.5f, 0, 0}, {126, 125, 0, 0}},
        {SValue::Ctor(Vector3Int(51, 306, 0)), {51, 306, 0, 0}, {51, 306}, {0.2f, 1.2f, 0, 0}, {51, 50, 0, 0}},
        {SValue::Ctor(Color32(255, 0, 51, 255)),
         {1, 0, 0.2f, 1},
         {255, 0, 51, 255},
         {1, 0, 0.2f, 1},
         {255, 0, 51, 255}},
        {SValue::Ctor(Color(0.5f, 1.2f, -0.1f, 1)),
         {0.5f, 1.2f, -0.1f, 1},
         {127, 306, -25, 255},
         {0.5f, 1.2f, -0.1f, 1},
         {128, 255, 0, 255}},
        {SValue::Ctor(IntPtr{5})},
        {SValue::Ctor(Rect(1, 2, 3, 4))},
        {SValue::nil},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.ToString());
        EXPECT_EQ(c.value.GetVector4(), c.vector);
        EXPECT_EQ(c.value.GetVector2(), Vector2(c.vector.x, c.vector.y));
        // A source without numbers gives the all-zero quaternion, not the identity.
        EXPECT_EQ(c.value.GetQuaternion(), std::bit_cast<Quaternion>(c.vector));
        EXPECT_EQ(c.value.GetVector4Int(), c.integers);
        EXPECT_EQ(c.value.GetColor(), c.color);
        EXPECT_EQ(c.value.GetColor32(), c.bytes);
    }
    // A Decimal of 1 reads as byte 255, so 2 would need 510, and the checked conversion throws
    // instead of wrapping.
    EXPECT_THROW(Read<Color32>(Decimal(2)), std::overflow_error);
}

TEST(SValue, ReadsAValueExactlyOnlyAsItsOwnType)
{
    // Get answers a type mismatch with a zero value, even where the number would fit; the Reader
    // and Writer pair on the next line does convert.
    EXPECT_EQ(SValue::Ctor(5).Get<int64_t>(), 0);
    EXPECT_EQ(SValue::Reader<int64_t>::invoke(SValue::Writer<float>::invoke(5.5f)), 5);
    EXPECT_EQ(SValue::Ctor(1).Get<Mood>(), Mood::Calm);
    EXPECT_EQ(SValue::Ctor(Mood::Angry).Get<Mood>(), Mood::Angry);
    EXPECT_EQ(SValue::nil.Get<Quaternion>().w, 0);
    EXPECT_EQ(SValue::Ctor(Rect(1, 2, 3, 4)).GetRect().height, 4);
    EXPECT_EQ(SValue::Ctor(Rect(1, 2, 3, 4)).GetRectInt().height, 0);
    EXPECT_EQ(Read<std::vector<int>>(std::vector{1, 2}), (std::vector{1, 2}));
    EXPECT_EQ(Read<std::function<int()>>(std::function<int()>([] { return 7; }))(), 7);

    const Bounds bounds({1, 2, 3}, {4, 4, 4});
    EXPECT_EQ(SValue::Ctor(bounds).GetBounds().center, bounds.center);
    // A Bounds wrapped in an AnyObject stays an Object and is not recognised as Bounds, whereas a
    // wrapped string can still be read as text.
    EXPECT_FALSE(SValue::Ctor(AnyObject::Of(bounds)).IsTypeOf<Bounds>());
    EXPECT_EQ(Read<std::string>(AnyObject::Of(std::string("text"))), "text");

    // Absent text keeps the String kind, so an empty optional survives the round trip as nullopt.
    // A null character pointer behaves alike: the value counts as present but holds no object.
    const SValue noText = SValue::Ctor(std::optional<std::string>());
    EXPECT_EQ(noText.Type(), ValueKind::String);
    EXPECT_EQ(noText.Get<std::optional<std::string>>(), std::nullopt);
    const char* const noChars = nullptr;
    SValue noCString = SValue::Ctor(1);
    noCString.Set(noChars);
    EXPECT_TRUE(noCString.HasValue());
    EXPECT_EQ(noCString.Type(), ValueKind::String);
    EXPECT_FALSE(noCString.Get<AnyObject>());
}

TEST(SValue, ReadsASharedObjectAsAnyClassThatItIs)
{
    const auto disc = MakeShared<Disc>();
    const SValue value = SValue::Ctor(Shared<Shape>(disc));
    // The object's real class decides, not the pointer type it was stored under. Reading it as
    // Named is a cast sideways from Shape to the other base.
    EXPECT_EQ(value.Get<Shared<Disc>>(), disc);
    EXPECT_EQ(value.Get<Shared<const Named>>()->name, "disc");
    EXPECT_FALSE(value.IsTypeOf<Shared<Dataset>>());
    EXPECT_FALSE(value.IsTypeOf<Shared<int>>());
    EXPECT_FALSE(SValue::Ctor(MakeShared<Shape>()).IsTypeOf<Shared<Disc>>());
    // Const may be added on reading, as with Named above, but never removed.
    EXPECT_FALSE(SValue::Ctor(Shared<const Disc>(disc)).IsTypeOf<Shared<Disc>>());
}

TEST_F(SValueObjects, ReadsADestroyedEngineObjectAsNull)
{
    const Ref<SceneObject> object = SceneObject::Create("hero");
    const SValue value = SValue::Ctor(Ref<Object>(object));
    EXPECT_EQ(value.Get<Ref<SceneObject>>(), object);
    EXPECT_FALSE(value.IsTypeOf<Ref<Transform>>());
    // The EngineObject kind belongs to Ref<Object> alone; a Ref<SceneObject> is stored under a
    // type number of its own.
    EXPECT_NE(SValue::Ctor(object).Type(), ValueKind::EngineObject);

    DestroyNow(object);
    EXPECT_FALSE(value.IsTypeOf<Ref<SceneObject>>());
    EXPECT_FALSE(value.IsTypeOf<AnyObject>());
    // Destruction changes what can be read, not the recorded kind.
    EXPECT_EQ(value.Type(), ValueKind::EngineObject);
}

TEST_F(SValueObjects, ForgetsAnObjectThatWentBackToItsPool)
{
    const Shared<Dataset> dataset = Dataset::FromPool();
    const SValue value = SValue::Ctor(dataset);
    SValue copy = value;
    EXPECT_EQ(value.Get<Shared<IRefable>>(), dataset);
    EXPECT_FALSE(SValue::Ctor(AnyObject(dataset)).IsTypeOf<Shared<Dataset>>()) << "stored without its id";
    EXPECT_FALSE(value.IsTypeOf<Shared<DatasetValue>>()) << "a live refable object of another class";

    dataset->Dispose();
    // The pool must hand out the very same object again. Otherwise the checks below would not show
    // that the stored id, rather than the address, tells the old use from the new.
    ASSERT_EQ(Dataset::FromPool(), dataset);
    // The order of these four reads matters. Reading as IRefable finds the stale id but leaves the
    // reference in place; reading as Dataset drops it, even though the value is const, and only
    // then does AnyObject come back empty.
    EXPECT_FALSE(value.Get<Shared<IRefable>>());
    EXPECT_TRUE(value.Get<AnyObject>());
    EXPECT_FALSE(value.Get<Shared<Dataset>>());
    EXPECT_FALSE(value.Get<AnyObject>());
    EXPECT_EQ(value.Type(), ValueKind::Dataset);

    dataset->Add(1);
    // The copy still carries the old id, so resetting it must not empty a dataset that is already
    // in use again.
    copy.Reset();
    EXPECT_EQ(dataset->GetArrayCount(), 1) << "it belongs to its next user";
}

TEST_F(SValueObjects, OnlyResetEmptiesASharedDataset)
{
    const Shared<Dataset> dataset = Dataset::FromPool();
    dataset->Add(1);
    SValue value = SValue::Ctor(dataset);
    // Overwriting a copy, assigning nil to one and destroying a temporary all leave the shared
    // dataset filled. Only the explicit Reset further down clears it.
    SValue(value).Set(2);
    SValue{value} = SValue::nil;
    SValue::Ctor(dataset);
    EXPECT_EQ(dataset->GetArrayCount(), 1);

    value.Reset();
    EXPECT_EQ(dataset->GetArrayCount(), 0);
    EXPECT_FALSE(value.HasValue());
}

TEST(SValue, ComparesTypeAndContent)
{
    // A nil value equals nothing, not even another nil.
    EXPECT_FALSE(Same(SValue::nil, SValue::nil));
    EXPECT_TRUE(Same(5, 5));
    EXPECT_FALSE(Same(5, int64_t{5}));
    // Numbers are compared by their stored bits: the two zeros differ in sign, and 1.5 differs
    // from 1.50 in scale.
    EXPECT_FALSE(Same(0.0f, -0.0f));
    EXPECT_FALSE(Same(Decimal(1.5), Decimal(150, 0, 0, false, 2)));
    EXPECT_FALSE(Same(Mood::Calm, Mood::Angry));
    EXPECT_TRUE(Same("a", std::string("a")));
    EXPECT_FALSE(Same("", std::optional<std::string>()));
    EXPECT_TRUE(Same(std::vector{1}, std::vector{1}));
    EXPECT_FALSE(Same(std::vector<Shape>(), std::vector<Shape>())) << "without ==, a copy equals only itself";
    EXPECT_FALSE(Same(MakeShared<Disc>(), MakeShared<Disc>()));

    const auto disc = MakeShared<Disc>();
    // Both wrap the same Disc through different bases, so equality must see past the two
    // addresses.
    EXPECT_TRUE(Same(AnyObject(Shared<Shape>(disc)), AnyObject(Shared<Named>(disc))));
    // The second word 0xFF01 sets the flag in its lowest byte and puts 0xFF into the padding.
    EXPECT_TRUE(Same(Padded{1, true}, std::bit_cast<Padded>(std::array<uint64_t, 2>{1, 0xFF01})));
    EXPECT_TRUE(AnyObject::Of(Padded{1, true}) == AnyObject::Of(Padded{1, true}));
    EXPECT_FALSE(AnyObject::Of(Padded{1, true}) == AnyObject::Of(Twin{1, true}))
        << "copies of two types differ whatever their bytes";
}

TEST(TypeID, NumbersOtherTypesAfterTheKindsAndMapsThemBack)
{
    EXPECT_EQ(*TypeID(7).ToType(), typeid(int32_t));
    EXPECT_EQ(TypeIDDatabase::TryGetID(typeid(UIntPtr)), TypeID(12));
    EXPECT_TRUE(TypeIDDatabase::ToTypeInfo(TypeID(27))->IsRefable);
    // 0 stands for nil, 29 lies between the last kind and the first free number, and -1 has every
    // bit set; none of them names a type.
    for (const int32_t unused : {0, 29, -1}) {
        EXPECT_EQ(TypeID(unused).ToType(), nullptr);
    }
    EXPECT_FALSE(TypeIDDatabase::ToTypeInfo(TypeID(0))) << "no type has the number 0";

    struct Fresh {};
    // This has to run before TypeTraits<Fresh>::ID(), which registers the type. Fresh is local to
    // the test so that no other code can have registered it.
    EXPECT_EQ(TypeIDDatabase::TryGetID(typeid(Fresh)), std::nullopt);
    const TypeID id = TypeTraits<Fresh>::ID();
    EXPECT_GE(id, TypeID(30));
    EXPECT_EQ(TypeIDDatabase::Register(TypeID::Info::Of<Fresh>()), id);
    EXPECT_EQ(*SValue::Ctor(Fresh()).GetCSType(), typeid(Fresh));
}

TEST(TypeID, CarriesTheIntegerUnderAnEnumeration)
{
    // The cast to unsigned makes the shift bring in zeros; a negative id would otherwise drag its
    // sign bit along.
    const auto topBits = [](TypeID id) { return static_cast<uint32_t>(static_cast<int32_t>(id)) >> 28; };
    // In these cases the top bit is set for the signed type, and the three bits below hold 1, 3
    // and 4 for integers of one, four and eight bytes. A 5 there names no integer.
    EXPECT_EQ(topBits(TypeTraits<Mood>::ID()), 0b1011u);
    EXPECT_EQ(topBits(TypeTraits<Tint>::ID()), 0b0001u);
    EXPECT_EQ(TypeTraits<Mood>::ID().GetEnumUnderlyingTypeCode(), TypeCode::Int32);
    EXPECT_EQ(TypeID(0x40000020).GetEnumUnderlyingTypeCode(), TypeCode::UInt64);
    EXPECT_EQ(TypeID(0x50000020).GetEnumUnderlyingTypeCode(), TypeCode::Empty);
    // The extra top bits do not get in the way of looking the type up.
    EXPECT_EQ(*TypeTraits<Mood>::ID().ToType(), typeid(Mood));
    EXPECT_EQ(TypeIDDatabase::ToTypeInfo(TypeTraits<Tint>::ID())->Enumerators.size(), 1u);
}

} // namespace
} // namespace OrvenKit
