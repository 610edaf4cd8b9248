#include "engine/ui/text/FontFace.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <optional>

#include <fmt/format.h>

namespace Engine {
namespace {

constexpr int32_t kUnitsPerPixel = 64;
constexpr int32_t kBoldShareOfSize = 32;
// A damaged outline may reach far past its em, and drawn it would take as much memory as its box; no glyph of a sound
// font comes near this.
constexpr int64_t kMostEmsASide = 16;

template <class T, auto Release>
using Owned = std::unique_ptr<T, decltype([](T* handle) { Release(handle); })>;

void CopyInto(const FT_GlyphSlotRec& slot, GlyphBitmap& bitmap)
{
    const FT_Bitmap& source = slot.bitmap;
    bitmap.width = static_cast<int32_t>(source.width);
    bitmap.height = static_cast<int32_t>(source.rows);
    bitmap.left = slot.bitmap_left;
    bitmap.top = slot.bitmap_top;
    bitmap.coverage.resize(size_t{source.width} * source.rows);
    for (int32_t row = 0; row < bitmap.height; ++row) {
        std::copy_n(source.buffer + row * source.pitch, bitmap.width, bitmap.coverage.begin() + row * bitmap.width);
    }
}

/// Grows the shape by `quarters` of a pixel on every side. Emboldening moves each point out along the bisector of its
/// two edges, which costs a small part of what stroking the outline does, and grows the shape up and to the right;
/// moving it back down and left by the growth centres it again.
void Grow(FT_Outline& outline, int32_t quarters)
{
    const FT_Pos growth = quarters * kUnitsPerPixel / 4;
    FT_Outline_Embolden(&outline, 2 * growth);
    FT_Outline_Translate(&outline, -growth, -growth);
}

/// The heap of one face's font library, which frees what the library still holds as it ends. Loading a glyph of a
/// file read a piece at a time, the library reads the glyph's program into a block of its own, and it keeps the block
/// when the glyph names a font dictionary past the file's last: each such glyph drawn would leave its program behind.
class LibraryHeap {
public:
    LibraryHeap() = default;
    LibraryHeap(const LibraryHeap&) = delete;
    LibraryHeap& operator=(const LibraryHeap&) = delete;

    /// Frees, and counts, what the library still held when it was done.
    ~LibraryHeap()
    {
        uint64_t left = 0;
        while (m_blocks.next != &m_blocks) {
            Block* block = m_blocks.next;
            left += block->size;
            Unlink(block);
            std::free(block);
        }
        s_bytesLeft.fetch_add(left, std::memory_order_relaxed);
    }

    FT_Memory memory() { return &m_memory; }

    static uint64_t bytesLeft() { return s_bytesLeft.load(std::memory_order_relaxed); }

private:
    /// Heads each block given out, aligned as malloc aligns, in a ring through the heap's own.
    struct alignas(std::max_align_t) Block {
        Block* previous;
        Block* next;
        size_t size;
    };

    static LibraryHeap& Of(FT_Memory memory) { return *static_cast<LibraryHeap*>(memory->user); }

    static void* Allocate(FT_Memory memory, long size)
    {
        auto* block = static_cast<Block*>(std::malloc(sizeof(Block) + static_cast<size_t>(size)));
        if (block == nullptr) {
            return nullptr;
        }
        block->size = static_cast<size_t>(size);
        Of(memory).Link(block);
        return block + 1;
    }

    static void Free(FT_Memory /*memory*/, void* given)
    {
        Block* block = static_cast<Block*>(given) - 1;
        Unlink(block);
        std::free(block);
    }

    static void* Reallocate(FT_Memory memory, long /*size*/, long newSize, void* given)
    {
        Block* block = static_cast<Block*>(given) - 1;
        Unlink(block);
        auto* moved = static_cast<Block*>(std::realloc(block, sizeof(Block) + static_cast<size_t>(newSize)));
        if (moved == nullptr) {
            // The block stays as it was, and the library's.
            Of(memory).Link(block);
            return nullptr;
        }
        moved->size = static_cast<size_t>(newSize);
        Of(memory).Link(moved);
        return moved + 1;
    }

    void Link(Block* block)
    {
        block->previous = &m_blocks;
        block->next = m_blocks.next;
        m_blocks.next->previous = block;
        m_blocks.next = block;
    }

    static void Unlink(Block* block)
    {
        block->previous->next = block->next;
        block->next->previous = block->previous;
    }

    static inline std::atomic<uint64_t> s_bytesLeft;

