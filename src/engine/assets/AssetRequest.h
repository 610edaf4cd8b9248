#pragma once

#include "engine/assets/AsyncOperation.h"
#include "engine/core/Object.h"

#include <functional>
#include <vector>

namespace Engine {

/// The asynchronous load of an asset, from a bundle or from the built-in resources.
class AssetRequest : public AsyncOperation {
public:
    using Load = std::function<std::vector<Ref<Object>>()>;

    /// For a derived class that has its own way to the asset.
    AssetRequest() = default;

    AssetRequest(Load load, size_t cost) : m_load(std::move(load)), m_cost(cost) {}

    /// Null when there is none. Asking before it is done finishes the load inside the call, here and below.
    virtual Ref<Object> asset();

    const std::vector<Ref<Object>>& allAssets();

protected:
    bool Advance() override;
    size_t cost() const override { return m_cost; }

private:
    Load m_load;
    size_t m_cost = 0;
    std::vector<Ref<Object>> m_assets;
};

} // namespace Engine
