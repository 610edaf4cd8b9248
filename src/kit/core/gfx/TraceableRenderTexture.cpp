/*
 * Wraps render textures in handles and accounts for them in two tables and in the asset memory
 * records. A new or borrowed texture enters the traced table with the place of the call. Dispose
 * takes an own texture out and destroys it, but parks a borrowed one in the collected table, since
 * the pool keeps it alive. A sweep on late updates drops parked entries whose texture is gone. The
 * tables and the enabled flag live in one service, and handles still work, untraced, when the
 * sweep cannot be registered.
 */
#include "kit/core/gfx/TraceableRenderTexture.h"

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/frame/GlobalUpdate.h"
#include "kit/core/assets/loading/AssetType.h"
#include "kit/core/assets/memory/AssetMemoryRecordsManager.h"
#include "kit/core/services/GlobalStatus.h"

#include <array>
#include <optional>
#include <vector>

namespace OrvenKit::Gfx {

using namespace Engine;

namespace {

using TraceableRenderTextureTable = std::unordered_map<Ref<RenderTexture>, TraceableRenderTexture::Record>;

/// The sweep runs on every fourth late update, last of all.
constexpr int32_t kSweepEvery = 4;
// The table already counts the bits of this format, so the estimate adds no depth bytes on top of
// them.
constexpr int32_t kDepthFormat = 1;

/// Bits a pixel, by format code; codes past the table count nothing.
constexpr std::array<int32_t, 29> kBitsPerPixel = {32, 24, 64,  24, 16, 16, 16, 32, 32, 64, 64, 128, 64, 32, 32,
                                                   16, 8,  128, 64, 32, 32, 0,  32, 32, 64, 16, 40,  30, 16};

/// What a run knows of the textures traced in it, from the first use on.
struct TraceableRenderTextureTracing {
    TraceableRenderTextureTracing()
    {
        // The result decides all tracing: when it is false, AddRef and DecRef return at once and
        // the tables stay empty, as no sweep would clear them.
        enabled = EngineUtils::RegisterGlobalLateUpdate(Delegate<>(&TraceableRenderTextureTracing::Sweep),
                                                        EngineUtils::kLastUpdateOrder);
        ULogFile::sharedInstance().Log("TraceableRenderTexture enabled: {0}", enabled);
    }

    static void Sweep();

