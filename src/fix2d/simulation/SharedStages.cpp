/*
 * Readies the shared counts before a run: makes room first, then advances the generation that tags
 * them.
 */
#include "fix2d/simulation/SharedStages.h"

namespace Rook::Fix2D {

void SharedStages::Prepare(int32_t workers, int32_t stages)
{
    Reserve(workers, stages);
    m_workers = workers;
    ++m_generation;
}

void SharedStages::Reserve(int32_t workers, int32_t stages)
{
    const auto claims = static_cast<size_t>(workers) * static_cast<size_t>(stages);
    if (claims > m_claims.size()) {
        // Atomics cannot be moved, so a larger vector replaces the old one.
        m_claims = std::vector<Count>(claims);
    }
    if (static_cast<size_t>(stages) > m_stages.size()) {
        m_stages = std::vector<Stage>(static_cast<size_t>(stages));
    }
}

} // namespace Rook::Fix2D