    FT_MemoryRec_ m_memory{this, Allocate, Free, Reallocate};
    Block m_blocks{&m_blocks, &m_blocks, 0};
};

/// A library with every font module, allocating from `heap`; null when it cannot be made.
FT_Library OpenLibrary(LibraryHeap& heap)
{
    FT_Library library = nullptr;
    if (FT_New_Library(heap.memory(), &library) != 0) {
        return nullptr;
    }
    FT_Add_Default_Modules(library);
    FT_Set_Default_Properties(library);
    return library;
}

} // namespace

namespace {

/// A table of a face, where its file's directory places it.
struct TableRecord {
    uint32_t tag = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
};

uint32_t BigEndianAt(ByteView bytes, size_t at, size_t length)
{
    uint32_t number = 0;
    for (size_t index = at; index < at + length; ++index) {
        number = number << 8 | bytes[index];
    }
    return number;
}

/// The face's tables, if the file begins as a font file with that face does: its table directory, or a collection's
/// list of faces that leads to one. What lies in the tables is only known once they are read.
std::optional<std::vector<TableRecord>> TablesOf(ByteSource& file, int32_t faceIndex)
{
    constexpr size_t kDirectorySize = 12;
    constexpr size_t kTableRecordSize = 16;
    constexpr uint32_t kCollection = 0x74746366;                                        // "ttcf"
    constexpr std::array<uint32_t, 3> kFaceTags = {0x00010000, 0x4F54544F, 0x74727565}; // TrueType, "OTTO", "true"
    const size_t size = file.size();
    if (faceIndex < 0 || size < kDirectorySize) {
        return std::nullopt;
    }
    size_t directory = 0;
    const ByteView start = file.Read(0, kDirectorySize);
    if (BigEndianAt(start, 0, 4) == kCollection) {
        const auto index = static_cast<size_t>(faceIndex);
        const size_t record = kDirectorySize + 4 * index;
        if (index >= BigEndianAt(start, 8, 4) || size < record + 4) {
            return std::nullopt;
        }
        directory = BigEndianAt(file.Read(record, 4), 0, 4);
    } else if (faceIndex != 0) {
        return std::nullopt;
    }
    if (directory > size - kDirectorySize) {
        return std::nullopt;
    }
    const ByteView header = file.Read(directory, kDirectorySize);
    const uint32_t count = BigEndianAt(header, 4, 2);
    if (std::ranges::find(kFaceTags, BigEndianAt(header, 0, 4)) == kFaceTags.end() || count == 0 ||
        size - directory - kDirectorySize < kTableRecordSize * count) {
        return std::nullopt;
    }
    const ByteView records = file.Read(directory + kDirectorySize, kTableRecordSize * count);
    std::vector<TableRecord> tables(count);
    for (size_t index = 0; index < count; ++index) {
        const size_t at = index * kTableRecordSize;
        tables[index] = {BigEndianAt(records, at, 4), BigEndianAt(records, at + 8, 4),
                         BigEndianAt(records, at + 12, 4)};
    }
    return tables;
}

} // namespace

struct FontFace::Handles {
    std::vector<uint8_t> bytes;
    // A file read a piece at a time, and the stream and tables through which the libraries read it.
    std::shared_ptr<ByteSource> file;
    FT_StreamRec stream{};
    std::vector<TableRecord> tables;
    bool hasFailedToRead = false;

    // The heap outlives the library, whose leftovers it frees.
    LibraryHeap heap;
    Owned<FT_LibraryRec_, FT_Done_Library> library;
    FT_Face face = nullptr; // Owned by the library.
    Owned<hb_font_t, hb_font_destroy> shaper;
    Owned<hb_buffer_t, hb_buffer_destroy> buffer{hb_buffer_create()};
    float emsPerUnit = 0;

