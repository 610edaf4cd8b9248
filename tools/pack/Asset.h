#pragma once

#include "engine/core/Bytes.h"
#include "engine/core/Value.h"
#include "engine/core/types/Type.h"
#include "pack/script/Recipe.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Pack {

/// What an asset is, by the numbers that the bundle manifest uses.
enum class AssetKind {
    Mix = 1,
    Texture = 2,
    Shader = 5,
    AudioClip = 6,
    Font = 8,
    Material = 10,
    Text = 11,
    Template = 13,
    Scene = 14,
    Generic = 17,
};

/// An asset on its way into a bundle.
struct Asset {
    struct Object {
        const Engine::Type* type = nullptr;
        std::string name;
        Engine::Value fields;
        Engine::Bytes payload;

        /// Authored fields, or a template's nodes. Linking turns them into `fields`, once every asset is known.
        const Recipe* authored = nullptr;

        /// The payload is written in blocks that are read as they are needed: a font's file, of which a text needs a
        /// few tables and glyphs.
        bool isInBlocks = false;
    };

    std::string path; ///< In full.
    AssetKind kind = AssetKind::Generic;
    std::string where;
    std::vector<Object> objects;

    /// The paths of the other assets that it refers to.
    std::set<std::string> references;
};

/// Content leaves out "Assets/Resources/", which this puts back.
std::string FullPath(std::string_view path);

std::string AtlasPath(std::string_view atlas);
std::string StemOf(const std::string& path);

/// The stored form of a reference. An empty name stands for the first object of the type.
Engine::Value AssetReference(const std::string& path, const Engine::Type& type, std::string_view name = {});

} // namespace Pack
