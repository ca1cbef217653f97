/*
 * Shared steps for sending an e-document: reading fields, filling the request's options, giving
 * the document a UUID, asking the integrator and applying its answer to record and window. The
 * record is changed through DataSet edits that no function here posts, so saving is left to the
 * caller. Failed conversions and preview writes are thrown as std::runtime_error with UTF-8 text,
 * and nothing is caught here. Previews go to files in the program folder, and each new one first
 * clears out the old ones.
 */
#include "edocs/ebelge_gonderim.h"

#include "data/dataset.h"
#include "edocs/entegrator.h"
#include "edocs/evrakno_sec.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "shell/datamodule.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include <stdexcept>

using qv::data::DataSet;

namespace qv::edocs::gonderim {

// The check box is read once, here, so a later click doesn't change the result. `iptal` is
// captured as a bare pointer and must outlive the returned object. `gibSorgu` may be empty;
// gibListeliyor tests it before calling.
EBelgePenceresi pencere(QWidget* w, const QAbstractButton* hatali, QAbstractButton* iptal,
                        std::function<void(const QString& vkn)> gibSorgu)
{
    EBelgePenceresi p;
    p.pencere = w;
    p.hataliGonder = hatali->isChecked();
    p.gibSorgu = std::move(gibSorgu);
    p.gonderildi = [iptal] { iptal->setEnabled(false); };
    return p;
}

QString metin(DataSet* ds, const char* kolon)
{
    return ds->value(QString::fromLatin1(kolon)).toString();
}

qv::data::Numeric sayi(DataSet* ds, const char* kolon)
{
    return ds->fieldByName(QString::fromLatin1(kolon)).asNumeric();
}

void duzenle(DataSet* ds)
{
    if (!ds->isEditing())
        ds->edit();
}

// Never returns normally; tamsayi relies on this to return `n` only after a successful conversion.
void donusumHatasi(const QString& deger, const char* tur)
{
    throw std::runtime_error(QStringLiteral("'%1' geçerli bir %2 değil.").arg(deger, QString::fromUtf8(tur)).toStdString());
}

int tamsayi(DataSet* ds, const char* kolon)
{
    bool ok = false;
    // Empty text fails the conversion as well, so a null column raises the error instead of
    // counting as 0.
    const int n = metin(ds, kolon).toInt(&ok);
    if (!ok)
        donusumHatasi(metin(ds, kolon), "tamsayı");
    return n;
}

void mesaj(const QString& metin)
{
    qv::platform::dialogs().info(metin, qv::platform::applicationTitle(), qv::platform::MessageIcon::None);
}

SonBelgeNo sonBelgeNo(const Sozlesme& cevap)
{
    SonBelgeNo son{cevap.metin("InvoiceId"), {}};
    // Success needs both the flag and a number that isn't blank. Otherwise `no` is cleared and
    // `hata` filled, so exactly one of the two carries text.
    if (cevap.mantiksal("IsSucceeded") && !son.no.trimmed().isEmpty())
        return son;
    son.no.clear();
    son.hata = cevap.metin("Message_").trimmed();
    if (son.hata.isEmpty())
        son.hata = QStringLiteral("Entegratör son belge numarasını bildirmedi; evrak numarası verilemedi.");
    return son;
}

void girdiSecenekleri(Sozlesme& girdi, const char* kaynakKolonu, bool hatali, bool onizleme)
{
    DataSet* tanim = Frm_DataModule->Tbl_EfTanim;
    girdi.set("SourceUrn", tanim->isEmpty() ? QString() : metin(tanim, kaynakKolonu))
        .set("IsDraft", false)
        .set("IsDraftSend", false)
        .set("LocalId", QString())
        .set("UpdateDocument", hatali);
    if (onizleme)
        girdi.set("IsPreview", true);
}

// An existing UUID is kept, so calling this again for the same document doesn't change its
// identity. A new one is upper case without braces, a form belgeDosyaAdi accepts as a file name.
void uuidVer(DataSet* ds, const char* kolon)
{
    if (!metin(ds, kolon).isEmpty())
        return;
    duzenle(ds);
    ds->fieldByName(QString::fromLatin1(kolon))
        .setValue(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

bool gibListeliyor(IntegratorClient& servis, int appType, const QString& vkn, const EBelgePenceresi& pencere,
                   const QString& mesaj)
{
    const auto liste = servis.GetGibUserList(appType, QStringLiteral("PK"), vkn);
    if (liste->liste("gibUserLists").empty())
        return false;
    if (pencere.gibSorgu)
        pencere.gibSorgu(vkn);
    // The parameter `mesaj` hides the function of that name here, hence the direct call to the
    // dialogs.
    qv::platform::dialogs().info(mesaj, QStringLiteral("Bilgi"));
    return true;
}

namespace {

const QRegularExpression& onizlemeAdi()
{
    static const QRegularExpression r(
        QStringLiteral("^(irs_)?onizleme-[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\.html$"));
    return r;
}

// The preview opened with the desktop's handler.
void onizlemeAc(const QString& html, const QString& onEk)
{
    qv::platform::shell().openFile(onizlemeYaz(html, onEk, qv::platform::programFolder()));
}

} // namespace

void cevabiIsle(const Sozlesme& sonuc, DataSet* belge, int deger, const char* durumKolonu,
                const QString& onizlemeOnEki, const EBelgePenceresi& pencere)
{
    const bool basarili = sonuc.mantiksal("IsSucceeded");
    // A preview (1) leaves the record untouched. For other values success sets the state column to
    // 1, and failure empties EVRAK_NO so that the refused number doesn't stay on the document.
    if (deger == 1) {
        onizlemeAc(sonuc.metin("HtmlContent"), onizlemeOnEki);
    } else {
        duzenle(belge);
        if (basarili)
            belge->fieldByName(QString::fromLatin1(durumKolonu)).setValue(1);
        else
            belge->fieldByName(QStringLiteral("EVRAK_NO")).clear();
    }
    mesaj(sonuc.metin("Message_"));
    // Only `deger` 0 with a successful answer runs the callback, which in a window built by
    // pencere() disables the `iptal` button.
    if (basarili && deger == 0 && pencere.gonderildi)
        pencere.gonderildi();
}

QString onizlemeYaz(QString html, const QString& onEk, const QString& klasor)
{
    // Each preview has a file of its own, so that two never write over each
    // other; the old ones would otherwise pile up in the program folder.
    eskiOnizlemeleriSil(klasor, QDateTime::currentDateTime().addDays(-1));
    // The file is written as UTF-8 below, so an encoding declared as utf-16 has to change with it,
    // or a browser could misread the page.
    html.replace(QStringLiteral("utf-16"), QStringLiteral("utf-8"), Qt::CaseInsensitive);
    const QString ad = QStringLiteral("%1-%2.html").arg(onEk, QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QString yol = QDir(klasor).filePath(ad);
    QFile dosya(yol);
    if (!dosya.open(QIODevice::WriteOnly | QIODevice::Truncate) || dosya.write(html.toUtf8()) < 0)
        throw std::runtime_error(QStringLiteral("Önizleme dosyası yazılamadı: %1").arg(yol).toStdString());
    return yol;
}

void eskiOnizlemeleriSil(const QString& klasor, const QDateTime& sinir)
{
    const QFileInfoList dosyalar =
        QDir(klasor).entryInfoList({QStringLiteral("*onizleme-*.html")}, QDir::Files | QDir::NoDotAndDotDot);
    // The wildcard only narrows the listing; the full pattern decides. "onizleme-notlar.html"
    // passes the first but has no UUID, so it stays. A new prefix for onizlemeYaz must also be
    // added to onizlemeAdi, or its files are never removed.
    for (const QFileInfo& f : dosyalar)
        if (onizlemeAdi().match(f.fileName()).hasMatch() && f.lastModified() < sinir)
            QFile::remove(f.absoluteFilePath());
}

} // namespace qv::edocs::gonderim
