/*
 * Checks how a downloaded document file gets its name and place on disk, and how state codes turn
 * into texts. The fixture makes a temporary folder the root, puts the program folder one level
 * below it and points a client at a fake integrator service. A download test first scripts the
 * reply, then calls belgeDosyasiIndir, and afterwards looks at the returned result, the files on
 * disk and the requests the service received. The name and state tests are plain tables that need
 * no service.
 */
#include "edocs/ebelge_dosya.h"
#include "edocs/ebelge_durum.h"
#include "edocs/entegrator.h"
#include "platform/paths.h"
#include "tests/edocs/altin.h"
#include "tests/edocs/gonderim_yardim.h"
#include "tests/edocs/sahte_entegrator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace qv::edocs;
using qv::test::SahteEntegrator;

// In canonical form with hyphens, so the file takes this id as its name unchanged, here kEttn plus
// ".pdf".
const QString kEttn = QStringLiteral("6f1c1a52-3c1d-4c55-9a53-2f0e8b7d4a10");

class EBelgeDosya : public ::testing::Test {
protected:
    EBelgeDosya()
    {
        // The program folder sits one level down, so a name that climbed
        // out of eFatura would land in the temporary folder, where the
        // test looks for it.
        QDir(kok.path()).mkpath(QStringLiteral("program"));
        program = QDir(kok.path()).filePath(QStringLiteral("program"));
        qv::platform::setProgramFolder(program);
    }
    // The program folder is a process-wide setting, so it is put back before kok removes the
    // directory it points to.
    ~EBelgeDosya() override { qv::platform::setProgramFolder(QString()); }

    IntegratorClient istemci() const
    {
        EntegratorAyarlari a;
        a.adres = sahte.adres();
        a.duzHttp = true;
        a.baglantiSuresi = 5;
        a.cevapSuresi = 10;
        return IntegratorClient(a, QStringLiteral("jeton-1"));
    }

    // Takes the raw bytes and encodes them itself, so callers pass the content a file should end
    // up with. Empty content gives an empty DocumentFile element. The message goes in unescaped
    // and has to be valid XML text.
    void dosyaCevabi(const QByteArray& icerik, bool basarili = true, const QByteArray& mesaj = {})
    {
        sahte.cevapla(QStringLiteral("GetDocumentFile"),
                      "<GetDocumentFileResult " + qv::test::kHs + "><a:IsSucceeded>" + (basarili ? "true" : "false")
                          + "</a:IsSucceeded><a:Message>" + mesaj + "</a:Message><a:DocumentFile>"
                          + icerik.toBase64() + "</a:DocumentFile></GetDocumentFileResult>");
    }

