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
    if (claims > m_claimRoom) {
        m_claims = std::make_unique<Count[]>(claims);
        m_claimRoom = claims;
    }
    if (static_cast<size_t>(stages) > m_stageRoom) {
        m_stages = std::make_unique<Stage[]>(static_cast<size_t>(stages));
        m_stageRoom = static_cast<size_t>(stages);
    }
}

} // namespace Rook::Fix2D
