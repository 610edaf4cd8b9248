#include "pack/Build.h"
#include "pack/output/Settings.h"
#include "pack/stages/Stages.h"
#include "tables/compiler/TableCompiler.h"

namespace Pack {

using namespace Engine;

void MakeTables(Build& build)
{
    TextFiles sources;
    for (const std::string_view folder : {"tables/", "texts/"}) {
        for (const std::string& file : build.sources().List(folder)) {
            sources.emplace(file, build.sources().ReadText(file));
        }
    }
    const TextFiles datasets = CompileTables(sources, {.precompiled = true});
    // The client reads the folder of its distribution region.
    for (const std::string& region : Settings::Read(build).regions) {
        for (const auto& [name, content] : datasets) {
            build.AddFile("Database/" + region + "/" + name, ToBytes(content), "tables/");
        }
    }
    build.AddFile("DBList.cfg", ToBytes(MakeLoadList()), "tables/");
}

} // namespace Pack
