/*
 * Exercises the path an asset takes from the bytes of a bundle to live objects and back. Most
 * tests build a small bundle with TestBundle or BundleWriter, open it, load by path and compare
 * the objects, their references and the errors in the log. The types declared first are the assets
 * and components that those bundles name, and they are registered by field name so that JSON
 * fields can fill them. Opening a bundle and then closing it with Unload is the order many tests
 * turn on: Unload(false) leaves objects that a later opening may hand back, and Unload(true)
 * destroys what the bundle loaded. Loads in the background advance in RunFrames, which shares out
 * a limited allowance a frame.
 */
#include "engine/assets/AssetDecoder.h"
#include "engine/assets/AssetRequest.h"
#include "engine/assets/AsyncOperation.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoading.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/decoding/AssetLibrary.h"
#include "engine/assets/format/BundleReader.h"
#include "engine/assets/format/BundleWriter.h"
#include "engine/assets/format/Frames.h"
#include "engine/assets/format/PayloadBlocks.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/types/Member.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Zip.h"
#include "engine/render/image/Png.h"
#include "engine/render/textures/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/engine/EngineTest.h"
#include "support/engine/TestBundle.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::AssetTests {

using testing::ElementsAre;
using Testing::TestBundle;
using Testing::TestNode;

// The smallest asset that can refer to others. Because a sequel is itself a Tale, the tests can
// build chains, circles and assets that are broken only through another.
class Tale final : public DataAsset {
    ENGINE_TYPE(Tale, DataAsset);

public:
    int32_t pages = 0;
    Ref<TextAsset> text;
    Ref<Tale> sequel;
};

// These strings are the keys that the JSON of the test bundles uses. A key without a registered
// field makes a load fail, as "stool" does for a Teller further down.
ENGINE_REGISTER(Tale)
{
    type.Field("pages", &Tale::pages);
    type.Field("text", &Tale::text);
    type.Field("sequel", &Tale::sequel);
}

// Covers the kinds of reference a component may hold: a scene object, a list of components and an
// asset. Inside a template the first two point at nodes and must be turned to the clone's own
// nodes, while the asset stays shared.
class Teller final : public Component {
    ENGINE_TYPE(Teller, Component);

public:
    Ref<SceneObject> seat;
    std::vector<Ref<Teller>> audience;
    Ref<Tale> tale;
};

ENGINE_REGISTER(Teller)
{
    type.Field("seat", &Teller::seat);
    type.Field("audience", &Teller::audience);
    type.Field("tale", &Teller::tale);
}

/// Reads its payload only when asked, as a font does.
class Scroll final : public Object {
    ENGINE_TYPE(Scroll, Object);

public:
    // Set by the decoder and not registered as a field, so JSON cannot fill it. Calling it fetches
    // the payload at that moment, which may be after the bundle has closed.
    ReadPayload read;
    Ref<Object> next;
};

ENGINE_REGISTER(Scroll)
{
    type.Field("next", &Scroll::next);
}

// Registration happens while the program's statics are initialised, before a test runs. The bool
// exists to give the call a place to run; Register answers false when the type already has a
// decoder.
const bool kHasScrolls = AssetDecoders::Register(TypeOf<Scroll>(), [](const AssetSource& source) -> Ref<Object> {
    const Ref<Scroll> scroll = Create<Scroll>();
    scroll->read = source.readLater();
    // Writing the fields may load other assets before this decoder has returned its scroll. A
    // circle of scrolls therefore meets one that is not finished, which a later test relies on.
    WriteFields(*scroll, source.fields);
    return scroll;
});

/// Holds a component of a template.
class Host final : public DataAsset {
    ENGINE_TYPE(Host, DataAsset);

public:
    Ref<Teller> teller;
};

ENGINE_REGISTER(Host)
{
    type.Field("teller", &Host::teller);
}

/// Closes the bundle it is loaded from as its fields are loaded.
class Closer final : public DataAsset {
    ENGINE_TYPE(Closer, DataAsset);

public:
    // Static because the loader makes the Closer, so a test has no instance to hand the bundle to
    // before the load begins.
    static inline Ref<Bundle> closing;

    void OnFieldsLoaded() override { closing->Unload(false); }
};

ENGINE_REGISTER(Closer) {}

using Assets = Testing::EngineTest;

// Seeded with the same number on each call, so equal sizes give equal text and a test can call it
// again to compare. Random bytes hardly compress, which keeps stored sizes close to the sizes
// asked for; offsets into a file and sizes of loads depend on that.
std::string Noise(size_t size)
{
    Random random(1);
    std::string text(size, ' ');
    std::ranges::generate(text, [&] { return static_cast<char>(random.NextUInt32()); });
    return text;
}

TEST_F(Assets, ABundleOpensAtAnOffsetOrFromACopyOfMemory)
{
    Bytes bytes = TestBundle("tales").Text("Assets/One.txt", "once").bytes();
    // The length of 12 is given because the expected text contains null bytes, where a plain
    // literal would be cut short. The last of the twelve, at index 11, is the format's version.
    EXPECT_EQ(AsText(bytes).substr(0, 12), std::string_view("BMBUNDL\0\0\0\0\1", 12));

    // Five bytes stand before the bundle and one after it. The offset skips the first five, and
    // the reader must not be put off by the trailing "6".
    const Ref<Bundle> fromFile = Bundle::OpenFile(folder.Write("b.ab", "12345" + std::string(AsText(bytes)) + "6"), 5);
    const Shared<BundleRequest> fromMemory = Bundle::OpenMemoryAsync(bytes);
    // Both sources are spoilt before the first load. The bundle from memory must have copied the
    // bytes when the request was made, and the one from the file must go on without finding the
    // file by its name again.
    std::ranges::fill(bytes, 0);
    std::filesystem::remove(folder / "b.ab");

    for (const Ref<Bundle> bundle : {fromFile, fromMemory->bundle()}) {
        EXPECT_EQ(bundle->name(), "tales");
        EXPECT_EQ(bundle->Load<TextAsset>("assets/ONE.txt")->text(), "once");
        EXPECT_EQ(bundle->Load("Assets/One.txt"), bundle->Load("Assets/one.txt"));
        // The path exists but holds a text, so asking for another type gives null, just as a
        // missing path does.
        EXPECT_FALSE(bundle->Load<Tale>("Assets/One.txt"));
        EXPECT_FALSE(bundle->Load("Assets/Two.txt"));
    }
}

TEST_F(Assets, APayloadReadAgainIsTakenOutOfItsEntryAlone)
{
    // Two objects share one entry: the first large, the second four bytes. They are told apart by
    // their index in the entry.
    const BundleFormat::StoredAsset font = {{.type = "Engine::Font", .payload = ToBytes(Noise(300000))},
                                            {.type = "Engine::Font", .name = "b", .payload = ToBytes("bold")}};
    BundleWriter writer("fonts");
    writer.Add("a.ttf", font);
    std::vector<uint8_t> file = writer.Finish();
    const std::unique_ptr<BundleReader> reader = BundleReader::FromMemory(file);
    const BundleReader::Entry& entry = *reader->Find("a.ttf");
    EXPECT_EQ(reader->ReadPayload(entry, 0), font[0].payload);
    EXPECT_EQ(reader->ReadPayload(entry, 1), font[1].payload);
    // Bounds the capacity and not the size. A payload cut out of the decompressed entry by
    // shrinking the same buffer would have the right four bytes and still hold on to some 300,000.
    EXPECT_LT(reader->ReadPayload(entry, 1).capacity(), 300000U) << "the other object's room kept with it";
    EXPECT_THROW(reader->ReadPayload(entry, 2), BundleFormat::Damaged);

    // The noise makes up nearly the whole file, so the middle byte lies inside the entry and not
    // in the directory. The reader still opens and finds the path, and the damage shows when the
    // payload is read.
    file[file.size() / 2] ^= 1;
    const std::unique_ptr<BundleReader> damaged = BundleReader::FromMemory(file);
    EXPECT_THROW(damaged->ReadPayload(*damaged->Find("a.ttf"), 0), BundleFormat::Damaged);
}

