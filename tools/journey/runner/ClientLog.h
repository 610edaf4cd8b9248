#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Journey {

/// What the clients of one journey have logged, and which errors the journey has said that it expects.
class ClientLog {
public:
    explicit ClientLog(bool echoes) : m_echoes(echoes) {}

    void Add(const std::string& text, bool isError);
    /// A refusal of the server's that the client did not say with its tip (see Refusals): a failure, unless expected or
    /// allowed as an error is.
    void AddUnsaidRefusal(const std::string& text);

    /// From now on errors that contain `part` are in order, and one of them has to come.
    void Expect(std::string part) { m_expected.push_back({std::move(part), true}); }
    /// From now on errors that contain `part` are in order, whether or not one comes.
    void Allow(std::string part) { m_expected.push_back({std::move(part), false}); }

    // Each throws with what is wrong.
    void CheckNoSurprises();
    void CheckExpectedCame() const;

    const std::deque<std::string>& tail() const { return m_tail; }
    /// The lines logged since the journey began that contain `part`, errors among them, in order.
    std::vector<std::string> Lines(std::string_view part) const;

private:
    /// Whether `text` is an error that the journey expects or allows.
    bool IsExpected(const std::string& text);

    struct Expectation {
        std::string part;
        bool isRequired;
        bool hasCome = false;
    };

    bool m_echoes;
    std::deque<std::string> m_tail;
    std::vector<std::string> m_lines;
    std::vector<Expectation> m_expected;
    /// Each as the failure that it makes.
    std::vector<std::string> m_surprises;
};

} // namespace Journey
