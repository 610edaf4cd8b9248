#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace Engine {
class ShaderVariantCollection;
}

/// Brings the asset system up, by the settings of "Global.cfg": the bundle library, the manifest, the caches and the
/// spawn pools' settings. `ABMApi::Destroy` takes it down.
namespace OrvenKit::AssetSystemSetup {

/// Works once in a run. What goes wrong is logged.
void Execute();
/// Whether it has run; an error if not.
bool Ensure();
bool isReady();

/// Unloads every bundle, reads the manifest again and loads the global assets anew, between the two callbacks.
void Reload(const std::function<void()>& doActionBeforeReload, const std::function<void()>& doActionAfterReload);
void FullReload();

void LoadAllShaders();
/// Warms one shader's variants. The device's own warm-up unless a test stands in for it, as no test has a device.
using WarmUpVariants = std::function<void(const Engine::ShaderVariantCollection&)>;
/// Shaders of high priority always, and those of normal priority until five seconds have gone (one in the editor and in
/// debug mode), by the machine's clock.
void WarmupAllShaders(const WarmUpVariants& warmUp = {});
/// Logged at the end of the warm-up with the variants warmed, 0, whether it ended before the last shader, and the
/// seconds that it took.
inline constexpr std::string_view kWarmedUpLine = "WarmUp shader variants: {0}/{1}, done: {2}, elapsed: {3}/s";

/// How much the bundles that were extracted to disk may take, given the space that there is for them.
int64_t BundleCacheBudget(int64_t availableBytes);

/// Ends the process as a crash would, to try the crash reports.
[[noreturn]] void CrashMe(std::string_view message);

} // namespace OrvenKit::AssetSystemSetup
