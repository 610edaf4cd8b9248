/*
 * Builds the objects of one stored asset in passes, so that references can point forward as well
 * as back. Read makes the objects first, then writes the fields of the plain ones, then tells
 * those that their fields are loaded. A template goes through the same three steps on its own
 * within the first pass, and objects with a decoder are finished there at once. Resolved swaps
 * stored references for live objects before any field is written.
 */
#include "engine/assets/decoding/ObjectReader.h"

#include "engine/assets/AssetDecoder.h"
#include "engine/core/Log.h"
#include "engine/core/types/Member.h"
#include "engine/platform/Json.h"
#include "engine/scene/Transform.h"

namespace Engine {

using namespace ObjectFormat;

namespace {

/// The scene walks its hierarchies by recursion.
constexpr int32_t kMaxNodeDepth = 128;

// With three items 0 to 2 pass, while -1 and 3 throw. MakeNode looks up parents while the list is
// still growing, so a parent has to be stored before its children.
template <class T>
const T& ItemAt(const std::vector<T>& items, const Value& index)
{
    if (index.AsInteger() < 0 || index.AsInteger() >= std::ssize(items)) {
        throw ValueError("there is no node or component " + index.ToString());
    }
    return items[index.AsInteger()];
}

} // namespace

ObjectReader::ObjectReader(std::vector<Ref<Object>>& made, FollowAsset followAsset, ReadPayloadAgain readAgain)
    : m_made(made), m_followAsset(std::move(followAsset)), m_readAgain(std::move(readAgain))
{}

void ObjectReader::Read(const BundleFormat::StoredAsset& asset)
{
    for (size_t index = 0; index < asset.size(); ++index) {
        Make(asset[index], index);
    }
    for (const auto& [object, fields] : m_unbound) {
        Bind(object, fields);
    }
    // A loop of its own, so that an object reacting to its fields finds the others' fields written
    // too.
    for (const auto& [object, fields] : m_unbound) {
        object->OnFieldsLoaded();
    }
}

void ObjectReader::Make(const BundleFormat::StoredObject& stored, size_t index)
{
    const Value fields = stored.fields.empty() ? Value::Map() : Json::Parse(stored.fields);
    const Type& type = StoredType(stored.type);
    if (type == TypeOf<SceneObject>()) {
        ReadHierarchy(fields[kNodes].AsList());
    } else if (const AssetDecoders::Entry* decoder = AssetDecoders::Find(type.fullName())) {
        std::function<ReadPayload()> readLater;
        if (m_readAgain) {
            // It calls this reader, so it is good only while the reader lives; a decoder that
            // postpones reading keeps the ReadPayload it returns.
            readLater = [this, index] { return m_readAgain(index); };
        }
        ByteView payload = stored.payload;
        std::shared_ptr<ByteSource> blocks = stored.blocks;
        if (blocks && !decoder->readsBlocks) {
            // Read whole, into the blocks' own room, which lives as long as the stored object.
            payload = blocks->Read(0, blocks->size());
            blocks = nullptr;
        }
        // A decoder takes its fields as input, so their references are followed here, before the
        // object exists or is in m_made.
        const Ref<Object> object =
            decoder->decode({payload, Resolved(fields), std::move(readLater), std::move(blocks)});
        // Entered before anything else is done with it, so that a later throw leaves it where the
        // caller can destroy it.
        m_made.push_back(object);
        object->SetName(stored.name);
    } else if (type.IsA(TypeOf<Component>())) {
        throw ValueError("a " + type.name() + " cannot be stored outside a template");
    } else {
        const Ref<Object> object = type.Create();
        m_made.push_back(object);
        object->SetName(stored.name);
        m_unbound.emplace_back(object, fields);
    }
}

void ObjectReader::ReadHierarchy(const Value::List& nodes)
{
    // Node indices count from the start of one hierarchy, so the nodes of the one before must go.
    m_nodes.clear();
    for (const Value& stored : nodes) {
        MakeNode(stored);
    }
    for (size_t index = 0; index < nodes.size(); ++index) {
        const std::vector<Ref<Object>>& components = m_nodes[index].components;
        for (size_t position = 0; position < components.size(); ++position) {
            // Index and position match the stored lists, because MakeNode adds nodes and
            // components in stored order. All nodes exist by now, so a component may refer to a
            // later one.
            Bind(components[position], nodes[index][kComponents][position][kFields]);
        }
    }
    for (const Node& node : m_nodes) {
        for (const Ref<Object> component : node.components) {
            Guard([&] { component->OnFieldsLoaded(); });
        }
    }
}

void ObjectReader::MakeNode(const Value& stored)
{
    const Node* parent = stored[kParent].isNull() ? nullptr : &ItemAt(m_nodes, stored[kParent]);
    // Roots have depth 0. A parent at 127 may still have a child, at 128, which can have none
    // itself.
    if (parent && parent->depth >= kMaxNodeDepth) {
        throw ValueError("its nodes are nested too deeply");
    }
    const Value::List& components = stored[kComponents].AsList();
    // The first stored component is the transform. Its type is needed to create the object, so the
    // loop below starts at 1.
    const Type& transformType = StoredType(stored[kComponents][size_t{0}][kType].AsString());

    Node node{.depth = parent ? parent->depth + 1 : 0};
    if (parent) {
        node.object = SceneObject::Create("", parent->object->transform(), transformType);
    } else {
        node.object = SceneObject::CreateTemplate("", &transformType);
        // Roots alone are entered; a child is reached through its parent's transform.
        m_made.push_back(node.object);
    }
    // The node is not in m_nodes yet, so a node reference in its own fields reaches earlier nodes
    // only.
    Bind(node.object, stored[kFields]);
    node.components.push_back(node.object->transform());
    for (size_t position = 1; position < components.size(); ++position) {
        node.components.push_back(node.object->AddComponent(StoredType(components[position][kType].AsString())));
    }
    // Growing the vector can move the nodes, so the parent pointer must not be used after this.
    m_nodes.push_back(std::move(node));
}

void ObjectReader::Bind(Ref<Object> object, const Value& fields)
{
    // An object stored without fields keeps the values it was created with.
    if (!fields.isNull()) {
        const Value resolved = Resolved(fields);
        WriteFields(*object, resolved);
    }
}

// Returns a copy in which each reference, at whatever depth, has become its object. A value with
// both keys is followed as an asset, and a reference that leads nowhere becomes null.
Value ObjectReader::Resolved(const Value& value)
{
    if (value.Find(kAsset) || value.Find(kNode)) {
        const Ref<Object> object = value.Find(kAsset) ? m_followAsset(value) : FollowNode(value);
        return object ? Value(object) : Value();
    }
    if (value.isList()) {
        Value::List items;
        for (const Value& item : value.AsList()) {
            items.push_back(Resolved(item));
        }
        return items;
    }
    if (value.isMap()) {
        Value::Map members;
        for (const auto& [key, member] : value.AsMap()) {
            members.push_back({key, Resolved(member)});
        }
        return members;
    }
    return value;
}

Ref<Object> ObjectReader::FollowNode(const Value& reference) const
{
    const Node& node = ItemAt(m_nodes, reference[kNode]);
    // No component index means the node's object itself; index 0 is its transform.
    return reference[kComponent].isNull() ? node.object : ItemAt(node.components, reference[kComponent]);
}

} // namespace Engine
