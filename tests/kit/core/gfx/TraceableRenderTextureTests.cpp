/*
 * Follows render textures from creation or borrowing to the end of their memory records. A handle
 * either owns its texture, borrows it from a pool, or refers weakly to one owned elsewhere, and
 * that decides what releasing it does. The tests look records up by trace id, which they take
 * while the texture still exists, because it cannot be asked afterwards. Records of borrowed
 * textures outlast the loan and go in a periodic sweep, so those tests run frames before they
 * look.
 */
#include "engine/scene/SceneObject.h"
#include "kit/core/assets/memory/AssetMemoryRecordsManager.h"
#include "kit/core/gfx/TraceableRenderTexture.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace OrvenKit;
using OrvenKit::Gfx::TraceableRenderTexture;

namespace {

class TraceableRenderTextures : public Testing::KitTest {
protected:
    // The tracing tests look records up in this manager, so it has to exist before the first
    // texture is made.
    TraceableRenderTextures() { AssetMemoryRecordsManager::Create(); }

    // Gives null when the texture has no record. The texture itself must still be alive, since its
    // id is read from it, and the record stays the manager's.
    static const AssetMemoryRecordsManager::AssetRef* RecordOf(const Ref<RenderTexture>& texture)
    {
        return AssetMemoryRecordsManager::sharedInstance().Find(TraceableRenderTexture::TraceIdOf(*texture));
    }
};

TEST_F(TraceableRenderTextures, TheEstimateCountsLevelsSamplesAndDepthInSixtyFourBits)
{
    using Shape = TraceableRenderTexture::Shape;
    // Sums nine levels, from side 256 down to 1, each with 4 bytes of colour and 4 of depth per
    // pixel: 87381 pixels * 8 = 699048 bytes.
    int64_t mipped = 0;
    for (int64_t side = 256; side >= 1; side /= 2) {
        mipped += side * side * 4 + side * side * 4;
    }
    struct Case {
        const char* what;
        Shape shape;
        int64_t bytes;
    };
    for (const Case& c : {
             // The values stand in the order width, height, format, samples, depth bits and two
             // flags for mips. Here 256 * 256 * (4 + 4) = 524288, as 24 depth bits take four
             // bytes.
             Case{"one level", {.width = 256, .height = 256, .depthBits = 24}, 524288},
             Case{"nine levels", {256, 256, 0, 1, 24, true, true}, mipped},
             Case{"mips asked for but not made", {256, 256, 0, 1, 24, true, false}, 524288},
             Case{"not a power of two", {200, 256, 0, 1, 0, true, true}, 200 * 256 * 4},
             Case{"16 depth bits, R8", {64, 64, 16, 1, 16}, 64 * 64 * 3},
             Case{"32 depth bits", {64, 64, 0, 1, 32}, 64 * 64 * 8},
             Case{"two samples", {64, 64, 0, 2, 0}, 64 * 64 * 4 * 2},
             Case{"the depth format has no extra depth", {64, 64, 1, 1, 24}, 64 * 64 * 3},
             Case{"an unknown format", {64, 64, 29, 1, 0}, 0},
             Case{"beyond 2 GiB", {16384, 16384, 11, 8, 0}, int64_t{1} << 35},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TraceableRenderTexture::EstimateMemorySize(c.shape), c.bytes);
    }
}

TEST_F(TraceableRenderTextures, AnOwnTextureIsTracedUntilItIsReleased)
{
    // The line check below counts back six lines to this constructor, so a line added or removed
    // between the two breaks it.
    TraceableRenderTexture handle(32, 16, 24);
    const Ref<RenderTexture> texture = handle;
    const uint64_t id = TraceableRenderTexture::TraceIdOf(*texture);
    ASSERT_TRUE(TraceableRenderTexture::enabled());
    ASSERT_TRUE(RecordOf(texture));
    EXPECT_EQ(RecordOf(texture)->size(), 32 * 16 * 8);
    EXPECT_EQ(handle.record().line, __LINE__ - 6) << "where it was made";
    EXPECT_TRUE(TraceableRenderTexture::tracedTextures().contains(texture));

    // Setting the format enters the record anew even when nothing changes, and it must not be lost
    // on the way.
    handle.SetFormat(RenderTextureFormat::ARGB32);
    ASSERT_TRUE(RecordOf(texture)) << "entered again for the same format";
    handle.SetFormat(RenderTextureFormat::R8);
    EXPECT_EQ(RecordOf(texture)->size(), 32 * 16 * 5) << "one byte of colour and four of depth";

    // A handle made from a plain texture is weak, so releasing it empties no more than the handle.
    TraceableRenderTexture weak = texture;
    EXPECT_TRUE(weak.weakref());
    TraceableRenderTexture::Release(weak);
    EXPECT_TRUE(texture) << "a handle of a texture owned elsewhere never releases it";

    TraceableRenderTexture::Release(handle);
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.name(), "");
    EXPECT_FALSE(TraceableRenderTexture::tracedTextures().contains(texture));
    EXPECT_FALSE(AssetMemoryRecordsManager::sharedInstance().Find(id));
    // The texture goes only when frames run, while its record and its place among the traced ones
    // are gone as soon as Release returns.
    RunFrames();
    EXPECT_FALSE(texture) << "released with its handle";
}

