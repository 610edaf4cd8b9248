/*
 * Merges the given folders into maps keyed by relative name, filled once in the constructor. Every
 * later lookup goes through those maps, and a file's contents are fetched only when Read or
 * ReadText asks for them.
 */
#include "pack/Sources.h"

#include "engine/platform/Files.h"
#include "tables/compiler/ContentError.h"

namespace Pack {

Sources::Sources(const std::vector<std::filesystem::path>& folders)
{
    for (const std::filesystem::path& folder : folders) {
        if (!std::filesystem::is_directory(folder)) {
            throw ContentError(folder.string(), "there is no such folder");
        }
        for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
            const bool isHidden = file.path().filename().string().starts_with('.');
            if (file.is_regular_file() && !isHidden) {
                // The generic form has forward slashes on every platform, which prefixes such as
                // "art/" in List depend on.
                const std::string name = file.path().lexically_relative(folder).generic_string();
                // Plain assignment lets a later folder win. Both maps change together, so FolderOf
                // names the folder that Read takes the file from.
                m_files[name] = file.path();
                m_folders[name] = folder;
            }
        }
    }
}

std::vector<std::string> Sources::List(std::string_view folder, std::string_view extension) const
{
    std::vector<std::string> names;
    // The map runs in name order, which sorts the result.
    for (const auto& [name, path] : m_files) {
        if (name.starts_with(folder) && name.ends_with(extension)) {
            names.push_back(name);
        }
    }
    return names;
}

std::string Sources::FolderOf(const std::string& name) const
{
    const auto found = m_folders.find(name);
    return found == m_folders.end() ? std::string() : found->second.generic_string();
}

Engine::Bytes Sources::Read(const std::string& name) const
{
    if (!Has(name)) {
        throw ContentError(name, "there is no such file");
    }
    return Engine::Files::Read(m_files.at(name));
}

std::string Sources::ReadText(const std::string& name) const
{
    return std::string(Engine::AsText(Read(name)));
}

} // namespace Pack
