#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

/// The server's side of the message bodies, over the plain structs that are generated from schema/messages/. It shares
/// no code with the client's, so that the two cannot agree on a mistake.
namespace DevServer::Wire {

namespace Detail {

constexpr size_t kLongest = 32767;

template <class T>
void Put(std::vector<uint8_t>& out, const T& value)
{
    if constexpr (std::is_integral_v<T>) {
        for (size_t byte = 0; byte < sizeof(T); ++byte) {
            out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * byte)));
        }
    } else if constexpr (requires { value.size(); }) {
        if (value.size() > kLongest) {
            throw std::length_error("A text or list is too long for a message");
        }
        Put(out, static_cast<int16_t>(value.size()));
        for (const auto& item : value) {
            Put(out, item);
        }
    } else {
        T::VisitFields(value, [&](const char*, const auto& field) { Put(out, field); });
    }
}

template <class T>
void Take(std::span<const uint8_t>& in, T& value)
{
    if constexpr (std::is_integral_v<T>) {
        if (in.size() < sizeof(T)) {
            throw std::out_of_range("A message ends too soon");
        }
        uint64_t bits = 0;
        for (size_t byte = 0; byte < sizeof(T); ++byte) {
            bits |= uint64_t{in[byte]} << (8 * byte);
        }
        value = static_cast<T>(bits);
        in = in.subspan(sizeof(T));
    } else if constexpr (requires { value.size(); }) {
        int16_t count = 0;
        for (Take(in, count); count > 0; --count) {
            value.push_back({});
            Take(in, value.back());
        }
    } else {
        T::VisitFields(value, [&](const char*, auto& field) { Take(in, field); });
    }
}

} // namespace Detail

/// What the answer to a `Request` holds besides the fields that repeat the request's, where it holds more than one
/// field besides them: `AnswerTo(request, {.result = ..., .list = ...})`. Each such answer's is generated beside it.
template <class Request>
struct AnswerRest;

template <class Message>
std::vector<uint8_t> Encode(const Message& message)
{
    std::vector<uint8_t> body;
    Detail::Put(body, message);
    return body;
}

/// Throws when the body is too short.
template <class Message>
Message Decode(std::span<const uint8_t> body)
{
    Message message;
    Detail::Take(body, message);
    return message;
}

} // namespace DevServer::Wire