    /// Null when the bytes are not a scalable font or have no such face.
    static std::unique_ptr<Handles> Open(std::vector<uint8_t> bytes, int32_t faceIndex);
    /// The same for a file read a piece at a time. `couldNotRead` tells a file that failed to be read from one that
    /// is no font.
    static std::unique_ptr<Handles> Open(std::shared_ptr<ByteSource> file, int32_t faceIndex, bool& couldNotRead);

private:
    bool OpenShaper(hb_face_t* face);
    ByteView ReadOrNothing(size_t offset, size_t size);
    void LogUnread(const std::exception& error);
    static unsigned long ReadForFreeType(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                                         unsigned long count);
    static hb_blob_t* TableForHarfBuzz(hb_face_t* face, hb_tag_t tag, void* handles);
};

std::unique_ptr<FontFace::Handles> FontFace::Handles::Open(std::vector<uint8_t> bytes, int32_t faceIndex)
{
    auto handles = std::make_unique<Handles>();
    handles->bytes = std::move(bytes);
    const std::vector<uint8_t>& kept = handles->bytes;

    FT_Library library = faceIndex >= 0 ? OpenLibrary(handles->heap) : nullptr;
    if (library == nullptr) {
        return nullptr;
    }
    handles->library.reset(library);
    if (FT_New_Memory_Face(library, kept.data(), static_cast<FT_Long>(kept.size()), faceIndex, &handles->face) != 0 ||
        !FT_IS_SCALABLE(handles->face)) {
        return nullptr;
    }

    const Owned<hb_blob_t, hb_blob_destroy> blob(hb_blob_create(reinterpret_cast<const char*>(kept.data()),
                                                                static_cast<unsigned>(kept.size()),
                                                                HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    const Owned<hb_face_t, hb_face_destroy> face(hb_face_create(blob.get(), static_cast<unsigned>(faceIndex)));
    return handles->OpenShaper(face.get()) ? std::move(handles) : nullptr;
}

std::unique_ptr<FontFace::Handles> FontFace::Handles::Open(std::shared_ptr<ByteSource> file, int32_t faceIndex,
                                                           bool& couldNotRead)
{
    auto handles = std::make_unique<Handles>();
    handles->file = std::move(file);
    // The libraries read the file through these, and ask for no more than what they use.
    handles->stream.size = static_cast<unsigned long>(handles->file->size());
    handles->stream.descriptor.pointer = handles.get();
    handles->stream.read = ReadForFreeType;
    std::optional<std::vector<TableRecord>> tables;
    try {
        tables = TablesOf(*handles->file, faceIndex);
    } catch (const std::runtime_error& error) {
        handles->LogUnread(error);
        couldNotRead = true;
    }
    FT_Library library = tables ? OpenLibrary(handles->heap) : nullptr;
    if (library == nullptr) {
        return nullptr;
    }
    handles->tables = std::move(*tables);
    handles->library.reset(library);
    FT_Open_Args arguments{};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = &handles->stream;
    const bool isOpen =
        FT_Open_Face(library, &arguments, faceIndex, &handles->face) == 0 && FT_IS_SCALABLE(handles->face) &&
        handles->OpenShaper(
            Owned<hb_face_t, hb_face_destroy>(hb_face_create_for_tables(TableForHarfBuzz, handles.get(), nullptr))
                .get());
    couldNotRead = couldNotRead || handles->hasFailedToRead;
    return isOpen ? std::move(handles) : nullptr;
}

bool FontFace::Handles::OpenShaper(hb_face_t* face)
{
    shaper.reset(hb_font_create(face));
    const unsigned unitsPerEm = hb_face_get_upem(face);
    emsPerUnit = 1 / static_cast<float>(unitsPerEm);
    return unitsPerEm > 0;
}

ByteView FontFace::Handles::ReadOrNothing(size_t offset, size_t size)
{
    try {
        return file->Read(offset, size);
    } catch (const std::exception& error) {
        LogUnread(error);
        return {};
    }
}

void FontFace::Handles::LogUnread(const std::exception& error)
{
    if (!hasFailedToRead) {
        Log::Error(fmt::format("Cannot read a font's file where a text needed it: {}; what needs it is left out.",
                               error.what()));
    }
    hasFailedToRead = true;
}

unsigned long FontFace::Handles::ReadForFreeType(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                                                 unsigned long count)
{
    Handles& handles = *static_cast<Handles*>(stream->descriptor.pointer);
    const size_t size = handles.file->size();
    if (count == 0) {
        // A seek, which fails with any answer but 0.
        return offset <= size ? 0 : 1;
    }
    if (offset >= size) {
        return 0;
    }
    const ByteView bytes = handles.ReadOrNothing(offset, std::min<size_t>(count, size - offset));
    std::ranges::copy(bytes, buffer);
    return static_cast<unsigned long>(bytes.size());
}

hb_blob_t* FontFace::Handles::TableForHarfBuzz(hb_face_t* /*face*/, hb_tag_t tag, void* user)
{
    Handles& handles = *static_cast<Handles*>(user);
    const size_t size = handles.file->size();
    size_t offset = 0;
    size_t length = size;
    // No tag asks for the whole file.
    if (tag != HB_TAG_NONE) {
        const auto found = std::ranges::find(handles.tables, tag, &TableRecord::tag);
        if (found == handles.tables.end() || found->offset >= size) {
            return hb_blob_get_empty();
        }
        offset = found->offset;
        length = std::min<size_t>(found->length, size - offset);
    }
    // The blob lies in the file's own room, which the handles keep longer than the shaper.
    const ByteView table = handles.ReadOrNothing(offset, length);
    return hb_blob_create(reinterpret_cast<const char*>(table.data()), static_cast<unsigned>(table.size()),
                          HB_MEMORY_MODE_READONLY, nullptr, nullptr);
}

std::unique_ptr<FontFace> FontFace::Open(std::span<const uint8_t> bytes, int32_t faceIndex)
{
    std::unique_ptr<Handles> handles = Handles::Open({bytes.begin(), bytes.end()}, faceIndex);
    return handles ? std::unique_ptr<FontFace>(new FontFace(std::move(handles), nullptr, nullptr, faceIndex)) : nullptr;
}

std::unique_ptr<FontFace> FontFace::OpenWhenNeeded(std::span<const uint8_t> first, ReadBytes read, int32_t faceIndex)
{
    ByteViewSource file(first);
    if (!read || !TablesOf(file, faceIndex)) {
        return nullptr;
    }
    return std::unique_ptr<FontFace>(new FontFace(nullptr, std::move(read), nullptr, faceIndex));
}

std::unique_ptr<FontFace> FontFace::OpenWhenNeeded(std::shared_ptr<ByteSource> file, int32_t faceIndex)
{
    if (!file || !TablesOf(*file, faceIndex)) {
        return nullptr;
    }
    return std::unique_ptr<FontFace>(new FontFace(nullptr, nullptr, std::move(file), faceIndex));
}

FontFace::FontFace(std::unique_ptr<Handles> handles, ReadBytes read, std::shared_ptr<ByteSource> file,
                   int32_t faceIndex)
    : m_handles(std::move(handles)), m_read(std::move(read)), m_file(std::move(file)), m_faceIndex(faceIndex)
{
    static std::atomic<uint32_t> opened;
    m_id = ++opened;
}

FontFace::~FontFace() = default;

uint64_t FontFace::BytesLeftByTheLibrary()
{
    return LibraryHeap::bytesLeft();
}

const FontFace::Handles* FontFace::handles() const
{
    constexpr std::string_view kNoFont =
        "A font file read when a text first needed it is no scalable font; its characters are left out.";
    if (m_read) {
        std::vector<uint8_t> bytes = std::exchange(m_read, nullptr)();
        // Bytes that could not be read have been logged where they were read.
        const bool wasRead = !bytes.empty();
        m_handles = Handles::Open(std::move(bytes), m_faceIndex);
        if (wasRead && !m_handles) {
            Log::Error(kNoFont);
        }
    } else if (m_file) {
        bool couldNotRead = false;
        m_handles = Handles::Open(std::exchange(m_file, nullptr), m_faceIndex, couldNotRead);
        if (!couldNotRead && !m_handles) {
            Log::Error(kNoFont);
        }
    }
    return m_handles.get();
}

bool FontFace::HasGlyph(char32_t code) const
{
    const Handles* handles = this->handles();
    hb_codepoint_t glyph = 0;
    return handles && hb_font_get_nominal_glyph(handles->shaper.get(), code, &glyph) != 0;
}

void FontFace::Shape(std::u32string_view text, size_t begin, size_t end, std::vector<ShapedGlyph>& glyphs) const
{
    const Handles* handles = this->handles();
    if (!handles) {
        return;
    }
    hb_buffer_t* buffer = handles->buffer.get();
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(begin), static_cast<int>(end - begin));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    // Left unset, the language would be taken from the process's locale.
    hb_buffer_set_language(buffer, hb_language_from_string("und", -1));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(handles->shaper.get(), buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer, &count);
    const auto ems = [handles](hb_position_t units) { return static_cast<float>(units) * handles->emsPerUnit; };
    for (unsigned index = 0; index < count; ++index) {
        const hb_glyph_position_t& place = places[index];
        glyphs.push_back({infos[index].codepoint, infos[index].cluster, ems(place.x_advance), ems(place.x_offset),
                          ems(place.y_offset)});
    }
}

GlyphBitmap FontFace::Rasterize(const GlyphLook& look) const
{
    GlyphBitmap bitmap;
    Rasterize(look, bitmap);
    return bitmap;
}

void FontFace::Rasterize(const GlyphLook& look, GlyphBitmap& bitmap) const
{
    bitmap = {0, 0, 0, 0, std::move(bitmap.coverage)};
    bitmap.coverage.clear();
    const Handles* handles = this->handles();
    if (!handles) {
        return;
    }
    FT_Face face = handles->face;
    if (FT_Set_Pixel_Sizes(face, 0, look.pixelSize) != 0 ||
        FT_Load_Glyph(face, look.id, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        return;
    }
    FT_Outline& outline = face->glyph->outline;
    if (look.bold) {
        FT_Outline_Embolden(&outline, look.pixelSize * kUnitsPerPixel / kBoldShareOfSize);
    }
    if (look.outlineQuarters > 0) {
        Grow(outline, look.outlineQuarters);
    }
    FT_BBox box{};
    FT_Outline_Get_CBox(&outline, &box);
    const int64_t most = kMostEmsASide * look.pixelSize * kUnitsPerPixel;
    if (box.xMax - box.xMin > most || box.yMax - box.yMin > most) {
        return;
    }
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return;
    }
    CopyInto(*face->glyph, bitmap);
}

} // namespace Engine