/// A payload kept in blocks is decompressed a block at a time, where it is read: from the bundle's file while that
/// is open, and from what it took along as the bundle closed. A damaged block fails the reads that need it, each time.
TEST_F(Assets, APayloadInBlocksIsDecompressedOnlyWhereItIsRead)
{
    constexpr size_t kBlock = 4096;
    // 10 * 4096 + 100 is 41,060 bytes: ten full blocks and a last one of 100 bytes, hence the
    // eleven blocks expected below.
    const Bytes payload = ToBytes(Noise(10 * kBlock + 100));
    BundleWriter writer("fonts", kBlock);
    writer.Add("a.ttf", {{.type = "Engine.Font", .payload = payload, .isInBlocks = true},
                         {.type = "Engine.Font", .name = "b", .payload = ToBytes("bold")}});
    writer.Add("b.txt", {{.type = "Engine.TextAsset", .payload = ToBytes("after the blocks")}});
    const Bytes file = writer.Finish();
    EXPECT_EQ(file[11], BundleFormat::kVersion);
    // The writer marks a bundle with the newer version only when it contains blocks; one without
    // them keeps the older number.
    EXPECT_EQ(TestBundle().Text("a.txt", "once").bytes()[11], BundleFormat::kVersionWithoutBlocks);

    const std::unique_ptr<BundleReader> reader = BundleReader::FromMemory(file);
    EXPECT_EQ(reader->Read(*reader->Find("b.txt"))[0].payload, ToBytes("after the blocks"));
    const BundleFormat::StoredAsset asset = reader->Read(*reader->Find("a.ttf"));
    ASSERT_EQ(asset.size(), 2);
    // Reading the entry gives a payload in blocks as a source to read from, with the plain payload
    // left empty. Its neighbour in the same entry has its payload and no source.
    EXPECT_TRUE(asset[0].isInBlocks && asset[0].payload.empty());
    EXPECT_FALSE(asset[1].isInBlocks || asset[1].blocks);
    EXPECT_EQ(asset[1].payload, ToBytes("bold"));
    EXPECT_EQ(reader->ReadPayload(*reader->Find("a.ttf"), 0), payload);
    auto& blocks = dynamic_cast<PayloadBlocks&>(*asset[0].blocks);
    ASSERT_EQ(blocks.size(), payload.size());
    ASSERT_EQ(blocks.blockCount(), 11);

    struct Case {
        size_t offset, size;
        bool closesFirst;
        size_t decompressed; ///< Blocks in all, after the read.
    };
    // The cases share one source, so the count adds up and their order matters. The first read
    // takes block 0; the second spans the border of 0 and 1 and adds only block 1. The fourth runs
    // from the last byte of block 6 to the first of block 8 and adds three, making 5. After the
    // close, block 3 makes 6, blocks 0 and 1 are still held and add nothing, and the short block
    // 10 makes 7.
    for (const Case& c : {Case{5, 10, false, 1}, Case{kBlock - 3, 6, false, 2}, Case{kBlock + 1, 100, false, 2},
                          Case{7 * kBlock - 1, kBlock + 2, false, 5}, Case{3 * kBlock, 10, true, 6},
                          Case{0, 2 * kBlock, true, 6}, Case{10 * kBlock, 100, true, 7}}) {
        SCOPED_TRACE(c.offset);
        if (c.closesFirst) {
            // Called again for each of the last three cases, so closing a closed reader must do no
            // harm.
            reader->Close();
        }
        EXPECT_TRUE(std::ranges::equal(blocks.Read(c.offset, c.size), ByteView(payload).subspan(c.offset, c.size)));
        EXPECT_EQ(blocks.blocksDecompressed(), c.decompressed);
    }
    // Starts on the last byte and asks for two. A read past the end throws and is not shortened to
    // what is there.
    EXPECT_THROW(blocks.Read(payload.size() - 1, 2), std::out_of_range);
    EXPECT_THROW(reader->Read(*reader->Find("a.ttf")), BundleFormat::Damaged) << "closed";

    // The blocks end where the next entry's frame begins.
    const size_t directorySize = file[12] << 24 | file[13] << 16 | file[14] << 8 | file[15];
    Bytes damaged = file;
    damaged[BundleFormat::kHeaderSize + directorySize + reader->Find("b.txt")->offset - 20] ^= 1;
    const std::unique_ptr<BundleReader> damagedReader = BundleReader::FromMemory(damaged);
    const BundleFormat::StoredAsset damagedAsset = damagedReader->Read(*damagedReader->Find("a.ttf"));
    ByteSource& damagedBlocks = *damagedAsset[0].blocks;
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(damagedBlocks.Read(payload.size() - 1, 1), BundleFormat::Damaged);
    }
    // The damage is confined to its own block: the first one still gives its content after the
    // last has failed twice.
    EXPECT_TRUE(std::ranges::equal(damagedBlocks.Read(0, 10), ByteView(payload).first(10)));
}

/// Each block ends in the checksum that its entry lists, so that the blocks of another payload of the same sizes, in
/// their place, are damage and never that payload's content.
TEST_F(Assets, ABlockIsTakenOnlyWhereItsEntryListsIt)
{
    constexpr size_t kBlock = 4096;
    // Same names, types and sizes for any noise of one length, so two files made with it differ
    // only in content and what is derived from it.
    const auto write = [](const std::string& noise) {
        BundleWriter writer("fonts", kBlock);
        writer.Add("a.ttf", {{.type = "Engine.Font", .payload = ToBytes(noise), .isInBlocks = true}});
        writer.Add("b.txt", {{.type = "Engine.TextAsset", .payload = ToBytes("after the blocks")}});
        return writer.Finish();
    };
    const auto blocksOf = [](ByteView file) {
        const std::unique_ptr<BundleReader> reader = BundleReader::FromMemory(file);
        const size_t entries = BundleFormat::kHeaderSize + (file[12] << 24 | file[13] << 16 | file[14] << 8 | file[15]);
        const BundleReader::Entry& entry = *reader->Find("a.ttf");
        // The blocks of the first entry lie between the end of its own frame and the start of the
        // next entry. Only positions are returned, so the local reader may go.
        return std::pair(entries + entry.offset + entry.size, entries + reader->Find("b.txt")->offset);
    };
    std::string noise = Noise(3 * kBlock);
    Bytes file = write(noise);
    // Reversed noise has the same length and the same bytes in another order, and compresses as
    // badly. The sizes are therefore expected to match, and the assertion below stops the test if
    // they do not, since the copy would then overwrite the wrong bytes.
    std::ranges::reverse(noise);
    const Bytes other = write(noise);
    const auto [begin, end] = blocksOf(file);
    const auto [otherBegin, otherEnd] = blocksOf(other);
    ASSERT_EQ(end - begin, otherEnd - otherBegin);
    std::copy(other.begin() + otherBegin, other.begin() + otherEnd, file.begin() + begin);

    const std::unique_ptr<BundleReader> reader = BundleReader::FromMemory(file);
    const BundleFormat::StoredAsset asset = reader->Read(*reader->Find("a.ttf"));
    // One byte from each of the three blocks is enough, because a block is checked as a whole when
    // a read needs it.
    for (size_t block = 0; block < 3; ++block) {
        EXPECT_THROW(asset[0].blocks->Read(block * kBlock, 1), BundleFormat::Damaged) << block;
    }
}

