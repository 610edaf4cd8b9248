// Loads the input as a configuration file of either form, and looks properties up in whatever was read.

#include "engine/core/Bytes.h"
#include "kit/base/data/ConfigFile.h"
#include "support/engine/LogCapture.h"
#include "support/engine/TempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Testing::LogCapture log;
    static const Testing::TempDir folder;
    for (const char* name : {"Config.xml", "Config.par"}) {
        OrvenKit::ConfigFile config;
        try {
            config.Load(folder.Write(name, Engine::AsText({data, size})));
        } catch (const std::out_of_range&) {
            // The one way in which a damaged binary file may fail.
        }
        for (const char* path : {"Root.x", "Root.A.x", "Root.B.x"}) {
            config.GetBool(path, true);
            config.GetInt(path);
        }
    }
    return 0;
}
