/*
 * Chooses which sample of a sound plays next and passes loading, pinning and unloading on to the
 * samples' buffers. GenNextSampleRandom draws by weight from the lots that CountLots deals out.
 * CountBuffers dereferences each sample's buffer, so none may be null.
 */
#include "kit/core/sound/list/UniSoundFX.h"

#include "engine/core/Random.h"
#include "kit/core/sound/list/UniSoundBuffer.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <span>

namespace OrvenKit {

namespace {

using Chances = std::array<int64_t, UniSoundFX::SFXSampleMaxNum>;

/// Of the lots from 0 to below the total weight, each sample holds those up to and including its running sum.
Chances CountLots(std::span<const UniSoundFX::SampleInfo> samples)
{
    Chances lots{};
    const size_t count = std::min(samples.size(), lots.size());
    int64_t total = 0;
    for (size_t i = 0; i < count; ++i) {
        // Negative weights count as 0, and the 64-bit sum cannot overflow with ten samples.
        total += std::max(samples[i].probability, 0);
        lots[i] = total;
    }
    int64_t dealt = 0;
    for (int64_t& held : std::span(lots).first(count)) {
        // Weights 100, 100, 100 give 101, 100 and 99 lots, since each range includes its running
        // sum and the last is cut at the total. If all weights are 0, the first sample gets a
        // single lot.
        held = std::min(held + 1, std::max<int64_t>(total, 1)) - dealt;
        dealt += held;
    }
    return lots;
}

/// Visits every sample, whatever the answers.
template <class Action>
size_t CountBuffers(const UniSoundFX& sfx, Action action)
{
    return std::ranges::count_if(sfx.samples, [&](const auto& sample) { return action(*sample.buffer); });
}

} // namespace

bool UniSoundFX::IsLoop() const
{
    return std::ranges::find(samples, SoundPlayType::Loop, &SampleInfo::playType) != samples.end();
}

void UniSoundFX::GenNextSampleRandom()
{
    Chances lots = CountLots(samples);
    // The current sample gives up its lots, so it cannot be drawn twice running. A lone sample
    // leaves a total of 0 and stays.
    lots.at(nextChoose) = 0;
    const int64_t total = std::reduce(lots.begin(), lots.end());
    if (total == 0) {
        return;
    }
    auto lot = static_cast<int64_t>(Random::Cosmetic().NextUInt64() % static_cast<uint64_t>(total));
    // With lots 101, 0, 99 and a draw of 150, 49 is left after the first sample, the second is
    // passed over, and the third is chosen. The draw is below the total, so the walk ends inside
    // the array.
    for (nextChoose = 0; lot >= lots[nextChoose]; ++nextChoose) {
        lot -= lots[nextChoose];
    }
}

bool UniSoundFX::Prefetch(bool immediately) const
{
    const auto fetch = [immediately](UniSoundBuffer& buffer) {
        buffer.Prefetch(!immediately);
        // Failed files count as loaded, so a missing sample does not hold the answer at false.
        return buffer.Loaded();
    };
    return CountBuffers(*this, fetch) == samples.size();
}

bool UniSoundFX::IncreaseImmortalCount() const
{
    return CountBuffers(*this, [](UniSoundBuffer& buffer) { return buffer.IncreaseImmortalCount(); }) > 0;
}

bool UniSoundFX::DecreaseImmortalCount() const
{
    return CountBuffers(*this, [](UniSoundBuffer& buffer) { return buffer.DecreaseImmortalCount(); }) > 0;
}

void UniSoundFX::ReleaseMusic() const
{
    if (soundType == SoundType::Music) {
        for (const SampleInfo& sample : samples) {
            // Buffers are shared by path, so another sound that uses the same file loses its clip
            // too, until its next use.
            sample.buffer->Unload();
        }
    }
}

} // namespace OrvenKit
