#pragma once

#include "engine/core/Ref.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace GOUtility {

/// What a light overwrite target holds: the sources' entries, the current one last, and the light's own values to go
/// back to once no entry is left. `Settings` carries its `owner` and whether it is `valid`.
template <class Settings>
struct LightOverwriteStack {
    /// What the light shows: the current entry, else the default; null when there is neither.
    const Settings* Shown() const
    {
        if (!entries.empty()) {
            return &entries.back();
        }
        return defaults.valid ? &defaults : nullptr;
    }

    /// Removes the owner's latest entry, false when it has none. When that was the current one, `apply` gets what the
    /// light shows now, if anything.
    template <class Key, class Apply>
    bool Pop(const Key& key, Apply apply)
    {
        const auto found = std::ranges::find(entries.rbegin(), entries.rend(), key, &Settings::owner);
        if (found == entries.rend()) {
            return false;
        }
        const bool wasCurrent = found == entries.rbegin();
        entries.erase(std::next(found).base());
        if (const Settings* shown = Shown(); wasCurrent && shown != nullptr) {
            apply(*shown);
        }
        return true;
    }

    template <class Key>
    bool IsCurrent(const Key& key) const
    {
        return key.isSet() && !entries.empty() && entries.back().owner == key;
    }

    std::vector<Settings> entries;
    Settings defaults;
};

/// The enabled targets of one kind, in the order in which they were enabled.
template <class Target>
struct LightOverwriteTargets {
    /// The last one that `matches` its light; those whose light has gone are dropped on the way.
    template <class Matches>
    Engine::Ref<Target> FindLast(Matches matches)
    {
        for (size_t i = list.size(); i-- > 0;) {
            const Engine::Ref<Target> target = list[i];
            const auto light = target ? target->Light() : nullptr;
            if (!light) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (matches(*light)) {
                return target;
            }
        }
        return nullptr;
    }

    std::vector<Engine::Ref<Target>> list;
};

} // namespace GOUtility
