/*
 * Holds the list of stages, whose order is the order they run in; a stage without verbs has none
 * for scripts to call.
 */
#include "pack/stages/Stages.h"

namespace Pack {

std::span<const Stage> Stages()
{
    // Static, since the returned span only points at it.
    static const Stage stages[] = {
        {{"file", "textAsset"}, MakeFiles},
        {{}, MakeTables},
        {{}, MakeWordList},
        {{}, MakeShaders},
        {{"atlas", "sheet", "texture"}, MakeSheets},
        {{"font", "bitmapFont"}, MakeFonts},
        {{"sound", "clip"}, MakeSounds},
        {{"template", "scene", "asset"}, MakeObjects},
    };
    return stages;
}

} // namespace Pack
