#pragma once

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

    /// An object enters `made` before its references are followed, so that they may lead back to it.
    ObjectReader(std::vector<Ref<Object>>& made, FollowAsset followAsset);

    /// Throws when the object is not what its type expects. What was made so far is then in `made`, to be destroyed.
    void Read(const BundleFormat::StoredObject& stored);

private:
    struct Node {
        Ref<SceneObject> object;
        std::vector<Ref<Object>> components;
        int32_t depth = 0;
    };

    void ReadHierarchy(const Value::List& nodes);
    void MakeNode(const Value& stored);
    void Bind(Ref<Object> object, const Value& fields);
    Value Resolved(const Value& value);
    Ref<Object> FollowNode(const Value& reference) const;

    std::vector<Ref<Object>>& m_made;
    FollowAsset m_followAsset;
    std::vector<Node> m_nodes;
};

} // namespace Engine
