#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "engine/core/types/Type.h"

#include <functional>
#include <span>
#include <unordered_map>

namespace Engine {

/// From each object of a cloned hierarchy to its copy.
using CloneMap = std::unordered_map<Ref<Object>, Ref<Object>>;

/// What a field holds, as far as a tool needs to know to find the references in it and to convert text for it.
struct Shape {
    enum class Kind : uint8_t { Bool, Integer, Real, String, Enum, Reference, Struct, List, Map, Other };

    Kind kind = Kind::Other;
    const Type& (*type)() = nullptr; ///< Of a reference or a struct.
    const Shape* element = nullptr;  ///< Of a list or a map.
};

/// An object of a registered class, with its type. Empty for static members.
struct Instance {
    Instance() = default;
    Instance(const Type& type, void* address) : type(&type), address(address) {}
    Instance(Object& object);

    /// The address of the `base` part. Throws when the instance is no such thing.
    void* AddressAs(const Type& base) const;

    const Type* type = nullptr;
    void* address = nullptr;
};

/// A field, property or method that can be reached by name. Fields are the state that templates set and Clone copies.
struct Member {
    enum class Kind : uint8_t { Field, Property, Method, Constructor };

    bool canRead() const { return static_cast<bool>(read); }
    bool canWrite() const { return static_cast<bool>(write); }

    // These throw ValueError when the value, the arguments or the kind of member do not fit.
    Value Get(Instance instance = {}) const;
    /// The same as `into = Get(instance)`, but keeps the storage of a list that `into` holds where it can, so that
    /// a value read again and again need not allocate.
    void GetInto(Instance instance, Value& into) const;
    void Set(Instance instance, const Value& value) const;
    Value Call(Instance instance, std::span<const Value> arguments = {}) const;
    /// Makes an object by a constructor; a member of another kind is a ValueError.
    Ref<Object> Construct(std::span<const Value> arguments) const;
    /// Makes the routine that a method returns, for the caller to run; a method of another kind is a ValueError.
    Routine Begin(Instance instance = {}, std::span<const Value> arguments = {}) const;
    bool isRoutine() const { return static_cast<bool>(begin); }

    /// Lets a template leave this reference unbound.
    Member& Optional()
    {
        isOptional = true;
        return *this;
    }

    std::string_view name;
    Kind kind = Kind::Field;
    bool isStatic = false;
    bool isOptional = false;
    const Type* owner = nullptr;
    const Shape* shape = nullptr;
    std::vector<const Shape*> parameters;
    /// The C++ types: of a field or property, of what a method returns (void for nothing), and of the parameters.
    const std::type_info* valueType = nullptr;
    std::vector<const std::type_info*> parameterTypes;

    std::function<Value(void* self)> read;
    /// Where set, reads as `read` does into a value that it may overwrite in place.
    std::function<void(void* self, Value& into)> readInto;
    std::function<void(void* self, const Value& value)> write;
    std::function<Value(void* self, std::span<const Value> arguments)> invoke;
    /// Of a method that returns a routine, in place of `invoke`.
    std::function<Routine(void* self, std::span<const Value> arguments)> begin;

    /// Copies the field unless `from` is null, then turns its references by the map.
    std::function<void(const void* from, void* to, const CloneMap& map)> copy;
};

/// The instance's fields, those of its bases first, as a map.
Value ReadFields(Instance instance);

/// Sets the fields and properties that the map names. An unknown name is a ValueError unless `ignoreUnknown`.
void WriteFields(Instance instance, const Value& map, bool ignoreUnknown = false);

/// Copies every field between two instances of one type, turning references by the map.
void CopyFields(Instance from, Instance to, const CloneMap& map);

/// Turns the references in an instance's fields by the map.
void RemapFields(Instance instance, const CloneMap& map);

} // namespace Engine
