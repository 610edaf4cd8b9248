/*
 * Exercises the accounting of asset memory, from the ledger that counts references and sizes,
 * through the binary profile records that tell each path's size, to the control that removes
 * assets once the ledger exceeds a budget. The first tests drive the ledger, the profiler and the
 * record format directly. The ProfiledAssets tests instead write a profile into a package, restart
 * the kit and let AssetObject loads and deletions move the ledger. Ledger, settings and hooks are
 * reached through statics, so tests recreate the ledger and clear hooks that refer to their
 * locals. Options must be set before a restart, and the package must exist before
 * Profiler::Setup().
 */
#include "engine/assets/DataAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Shared.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "kit/core/assets/caches/BaseAssetCache.h"
#include "kit/core/assets/memory/AssetMemoryProfilerMethods.h"
#include "kit/core/assets/memory/AssetMemoryRecordsManager.h"
#include "kit/core/assets/memory/AssetMemoryReport.h"
#include "kit/core/assets/memory/BinaryProfileRecords.h"
#include "kit/core/assets/records/AssetObject.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/presentation/PrefabLoader.h"
#include "support/engine/LogLines.h"
#include "support/engine/TestBundle.h"
#include "support/kit/KitTest.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace OrvenKit;
namespace Profiler = OrvenKit::AssetMemoryProfilerMethods;

namespace {

using AssetMemory = Testing::KitTest;

// Profiles and the ledger hold bytes, while budgets and totalSizeInMB() are in units of this size,
// 1,048,576 bytes.
constexpr int64_t kMiB = int64_t{1} << 20;

std::string AsText(const std::vector<uint8_t>& bytes)
{
    // The iterator range keeps NUL bytes, which a binary profile contains; building the string
    // from a char pointer would cut it at the first one.
    return {bytes.begin(), bytes.end()};
}

// Overwrites four bytes with the low 32 bits of the value, lowest byte first: 1000 (0x3E8) becomes
// E8 03 00 00. A negative value wraps through uint64_t, so -1 becomes FF FF FF FF. An offset too
// near the end makes at() throw instead of writing outside the vector.
void Put32(std::vector<uint8_t>& bytes, size_t offset, int64_t value)
{
    for (size_t i = 0; i < 4; ++i) {
        bytes.at(offset + i) = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    }
}

// AddRef and DecRef return the count after the call, so the sequence is 1, 2, 1, 0. The 100 bytes
// are added with the first reference and leave with the last, and stay unchanged by those between.
TEST_F(AssetMemory, ARecordCountsItsSizeOnceAndLeavesWithItsLastReference)
{
    AssetMemoryRecordsManager& ledger = AssetMemoryRecordsManager::sharedInstance();
    const Ref<Object> a = Create<DataAsset>();
    std::vector<int32_t> counts;
    counts.push_back(ledger.AddRef("hero", a, AssetType::Texture, 100));
    EXPECT_EQ(ledger.totalSize(), 100);
    counts.push_back(ledger.AddRef("hero", a, AssetType::Texture, 100));
    counts.push_back(ledger.DecRef("hero"));
    EXPECT_EQ(ledger.totalTypedSize(AssetType::Texture), 100);
    counts.push_back(ledger.DecRef("hero"));
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 1, 0}));
    EXPECT_EQ(ledger.totalSize(), 0);
    EXPECT_EQ(ledger.totalTypedSize(AssetType::Texture), 0);
    EXPECT_EQ(ledger.assetRefCount(), 0);

    // Refused calls must leave the ledger untouched, version included. "hero" has lost its last
    // reference by now, so another DecRef answers -1, for no record, and not 0, which would mean a
    // reference was just given back.
    const int32_t version = ledger.version();
    EXPECT_EQ(ledger.AddRef("", a, AssetType::Texture, 100), 0);
    EXPECT_EQ(ledger.DecRef(""), -1);
    EXPECT_EQ(ledger.DecRef("hero"), -1);
    EXPECT_EQ(ledger.DecRef(uint64_t{0}), -1);
    EXPECT_EQ(ledger.version(), version);

    // Number 0 is an id like any other; a mismatch is reported, and the first size and object stay.
    const Ref<Object> b = Create<DataAsset>();
    // One byte short of a megabyte counts as 0 MB, because the conversion rounds down. The single
    // byte of "one" further below completes the megabyte.
    EXPECT_EQ(ledger.AddRef(uint64_t{0}, nullptr, AssetType::Mesh, kMiB - 1), 1);
    EXPECT_EQ(ledger.totalSizeInMB(), 0);
    // The record was made without an object, so b fills the gap and is no mismatch. Only a, which
    // differs from the b now stored, is reported, hence one line for the three calls.
    EXPECT_EQ(ledger.AddRef(uint64_t{0}, b, AssetType::Mesh, kMiB - 1), 2);
    EXPECT_EQ(ledger.AddRef(uint64_t{0}, a, AssetType::Mesh, kMiB - 1), 3);
    EXPECT_EQ(log.Take("ref: AddRef"), 1);
    // A null object is no mismatch, so this call differs in size alone. The reference still
    // counts, while the total keeps the first size.
    EXPECT_EQ(ledger.AddRef(uint64_t{0}, nullptr, AssetType::Mesh, 200), 4);
    EXPECT_EQ(log.Take("size: AddRef"), 1);
    EXPECT_EQ(ledger.Find(uint64_t{0})->obj(), b);
    EXPECT_EQ(ledger.totalSize(), kMiB - 1);
    ledger.AddRef("one", nullptr, AssetType::Unknown, 1);
    EXPECT_EQ(ledger.totalSizeInMB(), 1);

    // The buffer has more room than there are records; the result tells how many entries were
    // filled. The record with a name comes before the one with a number, although it was added
    // later.
    std::vector<AssetMemoryRecordsManager::AssetRef> all(5);
    EXPECT_EQ(ledger.GetAll(all), 2);
    EXPECT_EQ(all[0].sid(), "one");
    EXPECT_EQ(all[1].id(), 0U);
}