TEST_F(TraceableRenderTextures, ABorrowedTextureIsTracedInThePoolUntilThePoolDestroysIt)
{
    TraceableRenderTexture first = TraceableRenderTexture::GetTemporary(64, 64, 0);
    const int32_t firstLine = first.record().line;
    const Ref<RenderTexture> texture = first;
    const uint64_t id = TraceableRenderTexture::TraceIdOf(*texture);
    // The copy shares the loan, so disposing of both must put the texture into the pool once;
    // twice would let two borrowers have it.
    TraceableRenderTexture copy = first;
    first.Dispose();
    copy.Dispose();
    EXPECT_EQ(TraceableRenderTexture::s_collectedTemporaryRTs().size(), 1u) << "given back once";
    ASSERT_TRUE(RecordOf(texture)) << "traced while it waits in the pool";

    // Asks for the same size and depth, which is what lets the pool hand back the waiting texture.
    TraceableRenderTexture again = TraceableRenderTexture::GetTemporary(64, 64, 0);
    ASSERT_EQ(again.raw(), texture);
    EXPECT_EQ(again.record().line, firstLine) << "the first borrower stays recorded";
    EXPECT_TRUE(TraceableRenderTexture::s_collectedTemporaryRTs().empty());
    TraceableRenderTexture::ReleaseTemporary(again);

    // Left unused for these frames, the texture is destroyed by the pool, and the sweep then takes
    // its record and its entry in the list.
    RunFrames(20);
    EXPECT_FALSE(texture) << "the pool let it go";
    EXPECT_FALSE(AssetMemoryRecordsManager::sharedInstance().Find(id));
    EXPECT_TRUE(TraceableRenderTexture::s_collectedTemporaryRTs().empty());
    EXPECT_TRUE(TraceableRenderTexture::tracedTextures().empty());
}

TEST_F(TraceableRenderTextures, TheSweepReleasesNoRecordForATextureThatNeverEnteredOne)
{
    // Switched off before the borrowing, so this texture gets no record of its own.
    TraceableRenderTexture::SetMemoryTracingEnabled(false);
    EXPECT_EQ(LogFileText().find("TraceableRenderTexture.memoryTracingEnabled: False") != std::string::npos, true);
    TraceableRenderTexture borrowed = TraceableRenderTexture::GetTemporary(8, 8, 0);
    const Ref<RenderTexture> texture = borrowed;
    const uint64_t id = TraceableRenderTexture::TraceIdOf(*texture);
    EXPECT_FALSE(borrowed.record().traced);
    // Another owner's record under the same number stands for any record the sweep must leave alone.
    AssetMemoryRecordsManager::sharedInstance().AddRef(id, SceneObject::Create("other"), AssetType::Texture, 1);
    borrowed.Dispose();
    RunFrames(20);
    ASSERT_FALSE(texture);
    EXPECT_TRUE(AssetMemoryRecordsManager::sharedInstance().Find(id));
    EXPECT_TRUE(TraceableRenderTexture::s_collectedTemporaryRTs().empty());
}

TEST_F(TraceableRenderTextures, TheSweepLetsTheRecordsOfDestroyedBorrowedTexturesGoEveryFourthFrame)
{
    // The frames until a borrowed texture's record goes once the texture itself is gone.
    const auto framesUntilReleased = [this] {
        TraceableRenderTexture borrowed = TraceableRenderTexture::GetTemporary(16, 16, 0);
        const Ref<RenderTexture> texture = borrowed;
        const uint64_t id = TraceableRenderTexture::TraceIdOf(*texture);
        borrowed.Dispose();
        // Destroyed directly, so the count holds only the wait for the sweep and not the time a
        // texture may rest in the pool.
        Destroy(texture);
        int32_t frames = 0;
        // The bound of 20 ends the loop with a failed comparison if the record never goes.
        while (AssetMemoryRecordsManager::sharedInstance().Find(id) && frames < 20) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    };
    // Where the sweep's cycle stands at first is unknown, so this result is dropped; the next two
    // counts start right after a sweep and span a whole cycle of four frames.
    framesUntilReleased(); // to a frame that swept
    EXPECT_EQ(framesUntilReleased(), 4);
    EXPECT_EQ(framesUntilReleased(), 4);
}

} // namespace
