/*
 * Gathers words from the text files under `words/`, one to a line, into a single binary filter
 * file. Blank lines and those that start with `#` after trimming are skipped. Without any words,
 * no file is added.
 */
#include "engine/core/Text.h"
#include "kit/base/data/BinaryWordFilter.h"
#include "pack/Build.h"
#include "pack/stages/Stages.h"

namespace Pack {

using namespace Engine;

void MakeWordList(Build& build)
{
    std::vector<std::string> words;
    for (const std::string& file : build.sources().List("words/", ".txt")) {
        for (const std::string& line : Text::SplitLines(build.sources().ReadText(file))) {
            if (const std::string_view word = Text::Trim(line); !word.empty() && !word.starts_with('#')) {
                words.emplace_back(word);
            }
        }
    }
    if (!words.empty()) {
        build.AddFile("offstring.bin", OrvenKit::BinaryWordFilter::Build(words), "words/");
    }
}

} // namespace Pack
