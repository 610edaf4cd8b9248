#pragma once

#include <span>
#include <string>
#include <vector>

namespace Pack {

class Build;
struct Declaration;

/// A step that turns some of the content into assets and files. To add one, write its function and list it in
/// Stages.cpp.
struct Stage {
    /// The functions by which scripts declare work for it.
    std::vector<std::string> verbs;

    void (*run)(Build& build);
};

/// In the order they run.
std::span<const Stage> Stages();

void MakeFiles(Build& build);
void MakeTables(Build& build);
void MakeWordList(Build& build);
void MakeShaders(Build& build);
void MakeSheets(Build& build);
void MakeFonts(Build& build);
void MakeSounds(Build& build);
void MakeObjects(Build& build);

/// The name by which the client plays a declared sound: "Music/battle" is "battle".
std::string SoundName(const Declaration& sound);

} // namespace Pack