    // Every file under the temporary folder, relative to it.
    QStringList dosyalar() const
    {
        // Hidden files are included so that a name starting with a dot is seen too. The iterator
        // gives no fixed order, hence the sort before comparing.
        QStringList l;
        QDirIterator it(kok.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            l << QDir(kok.path()).relativeFilePath(it.next());
        l.sort();
        return l;
    }

    QTemporaryDir kok;
    QString program;
    SahteEntegrator sahte;
};

// A canonical GUID wins and keeps its letter case. Otherwise the number is used, stripped to
// letters, digits, hyphens and underscores: "C:\Windows\win.ini" becomes "CWindowswinini". The
// type gives the lower-case extension, and an unknown type or a number with nothing left gives an
// empty name.
TEST(EBelgeDosyaAdi, NamesComeFromAGuidOrACleanedNumberOnly)
{
    const struct {
        const char* uuid;
        const char* no;
        const char* tur;
        const char* ad;
    } durumlar[] = {
        {"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", "ABC2024000000001", "HTML", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0.html"},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", "", "pdf", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0.pdf"},
        // Not a canonical GUID: the number names the file.
        {"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}", "ABC2024000000001", "XML", "ABC2024000000001.xml"},
        {"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0\n", "ABC-1_2", "XML", "ABC-1_2.xml"},
        {"0F1E2D3C4B5A69788796A5B4C3D2E1F0", "", "XML", ""},
        {"../../0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", "../../x", "HTML", "x.html"},
        {"/etc/passwd", "/etc/passwd", "PDF", "etcpasswd.pdf"},
        {"..", "..", "HTML", ""},
        {"", "C:\\Windows\\win.ini", "HTML", "CWindowswinini.html"},
        {"", "A B\tC*?<>|\"'", "XML", "ABC.xml"},
        {"", "", "HTML", ""},
        {"", "ŞİRKET-1", "HTML", "ŞİRKET-1.html"},
        {"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", "", "EXE", ""},
        {"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", "", "../HTML", ""},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(belgeDosyaAdi(QString::fromUtf8(d.uuid), QString::fromUtf8(d.no), QString::fromLatin1(d.tur)),
                  QString::fromUtf8(d.ad))
            << d.uuid << " / " << d.no;

    // A NUL inside and a very long number.
    const QString nul = QStringLiteral("AB") + QChar(0) + QStringLiteral("/../CD");
    // Neither argument is a GUID, so the number is cleaned: the NUL, the slashes and the dots go,
    // and "AB" and "CD" close up.
    EXPECT_EQ(belgeDosyaAdi(nul, nul, QStringLiteral("XML")), QStringLiteral("ABCD.xml"));
    // The name is cut to 64 characters before the extension is added, so 5000 nines end as 64
    // nines and ".xml".
    const QString uzun = belgeDosyaAdi(QString(), QString(5000, u'9'), QStringLiteral("XML"));
    EXPECT_EQ(uzun, QString(64, u'9') + QStringLiteral(".xml"));
}

// A download asks GetDocumentFile as the golden request says and writes the
// decoded bytes under eFatura, made when missing; a second one overwrites.
TEST_F(EBelgeDosya, ADownloadWritesTheDecodedBytesIntoTheFolder)
{
    // The length is given because the literal holds a NUL; without it the array would end after 9
    // of the 21 bytes. The CR LF and the bytes that are not UTF-8 would show up a write that
    // treated the content as text.
    QByteArray pdf("%PDF-1.4\n\0\xff\xfe binary\r\n", 21);
    dosyaCevabi(pdf);
    IntegratorClient c = istemci();
    // Both an id and a number are passed; the path expected below shows that the GUID names the
    // file.
    const BelgeDosyasi d = belgeDosyasiIndir(c, 2, kEttn, QStringLiteral("PDF"), QStringLiteral("ABC2024000000001"));
    ASSERT_TRUE(d.basarili()) << d.hata.toStdString();
    EXPECT_EQ(d.yol, QDir(program).filePath(QStringLiteral("eFatura/") + kEttn + QStringLiteral(".pdf")));
    QFile f(d.yol);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pdf);
    // The same QFile is opened again below, and open() fails on one that is still open.
    f.close();
    const auto istekler = sahte.istekler();
    ASSERT_EQ(istekler.size(), 1);
    qv::test::altinlaKarsilastir("GetDocumentFile", istekler[0].govde);

    // Shorter than the first content, 6 bytes against 21, so a tail of the old file would show if
    // it were not truncated.
    dosyaCevabi("ikinci");
    ASSERT_TRUE(belgeDosyasiIndir(c, 2, kEttn, QStringLiteral("PDF")).basarili());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ikinci"));
    // One entry in the whole tree: the second download reused the name and left no temporary file
    // behind.
    EXPECT_EQ(dosyalar(), QStringList{QStringLiteral("program/eFatura/") + kEttn + QStringLiteral(".pdf")});
}

// Whatever id the data or the service gives, the file lands in eFatura or
// nowhere.
TEST_F(EBelgeDosya, HostileIdsNeverLeaveTheFolder)
{
    dosyaCevabi("<html/>");
    IntegratorClient c = istemci();
    const QString nul = QStringLiteral("..") + QChar(0) + QStringLiteral("/x");
    const QString disari = QDir(kok.path()).filePath(QStringLiteral("disari"));
    // As numbers these clean to "x", "disari", the letters of an absolute path, "x" again, 64
    // times "a", and nothing.
    const QString ids[] = {QStringLiteral("../../x"), QStringLiteral("../disari"), disari, nul,
                           QString(4096, u'a') + QStringLiteral("/../../y"), QStringLiteral("..")};
    for (const QString& id : ids) {
        // The id goes in both as the GUID and as the number, so the fallback meets the same
        // hostile text.
        const BelgeDosyasi d = belgeDosyasiIndir(c, 2, id, QStringLiteral("HTML"), id);
        if (d.basarili())
            EXPECT_EQ(QFileInfo(d.yol).absolutePath(), QDir(program).filePath(QStringLiteral("eFatura")));
        else
            EXPECT_FALSE(d.hata.isEmpty());
    }
    // The returned path alone could not show a stray file, so the tree is walked from one level
    // above the program folder.
    for (const QString& f : dosyalar())
        EXPECT_TRUE(f.startsWith(QStringLiteral("program/eFatura/"))) << f.toStdString();
    // ".." alone names nothing: refused before asking the service.
    EXPECT_EQ(sahte.istekler().size(), 5);
}

TEST_F(EBelgeDosya, ARefusalOrAFailedCallWritesNothingAndSaysWhy)
{
    IntegratorClient c = istemci();
    // The refused reply still carries file bytes; a download that ignored IsSucceeded would write
    // "eski".
    dosyaCevabi("eski", false, "Belge bulunamadı");
    BelgeDosyasi d = belgeDosyasiIndir(c, 3, kEttn, QStringLiteral("XML"));
    EXPECT_FALSE(d.basarili());
    EXPECT_EQ(d.hata, QStringLiteral("Belge bulunamadı"));

    // A reply marked successful but with no content is a failure too, with a text of its own.
    dosyaCevabi("");
    d = belgeDosyasiIndir(c, 3, kEttn, QStringLiteral("XML"));
    EXPECT_EQ(d.hata, QStringLiteral("Servisten gelen belge dosyası boş."));

    // From here the service answers with a SOAP fault instead of the scripted reply.
    sahte.kip(SahteEntegrator::Kip::Fault);
    sahte.faultMetni("Yetkisiz erişim");
    d = belgeDosyasiIndir(c, 3, kEttn, QStringLiteral("XML"));
    EXPECT_FALSE(d.basarili());
    EXPECT_TRUE(d.hata.contains(QStringLiteral("Yetkisiz erişim"))) << d.hata.toStdString();
    // Checked once after the three failures, since a file left by one of them would still be
    // there.
    EXPECT_TRUE(dosyalar().isEmpty());
}

// One code is read through two separate tables, so 3 is "Gelen eFatura Aktarım" as a sending state
// and "Kuyrukta" as a document state. A code without a text is shown as its number, as 19 is in
// both.
TEST(EBelgeDurum, CodesReadAsTheirTexts)
{
    const struct {
        // A variant because the column can be null: a null sending state reads like 0, while a
        // null document state reads as empty.
        QVariant kod;
        const char* gonderim;
        const char* belge;
    } durumlar[] = {
        {QVariant(), "GIB'e Gönderilecek", ""},
        {0, "GIB'e Gönderilecek", "Taslak"},
        {1, "GIB'e Gönderildi", "Test"},
        {3, "Gelen eFatura Aktarım", "Kuyrukta"},
        {8, "8", "Cevap Bekliyor"},
        {18, "18", "İtiraz Edildi"},
        {19, "19", "19"},
        {1163, "GÖNDERİLEN ZARF SİSTEMDE DAHA ÖNCE KAYITLI OLAN BİR FATURAYI İÇERMEKTEDİR", "1163"},
        {1300, "BAŞARIYLA TAMAMLANDI", "1300"},
        {10000, "KUYRUKTA", "10000"},
        {14000, "DÖKÜMAN İMZALANDI", "14000"},
        {-1, "-1", "-1"},
    };
    for (const auto& d : durumlar) {
        EXPECT_EQ(gonderimDurumuMetni(d.kod), QString::fromUtf8(d.gonderim)) << d.kod.toString().toStdString();
        EXPECT_EQ(belgeDurumuMetni(d.kod), QString::fromUtf8(d.belge)) << d.kod.toString().toStdString();
    }
}

} // namespace