/// A frame's header names the size of what it holds, and no compression makes 64 MiB of twenty bytes: such a frame is
/// refused before room is made for what it claims.
TEST_F(Assets, AFrameThatClaimsFarMoreThanItCouldHoldIsRefusedUnread)
{
    constexpr uint64_t kClaimed = uint64_t{64} << 20;
    // The magic number, then a header of one segment whose size takes eight bytes.
    Bytes frame = {0x28, 0xB5, 0x2F, 0xFD, 0xE0};
    // The size goes in with its lowest byte first. 64 << 20 is 0x04000000, so the eight bytes are
    // 00 00 00 04 00 00 00 00.
    for (int shift = 0; shift < 64; shift += 8) {
        frame.push_back(static_cast<uint8_t>(kClaimed >> shift));
    }
    // Five bytes of start and eight of size make 13; zeros fill the frame up to twenty.
    frame.resize(20);
    // Caught by hand so that the message can be compared. The same exception with another text
    // would mean that the frame was refused later, for its content, and not for the size it
    // claims.
    try {
        BundleFormat::Decompress(frame);
        ADD_FAILURE() << "read";
    } catch (const BundleFormat::Damaged& error) {
        EXPECT_STREQ(error.what(), "its compressed data has no valid size");
    }
}

TEST_F(Assets, ABundleOfAnotherVersionOfTheFormatIsRefused)
{
    const Bytes whole = TestBundle().Text("a.txt", "once").bytes();
    // One number below and one above the versions that are read. The rest of the file stays whole,
    // so the version byte is the only reason to refuse it.
    for (const uint8_t version : {0, 3}) {
        Bytes other = whole;
        other[11] = version;
        EXPECT_FALSE(Bundle::OpenMemory(other)) << int{version};
        EXPECT_EQ(log.Take("it was written in another version of the format"), 1);
    }
}

TEST_F(Assets, DamageGivesNullAndOneErrorNeverOtherContent)
{
    // Kept in blocks, a payload's damage is found as it is read: a text reads its payload whole as it loads.
    const std::string_view story = "once upon a time";
    for (const bool isInBlocks : {false, true}) {
        const Bytes whole =
            TestBundle()
                .Add("a.txt", {{.type = "Engine.TextAsset", .payload = ToBytes(story), .isInBlocks = isInBlocks}})
                .bytes();
        // Tries every position twice: the file cut off there, beginning with an empty one, and the
        // whole file with that one byte changed.
        for (size_t at = 0; at < whole.size(); ++at) {
            SCOPED_TRACE(fmt::format("{} {}", isInBlocks, at));
            EXPECT_FALSE(Bundle::OpenMemory(ByteView(whole).first(at)));
            EXPECT_EQ(log.Take("Cannot open the bundle"), 1);

            Bytes flipped = whole;
            // Flips the lowest bit and bit 6, so the byte is certain to differ from what it was.
            flipped[at] ^= 0x41;
            const Ref<Bundle> bundle = Bundle::OpenMemory(flipped);
            const Ref<TextAsset> text = bundle ? bundle->Load<TextAsset>("a.txt") : nullptr;
            // Two outcomes are allowed: null with exactly one error, whether it came from opening
            // or from loading, or a text with no error. In the second case the next line demands
            // the right content.
            EXPECT_EQ(log.Take("Cannot "), text ? 0 : 1);
            EXPECT_TRUE(!text || text->text() == story);
        }
    }
    EXPECT_FALSE(Bundle::OpenFile(folder / "missing.ab"));
    // A folder is given where a file is expected; it must fail like the missing file, not throw.
    EXPECT_FALSE(Bundle::OpenFile(folder.path()));
    EXPECT_EQ(log.Take("Cannot open the bundle"), 2);
}

TEST_F(Assets, ADamagedPictureSoundOrFontGivesNullAndOneError)
{
    for (const char* type : {"Texture", "AudioClip", "Font"}) {
        // A hundred bytes of noise are none of these formats. The bundle itself is intact, so it
        // opens and the failure belongs to the decoder.
        const Ref<Bundle> bundle = TestBundle().Add("a", {{.type = type, .payload = ToBytes(Noise(100))}}).Open();
        EXPECT_FALSE(bundle->Load("a")) << type;
        EXPECT_EQ(log.Take("Cannot load 'a' from the bundle 'test': "), 1) << type;
    }
}

TEST_F(Assets, ReferencesReachSubObjectsOtherBundlesAndRoundInCircles)
{
    TestBundle tales;
    // One entry with two objects: "one" comes first and is what the path alone gives, while
    // "prologue" can be reached only by its name or as a sub-asset.
    tales.Add("one.asset",
              {{"Tale", "one", R"({"sequel": {"$asset": "two.asset"}})"}, {"Tale", "prologue", R"({"pages": 2})"}});
    tales.Data("two.asset", "Tale", R"({"text": {"$asset": "two.txt"}, "sequel": {"$asset": "one.asset"}})");
    tales.Data("zero.asset", "Tale", R"({"sequel": {"$asset": "one.asset", "name": "prologue"}})");

    // Opened while no bundle holds the text. The tale still loads with a null reference and one
    // error, so a missing reference does not fail the asset that has it.
    const Ref<Bundle> alone = tales.Open();
    EXPECT_FALSE(alone->Load<Tale>("two.asset")->text);
    EXPECT_EQ(log.Take("'two.asset' refers to 'two.txt', which is in no open bundle"), 1);

    const Ref<Bundle> texts = TestBundle().Text("two.txt", "twice").Open();
    const Ref<Bundle> bundle = tales.Open();
    const Ref<Tale> one = bundle->Load<Tale>("one.asset");
    // From one.asset to two.asset and back. Arriving at the very same object shows that the circle
    // was closed and not loaded a second time.
    EXPECT_EQ(one->sequel->sequel, one);
    EXPECT_EQ(one->sequel->text, texts->Load("two.txt"));
    EXPECT_THAT(bundle->LoadWithSubAssets("one.asset"), ElementsAre(one, bundle->Load<Tale>("zero.asset")->sequel));
}

TEST_F(Assets, ATemplateSleepsAndItsClonesPointIntoThemselves)
{
    // Nodes are numbered from the root: Inn 0, Bench 1, Guest 2. Component 1 of Guest is the only
    // Teller it lists, so index 0 belongs to a component the node has without naming it. The final
    // false makes Guest inactive.
    const TestNode root{"Inn",
                        {{"Teller", R"({"seat": {"$node": 1}, "audience": [{"$node": 2, "component": 1}],
                                        "tale": {"$asset": "one.asset"}})"}},
                        {{"Bench", {}, {{"Guest", {{"Teller"}}, {}, false}}}}};
    const Ref<Bundle> bundle = TestBundle().Template("inn.prefab", root).Data("one.asset", "Tale").Open();
    // Asking a template for a component type gives the component on its root, and the stored one
    // never wakes up; only clones do.
    const Ref<Teller> stored = bundle->Load<Teller>("inn.prefab");
    EXPECT_EQ(stored->sceneObject(), bundle->Load("inn.prefab"));
    EXPECT_FALSE(stored->isAwake());

    // Cloning one component clones the whole object around it. References to nodes must then lead
    // into the clone, here to its own Bench and Guest, and not back into the stored template.
    const Ref<Teller> teller = Clone(stored);
    EXPECT_TRUE(teller->isAwake());
    EXPECT_EQ(teller->seat, teller->transform()->Find("Bench")->sceneObject());
    EXPECT_EQ(teller->audience.at(0)->transform(), teller->transform()->Find("Bench/Guest"));
    EXPECT_FALSE(teller->audience.at(0)->sceneObject()->activeSelf());
    EXPECT_EQ(teller->tale, bundle->Load("one.asset"));
}

