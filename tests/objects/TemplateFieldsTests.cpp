/*
 * Writes values by field name into components and plain structs, the way packed content does, and
 * reads the C++ members back. Components are passed to WriteFields directly, while a struct goes
 * in as its type description together with its address. A name that is not tied to its member
 * leaves the default in place, and the comparison after it fails.
 */
#include "engine/core/Value.h"
#include "engine/core/types/Codec.h"
#include "engine/core/types/Member.h"
#include "engine/scene/SceneObject.h"
#include "kit/core/assets/records/AssetLoadFlag.h"
#include "objects/assets/GOU_AssetsLoader.h"
#include "objects/assets/GOU_AudioClipBank.h"
#include "objects/assets/GOU_GenericAssetBank.h"
#include "objects/lighting/GOU_LightmapSwitcher.h"
#include "objects/lighting/RenderSettingsSavedData.h"
#include "objects/materials/GOU_GraphicOccluderChecker.h"
#include "objects/materials/GOU_GraphicOccluderDissolver.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

namespace GOUtility {
namespace {

using namespace Engine;

class TemplateFields : public Testing::KitTest {
protected:
    template <class T>
    static Ref<T> Component()
    {
        // Each call makes an object of its own, so no two components under test share one.
        return SceneObject::Create("fields")->AddComponent<T>();
    }
};

// Templates name these fields, and content packed before a field was read still gives it; a field the code forgets to
// register refuses the whole template. Each value differs from the field's default.
TEST_F(TemplateFields, EachFieldATemplateNamesReachesItsMember)
{
    const Ref<GOU_GraphicOccluderChecker> checker = Component<GOU_GraphicOccluderChecker>();
    // The numbers here and below have exact binary forms, so a double narrowed to float can be
    // compared with plain equality.
    WriteFields(*checker, Value::Map{{"m_easyInTime", 0.75}, {"m_easyOutTime", 1.25}});
    EXPECT_EQ(checker->m_easyInTime, 0.75F);
    EXPECT_EQ(checker->m_easyOutTime, 1.25F);

    const Ref<GOU_GraphicOccluderDissolver> dissolver = Component<GOU_GraphicOccluderDissolver>();
    WriteFields(*dissolver, Value::Map{{"m_worldClipWidth", 3.5}});
    EXPECT_EQ(dissolver->m_worldClipWidth, 3.5F);

    const Ref<GOU_AssetsLoader> loader = Component<GOU_AssetsLoader>();
    // The enum is written as its plain number. The check therefore also pins
    // LoadAssetWithSubAssets to 2, and renumbering the enum would change what stored content
    // means.
    WriteFields(*loader, Value::Map{{"m_assetLoadFlags", 2}});
    EXPECT_EQ(loader->m_assetLoadFlags, OrvenKit::AssetLoadFlag::LoadAssetWithSubAssets);

    GOU_GenericAssetBank::GenericAssetRef generic;
    // A plain struct has no object behind it, so the type and the address are handed over as a
    // pair. The address is that of a local, which has to outlive the call.
    WriteFields({TypeOf<GOU_GenericAssetBank::GenericAssetRef>(), &generic}, Value::Map{{"async", true}});
    EXPECT_TRUE(generic.async);

    GOU_AudioClipBank::ClipRef clip;
    WriteFields({TypeOf<GOU_AudioClipBank::ClipRef>(), &clip}, Value::Map{{"alias", "hit"}, {"async", true}});
    EXPECT_EQ(clip.alias, "hit");
    EXPECT_TRUE(clip.async);

    const Ref<RenderSettingsSavedData> saved = Component<RenderSettingsSavedData>();
    WriteFields(*saved, Value::Map{{"fogStartDistance", 4.0}, {"fogEndDistance", 40.0}});
    EXPECT_EQ(saved->fogStartDistance, 4.0F);
    EXPECT_EQ(saved->fogEndDistance, 40.0F);

    // These field names are the same as in RenderSettingsSavedData, but this is another type with
    // fields of its own. The values differ from those above, so the two cannot be confused.
    GOU_LightmapSwitcher::RenderSettings set;
    WriteFields({TypeOf<GOU_LightmapSwitcher::RenderSettings>(), &set},
                Value::Map{{"fogStartDistance", 5.0}, {"fogEndDistance", 50.0}});
    EXPECT_EQ(set.fogStartDistance, 5.0F);
    EXPECT_EQ(set.fogEndDistance, 50.0F);
}

} // namespace
} // namespace GOUtility
