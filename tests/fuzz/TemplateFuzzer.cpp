#include "engine/assets/SceneLoading.h"
#include "support/engine/TestBundle.h"
#include "support/engine/TestRun.h"

using namespace Engine;

/// The input is the fields of a template, which a bundle's checksums would otherwise keep the fuzzer from changing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Testing::TestRun run;
    const std::string fields(AsText({data, size}));
    Testing::TestBundle bundle;
    bundle.Data("a.prefab", "SceneObject", fields).Data("a.scene", "SceneObject", fields).Text("a.txt", "text");
    if (const Ref<Object> loaded = bundle.Open()->Load("a.prefab")) {
        Clone(loaded);
    }
    SceneLoading::Load("a");
    return 0;
}