TEST_F(Assets, ABadTemplateLeavesNothingBehind)
{
    // In order: a type that does not exist, a type that is no component, a field that does not
    // exist, a node past the end, a negative node and a node where an asset belongs. The template
    // has nodes 0 and 1, so 2 is the first that is out of range.
    for (const TestNode::Part& part : std::vector<TestNode::Part>{{"Nobody"},
                                                                  {"Tale"},
                                                                  {"Teller", R"({"stool": 1})"},
                                                                  {"Teller", R"({"seat": {"$node": 2}})"},
                                                                  {"Teller", R"({"seat": {"$node": -1}})"},
                                                                  {"Teller", R"({"tale": {"$node": 0}})"}}) {
        SCOPED_TRACE(part.type + part.fields);
        // The bad part sits on the child, so that it fails when there is a root to clean up as
        // well. The count of live objects is taken after opening, as the bundle is an object too.
        const Ref<Bundle> bundle = TestBundle().Template("a.prefab", {"a", {}, {{"b", {part}}}}).Open();
        const size_t liveBefore = Objects::liveCount();
        EXPECT_FALSE(bundle->Load("a.prefab"));
        EXPECT_EQ(log.Take("Cannot load 'a.prefab'"), 1);
        EXPECT_EQ(Objects::liveCount(), liveBefore);
    }
}

TEST_F(Assets, ObjectsOutliveTheirBundleUnlessUnloadedWithIt)
{
    const TestBundle file = TestBundle().Text("a.txt", "kept").Text("b.txt", "gone");
    const Ref<Bundle> first = file.Open();
    const Ref<Object> kept = first->Load("a.txt");
    first->Unload(false);
    // Unloading destroys the bundle itself even when its assets are kept, so the reference to it
    // turns empty.
    EXPECT_FALSE(first);

    // The same path with other content. The text kept from the first bundle must not be handed out
    // for it, or a changed bundle would go on showing old data.
    const Ref<Bundle> patched = TestBundle().Text("a.txt", "new").Open();
    EXPECT_EQ(patched->Load<TextAsset>("a.txt")->text(), "new");

    const Ref<Bundle> second = file.Open();
    EXPECT_EQ(second->Load("a.txt"), kept) << "reopening must not leave another copy in memory";
    const Ref<Object> gone = second->Load("b.txt");
    // Still waiting when the bundle is unloaded, so it must end with null and not with an object
    // that has been destroyed.
    const Shared<AssetRequest> late = second->LoadAsync("b.txt");
    second->Unload(true);
    // The text kept from the first opening survives even though the second bundle handed it back
    // and was unloaded with its objects. Only what the second bundle loaded itself goes.
    EXPECT_TRUE(kept);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(late->asset());
}

TEST_F(Assets, EveryAssetThatOutlivesItsBundleComesBackOnce)
{
    // More than the library keeps records for at first, with long paths and shared content, so that only the path
    // tells two apart.
    TestBundle file;
    std::vector<std::string> paths;
    for (int i = 0; i < 50; ++i) {
        paths.push_back(fmt::format("Assets/Battle/Monsters/Kinds/{:02}/a path longer than a short string.txt", i));
        file.Text(paths.back(), "same");
    }
    const Ref<Bundle> first = file.Open();
    std::vector<Ref<Object>> kept;
    for (const std::string& path : paths) {
        kept.push_back(first->Load(path));
    }
    first->Unload(false);
    // Destroys the even ones, 0 to 48, and leaves 25 of the 50. The library must drop the records
    // of those that are gone, or they would be counted below.
    for (size_t i = 0; i < kept.size(); i += 2) {
        DestroyNow(kept[i]);
    }
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Service<AssetLibrary>().orphanCount(), 25);

    const Ref<Bundle> second = file.Open();
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        const Ref<Object> loaded = second->Load(paths[i]);
        ASSERT_TRUE(loaded);
        // Odd ones come back as the same object, even ones have to be loaded afresh.
        EXPECT_EQ(loaded == kept[i], i % 2 == 1);
    }
    EXPECT_EQ(Service<AssetLibrary>().orphanCount(), 0) << "an orphan handed back must not be handed out again";
}

TEST_F(Assets, AReopenedBundleHandsBackWhatIsStillWhole)
{
    const TestBundle words = TestBundle("words").Text("two.txt", "twice");
    const TestNode inn{"Inn", {{"Teller", R"({"tale": {"$asset": "one.asset"}})"}}};
    const TestBundle tales = TestBundle("tales")
                                 .Template("inn.prefab", inn)
                                 .Data("one.asset", "Tale", R"({"text": {"$asset": "two.txt"}})")
                                 .Data("two.asset", "Tale", R"({"sequel": {"$asset": "one.asset"}})");
    Ref<Bundle> texts = words.Open();
    const Ref<Bundle> first = tales.Open();
    const Ref<Teller> teller = first->Load<Teller>("inn.prefab");
    const Ref<Tale> one = first->Load<Tale>("one.asset");
    const Ref<Tale> two = first->Load<Tale>("two.asset");
    first->Unload(false);

    // Templates and assets that refer to others come back as they were, and no copy is left over.
    const size_t live = Objects::liveCount();
    // The number of live objects may grow by one, the bundle itself. A second copy of any asset or
    // part of the template would raise it further.
    const Ref<Bundle> second = tales.Open();
    EXPECT_EQ(second->Load<Tale>("two.asset"), two);
    EXPECT_EQ(second->Load<Teller>("inn.prefab"), teller);
    EXPECT_EQ(teller->tale, one);
    EXPECT_EQ(Objects::liveCount(), live + 1);
    second->Unload(false);

    // Once a word they hang on has gone, the kept copies are broken: fresh ones take their place, whole, and the broken
    // ones go, also those that are broken only through another.
    texts->Unload(true);
    // The text is a new object now, although its content is the same. The kept tale pointed at the
    // old one, which was destroyed, so it counts as broken even though the path can be resolved
    // again.
    texts = words.Open();
    const Ref<Bundle> third = tales.Open();
    const Ref<Teller> fresh = third->Load<Teller>("inn.prefab");
    EXPECT_TRUE(fresh && fresh != teller);
    EXPECT_EQ(fresh->tale->text->text(), "twice");
    EXPECT_EQ(third->Load<Tale>("two.asset")->sequel, fresh->tale);
    EXPECT_FALSE(teller || one || two);
    EXPECT_EQ(Objects::liveCount(), live + 1);
}

