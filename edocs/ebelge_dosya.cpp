/*
 * Fetches one rendering of an e-document from the integrator and stores it as a file.
 * belgeDosyasiIndir runs the steps in order: file name, folder, download, write; it stops at the
 * first one that comes back empty. An empty return value is the failure sign, and the steps that
 * take a `hata` pointer write to it only when they fail and accept null. No state is kept between
 * calls.
 */
#include "edocs/ebelge_dosya.h"

#include "edocs/entegrator.h"
#include "platform/paths.h"
#include "platform/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace qv::edocs {

namespace {
// A document number longer than this is cut: e-document numbers have 16
// characters, paper ones a few more.
constexpr int kAzamiAd = 64;
} // namespace

QString eFaturaKlasoru(QString* hata)
{
    const QString yol = qv::platform::resolvePath(QStringLiteral("eFatura"));
    // An existing folder is used as it is. A plain file of the same name makes both tests fail, so
    // the caller gets the error.
    if (QFileInfo(yol).isDir() || QDir().mkpath(yol))
        return yol;
    if (hata)
        *hata = QStringLiteral("eFatura klasörü oluşturulamadı: %1").arg(yol);
    return QString();
}

QString belgeUzantisi(const QString& tur)
{
    const QString t = tur.toUpper();
    if (t == QLatin1String("HTML") || t == QLatin1String("PDF") || t == QLatin1String("XML"))
        return t.toLower();
    return QString();
}

QString belgeDosyaAdi(const QString& uuid, const QString& belgeNo, const QString& tur)
{
    const QString uzanti = belgeUzantisi(tur);
    if (uzanti.isEmpty())
        return QString();
    // Anchored at both ends: a "$" would let a trailing newline through.
    static const QRegularExpression guid(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}")));
    QString ad;
    if (guid.match(uuid).hasMatch()) {
        ad = uuid;
    } else {
        // Without a canonical GUID the number is filtered character by character: "AB/2024 17"
        // with tur "pdf" becomes "AB202417.pdf". Dots and slashes drop out here.
        for (const QChar c : belgeNo) {
            if (c.isLetterOrNumber() || c == u'-' || c == u'_')
                ad += c;
            // The name grows by at most one character per round, so testing for equality is enough
            // to stop at the limit.
            if (ad.size() == kAzamiAd)
                break;
        }
    }
    if (ad.isEmpty())
        return QString();
    return ad + u'.' + uzanti;
}

QString klasoreYaz(const QString& klasor, const QString& ad, const QByteArray& veri, QString* hata)
{
    auto hatali = [hata](const QString& metin) {
        if (hata)
            *hata = metin;
        return QString();
    };
    // QDir::filePath returns an absolute name unchanged and keeps "..", so without this test the
    // file could land outside `klasor`.
    if (!qv::platform::isPlainFileName(ad))
        return hatali(QStringLiteral("Geçersiz dosya adı: %1").arg(ad));
    const QString yol = QDir(klasor).filePath(ad);
    QSaveFile dosya(yol);
    // The order matters: commit() puts the finished file in place only after a full write. On an
    // earlier failure the QSaveFile is destroyed uncommitted and the old file stays.
    if (!dosya.open(QIODevice::WriteOnly) || dosya.write(veri) != veri.size() || !dosya.commit())
        return hatali(QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(yol, dosya.errorString()));
    return yol;
}

QByteArray belgeIcerigi(IntegratorClient& servis, int appType, const QString& uuid, const QString& tur, QString* hata)
{
    QString neden;
    QByteArray veri;
    try {
        const std::unique_ptr<Sozlesme> cevap = servis.GetDocumentFile(appType, uuid, tur.toUpper());
        if (!cevap->mantiksal("IsSucceeded")) {
            neden = cevap->metin("Message_");
            if (neden.isEmpty())
                neden = QStringLiteral("Entegratör belge dosyasını vermedi.");
        } else {
            veri = cevap->bytes("DocumentFile");
            if (veri.isEmpty())
                neden = QStringLiteral("Servisten gelen belge dosyası boş.");
        }
    } catch (const std::exception& e) {
        neden = QStringLiteral("Servisten cevap alınamadı: ") + QString::fromUtf8(e.what());
    }
    // Each failing branch above leaves a text in `neden`, so an empty one means `veri` holds the
    // file.
    if (!neden.isEmpty()) {
        if (hata)
            *hata = neden;
        return QByteArray();
    }
    return veri;
}

BelgeDosyasi belgeDosyasiIndir(IntegratorClient& servis, int appType, const QString& uuid, const QString& tur,
                               const QString& belgeNo, const QString& klasor)
{
    BelgeDosyasi sonuc;
    // The name is settled before the folder is made or the service called, so a refused name costs
    // no download.
    const QString ad = belgeDosyaAdi(uuid, belgeNo, tur);
    if (ad.isEmpty()) {
        sonuc.hata = QStringLiteral("Belgenin ETTN'si ve numarası dosya adı olamıyor, dosya indirilmedi.");
        return sonuc;
    }
    QString hedef = klasor;
    if (hedef.isEmpty()) {
        hedef = eFaturaKlasoru(&sonuc.hata);
        if (hedef.isEmpty())
            return sonuc;
    }
    const QByteArray veri = belgeIcerigi(servis, appType, uuid, tur, &sonuc.hata);
    if (!veri.isEmpty())
        sonuc.yol = klasoreYaz(hedef, ad, veri, &sonuc.hata);
    return sonuc;
}

bool dosyayiAc(const QString& yol)
{
    return qv::platform::shell().openFile(yol);
}

} // namespace qv::edocs
