#include "engine/platform/Preferences.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

namespace Engine {

Preferences::Preferences() : Preferences(std::filesystem::path(Application::info().dataDir) / "preferences.json")
{
    m_pause = Application::onPause().Subscribe([this](bool paused) { OnPause(paused); });
}

Preferences::Preferences(std::filesystem::path file) : m_file(std::move(file))
{
    try {
        Load();
    } catch (const std::exception&) {
        Files::SetAside(m_file);
    }
}

Preferences::~Preferences()
{
    Guard([this] { Save(); });
}

bool Preferences::HasKey(std::string_view key) const
{
    return m_values.contains(key);
}

int32_t Preferences::GetInt(std::string_view key, int32_t fallback) const
{
    const Value* value = Find(key, Value::Kind::Integer);
    return value ? static_cast<int32_t>(value->AsInteger()) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const
{
    const Value* value = Find(key, Value::Kind::Real);
    return value ? static_cast<float>(value->AsReal()) : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const
{
    const Value* value = Find(key, Value::Kind::String);
    return value ? value->AsString() : std::string(fallback);
}

void Preferences::DeleteKey(std::string_view key)
{
    m_changed |= m_values.erase(std::string(key)) > 0;
}

void Preferences::DeleteAll()
{
    m_changed |= !m_values.empty();
    m_values.clear();
}

void Preferences::Save()
{
    if (!m_changed) {
        return;
    }
    m_text.Clear();
    m_text.BeginMap();
    for (const auto& [key, value] : m_values) {
        m_text.Key(key);
        m_text.Write(value);
    }
    m_text.EndMap();
    Files::WriteAtomically(m_file, AsBytes(m_text.text()), FileAccess::OwnerOnly);
    m_changed = false;
}

void Preferences::Load()
{
    if (!Files::Exists(m_file)) {
        return;
    }
    const Value stored = Json::Parse(Files::ReadText(m_file));
    for (const auto& [key, value] : stored.AsMap()) {
        m_values.emplace(key, value);
    }
}

void Preferences::OnPause(bool paused)
{
    // A phone may end a paused application without warning.
    if (paused) {
        Save();
    }
}

void Preferences::Set(std::string_view key, Value value)
{
    if (const Value* current = Find(key, value.kind()); !current || *current != value) {
        // A key that is there already is not made anew.
        if (const auto found = m_values.find(key); found != m_values.end()) {
            found->second = std::move(value);
        } else {
            m_values.emplace(std::string(key), std::move(value));
        }
        m_changed = true;
    }
}

const Value* Preferences::Find(std::string_view key, Value::Kind kind) const
{
    const auto found = m_values.find(key);
    return found != m_values.end() && found->second.kind() == kind ? &found->second : nullptr;
}

} // namespace Engine
