#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/scene/Behaviour.h"

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace Engine {
class Camera;
}

namespace GOUtility {

/// Gives its object one custom tag and any number of flags, and registers it under the tag, so that code finds objects
/// by tag without walking the scene. Registration may come from any thread; finding is for the main thread.
class GOU_CustomTag final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_CustomTag, Engine::Behaviour);

public:
    /// Either one flag or several, of which any will do.
    struct Flags {
        explicit Flags(std::string flag) : _flag(std::move(flag)) {}
        explicit Flags(std::vector<std::string> flags) : _flags(std::move(flags)) {}

        std::string _flag;
        std::optional<std::vector<std::string>> _flags;
    };

    const std::string& customTag() const { return m_tag; }
    /// Registers the object under the new tag.
    void SetCustomTag(std::string_view tag);

    const std::optional<std::vector<std::string>>& flags() const { return m_flags; }
    std::string_view defaultFlag() const
    {
        return m_flags && !m_flags->empty() ? std::string_view(m_flags->front()) : std::string_view();
    }
    bool ContainsFlag(std::string_view flag) const;
    bool AddFlag(std::string_view flag);
    bool RemoveFlag(std::string_view flag);
    bool ClearFlag();

    /// The objects registered under the tag, in the order they were registered. Templates are left out unless
    /// `allowNonSceneObjects`.
    static void FindSceneObjectsWithCustomTag(std::string_view tag, std::vector<Engine::Ref<Engine::SceneObject>>* list,
                                              bool includeInactive = false, bool allowNonSceneObjects = false,
                                              const std::optional<Flags>& flags = {});
    /// Their enabled cameras, on active objects.
    static std::vector<Engine::Ref<Engine::Camera>> FindCamerasWithTag(std::string_view tag);
    /// Forgets the destroyed ones. The scene loader calls it when a scene goes.
    static void TrimNullObjects();
    static void DumpAll();

    std::string m_tag;
    std::optional<std::vector<std::string>> m_flags;

protected:
    void OnFieldsLoaded() override;
    void OnClonedFrom(const Engine::Object& source) override;
    void OnTeardown() override;

private:
    bool Register();
    bool Unregister();

    std::optional<std::unordered_set<std::string>> m_flagsLut;
    bool m_isRegistered = false;
    /// The tag it is registered under.
    std::string m_lastTag;
};

/// A list of tag names for the authoring tools, with a comment.
class GOU_CustomTagsAsset final : public Engine::DataAsset {
    ENGINE_TYPE(GOU_CustomTagsAsset, Engine::DataAsset);

public:
    static constexpr std::string_view DefaultPrefix = "CustomTag";

    /// A name that the list does not have yet; the list is left as it is.
    std::string AddTag() const;
    void RemoveByValue(std::string_view value);
    void RemoveByIndex(int32_t index);
    /// Drops repeated names, keeping the first of each.
    void Deduplicate();

    std::vector<std::string> _CustomTagList;
    std::string _Comments;
};

} // namespace GOUtility
