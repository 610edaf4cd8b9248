#pragma once

#include "engine/core/Object.h"
#include "engine/core/Shared.h"
#include "kit/base/Kit.h"

#include <span>
#include <string>
#include <vector>

namespace OrvenKit {

/// Finds the objects of one asset by name.
class ObjectNames {
public:
    /// Sorts a small array by name, and leaves a large one as it is. The tables of sprite sheets are shared by path.
    static Shared<ObjectNames> For(std::vector<Ref<Object>>& objects, std::string_view loadPath, const Type* loadType);

    explicit ObjectNames(std::span<const Ref<Object>> objects);

    /// The first live one of that name and, unless `type` is null, of that type.
    Ref<Object> Find(std::span<const Ref<Object>> objects, std::string_view name, const Type* type) const;
    /// Empty for a bad index.
    std::string_view NameAt(int32_t index) const;

private:
    bool Describes(std::span<const Ref<Object>> objects) const;

    std::vector<std::string> m_names;
    /// Each name's hash and index, sorted.
    std::vector<std::pair<uint32_t, size_t>> m_hashes;
};

} // namespace OrvenKit