    TraceableRenderTextureTable traced;
    TraceableRenderTextureTable collected;
    bool enabled = false;
    int32_t sweepCalls = 0;
};

/// Created on first use, so that a run that traces nothing registers no sweep.
TraceableRenderTextureTracing& Traces()
{
    return Service<TraceableRenderTextureTracing>();
}

// Kept apart from the tracing state, so that reading or setting the switch does not register the
// sweep.
struct Switch {
    bool memoryTracingEnabled = true;
};

bool IsPowerOfTwo(int32_t value)
{
    // A power of two has a single bit set: 8 & 7 is 0, while 6 & 5 is 4. Zero would pass the bit
    // test, so it is ruled out first.
    return value > 0 && (value & (value - 1)) == 0;
}

// Returns the trace id even when no memory record is entered, so a non-zero id does not prove that
// one exists; the traced flag tells that.
uint64_t AddRef(const Ref<RenderTexture>& texture, bool& traced)
{
    if (!Traces().enabled) {
        return 0;
    }
    const uint64_t id = TraceableRenderTexture::TraceIdOf(*texture);
    if (id == 0 || !Service<Switch>().memoryTracingEnabled || traced || !AssetMemoryRecordsManager::valid()) {
        return id;
    }
    const int64_t size = TraceableRenderTexture::EstimateMemorySize(TraceableRenderTexture::Shape::Of(*texture));
    const int32_t count = AssetMemoryRecordsManager::sharedInstance().AddRef(id, texture, AssetType::Texture, size);
    // A texture enters the records once, so the count after entering must be 1.
    if (UDebug::Ensure(count == 1, "_AddRef")) {
        traced = true;
    }
    return id;
}

void DecRef(const Ref<RenderTexture>& texture, uint64_t id, bool& traced)
{
    if (id == 0 || !Traces().enabled) {
        return;
    }
    UDebug::Ensure(texture && TraceableRenderTexture::TraceIdOf(*texture) == id, "_DecRef");
    if (!traced) {
        return;
    }
    // Cleared before the release, so that a repeated call with the same flag gives nothing back
    // twice.
    traced = false;
    std::optional<int32_t> count;
    if (AssetMemoryRecordsManager::valid()) {
        count = AssetMemoryRecordsManager::sharedInstance().DecRef(id);
    }
    // A missing count means that the records manager was not valid, which is accepted only once
    // the application has quit. A count that did come back must be 0 in either case.
    if (count || !GlobalStatus::appQuited()) {
        UDebug::Ensure(count && *count == 0, "_DecRef");
    }
}

} // namespace

void TraceableRenderTextureTracing::Sweep()
{
    TraceableRenderTextureTracing& tracing = Traces();
    // Calls one to three only count; the fourth resets the counter and does the work.
    if (++tracing.sweepCalls < kSweepEvery) {
        return;
    }
    tracing.sweepCalls = 0;
    try {
        std::vector<Ref<RenderTexture>> gone;
        for (auto& [texture, record] : tracing.collected) {
            // A live texture is still waiting in the pool. A reference that tests false has
            // outlived its texture, though it still stands as a key in the table.
            if (texture) {
                continue;
            }
            // Only a texture that entered a record leaves one: an untraced id is nobody's to release.
            if (record.traced && record.id != 0 && AssetMemoryRecordsManager::valid()) {
                AssetMemoryRecordsManager::sharedInstance().DecRef(record.id);
            }
            // Keys are gathered first and erased after the loop, because erasing the current
            // element would invalidate the iterator the loop stands on.
            gone.push_back(texture);
            tracing.traced.erase(texture);
        }
        for (const Ref<RenderTexture>& texture : gone) {
            tracing.collected.erase(texture);
        }
    } catch (const std::exception& exception) {
        ULogFile::sharedInstance().LogException(exception);
    }
}

TraceableRenderTexture::Shape TraceableRenderTexture::Shape::Of(const RenderTexture& texture)
{
    // The engine's render textures keep one level and one sample.
    return {.width = texture.width(),
            .height = texture.height(),
            .formatCode = FormatCodeOf(texture.format()),
            .depthBits = texture.depthBits()};
}

// The codes are indexes into kBitsPerPixel: R8 gives 16, and entry 16 holds 8 bits.
int32_t TraceableRenderTexture::FormatCodeOf(RenderTextureFormat format)
{
    switch (format) {
    case RenderTextureFormat::ARGB32:
        return 0;
    case RenderTextureFormat::R8:
        return 16;
    case RenderTextureFormat::RHalf:
        return 15;
    case RenderTextureFormat::RGB565:
        return 4;
    case RenderTextureFormat::ARGB4444:
        return 5;
    }
    // The estimate takes a negative code as unknown: it counts no colour bits but still adds the
    // depth bytes.
    return -1;
}

int64_t TraceableRenderTexture::EstimateMemorySize(const Shape& shape)
{
    const bool known = shape.formatCode >= 0 && static_cast<size_t>(shape.formatCode) < kBitsPerPixel.size();
    // Example: 1024 x 1024 with code 0 and 24 depth bits is 1048576 pixels, at 4 bytes of colour
    // and 4 of depth each, so 8388608 bytes.
    const int64_t bits = known ? kBitsPerPixel[static_cast<size_t>(shape.formatCode)] : 0;
    const bool depth = shape.depthBits > 0 && shape.formatCode != kDepthFormat;
    const int64_t depthBytes = !depth                                           ? 0
                               : shape.depthBits == 16                          ? 2
                               : shape.depthBits == 24 || shape.depthBits == 32 ? 4
                                                                                : 0;
    // Both flags are needed before smaller levels count. Shape::Of leaves them false, so its
    // shapes are sized as a single level.
    const bool mips = shape.useMipMap && shape.autoGenerateMips;
    // In 64 bits: a large texture with many samples passes 2 GiB of bits.
    int64_t total = 0;
    int64_t width = shape.width;
    int64_t height = shape.height;
    while (true) {
        int64_t pixels = width * height;
        if (shape.antiAliasing > 1) {
            pixels *= shape.antiAliasing;
        }
        total += (pixels * bits) >> 3;
        total += pixels * depthBytes;
        // Halving goes on while both sides are powers of two and at least 2. With mips, 8 x 4 at
        // 32 bits adds 128, 32 and 8 bytes for 8 x 4, 4 x 2 and 2 x 1, then stops at height 1; 100
        // x 64 counts its first level only.
        if (!mips || !IsPowerOfTwo(static_cast<int32_t>(width)) || !IsPowerOfTwo(static_cast<int32_t>(height)) ||
            width < 2 || height < 2) {
            break;
        }
        width /= 2;
        height /= 2;
    }
    return total;
}

uint64_t TraceableRenderTexture::TraceIdOf(const RenderTexture& texture)
{
    // An engine object's hash is its instance id.
    const auto id = static_cast<uint32_t>(texture.instanceId());
    // The id is made unsigned before it is widened, so a negative one does not spill ones into the
    // high half. An id of 5 gives 0x0000000500000005.
    return uint64_t{id} << 32 | id;
}

// Leaves id and traced at their defaults; the callers fill them in from AddRef or from an earlier
// record.
TraceableRenderTexture::Record TraceableRenderTexture::MakeRecord(Ref<RenderTexture> texture,
                                                                  const std::source_location& caller)
{
    return {.texture = std::move(texture),
            .frame = Time::frameCount(),
            .owner = caller.function_name(),
            .filePath = caller.file_name(),
            .line = static_cast<int32_t>(caller.line())};
}

// Hands the caller on explicitly: left to its default, the argument would name this constructor as
// the place of the call.
TraceableRenderTexture::TraceableRenderTexture(int32_t width, int32_t height, int32_t depth,
                                               std::source_location caller)
    : TraceableRenderTexture(width, height, depth, RenderTextureFormat::ARGB32, caller)
{}

TraceableRenderTexture::TraceableRenderTexture(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format,
                                               std::source_location caller)
    : m_raw(Engine::Create<RenderTexture>(width, height, depth, format)), m_record(MakeRecord(m_raw, caller))
{
    // Runs before the record is copied into the table, so that the copy carries the id and the
    // traced flag.
    m_record.id = AddRef(m_raw, m_record.traced);
    if (Traces().enabled) {
        Traces().traced[m_raw] = m_record;
    }
}

// Enters no table and no memory record, and counts as weak only if there is a texture to refer to.
TraceableRenderTexture::TraceableRenderTexture(Ref<RenderTexture> texture)
    : m_raw(std::move(texture)), m_weakref(static_cast<bool>(m_raw))
{}

TraceableRenderTexture TraceableRenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depthBuffer,
                                                            RenderTextureFormat format, std::source_location caller)
{
    TraceableRenderTexture handle;
    handle.m_raw = RenderTexture::Borrow(width, height, depthBuffer, format);
    handle.m_temporary = true;
    handle.m_record = MakeRecord(handle.m_raw, caller);
    TraceableRenderTextureTracing& tracing = Traces();
    if (!tracing.enabled) {
        return handle;
    }
    // A texture in use again no longer waits. Left in this table, it would make the next Dispose
    // take it for already given back and never return it to the pool.
    tracing.collected.erase(handle.m_raw);
    // A texture the pool hands out again is still in the traced table with its memory record, so
    // AddRef is not called a second time.
    if (const auto known = tracing.traced.find(handle.m_raw); known != tracing.traced.end()) {
        // The first borrower stays recorded, and so does its memory record; only the frame is new.
        const Record& first = known->second;
        handle.m_record.id = first.id;
        handle.m_record.owner = first.owner;
        handle.m_record.filePath = first.filePath;
        handle.m_record.line = first.line;
        handle.m_record.traced = first.traced;
        known->second = handle.m_record;
    } else {
        handle.m_record.id = AddRef(handle.m_raw, handle.m_record.traced);
        tracing.traced[handle.m_raw] = handle.m_record;
    }
    return handle;
}

