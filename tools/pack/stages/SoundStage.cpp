/*
 * Turns declared sounds and clips into WAV assets and writes the XML list by which the client
 * finds sounds. A recipe is read into a score, synthesised and encoded, and the result is cached
 * by the recipe's fingerprint. A sound gets both an asset and a list entry, a clip only the asset.
 * Asset path, file name and sound name all come from ClipPathOf, which keeps them in agreement.
 */
#include "engine/audio/AudioClip.h"
#include "pack/Build.h"
#include "pack/sound/Synthesiser.h"
#include "pack/stages/Stages.h"
#include "tables/compiler/ContentError.h"

#include <sstream>

#include <fmt/format.h>
#include <pugixml.hpp>

namespace Pack {

using namespace Engine;

namespace {

constexpr float kMaxSeconds = 300;
// Half the sample rate is the highest frequency that samples can represent.
constexpr float kMaxPitch = kSampleRate / 2;
constexpr float kMaxEchoLevel = 0.9f;
constexpr int kLeastImportant = 256;
constexpr int kFarthest = 100000;

Tone ReadTone(const Recipe& recipe)
{
    recipe.Allow(
        {"wave", "start", "length", "pitch", "endPitch", "volume", "attack", "decay", "release", "vibrato", "cutoff"});
    Tone tone;
    // An absent key leaves the value as it was, so the defaults are those of Tone or whatever was
    // assigned before the call.
    const auto read = [&](std::string_view key, float& value, float low, float high) {
        value = recipe.Find(key) ? recipe[key].Number(low, high) : value;
    };
    if (const Recipe* wave = recipe.Find("wave")) {
        using enum Tone::Wave;
        tone.wave = wave->Choose<Tone::Wave>(
            {{"sine", Sine}, {"triangle", Triangle}, {"square", Square}, {"saw", Saw}, {"noise", Noise}});
    }
    read("start", tone.start, 0, kMaxSeconds);
    // The lower bound is the duration of a single sample.
    read("length", tone.length, 1.0f / kSampleRate, kMaxSeconds);
    read("pitch", tone.pitch, 1, kMaxPitch);
    // Has to stand between the two reads: a tone without `endPitch` then holds its pitch. With a
    // pitch of 440 and no `endPitch`, both are 440.
    tone.endPitch = tone.pitch;
    read("endPitch", tone.endPitch, 1, kMaxPitch);
    read("volume", tone.volume, 0, 1);
    read("attack", tone.attack, 0, kMaxSeconds);
    read("decay", tone.decay, 0, kMaxSeconds);
    read("release", tone.release, 0, kMaxSeconds);
    read("vibrato", tone.vibrato, 0, 12);
    read("cutoff", tone.cutoff, 0, kMaxPitch);
    return tone;
}

Score ReadScore(const Recipe& recipe)
{
    // Includes the keys that AddToList reads from the same recipe, so a key new to either function
    // has to be added here.
    recipe.Allow({"loop", "echo", "type", "volume", "priority", "distance"});
    Score score;
    for (const Recipe* tone : recipe.FlatItems()) {
        score.tones.push_back(ReadTone(*tone));
    }
    if (score.tones.empty()) {
        recipe.Fail("a sound needs at least one tone");
    }
    if (const Recipe* loop = recipe.Find("loop")) {
        score.loop = loop->Number(0, kMaxSeconds);
    }
    if (const Recipe* echo = recipe.Find("echo")) {
        score.echoDelay = echo->Items(2)[0].Number(0, 1);
        score.echoLevel = echo->Items(2)[1].Number(0, kMaxEchoLevel);
    }
    return score;
}

void AddClip(Build& build, const Declaration& sound, const std::string& path)
{
    // The prefix keeps clips apart from other entries in the shared cache. The score is read
    // inside the callback, so a bad key in a recipe comes to light only when the cache asks for
    // the clip to be made.
    Bytes wav = build.cache().Get("clip" + sound.recipe.Fingerprint(),
                                  [&] { return EncodeWav(Synthesise(ReadScore(sound.recipe))); });
    build.AddAsset({FullPath(path),
                    AssetKind::AudioClip,
                    sound.where,
                    {{&TypeOf<AudioClip>(), StemOf(path), {}, std::move(wav)}}});
}

std::string ClipPathOf(const Declaration& sound)
{
    return fmt::format("Sound/{}.wav", sound.name);
}

void AddToList(pugi::xml_node list, const Declaration& sound)
{
    const Recipe& recipe = sound.recipe;
    const Recipe* type = recipe.Find("type");
    pugi::xml_node entry = list.append_child("Sound");
    // pugixml copies the text, so the temporary string may end with this statement.
    entry.append_attribute("SFXName") = SoundName(sound).c_str();
    entry.append_attribute("SoundType") =
        type ? type->Choose<const char*>({{"Music", "Music"}, {"Speech", "Speech"}, {"Ambient", "Ambient"}}) : "Normal";
    entry.append_attribute("SampleNum") = 1;
    // A sound played at a place in the world fades between these distances from the listener; one without them plays
    // flat wherever it is asked for.
    if (const Recipe* distance = recipe.Find("distance")) {
        const std::vector<Recipe>& range = distance->Items(2);
        // Stopping one short of the farthest distance leaves room for a larger second number:
        // 99999 can still be followed by 100000. MaxDist is thus always above MinDist.
        const int nearest = range[0].Integer(1, kFarthest - 1);
        entry.append_attribute("MinDist") = nearest;
        entry.append_attribute("MaxDist") = range[1].Integer(nearest + 1, kFarthest);
    }

    pugi::xml_node sample = entry.append_child("Sample");
    sample.append_attribute("FileName") = ClipPathOf(sound).c_str();
    // The key's presence decides, not its value: a `loop` of 0 still gives "Loop".
    sample.append_attribute("PlayType") = recipe.Find("loop") ? "Loop" : "Once";
    if (const Recipe* volume = recipe.Find("volume")) {
        sample.append_attribute("Volume") = fmt::to_string(volume->Number(0, 1)).c_str();
    }
    if (const Recipe* priority = recipe.Find("priority")) {
        sample.append_attribute("Priority") = priority->Integer(0, kLeastImportant);
    }
}

/// The list from which the client plays sounds by name.
Bytes SoundList(Build& build)
{
    pugi::xml_document document;
    pugi::xml_node list = document.append_child("Sounds");
    list.append_attribute("FolderName") = "Assets/Resources";
    // Ignores case, so `Hit` and `hit` clash. Folders do not count either: `Music/battle` and
    // `Speech/battle` are both `battle`, though their files differ.
    std::map<std::string, std::string, Text::CaseBlindLess> placeOfName;
    for (const Declaration* sound : build.Declared("sound")) {
        build.Attempt([&] {
            // The first sound keeps the name, and the message gives its spelling and place beside
            // those of the later one.
            if (const auto [other, isNew] = placeOfName.emplace(SoundName(*sound), sound->where); !isNew) {
                throw ContentError(sound->where,
                                   fmt::format("a sound '{}' is also made by {}", other->first, other->second));
            }
            AddToList(list, *sound);
        });
    }
    std::ostringstream text;
    document.save(text, "  ");
    return ToBytes(text.str());
}

} // namespace

std::string SoundName(const Declaration& sound)
{
    return StemOf(ClipPathOf(sound));
}

void MakeSounds(Build& build)
{
    build.ForEach("sound", [&](const Declaration& sound) { AddClip(build, sound, ClipPathOf(sound)); });
    build.ForEach("clip", [&](const Declaration& clip) { AddClip(build, clip, clip.name); });
    build.AddFile("Sound/Sound.xml", SoundList(build), "the packer");
}

} // namespace Pack
