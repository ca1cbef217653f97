/*
 * Reads and edits an INI file as a list of text lines. Each call loads the file afresh, so nothing
 * is cached and a change made outside is seen by the next call. Lookups scan for the section
 * header and then for the key, ignoring case, and the first match counts. An edit changes the
 * lines it concerns and writes the whole list back, so comments, blank lines and order survive
 * elsewhere. Readers treat an unreadable file as having no entries, while the writing methods
 * throw IniFileError before touching it.
 */
#include "platform/inifile.h"

#include "platform/win1254.h"

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringDecoder>

#include <optional>

namespace qv::platform {

namespace {

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The section name when the line is a header, else nothing. Text after the ']' is ignored, and
// without a ']' the rest of the line is the name: " [ Genel ] x" and "[Genel" both give "Genel".
std::optional<QString> sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

struct KeyLine {
    QString key;
    QString value;
};

// Splits at the first '=', so "a=b=c" is key "a" with value "b=c". Comment lines and headers give
// nothing even when they contain a '='.
std::optional<KeyLine> keyOf(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    const QString key = line.left(eq).trimmed();
    if (key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // Trimmed before the quotes come off, so blanks inside the quotes stay in the value. The size
    // test below keeps a lone quote, which is both first and last character, as it is.
    QString value = line.mid(eq + 1).trimmed();
    // As Windows does, one pair of enclosing quotes is not part of the value.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return KeyLine{key, value};
}

// A file in memory: lines without their endings, plus the byte order mark and line ending that
// save() writes back.
struct Content {
    QStringList lines;
    bool bom = false;
    QString eol = QStringLiteral("\n");

    // Line index of the section's header, or -1.
    qsizetype findSection(const QString& section) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const auto name = sectionOf(lines[i]);
            if (name && sameName(*name, section))
                return i;
        }
        return -1;
    }

    // One past the section's last line: the next header's index, or lines.size(). Blank lines and
    // comments above the next header therefore belong to this section.
    qsizetype sectionEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        while (i < lines.size() && !sectionOf(lines[i]))
            ++i;
        return i;
    }

    // Expects a valid header index. The search stops at the next header, so a key of the same name
    // in another section is not found.
    qsizetype findKey(qsizetype header, const QString& key) const
    {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            const auto kv = keyOf(lines[i]);
            if (kv && sameName(kv->key, key))
                return i;
        }
        return -1;
    }
};