TEST_F(Assets, RequestsGoByPriorityWithinAFramesAllowance)
{
    Application::SetLoadingPriority(LoadingPriority::Low);
    const std::string large = Noise(300'000);
    // Each text of 300,000 bytes is larger than the 262,144 that a frame allows at the lowest
    // priority, so one fresh load uses up a frame.
    const Ref<Bundle> bundle = TestBundle().Text("a", large).Text("b", large).Text("c", large).Open();
    std::vector<Shared<AssetRequest>> requests;
    std::string completed;
    for (const char* path : {"a", "b", "c"}) {
        requests.push_back(bundle->LoadAsync(path));
        requests.back()->onCompleted.Add([&completed, path] { completed += path; });
    }
    // Moves the second request ahead of the first, which was made earlier at the default priority.
    requests[1]->SetPriority(1);
    EXPECT_FALSE(requests[1]->isDone());
    // Asking for the asset finishes that request on the spot, out of its turn. Its callback still
    // waits for the frame and runs in the order of priority: hence "bc" after the first frame and
    // not "cb". The first request gets nothing until the next frame, because "b" has spent the
    // allowance.
    EXPECT_EQ(requests[2]->asset(), bundle->Load("c"));

    RunFrames();
    EXPECT_EQ(completed, "bc");
    EXPECT_LT(requests[0]->progress(), 1);
    RunFrames();
    EXPECT_EQ(completed, "bca");
    EXPECT_EQ(requests[0]->progress(), 1);
}

TEST_F(Assets, ScenesLoadWhileTheirBundleIsOpen)
{
    TestBundle().Scene("Assets/Scenes/Off.scene").UseAsBuiltIn();
    const Ref<Bundle> bundle = TestBundle().Scene("Assets/Scenes/Inn.scene", {{"Host", {{"Teller"}}}, {"Door"}}).Open();
    const Ref<Scene> first = SceneLoading::Load("Inn");
    EXPECT_EQ(first->path(), "Assets/Scenes/Inn.scene");
    EXPECT_EQ(first->name(), "Inn") << "its file's name without the extension";
    EXPECT_TRUE(Scenes::Find("Host")->GetComponent<Teller>()->isAwake());

    const Shared<SceneRequest> request = SceneLoading::LoadAsync("assets/scenes/inn.scene", SceneLoadMode::Additive);
    // Without leave to activate, the load stops at 0.9 and its scene is not among the loaded ones,
    // however many frames pass.
    request->SetAllowActivation(false);
    RunFrames(5);
    EXPECT_EQ(request->progress(), 0.9f);
    EXPECT_THAT(Scenes::loaded(), ElementsAre(first));
    request->SetAllowActivation(true);
    RunFrames();
    EXPECT_EQ(request->progress(), 1);
    EXPECT_EQ(request->scene()->rootCount(), 2);

    // Scenes already loaded stay when their bundle goes. From here on the name cannot be found,
    // both ways of loading give null, and each logs one error.
    bundle->Unload(true);
    EXPECT_FALSE(SceneLoading::Load("Inn"));
    EXPECT_FALSE(SceneLoading::LoadAsync("Inn"));
    EXPECT_EQ(log.Take("The scene 'Inn'"), 2);
    EXPECT_THAT(Scenes::loaded(), ElementsAre(first, request->scene()));

    // Loading without the additive mode replaces both scenes that were open.
    const Ref<Scene> off = SceneLoading::Load("Off");
    EXPECT_THAT(Scenes::loaded(), ElementsAre(off));
}

TEST_F(Assets, ASceneWhoseBundleGoesBeforeItIsReadEndsWithNoScene)
{
    const Ref<Bundle> bundle = TestBundle().Scene("Assets/Scenes/Inn.scene", {{"Host"}}).Open();
    const Shared<SceneRequest> request = SceneLoading::LoadAsync("Inn", SceneLoadMode::Additive);
    // The request has found its scene but not read it yet. It must still come to an end, since a
    // waiting caller would otherwise never go on. The error gives the full path, although only
    // "Inn" was asked for.
    bundle->Unload(true);
    RunFrames();
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->scene());
    EXPECT_EQ(log.Take("The scene 'Assets/Scenes/Inn.scene'"), 1);
}

TEST_F(Assets, BuiltInResourcesComeFromThePackageUnlessAProviderStepsIn)
{
    TestBundle builtIn;
    builtIn.Text("Assets/Resources/Default/Tales/one.txt", "once")
        .Data("Assets/Resources/Default/Tales/one.asset", "Tale");
    builtIn.Text("Assets/Resources/Default/TalesTwo.txt", "twice");
    // Read from the package in place when stored as it is, and from memory when compressed.
    for (const ZipMethod method : {ZipMethod::Deflate, ZipMethod::Store}) {
        ZipWriter package;
        package.Add(std::string(BundleFormat::kBuiltInEntry), builtIn.bytes(), method);
        package.Save(options.application.packagePath = folder / "package.zip");
        // The path of the package was set in the argument of Save. The built-in resources are
        // taken up as the engine starts, so it has to start again to see the new package.
        Restart();
        EXPECT_EQ(Resources::Load<TextAsset>("Default/TalesTwo")->text(), "twice");
    }

    // Paths start below the Resources folder, have no extension and ignore case. A text and a tale
    // share this path here, so the type asked for decides between them.
    const Ref<TextAsset> one = Resources::Load<TextAsset>("default/tales/one");
    EXPECT_EQ(one->text(), "once");
    EXPECT_EQ(Resources::LoadAsync("Default/Tales/one", TypeOf<Tale>())->asset(),
              Resources::Load<Tale>("Default/Tales/one"));
    // Two assets, as "TalesTwo" begins with the same letters but is not in the folder.
    EXPECT_EQ(Resources::LoadAll("Default/Tales").size(), 2U);
    EXPECT_FALSE(Resources::Load("Default/Tales"));

    Resources::UnloadAsset(one);
    EXPECT_FALSE(one);

    struct Redirect : ResourceProvider {
        Ref<Object> Load(std::string_view, const Type& type) override
        {
            // Calls the base class, which looks among the built-in resources, so a provider can
            // change the path and leave the rest to it. The text was unloaded above and is loaded
            // anew.
            return ResourceProvider::Load("Default/Tales/one", type);
        }
    };
    Resources::SetProvider(std::make_unique<Redirect>());
    EXPECT_EQ(Resources::Load<TextAsset>("anything")->text(), "once");
}

TEST_F(Assets, ATextLosesItsByteOrderMarkAndATypeKeepsItsFirstDecoder)
{
    const Ref<Bundle> bundle = TestBundle().Text("a.txt", "\xEF\xBB\xBFonce").Open();
    const Ref<TextAsset> text = bundle->Load<TextAsset>("a.txt");
    EXPECT_EQ(text->text(), "once");
    // Scripts read it by name.
    const Member* byName = text->GetType().FindMember("text");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->Get(*text), Value("once"));
    // A type keeps the decoder it got first, and a second attempt is answered with false. The one
    // offered here would give null for any text.
    EXPECT_FALSE(AssetDecoders::Register(TypeOf<TextAsset>(), [](const AssetSource&) { return Ref<Object>(); }));
    EXPECT_EQ(bundle->Load<TextAsset>("a.txt")->text(), "once");
}

