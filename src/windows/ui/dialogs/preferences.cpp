#include "windows/ui/dialogs/preferences.h"

#include <fstream>
#include <sstream>

#include "storage/files.h"

namespace tavelo {

namespace {

// One "key=value" a line, UTF-8; lines of any other shape are skipped.
std::map<std::string, std::string> read_values(const std::string& path)
{
    std::map<std::string, std::string> values;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

std::string chart_key(const QString& window) { return "chart." + window.toStdString(); }

}  // namespace

Preferences::Preferences(std::string path) : m_path(std::move(path)), m_values(read_values(m_path)) {}

bool Preferences::chart_shown(const QString& window) const { return value_of(chart_key(window)) == "1"; }

void Preferences::set_chart_shown(const QString& window, bool shown) { set(chart_key(window), shown ? "1" : "0"); }

QString Preferences::save_folder() const { return QString::fromStdString(value_of("save_folder")); }

void Preferences::set_save_folder(const QString& folder)
{
    // A name with a line break cannot be kept in a line; such a folder is simply not remembered.
    if (folder.contains(u'\n') || folder.contains(u'\r'))
        return;
    set("save_folder", folder.toStdString());
}

std::string Preferences::value_of(const std::string& key) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? std::string() : found->second;
}

void Preferences::set(const std::string& key, const std::string& value)
{
    if (const auto found = m_values.find(key); found != m_values.end() && found->second == value)
        return;
    m_values[key] = value;
    std::ostringstream text;
    for (const auto& [name, shown] : m_values)
        text << name << '=' << shown << '\n';
    // Failures are let go on purpose (see the header); the choice still holds for this run.
    if (ensure_folder(folder_of(m_path)))
        return;
    (void)write_file_atomically(m_path, text.str());
}

std::string preferences_path_from_environment()
{
    return join_path(config_folder_from_environment(), "preferences");
}

}  // namespace tavelo
