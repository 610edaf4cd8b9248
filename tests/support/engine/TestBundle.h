#pragma once

#include "engine/assets/Bundle.h"
#include "engine/assets/format/BundleWriter.h"
#include "engine/core/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace Testing {

/// A node of a template or scene. Fields are JSON, as engine/assets/format/ObjectFormat.h describes it.
struct TestNode {
    struct Part {
        std::string type;
        std::string fields = "{}";
    };

    std::string name;
    std::vector<Part> components; ///< They follow a plain transform, so the first of them has the index 1.
    std::vector<TestNode> children;
    bool active = true;
};

/// Builds a small bundle:
///
///     TestBundle("ui").Text("Assets/Resources/a.txt", "hello").Template("Assets/Resources/b.prefab", {"b"}).Open();
class TestBundle {
public:
    explicit TestBundle(std::string name = "test") : m_writer(std::move(name)) {}

    TestBundle& Text(const std::string& path, std::string_view text);

    /// An object of a registered type, named after its file.
    TestBundle& Data(const std::string& path, std::string type, std::string fields = "{}");

    TestBundle& Template(const std::string& path, const TestNode& root) { return Scene(path, {root}); }

    /// The path must end in ".scene".
    TestBundle& Scene(const std::string& path, const std::vector<TestNode>& roots = {});

    /// Any asset: its main object, then its sub-objects.
    TestBundle& Add(const std::string& path, const Engine::BundleFormat::StoredAsset& objects);

    Engine::Bytes bytes() const { return m_writer.Finish(); }

    /// Writes the file and the folders above it, and returns its path.
    std::string Save(const std::string& file) const;

    Engine::Ref<Engine::Bundle> Open() const { return Engine::Bundle::OpenMemory(bytes()); }

    /// Makes it the run's built-in resources and scenes.
    void UseAsBuiltIn() const;

private:
    Engine::BundleWriter m_writer;
};

} // namespace Testing