// Returns false when the file exists but cannot be read: a write must then not
// replace it.
bool load(const QString& path, Content& doc)
{
    QFile file(path);
    // A missing file counts as an empty one, which lets the first write create it.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();

    QString text;
    const auto detected = QStringConverter::encodingForData(data);
    if (data.startsWith("\xEF\xBB\xBF")) {
        doc.bom = true;
        text = QString::fromUtf8(data.mid(3));
    } else if (detected && *detected != QStringConverter::Utf8) {
        // UTF-16 and UTF-32 are recognised by their mark. save() writes UTF-8, so after an edit
        // such a file is UTF-8 with that encoding's mark.
        doc.bom = true;
        QStringDecoder decoder(*detected);
        text = decoder(data);
    } else {
        // Stateless makes a sequence cut off at the end an error too. Text that is not valid UTF-8
        // is taken as Windows-1254, where for example "ş" is the single byte 0xFE, which UTF-8
        // never uses.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = decoder(data);
        if (decoder.hasError())
            text = decodeWin1254(data);
    }

    // One such ending is enough for every line to be saved with it.
    if (text.contains(QStringLiteral("\r\n")))
        doc.eol = QStringLiteral("\r\n");
    doc.lines = text.split(QLatin1Char('\n'));
    // A final line break leaves an empty last piece: "a\nb\n" splits into "a", "b" and "". It is
    // dropped because save() ends each line itself and would otherwise add a blank line on each
    // write.
    if (!doc.lines.isEmpty() && doc.lines.last().isEmpty())
        doc.lines.removeLast();
    for (QString& line : doc.lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return true;
}

Content loadForWrite(const QString& path)
{
    Content doc;
    if (!load(path, doc))
        throw IniFileError("Dosya okunamadı: " + path.toStdString());
    return doc;
}

// Writes UTF-8 and throws on failure. The old file stays in place until commit() succeeds.
void save(const QString& path, const Content& doc, bool ownerOnly)
{
    QByteArray data;
    if (doc.bom)
        data = "\xEF\xBB\xBF";
    for (const QString& line : doc.lines)
        data += (line + doc.eol).toUtf8();

    QSaveFile file(path);
    // The temporary file takes the old file's permissions; an owner-only
    // file gets them before anything is written into it.
    if (!file.open(QIODevice::WriteOnly)
        || (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        || file.write(data) != data.size() || !file.commit())
        throw IniFileError("Dosyaya yazılamadı: " + path.toStdString() + " (" + file.errorString().toStdString()
                           + ")");
}

bool hasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// A ']' would end the name early when read back, "[a]b]" being section "a", and a line break would
// split the header in two.
void checkSectionName(const QString& section)
{
    if (section.trimmed().isEmpty() || hasLineBreak(section) || section.contains(QLatin1Char(']')))
        throw IniFileError("Geçersiz bölüm adı: " + section.toStdString());
}

// Refuses names keyOf() would not give back: a '=' moves the split, and a leading ';' or '[' makes
// the line a comment or a header.
void checkKeyName(const QString& key)
{
    const QString t = key.trimmed();
    if (t.isEmpty() || hasLineBreak(key) || key.contains(QLatin1Char('=')) || t.startsWith(QLatin1Char(';'))
        || t.startsWith(QLatin1Char('[')))
        throw IniFileError("Geçersiz anahtar adı: " + key.toStdString());
}

// Appends a new section at the end, a blank line apart from what precedes it.
qsizetype appendSection(Content& doc, const QString& section)
{
    if (!doc.lines.isEmpty() && !doc.lines.last().trimmed().isEmpty())
        doc.lines.append(QString());
    doc.lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    return doc.lines.size() - 1;
}

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::readString(const QString& section, const QString& key) const
{
    return readString(section, key, QString());
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    Content doc;
    if (!load(path_, doc))
        return defaultValue;
    const qsizetype header = doc.findSection(section);
    if (header < 0)
        return defaultValue;
    const qsizetype line = doc.findKey(header, key);
    // keyOf() has a value here, since findKey() returns just lines it could read.
    return line < 0 ? defaultValue : keyOf(doc.lines[line])->value;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    Content doc;
    if (!load(path_, doc))
        return false;
    const qsizetype header = doc.findSection(section);
    return header >= 0 && doc.findKey(header, key) >= 0;
}

bool IniFile::hasSection(const QString& section) const
{
    Content doc;
    return load(path_, doc) && doc.findSection(section) >= 0;
}

QStringList IniFile::sections() const
{
    Content doc;
    // The result can be ignored: when load() fails, the lines are still empty and so is the list.
    load(path_, doc);
    QStringList out;
    for (const QString& line : std::as_const(doc.lines)) {
        const auto name = sectionOf(line);
        if (name && !out.contains(*name, Qt::CaseInsensitive))
            out << *name;
    }
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    Content doc;
    load(path_, doc);
    QStringList out;
    const qsizetype header = doc.findSection(section);
    if (header < 0)
        return out;
    const qsizetype end = doc.sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const auto kv = keyOf(doc.lines[i]);
        // A repeated key is listed once, in its first spelling, which is also the line
        // readString() takes.
        if (kv && !out.contains(kv->key, Qt::CaseInsensitive))
            out << kv->key;
    }
    return out;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // Checked before the file is loaded, so a refused name or value changes nothing.
    checkSectionName(section);
    checkKeyName(key);
    if (hasLineBreak(value))
        throw IniFileError("Değer tek satır olmalı: " + key.toStdString());

    Content doc = loadForWrite(path_);
    qsizetype header = doc.findSection(section);
    // The new header is the last line, so the key is inserted right below it.
    if (header < 0)
        header = appendSection(doc, section.trimmed());

    const qsizetype line = doc.findKey(header, key);
    if (line >= 0) {
        // Keep the key's spelling as the file has it.
        const QString existing = doc.lines[line].left(doc.lines[line].indexOf(QLatin1Char('='))).trimmed();
        doc.lines[line] = existing + QLatin1Char('=') + value;
    } else {
        // After the section's last entry, so blank lines stay between sections.
        qsizetype at = doc.sectionEnd(header);
        // With "[A]", "x=1", "", "[B]" the end is 3 and the loop steps back to 2, so the key goes
        // under "x=1". The bound keeps it below the header when the section holds only blank
        // lines.
        while (at > header + 1 && doc.lines[at - 1].trimmed().isEmpty())
            --at;
        doc.lines.insert(at, key.trimmed() + QLatin1Char('=') + value);
    }
    save(path_, doc, ownerOnly_);
}

void IniFile::addSection(const QString& section)
{
    checkSectionName(section);
    Content doc = loadForWrite(path_);
    // An existing section, whatever its case, means no write at all.
    if (doc.findSection(section) >= 0)
        return;
    appendSection(doc, section.trimmed());
    save(path_, doc, ownerOnly_);
}

// False, with nothing written, when the section or the key is absent; an unreadable or unwritable
// file throws instead.
bool IniFile::eraseKey(const QString& section, const QString& key)
{
    Content doc = loadForWrite(path_);
    const qsizetype header = doc.findSection(section);
    if (header < 0)
        return false;
    const qsizetype line = doc.findKey(header, key);
    if (line < 0)
        return false;
    doc.lines.removeAt(line);
    save(path_, doc, ownerOnly_);
    return true;
}

bool IniFile::eraseSection(const QString& section)
{
    Content doc = loadForWrite(path_);
    const qsizetype header = doc.findSection(section);
    if (header < 0)
        return false;
    // Removes the header and everything up to the next one. For "[A]", "x=1", "", "[B]" that is
    // three lines, and "[B]" becomes the first.
    doc.lines.remove(header, doc.sectionEnd(header) - header);
    save(path_, doc, ownerOnly_);
    return true;
}

} // namespace qv::platform
