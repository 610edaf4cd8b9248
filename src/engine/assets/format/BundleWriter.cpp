#include "engine/assets/format/BundleWriter.h"

#include "engine/assets/format/Frames.h"

#include <span>

namespace Engine {

using namespace BundleFormat;

void BundleWriter::Add(std::string path, const StoredAsset& asset)
{
    if (asset.empty() || m_frames.contains(path)) {
        throw std::invalid_argument("The asset '" + path + "' is empty or in the bundle already.");
    }
    FrameWriter entry;
    entry.Number(asset.size());
    for (const StoredObject& object : asset) {
        entry.Text(object.type);
        entry.Text(object.name);
        entry.Text(object.fields);
        entry.Block(object.payload);
    }
    m_frames.emplace(std::move(path), entry.Compress());
}

std::vector<uint8_t> BundleWriter::Finish() const
{
    FrameWriter directory;
    directory.Text(m_name);
    directory.Number(m_frames.size());
    size_t entriesSize = 0;
    for (const auto& [path, frame] : m_frames) {
        directory.Text(path);
        directory.Number(entriesSize);
        directory.Number(frame.size());
        directory.Raw(std::span(frame).last(sizeof(uint32_t))); // A frame ends with the checksum of its content.
        entriesSize += frame.size();
    }
    const std::vector<uint8_t> directoryFrame = directory.Compress();

    FrameWriter file;
    file.Raw(kSignature);
    file.Number(kVersion);
    file.Number(directoryFrame.size());
    file.Number(kHeaderSize + directoryFrame.size() + entriesSize);
    file.Raw(directoryFrame);
    for (const auto& [path, frame] : m_frames) {
        file.Raw(frame);
    }
    return file.bytes();
}

} // namespace Engine
