/*
 * Works through the static VisitFields of each class, which hands every field to a helper that
 * picks its branch by type at compile time. Lists recurse into their items, and records go through
 * their own Serialize or Deserialize. The wire carries no names, so the order in which VisitFields
 * calls back is the layout, and reading and writing agree because both follow it.
 */
#pragma once

#include "game/net/messages/BaseMessage.h"
#include "kit/base/collections/List.h"
#include "kit/base/data/BinSerializer.h"

/// Reads, writes, resets and copies the fields of the generated classes: numbers, texts, records and lists of those.
namespace TansyGame::MessageSerializer {

using OrvenKit::FastestBinaryReader;
using OrvenKit::FastestBinaryWriter;

// A std::string has no Count(), so it falls through to its own branch.
template <class T>
concept ListField = requires(T list) { list.Count(); };

template <class T>
concept RecordField = requires { typename T::element_type; };

/// Makes a record or a message and reads it.
template <class T>
Engine::Shared<T> Read(FastestBinaryReader& reader)
{
    Engine::Shared<T> made = Engine::MakeShared<T>();
    made->Deserialize(reader);
    return made;
}

template <class T>
void ReadField(FastestBinaryReader& reader, T& field)
{
    if constexpr (ListField<T>) {
        // Without this, a reused field would keep its old items in front of the new ones.
        field.Clear();
        for (size_t left = OrvenKit::BinSerializer::ReadCount(reader); left > 0; --left) {
            // Indexing gives a reference, which is stripped to get a type that can be built here.
            std::remove_reference_t<decltype(field[0])> item{};
            ReadField(reader, item);
            field.Add(std::move(item));
        }
    } else if constexpr (RecordField<T>) {
        field = Read<typename T::element_type>(reader);
    } else if constexpr (std::is_same_v<T, std::string>) {
        field = OrvenKit::BinSerializer::Read_String(reader);
    } else {
        field = reader.ReadValue<T>();
    }
}

template <class T>
void WriteField(FastestBinaryWriter& writer, const T& field)
{
    if constexpr (ListField<T>) {
        // The count goes first, as ReadField must know how many items follow.
        writer.Write(OrvenKit::BinSerializer::CheckedCount(field.Count()));
        for (const auto& item : field) {
            WriteField(writer, item);
        }
    } else if constexpr (RecordField<T>) {
        // The wire form has no mark for an absent record, so the pointer must be set.
        field->Serialize(writer);
    } else if constexpr (std::is_same_v<T, std::string>) {
        OrvenKit::BinSerializer::Write_String(writer, field);
    } else {
        writer.Write(field);
    }
}

template <class T>
int32_t ReadFields(FastestBinaryReader& reader, T& object)
{
    const int64_t start = reader.Position();
    T::VisitFields(object, [&](const char*, auto& field) { ReadField(reader, field); });
    // The size is the distance moved: from position 10 to 25 gives 15.
    return static_cast<int32_t>(reader.Position() - start);
}

template <class T>
int32_t WriteFields(FastestBinaryWriter& writer, const T& object)
{
    const int64_t start = writer.Position();
    T::VisitFields(object, [&](const char*, const auto& field) { WriteField(writer, field); });
    return static_cast<int32_t>(writer.Position() - start);
}

/// Texts and lists keep their memory for the next request.
template <class T>
void ResetFields(T& object)
{
    T::VisitFields(object, []<class Field>(const char*, Field& field) {
        if constexpr (ListField<Field>) {
            field.Clear();
        } else if constexpr (std::is_same_v<Field, std::string>) {
            field.clear();
        } else {
            // Numbers become 0. A record pointer is only dropped, so another holder of the record
            // keeps its contents.
            field = {};
        }
    });
}

template <class T>
Engine::Shared<T> DeepCopy(const T& object);

/// Replaces each record in the field with a copy.
template <class T>
void Unshare(T& field)
{
    if constexpr (ListField<T>) {
        for (auto& item : field) {
            Unshare(item);
        }
    } else if constexpr (RecordField<T>) {
        field = field ? DeepCopy(*field) : nullptr;
    }
}

template <class T>
Engine::Shared<T> DeepCopy(const T& object)
{
    // Copying the object copies its record pointers, so at first both share the records. Unshare
    // then replaces them in the copy, down through lists and nested records, and leaves the source
    // as it was.
    Engine::Shared<T> copy = Engine::MakeShared<T>(object);
    T::VisitFields(*copy, [](const char*, auto& field) { Unshare(field); });
    return copy;
}

} // namespace TansyGame::MessageSerializer
