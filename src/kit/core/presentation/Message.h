#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace OrvenKit {
class ModelInfoCache;
namespace Gfx {
class BaseMaterialsCache;
}
} // namespace OrvenKit

namespace OrvenKit::Game {

/// A line of text as a list of typed values: each token typed by its spelling, or by a list of type names.
class Message {
public:
    enum class DataType : int32_t { Unknown = 0, Bool = 1, UnsignedInteger = 2, Integer = 3, Float = 4, String = 5 };
    using Value = std::variant<bool, uint32_t, int32_t, float, std::string>;
    using Params = std::vector<std::pair<DataType, Value>>;

    /// Comma, semicolon and space.
    static constexpr std::string_view ParamSep = ",; ";

    /// Fills `o` afresh from `source`, unless `source` is empty. An empty `format` types each token by its spelling;
    /// "s" takes the whole source as one text; otherwise each name's first letter (b, f, i, s, u) types its token,
    /// and from a "..." on the tokens are typed by their spelling. A token that cannot be read is logged and ends the
    /// list, which keeps what came before.
    static void ParseParams(Params& o, std::string_view source, std::string_view format = {});
    static void ParseParams(Params* o, std::string_view source, std::string_view format = {});
    /// Digits without letters are a number, a float with exactly one point; "true" and "false" are truths; the rest
    /// is text.
    static DataType ParseType(std::string_view value);
    /// Nothing, and an error in the log, for a token that is not of the type.
    static std::optional<Value> ParseValue(DataType t, std::string_view source);
};

/// Where the material state machines of an entity find its materials: the caches of its model and of the models
/// below it.
class EntitySkin {
public:
    explicit EntitySkin(Ref<ModelInfoCache> owner = nullptr) : m_ownerModelInfoCache(owner) {}
    virtual ~EntitySkin() = default;
    EntitySkin(const EntitySkin&) = default;
    EntitySkin& operator=(const EntitySkin&) = default;

    virtual Ref<ModelInfoCache> GetRootModelInfoCache() const { return m_ownerModelInfoCache; }
    /// Empty without an owner.
    virtual std::vector<Ref<Gfx::BaseMaterialsCache>> GetMaterialsCache() const;

    Ref<ModelInfoCache> m_ownerModelInfoCache;
};

/// Authoring data: an offset, drawn in a colour, that tools apply to an entity's position.
class EntityPositionFixer final : public Behaviour {
    ENGINE_TYPE(EntityPositionFixer, Behaviour);

public:
    bool m_enable = true;
    Vector3 m_offset;
    Color m_color = Color::White();
};

} // namespace OrvenKit::Game