void TraceableRenderTexture::Release(TraceableRenderTexture& handle)
{
    handle.Dispose();
    handle = {};
}

void TraceableRenderTexture::Dispose()
{
    if (!m_raw.isSet()) {
        return;
    }
    // What is needed is copied out first, because the handle is emptied before any work; disposing
    // of it again then finds nothing.
    const Ref<RenderTexture> texture = m_raw;
    Record record = m_record;
    const bool temporary = m_temporary;
    const bool weak = m_weakref;
    *this = {};
    // The reference may be set while its texture is already gone; the handle is emptied then too,
    // but there is nothing to release.
    if (weak || !texture) {
        return;
    }
    TraceableRenderTextureTracing& tracing = Traces();
    if (temporary) {
        // Another copy of the handle has already given this texture back, and a second return
        // would put it in the pool twice.
        if (tracing.enabled && tracing.collected.contains(texture)) {
            return;
        }
        if (tracing.enabled) {
            // The memory record and the traced entry stay, since the texture still takes memory in
            // the pool; the sweep removes both once it is destroyed.
            tracing.collected[texture] = record;
        }
        RenderTexture::GiveBack(texture);
        return;
    }
    if (tracing.enabled) {
        tracing.traced.erase(texture);
        // Must come before the texture is destroyed, because DecRef reads the instance id from it
        // to check the record's id.
        DecRef(texture, record.id, record.traced);
    }
    // The handle owns the texture: nothing else will.
    texture->Release();
    Engine::Destroy(texture);
}

