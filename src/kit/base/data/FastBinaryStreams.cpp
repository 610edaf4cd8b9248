/*
 * Passes raw bytes to and from standard streams, and turns a stream's failure state into an
 * exception.
 */
#include "kit/base/data/FastBinaryStreams.h"

#include <istream>
#include <ostream>
#include <stdexcept>

namespace OrvenKit {

void FastBinaryReader::Read(std::span<uint8_t> destination)
{
    // A partial read fails too, with the bytes that did arrive already in the destination.
    if (!m_stream.read(reinterpret_cast<char*>(destination.data()), std::ssize(destination))) {
        throw std::out_of_range("The stream ends inside a value.");
    }
}

void FastBinaryWriter::WriteBytes(std::span<const uint8_t> bytes)
{
    if (!m_stream.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes))) {
        throw std::out_of_range("The stream takes no more bytes.");
    }
}

} // namespace OrvenKit
