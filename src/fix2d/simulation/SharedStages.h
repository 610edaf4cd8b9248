#pragma once

#include "engine/entities/Jobs.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace Rook::Fix2D {

/// Runs stages one after another in a single job of the workers, so that going from one stage to the next costs a look
/// at a counter rather than a job. Each stage is cut into shares. A worker takes its own run of each stage's shares
/// first, the same from stage to stage and from step to step, so that its cache still holds their data, and then those
/// that the others have not begun; then it waits until every share of the stage has ended before it begins the next.
/// So nothing waits for a worker that has not come, only for shares that have begun: a worker without a core holds up
/// a stage by the share it is running at most, and one thread alone runs everything. What a stage's shares give must
/// not depend on which worker runs them, nor on their order.
class SharedStages {
public:
    /// Calls `work(stage, share)` for every share of every stage in [0, stages), on up to that many workers, where
    /// stage `s` has `sharesOf(s)` shares. Neither may throw: the others would wait for a share that never ends.
    template <class Shares, class Work>
    void Run(int32_t workers, int32_t stages, const Shares& sharesOf, const Work& work)
    {
        Prepare(workers, stages);
        const uint64_t tag = uint64_t{m_generation} << 32;
        Engine::Jobs::Run(workers, [&](int32_t worker) noexcept {
            for (int32_t stage = 0; stage < stages; ++stage) {
                const auto shares = static_cast<uint32_t>(sharesOf(stage));
                if (shares == 0) {
                    continue;
                }
                std::atomic<uint64_t>& done = m_stages[static_cast<size_t>(stage)].done;
                // A worker that comes late passes over the stages that are over with one look each.
                if (done.load(std::memory_order_acquire) == (tag | shares)) {
                    continue;
                }
                // As many owners as shares, up to one a worker. A stage of one share is the first worker's alone,
                // so that the same thread runs it from step to step and finds its data in its cache; it is the
                // calling thread unless another took its slice, and in either case it is running.
                const uint32_t owners = std::min(shares, static_cast<uint32_t>(workers));
                const uint32_t seats = owners > 1 ? owners : static_cast<uint32_t>(worker == 0);
                // Each run of shares is counted in as soon as it ends, so that the last to end need not first look
                // at the others' counts.
                for (uint32_t seat = 0; seat < seats; ++seat) {
                    const uint32_t owner = (static_cast<uint32_t>(worker) + seat) % owners;
                    const uint32_t first = shares * owner / owners;
                    const uint32_t end = shares * (owner + 1) / owners;
                    uint32_t ran = 0;
                    for (uint32_t share; (share = Claim(Claims(stage, owner), tag, end - first)) != kNone;) {
                        work(stage, static_cast<int32_t>(first + share));
                        ++ran;
                    }
                    if (ran > 0) {
                        Add(done, tag, ran);
                    }
                }
                Engine::Jobs::SpinUntil([&] { return done.load(std::memory_order_acquire) == (tag | shares); });
            }
        });
    }

    /// Grows the counts for runs of up to that many workers and stages, as the first such run would.
    void Reserve(int32_t workers, int32_t stages);
    /// How many claim counts and stages a run finds ready: a run needs one count for each worker at each stage.
    size_t claimRoom() const { return m_claims.size(); }
    size_t stageRoom() const { return m_stages.size(); }

private:
    static constexpr uint32_t kNone = ~uint32_t{0};

    /// Each count is tagged with the run it belongs to above its 32 low bits, so that a count from an earlier run reads
    /// as none taken, and no count has to be cleared before a run.
    struct alignas(64) Count {
        std::atomic<uint64_t> value{0};
    };
    struct alignas(64) Stage {
        std::atomic<uint64_t> done{0};
    };

    /// Grows the counts to fit, which only the first runs of a size do, and starts a new run.
    void Prepare(int32_t workers, int32_t stages);

    std::atomic<uint64_t>& Claims(int32_t stage, uint32_t owner)
    {
        return m_claims[static_cast<size_t>(stage) * static_cast<size_t>(m_workers) + owner].value;
    }

    /// The next of `limit` shares that the count hands out in this run, or `kNone`.
    static uint32_t Claim(std::atomic<uint64_t>& count, uint64_t tag, uint32_t limit)
    {
        uint64_t seen = count.load(std::memory_order_relaxed);
        for (;;) {
            const uint32_t taken = (seen & ~uint64_t{0xFFFF'FFFFu}) == tag ? static_cast<uint32_t>(seen) : 0;
            if (taken >= limit) {
                return kNone;
            }
            if (count.compare_exchange_weak(seen, tag | (taken + 1), std::memory_order_relaxed)) {
                return taken;
            }
        }
    }

    /// Counts in shares that have ended; what they wrote is seen by whoever sees the count.
    static void Add(std::atomic<uint64_t>& count, uint64_t tag, uint32_t amount)
    {
        uint64_t seen = count.load(std::memory_order_relaxed);
        for (;;) {
            const uint32_t before = (seen & ~uint64_t{0xFFFF'FFFFu}) == tag ? static_cast<uint32_t>(seen) : 0;
            if (count.compare_exchange_weak(seen, tag | (before + amount), std::memory_order_acq_rel,
                                            std::memory_order_relaxed)) {
                return;
            }
        }
    }

    std::vector<Count> m_claims;
    std::vector<Stage> m_stages;
    int32_t m_workers = 0;
    uint32_t m_generation = 0;
};

} // namespace Rook::Fix2D
