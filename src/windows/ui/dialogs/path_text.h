// Paths are bytes to the system and need not be UTF-8; they reach Qt's texts only through the
// file-name codec, so that a folder name in another encoding shows instead of stopping the program.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

namespace tavelo {

inline QString path_text(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace tavelo
