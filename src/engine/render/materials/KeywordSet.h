#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// The switches that choose a variant of a shader. One that the shader does not list has no effect.
class KeywordSet {
public:
    const std::vector<std::string>& keywords() const { return m_keywords; }
    void SetKeywords(std::vector<std::string> keywords) { m_keywords = std::move(keywords); }

    bool IsKeywordEnabled(std::string_view keyword) const { return std::ranges::count(m_keywords, keyword) > 0; }
    void DisableKeyword(std::string_view keyword) { std::erase(m_keywords, keyword); }

    void EnableKeyword(std::string_view keyword)
    {
        if (!IsKeywordEnabled(keyword)) {
            m_keywords.emplace_back(keyword);
        }
    }

    void SetKeyword(std::string_view keyword, bool on) { on ? EnableKeyword(keyword) : DisableKeyword(keyword); }

private:
    std::vector<std::string> m_keywords;
};

} // namespace Engine
