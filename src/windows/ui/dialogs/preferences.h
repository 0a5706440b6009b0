// What the program remembers between runs that is not data: each review window's 表 / グラフ choice
// and the folder a file was last saved in. Losing it costs the user a click, never money, so a
// missing or damaged file gives the defaults and a failed write is let go without a word: neither
// may stop the program or put a box in the user's way.
#pragma once

#include <QString>
#include <map>
#include <string>

namespace tavelo {

class Preferences {
public:
    // Reads the file at path now, if there is one; every change is written there at once.
    explicit Preferences(std::string path);

    // Whether the review window (its class name) last showed its chart.
    bool chart_shown(const QString& window) const;
    void set_chart_shown(const QString& window, bool shown);

    // The folder a file was last saved in; empty when none is known.
    QString save_folder() const;
    void set_save_folder(const QString& folder);

private:
    void set(const std::string& key, const std::string& value);
    std::string value_of(const std::string& key) const;

    std::string m_path;
    std::map<std::string, std::string> m_values;
};

// The preferences file in config_folder_from_environment().
std::string preferences_path_from_environment();

}  // namespace tavelo
