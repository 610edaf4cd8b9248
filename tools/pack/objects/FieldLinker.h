#pragma once

#include "engine/core/types/Member.h"
#include "pack/Build.h"
#include "pack/objects/Hierarchy.h"

namespace Pack {

/// Turns the authored fields of one object into stored ones, and checks them against the object's registered type.
///
/// A reference is written as a node's name, an asset's path, "path#sprite", "@Atlas/sprite", or `false` for none.
class FieldLinker {
public:
    /// The node that the object is a component of.
    struct Place {
        const Hierarchy& hierarchy;
        size_t node;
    };

    FieldLinker(const Build::Assets& assets, Asset& asset, std::optional<Place> place = std::nullopt)
        : m_assets(assets), m_asset(asset), m_place(place)
    {}

    /// Each value is tried on `specimen`, a throw-away object of the type, so that it is the client's own code that
    /// judges it. A field that refers to a node and is not given binds to the node of its name.
    Engine::Value Link(const Recipe& fields, Engine::Object& specimen);

private:
    Engine::Value Convert(const Recipe& recipe, const Engine::Shape& shape);
    Engine::Value ConvertStruct(const Recipe& recipe, const Engine::Type& type);
    Engine::Value LinkReference(const Recipe& reference, const Engine::Type& type);
    Engine::Value LinkAsset(const Recipe& reference, const Engine::Type& type);
    Engine::Value BindByName(const Engine::Member& field, const Recipe& fields) const;
    void CheckPath(const Recipe& path) const;

    const Build::Assets& m_assets;
    Asset& m_asset;
    std::optional<Place> m_place;
};

} // namespace Pack
