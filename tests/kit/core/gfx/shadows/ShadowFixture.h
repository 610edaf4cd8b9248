#pragma once

#include "engine/platform/Files.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/presentation/LayerUtils.h"
#include "kit/core/presentation/ModelInfoCache.h"
#include "support/kit/KitTest.h"

#include <string>

namespace Testing {

/// A kit with the game's layers and the shadow shaders of the content, a main camera at the origin looking along +z,
/// and figures to make: models with one sprite, drawn with a material that casts.
class ShadowTest : public KitTest {
protected:
    static constexpr int32_t kUnit = 9;
    static constexpr int32_t kTerrain = 10;

    ShadowTest()
    {
        Engine::Layers::SetName(kUnit, "Unit");
        Engine::Layers::SetName(kTerrain, "Terrain");
        for (const char* name : {"Projector", "WriteDepth", "GaussianBlur", "Blob"}) {
            ContentShader(std::string("Shadows/") + name);
        }
        const Engine::Ref<Engine::SceneObject> eye = Engine::SceneObject::Create("Main Camera");
        eye->SetTag(Engine::Camera::kMainTag);
        camera = eye->AddComponent<Engine::Camera>();
        camera->SetOrthographic(false);
    }

    static Engine::Ref<Engine::Shader> ContentShader(const std::string& path)
    {
        return Engine::Shader::FromText(
            Engine::Files::ReadText(BRIGHTMOOR_SOURCE_DIR "/content/shaders/" + path + ".shader"));
    }

    /// One of the showroom's, which only its scenes use, as the ground that receives the map.
    static Engine::Ref<Engine::Shader> ShowroomShader(const std::string& path)
    {
        return Engine::Shader::FromText(
            Engine::Files::ReadText(BRIGHTMOOR_SOURCE_DIR "/tests/showroom/shaders/" + path + ".shader"));
    }

    /// A model whose one main renderer is a sprite a unit high, `castTag` on its material.
    Engine::Ref<OrvenKit::ModelInfoCache> Figure(Engine::Vector3 position, std::string_view castTag = "Yes")
    {
        const Engine::Ref<Engine::SceneObject> root = Engine::SceneObject::Create("Figure");
        root->transform()->SetPosition(position);
        const Engine::Ref<Engine::SceneObject> body = Engine::SceneObject::Create("Body", root->transform());
        body->SetLayer(kUnit);
        const auto sprite = body->AddComponent<Engine::SpriteRenderer>();
        sprite->SetSprite(Engine::Create<Engine::Sprite>(Engine::Texture::FromBitmap(Engine::Bitmap(4, 4)),
                                                         Engine::Rect(), Engine::Vector2(0.5F, 0), 4.0F));
        const auto material = Engine::Create<Engine::Material>(Engine::Shader::Find("Builtin/Plain"));
        material->SetOverrideTag("CastShadow", castTag);
        sprite->SetSharedMaterial(material);
        const auto model = root->AddComponent<OrvenKit::ModelInfoCache>();
        model->m_mainRenderers.resize(1);
        model->m_mainRenderers[0].Init(sprite);
        return model;
    }

    Engine::Ref<Engine::Camera> camera;
};

} // namespace Testing
