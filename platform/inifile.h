#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace qv::platform {

class IniFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A Windows-style INI file. Each call reads the file afresh and each write is
// stored at once (written to a temporary file, then renamed over the old one),
// so other copies of the program see it and a crash never leaves half a file.
// Section and key names match case-insensitively; every other line (comments,
// blank lines, other sections) keeps its place. Reads UTF-8 with or without a
// BOM, LF or CRLF line ends, and falls back to Windows-1254 for files written
// by the Windows program; writes UTF-8 keeping the file's BOM and line ends.
// The path is a Linux path: use resolvePath() for program-relative names.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }
    // Every write leaves the file readable and writable by its owner only
    // (for files that hold secrets). Other writes keep the file's permissions.
    void setOwnerOnly(bool on) { ownerOnly_ = on; }

    // Missing file, section or key reads as the default (empty text).
    QString readString(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    bool contains(const QString& section, const QString& key) const;
    bool hasSection(const QString& section) const;

    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Creates the file (never its folder). Throws IniFileError when the file
    // cannot be written or a name or value would break the file's layout.
    void writeString(const QString& section, const QString& key, const QString& value);
    // Adds an empty section when there is none of that name.
    void addSection(const QString& section);
    // Return whether anything was removed.
    bool eraseKey(const QString& section, const QString& key);
    bool eraseSection(const QString& section);

private:
    QString path_;
    bool ownerOnly_ = false;
};

} // namespace qv::platform
