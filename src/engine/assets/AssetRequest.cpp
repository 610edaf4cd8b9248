/*
 * Runs the stored load when its turn comes or when somebody asks, and keeps what it gave, without
 * nulls.
 */
#include "engine/assets/AssetRequest.h"

namespace Engine {

Ref<Object> AssetRequest::asset()
{
    return allAssets().empty() ? nullptr : m_assets.front();
}

const std::vector<Ref<Object>>& AssetRequest::allAssets()
{
    FinishNow();
    return m_assets;
}

bool AssetRequest::Advance()
{
    if (m_load) {
        m_assets = m_load();
        std::erase(m_assets, nullptr);
    }
    return true;
}

} // namespace Engine
