#pragma once

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/format/BundleFormat.h"
#include "engine/assets/format/ObjectFormat.h"
#include "engine/core/Value.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <vector>

namespace Engine {

/// Makes engine objects of stored ones.
class ObjectReader {
public:
    using FollowAsset = std::function<Ref<Object>(const Value& reference)>;
    /// What reads the payload of the asset's object at that index again, for its decoder.
    using ReadPayloadAgain = std::function<ReadPayload(size_t index)>;

    /// An object enters `made` before its references are followed, so that they may lead back to it.
    ObjectReader(std::vector<Ref<Object>>& made, FollowAsset followAsset, ReadPayloadAgain readAgain = nullptr);

    /// Throws when an object is not what its type expects. What was made so far is then in `made`, to be destroyed.
    void Read(const BundleFormat::StoredAsset& asset);

private:
    struct Node {
        Ref<SceneObject> object;
        std::vector<Ref<Object>> components;
        int32_t depth = 0;
    };

    void Make(const BundleFormat::StoredObject& stored, size_t index);
    void ReadHierarchy(const Value::List& nodes);
    void MakeNode(const Value& stored);
    void Bind(Ref<Object> object, const Value& fields);
    Value Resolved(const Value& value);
    Ref<Object> FollowNode(const Value& reference) const;

    std::vector<Ref<Object>>& m_made;
    FollowAsset m_followAsset;
    ReadPayloadAgain m_readAgain;
    std::vector<Node> m_nodes;

    /// Fields wait until all of an asset's objects exist, since they may refer to a later one.
    std::vector<std::pair<Ref<Object>, Value>> m_unbound;
};

} // namespace Engine