TEST_F(Assets, APictureTakesItsFieldsAndABadOneLeavesNothingBehind)
{
    const std::vector<uint8_t> png = EncodePng(Bitmap(2, 2, Color32(255, 0, 0)));
    const Ref<Bundle> bundle =
        TestBundle()
            .Add("a.png", {{.type = "Texture", .fields = R"({"filter": "Point", "wrap": "Repeat"})", .payload = png}})
            .Add("b.png", {{.type = "Texture", .fields = R"({"filter": "Blurry"})", .payload = png}})
            .Open();
    const Ref<Texture> texture = bundle->Load<Texture>("a.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->filter(), TextureFilter::Point);
    EXPECT_EQ(texture->wrap(), TextureWrap::Repeat);
    EXPECT_EQ(texture->width(), 2);
    const size_t liveBefore = Objects::liveCount();
    EXPECT_FALSE(bundle->Load("b.png"));
    EXPECT_EQ(log.Take("Cannot load 'b.png'"), 1);
    EXPECT_EQ(Objects::liveCount(), liveBefore);
}

TEST_F(Assets, AReferenceIsAnsweredByTheNewestOpenBundleAndOneThatNoneHoldsIsInNone)
{
    TestBundle().Text("Assets/Resources/other.txt", "built in").UseAsBuiltIn();
    const Ref<Bundle> older = TestBundle("older").Text("two.txt", "old").Open();
    const Ref<Bundle> newer = TestBundle("newer").Text("two.txt", "new").Open();
    const Ref<Bundle> tales = TestBundle("tales")
                                  .Data("one.asset", "Tale", R"({"text": {"$asset": "two.txt"}})")
                                  .Data("lost.asset", "Tale", R"({"text": {"$asset": "three.txt"}})")
                                  .Open();
    const Ref<Tale> one = tales->Load<Tale>("one.asset");
    // The bundle of tales was opened last but has no such path, so the search goes on to the one
    // opened before it, and the oldest is not reached.
    EXPECT_EQ(one->text, newer->Load("two.txt"));
    EXPECT_NE(one->text, older->Load("two.txt"));
    EXPECT_FALSE(tales->Load<Tale>("lost.asset")->text);
    EXPECT_EQ(log.Take("'lost.asset' refers to 'three.txt', which is in no open bundle"), 1);
}

TEST_F(Assets, AnOpenBundlesSceneComesBeforeTheBuiltInOneOfItsNameAndWhatIsReferredToIsKept)
{
    TestBundle()
        .Scene("Assets/Scenes/Inn.scene", {{"Old"}})
        .Data("Assets/Resources/one.asset", "Tale", R"({"text": {"$asset": "Assets/Resources/two.txt"}})")
        .Text("Assets/Resources/two.txt", "twice")
        .UseAsBuiltIn();
    // The returned reference is dropped at once and the bundle stays open all the same; only
    // Unload closes it.
    ASSERT_TRUE(TestBundle().Scene("Assets/Patched/Inn.scene", {{"New"}}).Open());
    EXPECT_EQ(SceneLoading::Load("Inn")->path(), "Assets/Patched/Inn.scene");
    EXPECT_TRUE(Scenes::Find("New"));

    // What another asset refers to is not unloaded from under it.
    const Ref<Tale> one = Resources::Load<Tale>("one");
    const Ref<TextAsset> two = Resources::Load<TextAsset>("two");
    EXPECT_EQ(one->text, two);
    Resources::UnloadAsset(two);
    EXPECT_TRUE(two);
}

TEST_F(Assets, TheBuiltInResourcesGivenAgainStayOpen)
{
    TestBundle().Text("Assets/Resources/one.txt", "once").Text("Assets/Resources/two.txt", "twice").UseAsBuiltIn();
    EXPECT_EQ(Resources::Load<TextAsset>("one")->text(), "once");
    AssetLibrary& library = Service<AssetLibrary>();
    // Sets the bundle that is already in use. Closing the old one without comparing would close
    // the new one too, which is why the second text is loaded only afterwards.
    library.SetBuiltIn(library.builtIn());
    EXPECT_EQ(Resources::Load<TextAsset>("two")->text(), "twice");
}

TEST_F(Assets, AnAssetThatRefersToItselfIsNotHeldForOthersAndOneThatIsLoadedCostsNothing)
{
    TestBundle()
        .Add("Assets/Resources/one.asset",
             {{"Tale", "one", R"({"sequel": {"$asset": "Assets/Resources/one.asset", "name": "prologue"}})"},
              {"Tale", "prologue", R"({"pages": 2})"}})
        .Text("Assets/Resources/a.txt", Noise(300'000))
        .Text("Assets/Resources/b.txt", Noise(300'000))
        .UseAsBuiltIn();
    const Ref<Tale> one = Resources::Load<Tale>("one");
    EXPECT_EQ(one->sequel->pages, 2);
    // The tale's only reference leads into its own entry. If that counted as being in use, such an
    // asset could never be unloaded.
    Resources::UnloadAsset(one);
    EXPECT_FALSE(one);

    // Two requests of a frame's allowance of large texts, of which the first is loaded already.
    Application::SetLoadingPriority(LoadingPriority::Low);
    // Loaded beforehand, so its request has nothing left to read and leaves the whole allowance to
    // the other. If it were charged its 300,000 bytes, the second request would have to wait a
    // frame.
    Resources::Load("a");
    const Shared<AssetRequest> loaded = Resources::LoadAsync("a", TypeOf<TextAsset>());
    const Shared<AssetRequest> fresh = Resources::LoadAsync("b", TypeOf<TextAsset>());
    RunFrames();
    EXPECT_TRUE(loaded->isDone());
    EXPECT_TRUE(fresh->isDone());
}

// A fresh resource's load spends the frame's allowance as a bundle's does. An unload spares an asset that another
// refers to and a template, which is a scene object; and with its provider taken away, the built-in one serves again.
TEST_F(Assets, AFreshResourceSpendsTheAllowanceAndAnUnloadSparesWhatIsStillInUse)
{
    TestBundle()
        .Data("Assets/Resources/one.asset", "Tale", R"({"text": {"$asset": "Assets/Resources/page.txt"}})")
        .Text("Assets/Resources/page.txt", "once")
        .Template("Assets/Resources/inn.prefab", {"Inn"})
        .Text("Assets/Resources/a.txt", Noise(300'000))
        .Text("Assets/Resources/b.txt", Noise(300'000))
        .UseAsBuiltIn();
    Application::SetLoadingPriority(LoadingPriority::Low);
    const Shared<AssetRequest> first = Resources::LoadAsync("a", TypeOf<TextAsset>());
    const Shared<AssetRequest> second = Resources::LoadAsync("b", TypeOf<TextAsset>());
    RunFrames();
    EXPECT_TRUE(first->isDone());
    EXPECT_FALSE(second->isDone()) << "the first spent the frame's allowance";
    RunFrames();
    EXPECT_TRUE(second->isDone());

    const Ref<Tale> tale = Resources::Load<Tale>("one");
    ASSERT_TRUE(tale && tale->text);
    const Ref<TextAsset> page = tale->text;
    Resources::UnloadAsset(page);
    EXPECT_TRUE(page) << "the tale refers to it";
    const Ref<Object> inn = Resources::Load("inn");
    ASSERT_TRUE(inn);
    Resources::UnloadAsset(inn);
    EXPECT_TRUE(inn) << "a template";

    struct Nothing : ResourceProvider {
        Ref<Object> Load(std::string_view, const Type&) override { return nullptr; }
    };
    Resources::SetProvider(std::make_unique<Nothing>());
    // The provider is asked first, even for a text that is in memory, and its null is final.
    // Setting no provider brings back the built-in lookup and the same object.
    EXPECT_FALSE(Resources::Load<TextAsset>("page"));
    Resources::SetProvider(nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("page"), page);
}

TEST_F(Assets, AChainOfSixtyFourReferencesLoadsAndALongerOneIsRefused)
{
    for (const int32_t length : {64, 65}) {
        SCOPED_TRACE(length);
        TestBundle chain(fmt::format("chain{}", length));
        for (int32_t i = 0; i < length; ++i) {
            // The last link is a plain "{}" that does not pass through the formatter, which would
            // take it for a placeholder. The doubled braces in the other text come out as single
            // ones.
            chain.Data(fmt::format("{}.asset", i), "Tale",
                       i + 1 < length ? fmt::format(R"({{"sequel": {{"$asset": "{}.asset"}}}})", i + 1) : "{}");
        }
        const Ref<Bundle> bundle = chain.Open();
        Ref<Tale> tale = bundle->Load<Tale>("0.asset");
        int32_t count = 0;
        for (; tale; tale = tale->sequel) {
            ++count;
        }
        // With 64 links the chain ends by itself. With 65 the last asset is refused and the one
        // before it gets a null sequel, so 64 are counted both times; only the error tells them
        // apart.
        EXPECT_EQ(count, 64);
        EXPECT_EQ(log.Take("its chain of references is too long") > 0, length > 64);
        log.Take("which cannot be loaded");
        bundle->Unload(true);
    }
}

TEST_F(Assets, AReopenedBundleHandsBackACircleWholeAndNeverAnAssetThatLostAPart)
{
    TestBundle file;
    file.Data("one.asset", "Tale", R"({"sequel": {"$asset": "two.asset"}})");
    file.Data("two.asset", "Tale", R"({"sequel": {"$asset": "one.asset"}})");
    file.Add("three.asset", {{"Tale", "three", R"({"pages": 3})"}, {"Tale", "part", R"({"pages": 1})"}});
    const Ref<Bundle> first = file.Open();
    const Ref<Tale> one = first->Load<Tale>("one.asset");
    const std::vector<Ref<Object>> three = first->LoadWithSubAssets("three.asset");
    ASSERT_EQ(three.size(), 2u);
    // Destroys the second object of the entry and keeps the first. An entry comes back whole or
    // not at all, so the later load makes both anew.
    DestroyNow(three[1]);
    first->Unload(false);

    const size_t live = Objects::liveCount();
    const Ref<Bundle> second = file.Open();
    EXPECT_EQ(second->Load<Tale>("one.asset"), one);
    EXPECT_EQ(one->sequel->sequel, one);
    // Only the new bundle was added, so the circle was recognised as whole although checking it
    // leads back to where it began.
    EXPECT_EQ(Objects::liveCount(), live + 1);
    const std::vector<Ref<Object>> fresh = second->LoadWithSubAssets("three.asset");
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_TRUE(fresh[0] && fresh[1]);
    EXPECT_NE(fresh[0], three[0]);
    EXPECT_TRUE(three[0]) << "what was left of it is its holder's";
}

TEST_F(Assets, AnAssetThatHoldsATemplatesComponentComesBackWithIt)
{
    const TestBundle file =
        TestBundle()
            .Template("inn.prefab", {"Inn", {{"Teller"}}})
            .Data("host.asset", "Host", R"({"teller": {"$asset": "inn.prefab", "type": "Teller"}})");
    const Ref<Bundle> first = file.Open();
    const Ref<Host> host = first->Load<Host>("host.asset");
    ASSERT_TRUE(host->teller);
    first->Unload(false);
    const Ref<Bundle> second = file.Open();
    // Asking for the host alone has to bring the template back too. A second template would leave
    // the host pointing at a component that its path no longer gives.
    EXPECT_EQ(second->Load<Host>("host.asset"), host);
    EXPECT_EQ(second->Load<Teller>("inn.prefab"), host->teller);
}

TEST_F(Assets, APackageThatCannotBeReadSaysSoAndHasNoBuiltInResources)
{
    options.application.packagePath = folder.Write("package.zip", "not an archive");
    // Starting must succeed in spite of the bad package; the fault is logged once and lookups then
    // give null.
    Restart();
    EXPECT_FALSE(Resources::Load("anything"));
    EXPECT_EQ(log.Take("Cannot read the built-in resources of"), 1);
}

TEST_F(Assets, AnAssetComesBackWithWhatItRefersToInABundleThatIsClosed)
{
    const TestBundle words = TestBundle("words").Text("two.txt", "twice");
    const TestBundle tales = TestBundle("tales").Data("one.asset", "Tale", R"({"text": {"$asset": "two.txt"}})");
    const Ref<Bundle> texts = words.Open();
    const Ref<Bundle> first = tales.Open();
    const Ref<Tale> one = first->Load<Tale>("one.asset");
    first->Unload(false);
    // Closes the other bundle but leaves its text alive. What counts for handing the tale back is
    // that the object it refers to still exists, not that its bundle is open.
    texts->Unload(false);
    const Ref<Bundle> second = tales.Open();
    EXPECT_EQ(second->Load<Tale>("one.asset"), one);
    EXPECT_EQ(one->text->text(), "twice");
}

TEST_F(Assets, AScenesPathIsNoAssetWhateverItsCase)
{
    const Ref<Bundle> bundle = TestBundle().Scene("Assets/Scenes/Inn.scene", {{"Host"}}).Open();
    EXPECT_FALSE(bundle->Load("Assets/Scenes/Inn.scene"));
    EXPECT_FALSE(bundle->Load("assets/scenes/inn.SCENE"));
    EXPECT_EQ(SceneLoading::Load("ASSETS/SCENES/INN.SCENE")->rootCount(), 1);
}

TEST_F(Assets, APayloadReadLaterIsReadOnceAfterItsBundleClosesAndThenSaysItCannotBe)
{
    const Ref<Bundle> bundle =
        TestBundle().Add("a.scroll", {{.type = "Scroll", .payload = ToBytes("long ago")}}).Open();
    const Ref<Scroll> scroll = bundle->Load<Scroll>("a.scroll");
    EXPECT_EQ(AsText(scroll->read()), "long ago");
    bundle->Unload(false);
    // As the bundle closes, the reader takes along what one more read needs. That read uses it up,
    // so the next gives an empty payload and one error.
    EXPECT_EQ(AsText(scroll->read()), "long ago");
    EXPECT_TRUE(scroll->read().empty());
    EXPECT_EQ(log.Take("Cannot read 'a.scroll' again"), 1);
}

TEST_F(Assets, ADecodedAssetAskedForInTheMiddleOfItsOwnLoadIsGivenAsItIsThenAndMadeOnce)
{
    const Ref<Bundle> bundle = TestBundle()
                                   .Add("a", {{.type = "Scroll", .fields = R"({"next": {"$asset": "b"}})"}})
                                   .Add("b", {{.type = "Scroll", .fields = R"({"next": {"$asset": "a"}})"}})
                                   .Open();
    const size_t live = Objects::liveCount();
    // Loading "a" runs its decoder, whose fields load "b", whose fields ask for "a" again. The
    // first decoder has not returned an object yet, so "b" gets null and one error, and the load
    // does not go round for ever. Two scrolls are made in all.
    const Ref<Scroll> a = bundle->Load<Scroll>("a");
    ASSERT_TRUE(a);
    const Ref<Scroll> b = a->next.As<Scroll>();
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->next);
    EXPECT_EQ(log.Take("'b' refers to 'a', which cannot be loaded"), 1);
    EXPECT_EQ(Objects::liveCount(), live + 2);
}

TEST_F(Assets, AnAssetWhoseLoadClosesItsBundleIsStillGivenAndComesBackOnceReopened)
{
    const TestBundle file = TestBundle().Data("a.asset", "Closer");
    Closer::closing = file.Open();
    // The bundle is unloaded in the middle of this call, while the fields are being loaded. The
    // loader must not depend on it afterwards, and must still record the asset so that the
    // reopened bundle can find it.
    const Ref<Object> closer = Closer::closing->Load("a.asset");
    EXPECT_TRUE(closer);
    EXPECT_EQ(file.Open()->Load("a.asset"), closer);
}

TEST_F(Assets, AWriterTakesBlocksOfOneByteToFourMebibytesAndEachPathOnce)
{
    for (const size_t size : {size_t{0}, BundleFormat::kMaxBlockSize + 1}) {
        // The constructor accepts any block size; the limits are enforced when an entry is added.
        BundleWriter writer("sizes", size);
        EXPECT_THROW(writer.Add("a", {{.type = "Engine.TextAsset", .payload = ToBytes("a")}}), std::invalid_argument);
    }
    BundleWriter writer("sizes", BundleFormat::kMaxBlockSize);
    writer.Add("a", {{.type = "Engine.TextAsset", .payload = ToBytes("a"), .isInBlocks = true}});
    EXPECT_THROW(writer.Add("a", {{.type = "Engine.TextAsset", .payload = ToBytes("b")}}), std::invalid_argument);
    EXPECT_THROW(writer.Add("b", {}), std::invalid_argument);
    // The refused calls must leave the writer as it was: the path keeps its first content and the
    // file can still be finished.
    EXPECT_EQ(Bundle::OpenMemory(writer.Finish())->Load<TextAsset>("a")->text(), "a");
}

TEST_F(Assets, WithoutAPackageTheBuiltInResourcesAreNotLookedForInTheWorkingFolder)
{
    // Puts a readable bundle loose in the folder under the name that the built-in one has inside a
    // package. Joining an empty package path with that name would find it.
    folder.Write(std::string(BundleFormat::kBuiltInEntry),
                 std::string(AsText(TestBundle().Text("Assets/Resources/a.txt", "stray").bytes())));
    /// Works in a folder for as long as it lives, and then goes back.
    struct WorkingFolder {
        explicit WorkingFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
        ~WorkingFolder() { std::filesystem::current_path(was); }
        // A copy would go back to the old folder a second time, at the end of its own life.
        WorkingFolder(const WorkingFolder&) = delete;
        WorkingFolder& operator=(const WorkingFolder&) = delete;

        // Initialised before the body of the constructor changes the folder, so it holds the one
        // to return to.
        std::filesystem::path was = std::filesystem::current_path();
    };
    // Has to come before the restart, which is when a stray file would be picked up.
    const WorkingFolder inFolder(folder.path());
    options.application.packagePath.clear();
    Restart();
    EXPECT_FALSE(Service<AssetLibrary>().builtIn());
}

/// A load of a given cost, that counts its steps and may ask for its own result while it takes one.
class Step final : public AsyncOperation {
public:
    explicit Step(size_t bytes, bool asksForItself = false) : m_bytes(bytes), m_asksForItself(asksForItself) {}

    int32_t steps = 0;

protected:
    bool Advance() override
    {
        ++steps;
        // The flag is cleared before FinishNow is called. If that call came back into this method,
        // it would find the flag down and not recurse, but the step would be counted twice.
        if (std::exchange(m_asksForItself, false)) {
            FinishNow();
        }
        return true;
    }
    // The number of bytes that this load takes from the frame's allowance.
    size_t cost() const override { return m_bytes; }

private:
    size_t m_bytes;
    bool m_asksForItself;
};

TEST_F(Assets, AFramesAllowanceDoublesWithEachStepOfTheLoadingPriority)
{
    // Loads of 100 KiB each: a frame takes them until it has spent its allowance, the last one past it whole. Loads of
    // 128 KiB spend the lowest allowance of 256 KiB exactly, with none past it.
    struct Case {
        LoadingPriority priority;
        size_t finished;
        size_t kib = 100;
    };
    // With loads of 100 KiB, 256 KiB is passed by the third, at 300. Six reach 600 and eleven
    // reach 1100, and 41 reach 4100, so the highest allowance tried lies above 4000. With 128 KiB
    // the second load reaches 256 exactly and a third is not begun.
    for (const Case& test :
         {Case{LoadingPriority::Low, 3}, Case{LoadingPriority::BelowNormal, 6}, Case{LoadingPriority::Normal, 11},
          Case{LoadingPriority::High, 41}, Case{LoadingPriority::Low, 2, 128}}) {
        SCOPED_TRACE(static_cast<int>(test.priority));
        Application::SetLoadingPriority(test.priority);
        std::vector<Shared<Step>> loads;
        // Fifty are more than the 41 of the largest case, so the allowance ends the frame and not
        // a lack of loads.
        for (int i = 0; i < 50; ++i) {
            loads.push_back(AsyncOperation::Start(MakeShared<Step>(test.kib << 10)));
        }
        RunFrames();
        EXPECT_EQ(std::ranges::count_if(loads, [](const Shared<Step>& load) { return load->isDone(); }), test.finished);
        // Uses up the loads left over before the next case starts its own. After the first case 47
        // remain, and three a frame take 16 frames.
        RunFrames(20);
    }
}

/// Starts the routines that wait for loads.
class Waiter final : public Behaviour {
    ENGINE_TYPE(Waiter, Behaviour);
};

// The operation is taken by value, as the routine goes on after its caller has returned and must
// keep it alive. The trace is a bare pointer, so the string has to outlive the routine.
Routine MarkWhenDone(Shared<AsyncOperation> operation, std::string* trace, char mark)
{
    co_await Done(operation);
    *trace += mark;
}

TEST_F(Assets, ARoutineWaitsForALoadToBeDoneAndForNoLoadNotAtAll)
{
    const Ref<Waiter> waiter = SceneObject::Create("waiter")->AddComponent<Waiter>();
    std::string trace;
    waiter->StartRoutine(MarkWhenDone(AsyncOperation::Start(MakeShared<Step>(1)), &trace, 'l'));
    waiter->StartRoutine(MarkWhenDone(nullptr, &trace, 'n'));
    RunFrames(3);
    // The routine with no load was started second and still marks first, since it has nothing to
    // wait for; the other waits until a frame has finished its load.
    EXPECT_EQ(trace, "nl");
}

TEST_F(Assets, ALoadThatAsksForItsOwnResultWhileItStepsTakesThatStepOnce)
{
    const Shared<Step> load = AsyncOperation::Start(MakeShared<Step>(1, true));
    RunFrames();
    EXPECT_TRUE(load->isDone());
    // The step asks for its own result before it has returned. Two steps here would mean that the
    // load was entered again from within.
    EXPECT_EQ(load->steps, 1);
}

// What a load gives, without what it could not give: its first asset, and the rest in the order they came.
TEST_F(Assets, ARequestGivesItsFirstAssetAndLeavesOutWhatItCouldNotLoad)
{
    const Ref<Tale> first = Create<Tale>();
    const Ref<Tale> second = Create<Tale>();
    struct Case {
        std::vector<Ref<Object>> loaded;
        std::vector<Ref<Object>> kept;
    };
    // The middle case has its two tales the other way round, so the result must follow the order
    // of the list. In the last one nothing was loaded, which gives null as the asset and an empty
    // list.
    for (const Case& k : {Case{{first, second}, {first, second}},
                          Case{{nullptr, second, nullptr, first}, {second, first}}, Case{{nullptr}, {}}}) {
        const Shared<AssetRequest> request =
            AsyncOperation::Start(MakeShared<AssetRequest>([&] { return k.loaded; }, 0));
        // Asking for the asset makes the load run now, without waiting for a frame.
        EXPECT_EQ(request->asset(), k.kept.empty() ? nullptr : k.kept.front());
        EXPECT_EQ(request->allAssets(), k.kept);
        RunFrames();
    }
}

} // namespace Engine::AssetTests
