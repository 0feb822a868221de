#pragma once
// A native file system name as Qt's file classes take it.

#include <QFile>
#include <QString>
#include <filesystem>

inline QString QtFileName(const std::filesystem::path& P) {
#ifdef _WIN32
    return QString::fromStdWString(P.wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(P.string()));
#endif
}
