/*
 * Builds a minimal BIFF8 workbook in memory and wraps it in a compound file that can be saved to
 * disk. Small helpers append little-endian values to a byte array, and the workbook stream grows
 * from them record by record: first the globals with sheet list and shared strings, then one
 * substream per sheet. The container lays out header, FAT, directory and stream in a fixed order,
 * and the sector numbers written into it rely on that order.
 */
#include "tests/support/eskixls.h"
#include <QFile>

#include <algorithm>
#include <cstring>

namespace qv::test {

namespace {

// Low byte first whatever the host's order: 0x0809 goes in as 09 08.
void le16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}
void le32(QByteArray& b, quint32 v)
{
    le16(b, quint16(v & 0xFFFF));
    le16(b, quint16(v >> 16));
}
// Copies the host's own byte order, which matches the format on a little-endian machine.
void f64(QByteArray& b, double v)
{
    char raw[8];
    std::memcpy(raw, &v, 8);
    b.append(raw, 8);
}
void utf16(QByteArray& b, const QString& s)
{
    for (QChar c : s)
        le16(b, c.unicode());
}

// The length field has 16 bits and long data is not split into further records, so data must stay
// below 65536 bytes.
QByteArray biffRecord(quint16 type, const QByteArray& data)
{
    QByteArray r;
    le16(r, type);
    le16(r, quint16(data.size()));
    return r + data;
}

QByteArray bof(quint16 kind)
{
    QByteArray d;
    le16(d, 0x0600);
    le16(d, kind);
    le16(d, 0x0DBB);
    le16(d, 0x07CC);
    le32(d, 0);
    le32(d, 6);
    return biffRecord(0x0809, d);
}

} // namespace

QByteArray workbookStream(const QList<BiffSheet>& sheets)
{
    // Distinct texts in order of first use; a text cell stores its index in this list, so the list
    // must be complete before any cell is written.
    QStringList strings;
    for (const BiffSheet& s : sheets)
        for (const auto& v : s.values)
            if (v.value.typeId() == QMetaType::QString && !strings.contains(v.value.toString()))
                strings << v.value.toString();

    QByteArray globals = bof(0x0005);
    QByteArray codepage;
    le16(codepage, 1200);
    globals += biffRecord(0x0042, codepage);
    // The one cell format; every cell below refers to it by index 0.
    QByteArray xf(20, '\0');
    globals += biffRecord(0x00E0, xf);
    QList<qsizetype> offsetAt;
    for (const BiffSheet& s : sheets) {
        QByteArray d;
        // The sheet's position is the first field after the record's 4-byte type and length.
        offsetAt << globals.size() + 4;
        le32(d, 0); // patched below
        d.append('\0').append('\0');
        d.append(char(s.name.size())).append('\x01');
        utf16(d, s.name);
        globals += biffRecord(0x0085, d);
    }
    QByteArray sst;
    le32(sst, quint32(strings.size()));
    le32(sst, quint32(strings.size()));
    for (const QString& s : strings) {
        le16(sst, quint16(s.size()));
        sst.append('\x01');
        utf16(sst, s);
    }
    globals += biffRecord(0x00FC, sst);
    globals += biffRecord(0x000A, {});

    QByteArray stream = globals;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const quint32 at = quint32(stream.size());
        // The globals open the stream, so offsets noted in them still hold here; the sheet's start
        // goes in low byte first.
        for (int k = 0; k < 4; ++k)
            stream[offsetAt[i] + k] = char((at >> (8 * k)) & 0xFF);
        int rows = 0;
        int columns = 0;
        for (const auto& v : sheets[i].values) {
            // Cells count from 1, so the highest row is already the zero-based last row plus one
            // that the record wants: a cell in row 3 is stored as row 2 and gives 3 here.
            rows = std::max(rows, v.row);
            columns = std::max(columns, v.column);
        }
        stream += bof(0x0010);
        QByteArray dim;
        le32(dim, 0);
        le32(dim, quint32(rows));
        le16(dim, 0);
        le16(dim, quint16(columns));
        le16(dim, 0);
        stream += biffRecord(0x0200, dim);
        for (const auto& v : sheets[i].values) {
            QByteArray d;
            le16(d, quint16(v.row - 1));
            le16(d, quint16(v.column - 1));
            le16(d, 0);
            if (v.value.typeId() == QMetaType::QString) {
                le32(d, quint32(strings.indexOf(v.value.toString())));
                stream += biffRecord(0x00FD, d);
            } else if (v.rk) {
                // Bit 1 marks an integer held in the upper 30 bits: 5 becomes 20 | 2 = 22.
                le32(d, quint32(v.value.toInt()) << 2 | 0x02);
                stream += biffRecord(0x027E, d);
            } else {
                f64(d, v.value.toDouble());
                stream += biffRecord(0x0203, d);
            }
        }
        stream += biffRecord(0x000A, {});
    }
    return stream;
}