int32_t TraceableRenderTexture::GetHashCode() const
{
    return m_raw ? m_raw->instanceId() : 0;
}

std::string TraceableRenderTexture::name() const
{
    return m_raw ? m_raw->name() : std::string();
}

void TraceableRenderTexture::SetName(std::string_view name)
{
    if (m_raw) {
        m_raw->SetName(name);
    }
}

void TraceableRenderTexture::SetFormat(RenderTextureFormat format)
{
    // The record leaves and comes back with the new size under the same id.
    DecRef(m_raw, m_record.id, m_record.traced);
    // Has to stand between DecRef and AddRef, as AddRef sizes the texture by the format it has at
    // that moment.
    m_raw->SetFormat(format);
    AddRef(m_raw, m_record.traced);
    // The table holds its own copy of the record, so a changed traced flag is written back. If
    // memory tracing was switched off meanwhile, the record left and did not return.
    if (Traces().enabled && Traces().traced.contains(m_raw)) {
        Traces().traced[m_raw] = m_record;
    }
}

void TraceableRenderTexture::Create()
{
    if (m_raw) {
        m_raw->Allocate();
    }
}

bool TraceableRenderTexture::enabled()
{
    return Traces().enabled;
}

bool TraceableRenderTexture::memoryTracingEnabled()
{
    return Service<Switch>().memoryTracingEnabled;
}

// Takes effect at the next AddRef. DecRef does not look at the switch, so records entered before
// it was turned off are still released.
void TraceableRenderTexture::SetMemoryTracingEnabled(bool enabled)
{
    Switch& state = Service<Switch>();
    if (state.memoryTracingEnabled != enabled) {
        state.memoryTracingEnabled = enabled;
        ULogFile::sharedInstance().Log("TraceableRenderTexture.memoryTracingEnabled: {0}", enabled);
    }
}

const TraceableRenderTextureTable& TraceableRenderTexture::s_collectedTemporaryRTs()
{
    return Traces().collected;
}

const TraceableRenderTextureTable& TraceableRenderTexture::tracedTextures()
{
    return Traces().traced;
}

} // namespace OrvenKit::Gfx
