/*
 * Checks three small stores around materials: arrays lent by size, tags remembered per material,
 * and the settings kept on a model's BaseMaterialsCache. The arrays and the tags are shared
 * through static access, while the last is a component of one object.
 */
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/scene/SceneObject.h"
#include "kit/core/gfx/BaseMaterialsCache.h"
#include "kit/core/gfx/MaterialInfoCache.h"
#include "support/kit/KitTest.h"

using namespace OrvenKit;
using namespace OrvenKit::Gfx;

namespace {

using MaterialCaches = Testing::KitTest;

TEST_F(MaterialCaches, LendSharedArraysUpToThirtyTwo)
{
    EXPECT_EQ(MaterialInfoCache::GetStackMaterialArray(-1).size(), 0U);
    const auto four = MaterialInfoCache::GetStackMaterialArray(4);
    // Two requests for one size give the same storage, so a borrower must expect the next one to
    // see and overwrite its entries.
    EXPECT_EQ(four.data(), MaterialInfoCache::GetStackMaterialArray(4).data());
    EXPECT_EQ(MaterialInfoCache::GetStackMaterialArray(33).size(), 33U);
    four[1] = Create<Material>();
    // Size 40 lies above the shared sizes, so clearing it leaves the array of four as it was.
    MaterialInfoCache::ClearStackMaterialArray(40);
    EXPECT_TRUE(four[1]);
    MaterialInfoCache::ClearStackMaterialArray(4);
    EXPECT_FALSE(four[1]);
}

TEST_F(MaterialCaches, RememberTagsUntilTheSceneIsUnloaded)
{
    const Ref<MaterialInfoCache> cache = MaterialInfoCache::sharedInstance();
    const Ref<Material> material = Create<Material>();
    material->SetOverrideTag("CastShadow", "True");
    EXPECT_EQ(cache->GetTag(material, "CastShadow"), "True");
    EXPECT_EQ(cache->GetTag(material, "Queue"), "");
    // Changed on the material behind the cache's back, so the remembered answer stays; a change
    // made through the cache is seen at once.
    material->SetOverrideTag("CastShadow", "False");
    EXPECT_EQ(cache->GetTag(material, "CastShadow"), "True") << "answered from the cache";
    cache->SetOverrideTag(material, "Queue", "Overlay");
    EXPECT_EQ(cache->GetTag(material, "Queue"), "Overlay") << "a second tag lives in the entry's extras";
    EXPECT_EQ(cache->GetTag(nullptr, "Queue"), "");

    cache->SetOverrideTag(material, "CastShadow", "");
    EXPECT_EQ(cache->GetTag(material, "CastShadow"), "") << "an empty value remembers the shader's own";
}

TEST_F(MaterialCaches, KeepTheFirstManagedSettingAndMaskBySubId)
{
    const Ref<BaseMaterialsCache> cache = SceneObject::Create("model")->AddComponent<BaseMaterialsCache>();
    EXPECT_TRUE(cache->managed());
    cache->SetManaged(false);
    // The first call decides, and this second one has no effect.
    cache->SetManaged(true);
    EXPECT_FALSE(cache->managed());
    // The id wraps at 32 bits: 33 - 32 = 1, and 1 << 1 is 2.
    cache->SetSubId(33);
    EXPECT_EQ(cache->subIdMask(), 2);
    EXPECT_FALSE(BaseMaterialsCache::Require(cache->sceneObject())) << "without a hook there is none";
}

} // namespace