// One stream, "Workbook", in a version 3 compound file; kept at 4096 bytes or
// more so it lives in ordinary sectors.
QByteArray compoundFile(QByteArray stream)
{
    const quint32 size = quint32(stream.size());
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    if (stream.size() % 512)
        stream.append(QByteArray(512 - stream.size() % 512, '\0'));
    const quint32 streamSectors = quint32(stream.size() / 512);
    constexpr quint32 kEnd = 0xFFFFFFFE;
    constexpr quint32 kFree = 0xFFFFFFFF;

    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    le16(header, 0x003E);
    le16(header, 0x0003);
    le16(header, 0xFFFE);
    le16(header, 0x0009);
    le16(header, 0x0006);
    header.append(QByteArray(6, '\0'));
    le32(header, 0);     // directory sectors (version 3: 0)
    le32(header, 1);     // FAT sectors
    le32(header, 1);     // first directory sector
    le32(header, 0);     // transaction
    le32(header, 4096);  // mini stream cutoff
    le32(header, kEnd);  // first mini FAT sector
    le32(header, 0);
    le32(header, kEnd);  // first DIFAT sector
    le32(header, 0);
    le32(header, 0);     // the FAT is sector 0
    // The rest of the header lists further FAT sectors; there are none, as the single one has 128
    // entries and so covers at most 126 stream sectors.
    while (header.size() < 512)
        le32(header, kFree);

    QByteArray fat;
    // Sector 0 is the FAT itself, sector 1 the directory, and the stream runs from sector 2. With
    // 8 stream sectors the entries from 2 on read 3 to 9, then the end mark.
    le32(fat, 0xFFFFFFFD);
    le32(fat, kEnd);
    for (quint32 i = 0; i < streamSectors; ++i)
        le32(fat, i + 1 < streamSectors ? 2 + i + 1 : kEnd);
    while (fat.size() < 512)
        le32(fat, kFree);

    // Each entry is 128 bytes, four to a sector. The name's length counts bytes with the closing
    // zero: "Workbook" gives (8 + 1) * 2 = 18.
    auto entry = [](const QString& name, quint8 type, quint32 child, quint32 start, quint32 length) {
        QByteArray e;
        utf16(e, name);
        e.append(QByteArray(64 - e.size(), '\0'));
        le16(e, quint16(name.isEmpty() ? 0 : (name.size() + 1) * 2));
        e.append(char(type)).append('\x01');
        le32(e, kFree);
        le32(e, kFree);
        le32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        le32(e, start);
        le32(e, length);
        le32(e, 0);
        return e;
    };
    QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0)
                           + entry(QStringLiteral("Workbook"), 2, kFree, 2, size);
    while (directory.size() < 512)
        directory += entry(QString(), 0, kFree, 0, 0);
    return header + fat + directory + stream;
}

// If the file cannot be opened, nothing is written and the caller is not told.
void writeXls(const QString& path, const QList<BiffSheet::Value>& values)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(compoundFile(workbookStream({BiffSheet{QStringLiteral("Sayfa1"), values}})));
}

} // namespace qv::test