TEST_F(AssetMemory, ARecordByNameProfilesThePathUpToItsEndAndGivesBackItselfAndItsDependencies)
{
    // Starts from an empty ledger, so that the zero totals at the end speak for this test's
    // references alone.
    AssetMemoryRecordsManager::Create();
    AssetMemoryRecordsManager& ledger = AssetMemoryRecordsManager::sharedInstance();
    // These references stand for what profiling would have taken. The hook below only describes
    // them, and Release() later gives back exactly the names in that description.
    ledger.AddRef("hero", nullptr, AssetType::Texture, 10);
    ledger.AddRef("cape", nullptr, AssetType::Texture, 5);
    std::vector<std::string> profiled;
    AssetMemoryRecord::profileObjectMethod() = [&profiled](std::string_view path, Ref<Object>) {
        profiled.emplace_back(path);
        using Data = AssetMemoryRecord::Data;
        // A named description lists the asset's own name first and its dependencies after it. The
        // size is the sum of both, 10 + 5.
        return std::pair{0, Data{.type = Data::Named, .size = 15, .s_deps = {"hero", {"cape"}}}};
    };
    AssetMemoryRecord record;
    // The explicit length carries the NUL and the text behind it into the view; from the bare
    // literal the view would already end at "h".
    record.Collect(std::string_view("h\0ero", 5), Create<DataAsset>());
    EXPECT_EQ(profiled, std::vector<std::string>{"h"}) << "a path ends at its first NUL";
    EXPECT_EQ(record.data.size, 15);
    EXPECT_TRUE(record.Release());
    EXPECT_EQ(ledger.assetRefCount(), 0);
    EXPECT_EQ(ledger.totalSize(), 0);
    // The hook holds a reference to the local vector, so it must be gone before this function
    // returns.
    AssetMemoryRecord::profileObjectMethod() = nullptr;
}

