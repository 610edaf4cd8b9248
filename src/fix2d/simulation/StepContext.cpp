#include "fix2d/simulation/StepContext.h"

#include "engine/entities/Jobs.h"
#include "fix2d/simulation/GrowTo.h"

namespace Rook::Fix2D {
namespace {

/// A phase of fewer work items is solved before the workers could be told of it.
constexpr size_t kSmallestParallelPhase = 6;

} // namespace

void StepContext::Reset(const DispatchPairSequencer& sequencer, size_t room)
{
    size_t total = 0;
    for (int32_t phase = 0; phase < DispatchPairSequencer::kNumPhases; ++phase) {
        total += sequencer.PhasePairs(phase).size();
    }
    const std::span<Contact> contacts = GrowTo(m_contacts, total, room);
    const std::span<Jacobian> jacobians = GrowTo(m_jacobians, total, room);
    const std::span<JacobianModifiers> modifiers = GrowTo(m_modifiers, total, room);

    m_workItems.clear();
    m_workItems.reserve(room / WorkItem::kMaxPairs + DispatchPairSequencer::kNumPhases);
    size_t offset = 0;
    for (int32_t phase = 0; phase < DispatchPairSequencer::kNumPhases; ++phase) {
        for (std::span<const DispatchPair> pairs = sequencer.PhasePairs(phase); !pairs.empty();) {
            const size_t size = std::min(pairs.size(), WorkItem::kMaxPairs);
            m_workItems.push_back({pairs.first(size), contacts.subspan(offset, size), jacobians.subspan(offset, size),
                                   modifiers.subspan(offset, size), phase != DispatchPairSequencer::kLastPhase});
            pairs = pairs.subspan(size);
            offset += size;
        }
        m_phaseStarts[phase + 1] = m_workItems.size();
    }
}

std::span<WorkItem> StepContext::PhaseWorkItems(int32_t phase)
{
    return WorkItems().subspan(m_phaseStarts.at(phase), m_phaseStarts.at(phase + 1) - m_phaseStarts.at(phase));
}

// A worker takes the same share of each phase as it will when solving, so the Jacobians are in its own cache by then.
void StepContext::ForEachWorkItem(int32_t slices, const std::function<void(WorkItem&)>& job)
{
    Jobs::Run(slices, [&](size_t slice) {
        for (int32_t phase = 0; phase < DispatchPairSequencer::kNumPhases; ++phase) {
            const std::span<WorkItem> items = PhaseWorkItems(phase);
            for (size_t i = items.size() * slice / slices; i < items.size() * (slice + 1) / slices; ++i) {
                job(items[i]);
            }
        }
    });
}

void StepContext::ForEachWorkItem(int32_t phase, int32_t slices, const std::function<void(WorkItem&)>& job)
{
    const std::span<WorkItem> items = PhaseWorkItems(phase);
    const bool isParallel = phase != DispatchPairSequencer::kLastPhase && items.size() >= kSmallestParallelPhase;
    Jobs::ForRanges(items.size(), isParallel ? slices : 1, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            job(items[i]);
        }
    });
}

} // namespace Rook::Fix2D
