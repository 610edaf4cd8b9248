/*
 * Turns short descriptions of assets into stored objects and hands them to the bundle writer. Text
 * and Data go through Add, and a scene goes through Data, once its tree of nodes has become a flat
 * list in JSON.
 */
#include "support/engine/TestBundle.h"

#include "engine/assets/Resources.h"
#include "engine/assets/format/ObjectFormat.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

#include <filesystem>

namespace Testing {

using namespace Engine;
using namespace Engine::ObjectFormat;

namespace {

std::string StemOf(const std::string& path)
{
    return std::filesystem::path(path).stem();
}

// Appends a node and then its children, depth first, each with its parent's index. A root with
// children b and d, where b holds c, gives root 0, b 1, c 2 and d 3, with the parents null, 0, 1
// and 0.
void Flatten(const TestNode& node, const Value& parent, Value::List& nodes)
{
    Value components;
    components.Add(Value::Map{{std::string(kType), "Engine.Transform"}});
    for (const TestNode::Part& part : node.components) {
        components.Add(Value::Map{{std::string(kType), part.type}, {std::string(kFields), Json::Parse(part.fields)}});
    }
    const Value index = nodes.size();
    Value& stored = nodes.emplace_back();
    stored.Set(kParent, parent);
    stored.Set(kFields, Value::Map{{"name", node.name}, {"active", node.active}});
    stored.Set(kComponents, components);
    // The recursion grows the list, which may move its elements, so `stored` must be complete by
    // now and must not be used after. The children get the index instead.
    for (const TestNode& child : node.children) {
        Flatten(child, index, nodes);
    }
}

} // namespace

TestBundle& TestBundle::Text(const std::string& path, std::string_view text)
{
    return Add(path, {{.type = "Engine.TextAsset", .name = StemOf(path), .payload = ToBytes(text)}});
}

TestBundle& TestBundle::Data(const std::string& path, std::string type, std::string fields)
{
    return Add(path, {{.type = std::move(type), .name = StemOf(path), .fields = std::move(fields)}});
}

TestBundle& TestBundle::Scene(const std::string& path, const std::vector<TestNode>& roots)
{
    Value::List nodes;
    for (const TestNode& root : roots) {
        Flatten(root, nullptr, nodes);
    }
    return Data(path, "Engine.SceneObject", Json::Write(Value::Map{{std::string(kNodes), nodes}}));
}

TestBundle& TestBundle::Add(const std::string& path, const BundleFormat::StoredAsset& objects)
{
    m_writer.Add(path, objects);
    return *this;
}

std::string TestBundle::Save(const std::string& file) const
{
    Files::Write(file, bytes());
    return file;
}

void TestBundle::UseAsBuiltIn() const
{
    Resources::UseBundle(bytes());
}

} // namespace Testing