// Only a description of type Named with subtype 0 may be released here. The other two carry the
// same names, and must neither be taken nor lower any count.
TEST_F(AssetMemory, UnprofilingARecordByNameGivesBackItselfAndItsDependenciesAndNoOtherKind)
{
    AssetMemoryRecordsManager::Create();
    AssetMemoryRecordsManager& ledger = AssetMemoryRecordsManager::sharedInstance();
    using Data = AssetMemoryRecord::Data;
    struct Case {
        int16_t type, subtype;
        bool taken;
    };
    for (const Case& c : {Case{Data::Named, 0, true}, Case{Data::Named, 1, false}, Case{Data::Profiled, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.subtype);
        // Each round takes both references anew, because a round that succeeds empties the ledger.
        ledger.AddRef("hero", nullptr, AssetType::Texture, 10);
        ledger.AddRef("cape", nullptr, AssetType::Texture, 5);
        const Data data{.type = c.type, .subtype = c.subtype, .size = 15, .s_deps = {"hero", {"cape"}}};
        EXPECT_EQ(Profiler::UnprofileObject(&ledger, data), c.taken);
        EXPECT_EQ(ledger.assetRefCount(), c.taken ? 0 : 2);
        // Cleans up after the rounds that were refused. After a round that was taken the names
        // have no record left, and DecRef merely answers -1.
        ledger.DecRef("hero");
        ledger.DecRef("cape");
    }
    // Without a ledger the answer is false even for the kind that is otherwise taken.
    EXPECT_FALSE(Profiler::UnprofileObject(nullptr, Data{.type = Data::Named, .s_deps = {"hero", {}}}));
}

// The table varies one input at a time where it can: the first two rows differ only in ASTC
// support, which raises the budget from 512-624 to 645-787 MB, and the last two only in the editor
// flag, which lowers it from 116-140 to 45-55 MB.
TEST_F(AssetMemory, TheBudgetFollowsTheDevice)
{
    struct Case {
        int32_t system, graphics;
        bool editor, astc;
        Profiler::Range budget;
    };
    const Case cases[] = {
        {3000, 2000, false, true, {645, 787}},
        {3000, 2000, false, false, {512, 624}},
        {1500, 512, false, true, {323, 393}},
        // Below 256 MB counts as 256 outside the editor: c = min(128, 179).
        {100, 100, false, true, {116, 140}},
        {100, 100, true, true, {45, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << "/" << c.graphics << " editor " << c.editor);
        EXPECT_EQ(Profiler::ComputeBudget(c.system, c.graphics, c.editor, c.astc), c.budget);
    }

    // The profile is read after the restart, so it has to be set first. Neither 100 MB of system
    // memory nor 3000 MB of graphics memory is used as given: both appear as 256, and the budget
    // equals that of the 100/100 device outside the editor.
    options.application.profile.systemMemoryMb = 100;
    options.application.profile.graphicsMemoryMb = 3000;
    Restart();
    Profiler::Setup();
    EXPECT_EQ(log.Take("systemMemorySize = 256/MB\n  graphicsMemorySize = 256/MB\n  maxAssetMemorySize = 116~140/MB"),
              1)
        << "the log tells the sizes that the budget was taken from";
}

TEST_F(AssetMemory, TheReportTellsEachFigureAndTheLevelSwitchesEachTracingOnItsOwn)
{
    AssetMemoryRecordsManager::Create();
    AssetMemoryRecordsManager::sharedInstance().AddRef("Assets/a.png", nullptr, AssetType::Texture, 1 << 20);
    // The reference count includes records that have only a path and a size; the object count
    // needs an object as well, and this record was added with a null one.
    EXPECT_EQ(AssetMemoryReport::assetRefCount(), 1);
    EXPECT_EQ(AssetMemoryReport::assetObjectCount(), 0) << "a record without a loaded object";
    Profiler::Setup();
    EXPECT_EQ(AssetMemoryReport::budgetLow(), Profiler::maxAssetMemorySizeRangeInMB().x);
    EXPECT_EQ(AssetMemoryReport::budgetHigh(), Profiler::maxAssetMemorySizeRangeInMB().y);
    EXPECT_LT(AssetMemoryReport::budgetLow(), AssetMemoryReport::budgetHigh());

    bool scene = false;
    bool textures = false;
    // The getters and setters work on the two locals by reference, which is why both hooks are
    // emptied at the end of the test.
    Profiler::sceneMemoryTracing() = {.get = [&] { return scene; }, .set = [&](bool on) { scene = on; }};
    Profiler::renderTextureMemoryTracing() = {.get = [&] { return textures; }, .set = [&](bool on) { textures = on; }};
    using Mask = Profiler::MemoryTypeMask;
    // The second round matters as much as the first: switching to RenderTextures must also turn
    // the scene tracing off again. GetLevel() has to agree with what the getters tell.
    for (const Mask level : {Mask::Scene, Mask::RenderTextures}) {
        SCOPED_TRACE(EnumName(level));
        Profiler::SetLevel(level);
        EXPECT_EQ(scene, level == Mask::Scene);
        EXPECT_EQ(textures, level == Mask::RenderTextures);
        EXPECT_EQ(Profiler::GetLevel(), level) << "no asset control without profile records";
    }
    // Asking for the control is not enough to get it. Without profile records it stays off, and
    // the log tells the resulting state rather than the requested one.
    Profiler::SetMemoryControlEnabled(true);
    EXPECT_FALSE(Profiler::memoryControlEnabled()) << "nothing to control by without the records";
    EXPECT_TRUE(log.Contains("memoryControlEnabled: False"));
    Profiler::sceneMemoryTracing() = {};
    Profiler::renderTextureMemoryTracing() = {};
}

TEST_F(AssetMemory, UnusedAssetsAreUnloadedAtLongIntervalsExceptInAFullCollectionAskedForByName)
{
    Profiler::SetEnableUnloadUnusedAssetsInFullGC(true);
    EXPECT_EQ(log.Take("enableUnloadUnusedAssetsInFullGC = True"), 1) << "told when it changes";
    Profiler::SetEnableUnloadUnusedAssetsInFullGC(true);
    EXPECT_EQ(log.Take("enableUnloadUnusedAssetsInFullGC = True"), 0) << "and only then";
    // Frames pass between the steps so that a started operation can end. The one begun below is
    // gone two frames later, so that the false answer there shows that no new one was started.
    RunFrames(2);
    Profiler::UnloadUnusedAssets();
    EXPECT_TRUE(ABMApi::GetUnloadUnusedAssetsOP());
    RunFrames(2);
    Profiler::UnloadUnusedAssets();
    EXPECT_FALSE(ABMApi::GetUnloadUnusedAssetsOP()) << "too soon after the last";
    // The interval applies to UnloadUnusedAssets() only. A full collection ignores it while the
    // setting is on, which makes an operation appear at the very moment when the plain call was
    // refused.
    AssetMemoryReport::FullGC();
    EXPECT_TRUE(ABMApi::GetUnloadUnusedAssetsOP()) << "however soon";
    // Puts the setting back, as it lives outside this test.
    Profiler::SetEnableUnloadUnusedAssetsInFullGC(false);
}

// A path is stored as indices into a table of shared strings, and lookup must match each component
// and their combination. The round trip goes from path to index, from index to record, and back to
// both.
TEST_F(AssetMemory, ProfileRecordsFindAPathByItsComponents)
{
    BinaryProfileRecordsWriter writer;
    writer.Add("Assets/Art/shared.mat", 10);
    writer.Add("icon.png", 20);
    // Dependencies are given as the indices of records, in the order in which they were added: 0
    // is shared.mat and 1 is icon.png.
    const int32_t hero = writer.Add("Assets/Textures/hero.png", 300, {0, 1});
    BinaryProfileRecords records;
    ASSERT_TRUE(records.LoadFromMemory(writer.Build()));
    EXPECT_EQ(records.Count(), 3);
    EXPECT_EQ(records.dictIndexBytes(), 2);

    AssetType type = AssetType::Unknown;
    BinaryProfileRecords::Record record;
    EXPECT_EQ(records.TryGet("Assets/Textures/hero.png", record, type), hero);
    EXPECT_EQ(type, AssetType::Texture);
    EXPECT_EQ(record.memorySize, 300);
    ASSERT_EQ(record.depsLength, 2);
    EXPECT_EQ(records.DependencyAt(record, 1), 1);
    EXPECT_EQ(records.DependencyAt(record, record.depsLength), -1) << "one past the last";
    EXPECT_EQ(records.GetRecordIndex(records.GetRecord(hero)), hero);
    // Only the address of a record's first byte maps to an index. Rounding down would wrongly turn
    // this pointer into the hero's index.
    EXPECT_EQ(records.GetRecordIndex(reinterpret_cast<const char*>(records.GetRecord(hero)) + 1), -1)
        << "a pointer into a record is none";
    // In turn these have a folder that no path uses, no extension, a folder in the wrong case, an
    // extension known only from another path, and a missing leading folder. The fourth shows that
    // knowing every string is not enough.
    for (const char* unknown : {"Assets/Other/hero.png", "Assets/Textures/hero", "Assets/textures/hero.png",
                                "Assets/Textures/hero.mat", "Textures/hero.png"}) {
        EXPECT_EQ(records.CompressPathToIndex(unknown, type), -1) << unknown;
    }
    EXPECT_EQ(records.DecompressPath(hero), "Assets/Textures/hero.png");
    EXPECT_EQ(records.DecompressPath(1), "icon.png");
    // With three records the valid indices are 0 to 2; outside them the answers are an empty path
    // and a null record.
    EXPECT_EQ(records.DecompressPath(3), "");
    EXPECT_EQ(records.GetRecord(3), nullptr);
    EXPECT_EQ(records.GetRecord(-1), nullptr);

    // A listed path without a record is not found.
    std::vector<uint8_t> fewer = writer.Build();
    // Lowers the number of records to 2 while the path table still lists the hero at index 2. The
    // file stays loadable, the hero has to be treated as unknown, and icon.png at index 1 is still
    // found.
    Put32(fewer, 24, 2);
    ASSERT_TRUE(records.LoadFromMemory(fewer));
    EXPECT_EQ(records.CompressPathToIndex("Assets/Textures/hero.png", type), -1);
    EXPECT_EQ(records.CompressPathToIndex("icon.png", type), 1);
}

// Two bytes address at most 65,536 strings. These 70,001 paths each bring a name of their own, so
// the indices must widen to three bytes.
TEST_F(AssetMemory, WideIndicesTakeThreeBytes)
{
    BinaryProfileRecordsWriter writer;
    for (int32_t i = 0; i <= 70'000; ++i) {
        // The size equals the index, so that a record read from the wrong place would show.
        writer.Add(fmt::format("a{}.png", i), i);
    }
    const std::vector<uint8_t> file = writer.Build();
    BinaryProfileRecords records;
    ASSERT_TRUE(records.LoadFromMemory(file));
    EXPECT_EQ(records.dictIndexBytes(), 3);
    AssetType type = AssetType::Unknown;
    EXPECT_EQ(records.CompressPathToIndex("a70000.png", type), 70'000);
    EXPECT_EQ(records.GetRecord(70'000)->memorySize, 70'000);
    // The name of the last path is string 70,001 (".png" is string 1): bytes 0x71 0x11 0x01.
    const std::string text = AsText(file);
    // The six bytes are the name's index 70,001 (0x11171, lowest byte first) followed by the
    // extension's index 1. The length is spelled out because the pattern contains NULs.
    EXPECT_NE(text.find(std::string("\x71\x11\x01\x01\x00\x00", 6)), std::string::npos);
}

// Each case spoils a single field of a file that is otherwise good, so that no other damage can
// cause the refusal. A refused file must leave nothing behind: no records, no path found, and one
// line in the log.
TEST_F(AssetMemory, ADamagedProfileFileLoadsAsEmpty)
{
    BinaryProfileRecordsWriter writer;
    // The record depends on itself, which gives the file a dependency entry for the last case to
    // spoil.
    writer.Add("Assets/a.png", 10, {0});
    const std::vector<uint8_t> good = writer.Build();
    struct Case {
        const char* what;
        size_t offset;
        int64_t value;
    };
    const int64_t size = static_cast<int64_t>(good.size());
    const Case cases[] = {
        {"index width", 4, 4},
        {"string count", 8, 1000},
        {"negative count", 8, -1},
        {"string table offset", 12, size},
        {"record table offset", 28, size - 8},
        {"string location past the end", 36, -size},
        {"string location far outside", 36, 16},
        {"path length", 68, 1000},
        {"dependencies", 84, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        Put32(bad, c.offset, c.value);
        BinaryProfileRecords records;
        EXPECT_FALSE(records.LoadFromMemory(bad));
        EXPECT_EQ(records.Count(), 0);
        AssetType type = AssetType::Unknown;
        EXPECT_EQ(records.CompressPathToIndex("Assets/a.png", type), -1);
        EXPECT_EQ(log.Take("damaged"), 1);
    }
    BinaryProfileRecords records;
    // Cuts the file inside the four bytes at offset 28, the record table offset spoiled above, so
    // that the header itself is incomplete.
    EXPECT_FALSE(records.LoadFromMemory(std::vector<uint8_t>(good.begin(), good.begin() + 31)));
    EXPECT_EQ(log.Take("damaged"), 1);
}

// Runs the kit with a profile file in its package, so that AssetObject takes its sizes from the
// profile. Each test has to start the kit itself, through one of the helpers or by hand.
class ProfiledAssets : public AssetMemory {
protected:
    // The order counts: the restart makes the package available, a new ledger drops what was
    // counted before, and Setup() then finds the profile file and takes the budget from the device
    // options.
    void StartWith(const BinaryProfileRecordsWriter& writer)
    {
        RestartWithPackage({{std::string(Profiler::kProfileRecordsFile), AsText(writer.Build())}});
        AssetMemoryRecordsManager::Create();
        Profiler::Setup();
    }

    static HandleRef<AssetObject> Load(std::string_view path)
    {
        // The asset has no content, so each size that a test sees comes from the profile entry for
        // the path.
        return AssetObject::New(Create<TextAsset>(ByteView()), {.fullAssetPath = path});
    }

    static AssetMemoryRecordsManager& ledger() { return AssetMemoryRecordsManager::sharedInstance(); }

    /// In the editor, with 100 MB of each kind of memory, so that the budget is 45 to 55 MB; each path's profile holds
    /// so many MB.
    void StartWithASmallBudget(const std::vector<std::pair<std::string, int32_t>>& megabytes)
    {
        // StartWith() restarts the kit, so the options have to be in place before it is called.
        options.application.profile.isEditor = true;
        options.application.profile.systemMemoryMb = 100;
        options.application.profile.graphicsMemoryMb = 100;
        BinaryProfileRecordsWriter writer;
        for (const auto& [path, size] : megabytes) {
            // Profile sizes are 32-bit byte counts. The largest entry used here, 60 MB, is
            // 62,914,560 bytes and fits well.
            writer.Add(path, size * static_cast<int32_t>(kMiB));
        }
        StartWith(writer);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(Profiler::maxAssetMemorySizeRangeInMB(), (Profiler::Range{45, 55}));
    }
};

TEST_F(ProfiledAssets, AnAssetHoldsItsEntryAndItsDependenciesWhileLoaded)
{
    BinaryProfileRecordsWriter writer;
    writer.Add("Assets/shared.mat", 1000);
    writer.Add("Assets/a.prefab", 200, {0});
    // Index 7 is beyond the three records, so only the dependency on shared.mat can count.
    writer.Add("Assets/b.prefab", 30, {0, 7});
    StartWith(writer);
    ASSERT_EQ(Profiler::profileRecords()->Count(), 3);

    HandleRef<AssetObject> a = Load("Assets/a.prefab");
    HandleRef<AssetObject> b = Load("Assets/b.prefab");
    HandleRef<AssetObject> other = Load("Assets/c.prefab");
    // An asset's own figure includes its dependencies, 200 + 1000 here and 30 + 1000 for b. The
    // ledger counts the shared 1000 once, so its total is 1000 + 200 + 30 = 1230.
    EXPECT_EQ(a->memoryUsedSize(), 1200);
    // The dependency that is no record is skipped.
    EXPECT_EQ(b->memoryUsedSize(), 1030);
    // A path that the profile does not know still gets a record, of size 0, and therefore counts
    // among the three loaded objects. The shared material has a record but was not loaded, so it
    // does not.
    EXPECT_EQ(other->memoryUsedSize(), 0);
    HandleRef<AssetObject> nothing = AssetObject::New(Ref<Object>(), {});
    EXPECT_EQ(nothing->memoryUsedSize(), -1) << "a record of nothing at no path has no memory record";
    AssetObject::Delete(nothing);
    EXPECT_EQ(ledger().totalSize(), 1230);
    EXPECT_EQ(ledger().assetObjectCount(), 3);
    std::vector<HandleRef<AssetObject>> loaded;
    ledger().GetAllLoadedAssets(&loaded, true);
    ASSERT_EQ(loaded.size(), 3U);
    EXPECT_EQ(loaded[0]->fullAssetPath(), "Assets/c.prefab") << "by size, the smallest first";
    EXPECT_EQ(loaded[2]->fullAssetPath(), "Assets/a.prefab");
    EXPECT_EQ(Profiler::GetAssetPathFromRecordId(1), "Assets/a.prefab");

    // Gives back the 200 bytes of a; the shared 1000 stay because b still refers to them. The
    // deletion that follows must not give anything back a second time, so the total remains 1030.
    a->UnloadWeak();
    EXPECT_EQ(a->memoryUsedSize(), -1) << "a weak unload gives the memory record back";
    EXPECT_EQ(ledger().totalSize(), 1030);
    AssetObject::Delete(a);
    EXPECT_EQ(ledger().totalSize(), 1030);
    AssetObject::Delete(b);
    AssetObject::Delete(other);
    EXPECT_EQ(ledger().totalSize(), 0);
    EXPECT_EQ(ledger().assetRefCount(), 0);
    EXPECT_EQ(ledger().assetObjectCount(), 0);
}

TEST_F(ProfiledAssets, WithoutProfileRecordsOrWithDamagedOnesALoadCountsNothing)
{
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "none");
        // The damaged file is 13 bytes of text, too short even for the header. Both rounds must
        // end alike: loading works, and the ledger stays empty.
        RestartWithPackage(
            damaged ? std::map<std::string, std::string>{{std::string(Profiler::kProfileRecordsFile), "not a profile"}}
                    : std::map<std::string, std::string>{});
        AssetMemoryRecordsManager::Create();
        Profiler::Setup();
        // Takes the complaint out of the log without judging the count, which depends on the
        // round.
        log.Take("damaged");
        HandleRef<AssetObject> a = Load("Assets/a.prefab");
        EXPECT_EQ(ledger().totalSize(), 0);
        EXPECT_EQ(ledger().assetRefCount(), 0);
        EXPECT_EQ(Profiler::AssetRefIdToAssetPath(0), "");
        EXPECT_EQ(Profiler::GetAssetPathFromRecordId(0), "");
        AssetObject::Delete(a);
    }
}

// Releasing must go by the references held and not by the size. If a size of 0 were taken for
// nothing to release, the records of b and its dependency would stay in the ledger.
TEST_F(ProfiledAssets, AProfileOfNoSizeStillGivesItsReferencesBack)
{
    BinaryProfileRecordsWriter writer;
    writer.Add("Assets/empty.txt", 0);
    writer.Add("Assets/b.prefab", 0, {0});
    StartWith(writer);
    HandleRef<AssetObject> b = Load("Assets/b.prefab");
    EXPECT_EQ(ledger().assetRefCount(), 2);
    AssetObject::Delete(b);
    EXPECT_EQ(ledger().assetRefCount(), 0);
}

TEST_F(ProfiledAssets, MemoryControlTurnsProfilingOffAndOn)
{
    BinaryProfileRecordsWriter writer;
    writer.Add("Assets/a.prefab", 50);
    StartWith(writer);
    // Turning the level to None switches the control off. A load made now gets no memory record,
    // shown by -1 rather than a size of 0.
    Profiler::SetLevel(Profiler::MemoryTypeMask::None);
    EXPECT_EQ(Profiler::GetLevel(), Profiler::MemoryTypeMask::None);
    EXPECT_TRUE(log.Contains("memoryControlEnabled"));
    HandleRef<AssetObject> unprofiled = Load("Assets/a.prefab");
    EXPECT_EQ(unprofiled->memoryUsedSize(), -1);
    EXPECT_EQ(ledger().totalSize(), 0);

    Profiler::SetLevel(Profiler::MemoryTypeMask::All);
    // All asks for the scene and render texture tracings too, but this test installs no hooks for
    // them, so only Assets is reported back.
    EXPECT_EQ(Profiler::GetLevel(), Profiler::MemoryTypeMask::Assets);
    // The asset loaded while the control was off is not counted afterwards, so the total is 50 and
    // not 100. Deleting it later has nothing to give back.
    HandleRef<AssetObject> profiled = Load("Assets/a.prefab");
    EXPECT_EQ(ledger().totalSize(), 50);
    AssetObject::Delete(profiled);
    AssetObject::Delete(unprofiled);

    Profiler::Shutdown();
    EXPECT_FALSE(AssetMemoryRecord::profilerEnabled()) << "the teardown takes the profiling away";
    EXPECT_EQ(Profiler::profileRecords(), nullptr);
}

/// Stands in for the bundle library's cache: it holds records at the ages it is given, and deletes one when the
/// control removes it.
class HeldAssets final : public BaseAssetCache {
public:
    // The manager key and the item's key must be the same path, since Remove() is called with a
    // key and looks the item up by it. Generation and weight are set directly, which spares the
    // tests from ageing assets.
    void Hold(const HandleRef<AssetObject>& asset, int32_t generation, float weight)
    {
        asset->SetManagerKey(asset->fullAssetPath());
        CollectableAsset& item = m_held.emplace_back();
        item.key = asset->fullAssetPath();
        item.value = asset;
        item.generation = generation;
        item.collectableWeight = weight;
    }

    int32_t GetAllCollectableAssets(std::vector<CollectableAsset>& list) override
    {
        // Appends to the caller's list and keeps what is in it; the result counts only the items
        // of this cache.
        list.insert(list.end(), m_held.begin(), m_held.end());
        return static_cast<int32_t>(m_held.size());
    }

    bool Remove(std::string_view key) override
    {
        const auto found = std::ranges::find(m_held, key, &CollectableAsset::key);
        if (found == m_held.end()) {
            return false;
        }
        // Key and handle are copied out before erase() invalidates the iterator. The item leaves
        // the list before the asset is deleted, so the cache does not offer an asset that is
        // already gone.
        removed.push_back(found->key);
        HandleRef<AssetObject> asset = found->value;
        m_held.erase(found);
        AssetObject::Delete(asset);
        return true;
    }

    // Keeps the order of removal, which the test compares.
    std::vector<std::string> removed;

private:
    std::vector<CollectableAsset> m_held;
};

TEST_F(ProfiledAssets, AfterLoadsTheControlRemovesTheOldestAndMostCollectableFirstUntilBelowTheBudget)
{
    std::vector<std::pair<std::string, int32_t>> sizes;
    for (const auto& [name, megabytes] : {std::pair{"old", 10},
                                          {"young", 35},
                                          {"big", 11},
                                          {"heavy", 4},
                                          {"more", 20},
                                          {"last", 1},
                                          {"pinned", 60},
                                          {"wall", 55}}) {
        sizes.emplace_back(std::string("Assets/") + name + ".prefab", megabytes);
    }
    StartWithASmallBudget(sizes);
    const auto cache = MakeShared<HeldAssets>();
    // The manager takes its cache from this hook, so the hook has to be set before Create().
    AssetManager::ImpCtorHookFunc() = [cache] { return cache; };
    AssetManager::Create();
    int32_t sweeps = 0;
    // Counts sweeps in a local, so the slot is cleared at the end of the test.
    ABMApi::slots().Func_Sweep = [&sweeps](bool) { return ++sweeps; };
    const auto load = [&](std::string_view name, int32_t generation, float weight) {
        cache->Hold(Load(std::string("Assets/") + std::string(name) + ".prefab"), generation, weight);
    };
    // What the control removed late in the frames after the loads, and how often it swept the bundle library.
    struct Control {
        std::vector<std::string> removed;
        int32_t sweeps = 0;
        bool operator==(const Control&) const = default;
    };
    const auto control = [&] {
        // A load only asks for a check; the check itself runs in a later frame. Emptying both
        // figures on return makes each result cover one step alone.
        RunSeconds(0.5);
        return Control{std::exchange(cache->removed, {}), std::exchange(sweeps, 0)};
    };
    const std::string tooMuch = StringUtils::Format(Profiler::kTooMuchMemoryLine, 60, 45, 55);

    // An older generation goes first; within one, the higher weight, then the larger. The control stops once the
    // ledger is below the budget's lower bound, and not at it.
    load("old", 0, 0);
    load("young", 1, 5);
    load("big", 0, 0);
    load("heavy", 0, 2);
    EXPECT_EQ(ledger().totalSizeInMB(), 60);
    // The total falls from 60 to 56 with heavy, and to 45 with big. That is the lower bound and
    // not yet below it, so old goes too and leaves 35. Young has the highest weight but stays,
    // being of generation 1.
    EXPECT_EQ(control(), (Control{{"Assets/heavy.prefab", "Assets/big.prefab", "Assets/old.prefab"}, 1}));
    EXPECT_EQ(ledger().totalSizeInMB(), 35);

    // At the budget's upper bound nothing goes; the next load above it is checked again.
    load("more", 0, 0);
    // 35 + 20 is exactly 55, the upper bound, and only a total above it starts a removal.
    EXPECT_EQ(control(), Control{});
    load("last", 0, 0);
    // At 56 MB, more and last share generation and weight, so the larger one goes first. The
    // remaining 36 MB is below 45, and last stays.
    EXPECT_EQ(control(), (Control{{"Assets/more.prefab"}, 1}));

    // What cannot be removed leaves the ledger above the budget: a full collection follows, and the log says so.
    HandleRef<AssetObject> pinned = Load("Assets/pinned.prefab");
    EXPECT_EQ(control(), (Control{{"Assets/last.prefab", "Assets/young.prefab"}, 2}));
    EXPECT_EQ(log.Take(tooMuch), 1);
    AssetObject::Delete(pinned);

    // Brought down to the upper bound, the ledger is within the budget. A check that came while the control was off
    // does not keep the next load from asking for one.
    HandleRef<AssetObject> wall = Load("Assets/wall.prefab");
    Profiler::SetMemoryControlEnabled(false);
    EXPECT_EQ(control(), Control{});
    Profiler::SetMemoryControlEnabled(true);
    load("last", 0, 0);
    // From 56 MB the only removable asset brings the total to 55. That is not below the lower
    // bound, yet it is within the budget, so there is one sweep, no full collection and no
    // complaint.
    EXPECT_EQ(control(), (Control{{"Assets/last.prefab"}, 1}));
    EXPECT_EQ(log.Count(Testing::HeadOf(Profiler::kTooMuchMemoryLine)), 0);
    AssetObject::Delete(wall);
    AssetManager::Destroy();
    ABMApi::slots().Func_Sweep = nullptr;
}

TEST_F(ProfiledAssets, TheControlAlsoRemovesAModelsIdlePool)
{
    StartWithASmallBudget({{"Assets/Resources/Prefab/bat.prefab", 20}, {"Assets/wall.prefab", 40}});
    // The template's path equals the profile entry's path, and loading "Prefab/bat" has to lead to
    // it; otherwise the 20 MB would not be counted.
    Testing::TestBundle().Template("Assets/Resources/Prefab/bat.prefab", {"bat"}).UseAsBuiltIn();
    SceneObjectPool::sharedInstance();
    ResHolder bat =
        PrefabLoader::LoadModelFromFile("Prefab/bat", AssetLoadOption::InstantiatePrefab, AssetLoadFlag::None, 0);
    ASSERT_TRUE(bat);
    Ref<Transform> instance = bat.transform();
    // Unloading the instance hands it to the pool, which becomes idle but keeps the prefab loaded.
    // Its 20 MB stay in the ledger until the pool itself is removed.
    PrefabLoader::Unload(instance);
    ASSERT_EQ(PrefabLoader::pool()->GetAllUnusedPrefabPoolInfos().size(), 1U);

    // The wall takes the ledger to 60 MB, above the budget of 45 to 55: the bat's idle pool goes, and its 20 MB.
    HandleRef<AssetObject> wall = Load("Assets/wall.prefab");
    RunSeconds(0.5);
    EXPECT_TRUE(PrefabLoader::pool()->GetAllUnusedPrefabPoolInfos().empty());
    EXPECT_EQ(ledger().totalSizeInMB(), 40);
    EXPECT_EQ(log.Count(Profiler::kFullGCLine), 0) << "removing the pool was enough";
    AssetObject::Delete(wall);
}

} // namespace
