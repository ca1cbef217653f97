/*
 * Refreshes the e-document states of the invoice and waybill lists, and fetches the current row's
 * rendering to open or save it. The two families differ only in an EBelgeSatirTanimi of column
 * names, codes and a kind function, so each action is written once and the registration at the end
 * pairs it with a list. A refresh runs in three stages that must keep their order: collect the
 * rows in memory, ask the service group by group, then write the changed states in one
 * transaction. The actions turn service exceptions into the same error text as a refusal and show
 * it as a warning.
 */
#include "documents/ebelge_liste_kancalari.h"

#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "documents/fatura_liste.h"
#include "documents/irsaliye_liste.h"
#include "edocs/ebelge_dosya.h"
#include "edocs/ef_tanim.h"
#include "edocs/entegrator.h"
#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "shell/datamodule.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>

#include <optional>
#include <vector>

using qv::data::DataSet;
using qv::edocs::IntegratorClient;
using qv::edocs::Sozlesme;

namespace {

// A list's documents asked of the service per call: few calls for a long
// list, and a request that stays small.
constexpr int kGrupBoyu = 100;

// Compared as trimmed text, so a padded "1 " still gives 2. Null, blank and other values give 0,
// which the refresh leaves out.
int faturaAppType(const QVariant& tip)
{
    const QString t = tip.toString().trimmed();
    if (t == QLatin1String("1"))
        return 2; // sent e-invoices
    if (t == QLatin1String("3"))
        return 3; // e-archive invoices
    return 0;
}

// The column's value is not looked at; in the refresh, rows where it is null have been dropped
// before this is called.
int irsaliyeAppType(const QVariant&)
{
    return 5;
}

// Keeps "no value stored" apart from a stored 0, a difference that degisti relies on.
bool bos(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// One row on its way through the refresh: durum and status are what the list held, the optional
// pair what the service said. The pair stays empty for a row the answer leaves out, and an empty
// value is never written over a stored one.
struct Sorulan {
    qint64 id = 0;
    QString uuid;
    QVariant durum;
    QVariant status;
    std::optional<int> yeniDurum;
    std::optional<int> yeniStatus;
};

void cevabiOku(const Sozlesme& belge, Sorulan& s)
{
    // A state the answer does not carry is kept: reading it as 0 would put
    // a sent document back among those to be sent.
    if (belge.atandi("EnvelopeStatus"))
        s.yeniDurum = int(belge.tamsayi("EnvelopeStatus"));
    // Read independently of the envelope state: an answer carrying only Status leaves yeniDurum
    // empty, and the update then keeps that column.
    if (belge.atandi("Status"))
        s.yeniStatus = int(belge.tamsayi("Status"));
}

// An empty new value is no change. Stored 3 and answered 3 is no change either, while stored null
// and answered 0 is one, although toInt would read both as 0.
bool degisti(const QVariant& eski, const std::optional<int>& yeni)
{
    return yeni && (bos(eski) || eski.toInt() != *yeni);
}

void uyar(const QString& metin)
{
    qv::platform::dialogs().warning(metin, QStringLiteral("Uyarı"));
}

// The current row's document as the service knows it.
struct SatirBelgesi {
    int appType = 0;
    QString uuid;
    QString no;
};

// Reads the list's current row, unlike the refresh, which goes through the rows by index.
SatirBelgesi satirBelgesi(DataSet* liste, const EBelgeSatirTanimi& t)
{
    return {t.appType(liste->value(QString::fromLatin1(t.tipKolonu))),
            liste->value(QString::fromLatin1(t.uuidKolonu)).toString().trimmed(),
            liste->value(QStringLiteral("EVRAK_NO")).toString()};
}

// A failed connection, a missing column and a refused answer all end up in s.hata, so the one test
// below decides between the two messages.
void durumGuncelle(DataSet* liste, const EBelgeSatirTanimi& t)
{
    GibDurumSonucu s;
    try {
        const std::unique_ptr<IntegratorClient> servis = Servis_Baglan();
        s = Gib_Durum_Guncelle(liste, t, *servis);
    } catch (const std::exception& e) {
        s.hata = QString::fromUtf8(e.what());
    }
    if (s.hata.isEmpty())
        qv::platform::dialogs().info(QStringLiteral("Güncelleme Tamamlandı."), QStringLiteral("Bilgi"));
    else
        uyar(s.hata);
}

// "Göster": the rendering kept in the eFatura folder and opened.
void dosyaGoster(DataSet* liste, const EBelgeSatirTanimi& t, const QString& tur)
{
    const SatirBelgesi b = satirBelgesi(liste, t);
    qv::edocs::BelgeDosyasi d;
    try {
        // The client is a temporary that lives to the end of this statement, so it outlasts the
        // download it is used for.
        d = qv::edocs::belgeDosyasiIndir(*Servis_Baglan(), b.appType, b.uuid, tur, b.no);
    } catch (const std::exception& e) {
        d.hata = QString::fromUtf8(e.what());
    }
    if (!d.basarili())
        uyar(d.hata);
    else if (!qv::edocs::dosyayiAc(d.yol))
        uyar(QStringLiteral("Dosya açılamadı: %1").arg(d.yol));
}

// "indir": the rendering saved where the user says, under the document's
// number by default.
void dosyaIndir(DataSet* liste, const EBelgeSatirTanimi& t, const QString& tur)
{
    const SatirBelgesi b = satirBelgesi(liste, t);
    QString hata;
    QByteArray veri;
    try {
        // The content is fetched before the user is asked for a place, so a failed download never
        // opens the save dialog.
        veri = qv::edocs::belgeIcerigi(*Servis_Baglan(), b.appType, b.uuid, tur, &hata);
    } catch (const std::exception& e) {
        hata = QString::fromUtf8(e.what());
    }
    // Empty content is the sign of failure; the reason came either through the pointer or from the
    // catch above.
    if (veri.isEmpty()) {
        uyar(hata);
        return;
    }
    const QString uzanti = qv::edocs::belgeUzantisi(tur);
    const bool pdf = uzanti == QLatin1String("pdf");
    QString oneri = qv::edocs::belgeDosyaAdi(QString(), b.no, tur);
    // Takes the extension and its dot off the suggestion: "pdf" has 3 characters, so 4 are cut.
    // The dialog is given the extension separately.
    oneri.chop(uzanti.size() + 1);
    QString yol = qv::platform::choosers().saveFileName(
        pdf ? QStringLiteral("PDF indir") : QStringLiteral("XML indir"), uzanti,
        pdf ? QStringLiteral("PDF Belgesi (*.pdf)|*.pdf") : QStringLiteral("XML Belgesi (*.xml)|*.xml"), oneri);
    // An empty path means the dialog was cancelled: nothing is written and no warning is shown.
    if (yol.isEmpty())
        return;
    // The dialog may have put the extension on already.
    if (!yol.endsWith(u'.' + uzanti, Qt::CaseInsensitive))
        yol += u'.' + uzanti;
    // klasoreYaz wants folder and name apart, and an empty return from it means the write failed.
    const QFileInfo hedef(yol);
    if (qv::edocs::klasoreYaz(hedef.absolutePath(), hedef.fileName(), veri, &hata).isEmpty())
        uyar(hata);
}

} // namespace

// Of the kinds the invoice window names, the purchase 70 and the sales return 75 are missing here,
// so the refresh passes them over. The table is built on the first call and shared from then on.
const EBelgeSatirTanimi& Fatura_EBelge_Tanimi()
{
    static const EBelgeSatirTanimi t{"FATURA",     "EF_FATURA_TIPI", "EF_UUID", "EF_GONDERIM_DURUM",
                                     "EF_STATUS",  {71, 74, 80, 81}, {14000, 1300}, &faturaAppType};
    return t;
}

// Only 1300 is final for waybills: one standing at 14000 is asked about again, where an invoice
// would not be.
const EBelgeSatirTanimi& Irsaliye_EBelge_Tanimi()
{
    static const EBelgeSatirTanimi t{"IRSALIYE", "EIRS_TIPI", "EIRS_UUID", "EI_GONDERIM_DURUM",
                                     "EIRS_STATUS", {51, 54},  {1300},      &irsaliyeAppType};
    return t;
}

// A list without the needed columns throws, while service and write failures come back in hata; a
// caller has to handle both.
GibDurumSonucu Gib_Durum_Guncelle(DataSet* liste, const EBelgeSatirTanimi& t, IntegratorClient& servis)
{
    GibDurumSonucu sonuc;
    const auto kolon = [liste](const char* ad) { return liste->fieldIndex(QString::fromLatin1(ad)); };
    const int iId = kolon("ID"), iTipi = kolon("TIPI"), iTip = kolon(t.tipKolonu), iUuid = kolon(t.uuidKolonu),
              iDurum = kolon(t.durumKolonu), iStatus = kolon(t.statusKolonu);
    // A missing column has a negative index, so one of them is enough to pull the minimum below 0.
    // This is settled before the service is called.
    if (std::min({iId, iTipi, iTip, iUuid, iDurum, iStatus}) < 0)
        throw std::logic_error("Gib_Durum_Guncelle: listede e-belge kolonları yok");

    // The documents that were sent and may have moved on, by service kind.
    liste->recordCount();
    // Keyed by service kind because GetDocumentListGUID takes a single kind for all the UUIDs of a
    // call.
    QMap<int, std::vector<Sorulan>> gruplar;
    for (int r = 0; r < liste->fetchedCount(); ++r) {
        const QVariant tip = liste->valueAt(r, iTip);
        if (bos(tip) || !t.gidenTurler.contains(liste->valueAt(r, iTipi).toInt()))
            continue;
        const QVariant durum = liste->valueAt(r, iDurum);
        // Null counts as 0, not sent yet, and is skipped like a final state. An invoice at 1300 is
        // skipped too; one at 1000 is asked about.
        const int d = bos(durum) ? 0 : durum.toInt();
        if (d == 0 || t.sonDurumlar.contains(d))
            continue;
        const int appType = t.appType(tip);
        const QString uuid = liste->valueAt(r, iUuid).toString().trimmed();
        // Without a kind there is no call to put the row in, and without a UUID no answer could be
        // matched to it.
        if (appType == 0 || uuid.isEmpty())
            continue;
        gruplar[appType].push_back({liste->valueAt(r, iId).toLongLong(), uuid, durum, liste->valueAt(r, iStatus), {}, {}});
    }

    // Every answer first: a refusal part way writes nothing.
    try {
        for (auto it = gruplar.begin(); it != gruplar.end(); ++it) {
            std::vector<Sorulan>& satirlar = it.value();
            for (size_t bas = 0; bas < satirlar.size(); bas += kGrupBoyu) {
                // The last group may be short: 250 documents go as 0-99, 100-199 and 200-249.
                const size_t son = std::min(satirlar.size(), bas + kGrupBoyu);
                QStringList uuidler;
                for (size_t i = bas; i < son; ++i)
                    uuidler << satirlar[i].uuid;
                const std::unique_ptr<Sozlesme> cevap = servis.GetDocumentListGUID(it.key(), uuidler);
                if (!cevap->mantiksal("IsSucceeded")) {
                    sonuc.hata = cevap->metin("Message_");
                    if (sonuc.hata.isEmpty())
                        sonuc.hata = QStringLiteral("Entegratör belge durumlarını vermedi.");
                    // Answers of earlier groups are only in memory at this point, so returning
                    // here discards them and leaves the database untouched.
                    return sonuc;
                }
                sonuc.sorulan += int(son - bas);
                // Each answer goes to the document of its UUID; one that
                // names none can only be the one asked alone.
                const auto& belgeler = cevap->liste("documents");
                // Upper case on both sides makes the match ignore case, and the first of several
                // answers with the same UUID wins. The pointers belong to cevap and are valid only
                // within this round of the loop.
                QHash<QString, const Sozlesme*> uuidIle;
                for (const auto& b : belgeler) {
                    const QString u = b->metin("UUID").trimmed().toUpper();
                    if (!uuidIle.contains(u))
                        uuidIle.insert(u, b.get());
                }
                for (size_t i = bas; i < son; ++i) {
                    const Sozlesme* b = uuidIle.value(satirlar[i].uuid.toUpper());
                    if (!b && son - bas == 1 && !belgeler.empty() && belgeler.front()->metin("UUID").trimmed().isEmpty())
                        b = belgeler.front().get();
                    if (b)
                        cevabiOku(*b, satirlar[i]);
                }
            }
        }
    } catch (const std::exception& e) {
        sonuc.hata = QStringLiteral("Servisten cevap alınamadı: ") + QString::fromUtf8(e.what());
        sonuc.sorulan = 0;
        return sonuc;
    }

    // The states written together, in a transaction of their own.
    TFrm_DataModule* dm = Frm_DataModule;
    // Declared outside the try so that the catch below can still roll it back.
    qv::data::Transaction tr(dm->IBDatabase);
    try {
        qv::data::Statement st(dm->IBDatabase, &tr);
        // A null parameter makes coalesce fall back to the column itself, so with DURUM null and
        // STATUS 4 only the document state changes. The casts give the bare parameters a type.
        st.setSql(QStringLiteral("update %1 set %2 = coalesce(cast(:DURUM as integer), %2), "
                                 "%3 = coalesce(cast(:STATUS as integer), %3) where ID = :ID")
                      .arg(QString::fromLatin1(t.tablo), QString::fromLatin1(t.durumKolonu),
                           QString::fromLatin1(t.statusKolonu)));
        // An empty optional becomes a null parameter, which the statement reads as "keep".
        const auto deger = [](const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(); };
        for (const std::vector<Sorulan>& satirlar : std::as_const(gruplar)) {
            for (const Sorulan& s : satirlar) {
                // A row is written when either state differs; rows with both unchanged cost no
                // update and are not counted in degisen.
                if (!degisti(s.durum, s.yeniDurum) && !degisti(s.status, s.yeniStatus))
                    continue;
                // The statement is reused, so all three parameters are set on every round, nulls
                // included; otherwise the previous row's value would be written into this one.
                st.setParam(QStringLiteral("DURUM"), deger(s.yeniDurum));
                st.setParam(QStringLiteral("STATUS"), deger(s.yeniStatus));
                st.setParam(QStringLiteral("ID"), s.id);
                st.execute();
                ++sonuc.degisen;
            }
        }
        tr.commit();
    } catch (const std::exception& e) {
        // The failure may have come from the commit itself, so the transaction is rolled back only
        // if it is still active.
        if (tr.isActive())
            tr.rollback();
        sonuc.hata = QStringLiteral("Belge durumları kaydedilemedi: ") + QString::fromUtf8(e.what());
        // The counter went up before the commit; after the failure none of those rows was changed.
        sonuc.degisen = 0;
    }
    return sonuc;
}

// The lambdas capture nothing and take Tbl_Rapor1 from the list they are called with, so they can
// be set before a list window exists and stay valid after it closes.
void registerEBelgeListeKancalari()
{
    Fatura_Liste_Durum_Guncelle = [](TFrm_Fatura_Liste& l) { durumGuncelle(l.Tbl_Rapor1, Fatura_EBelge_Tanimi()); };
    Fatura_Liste_Dosya_Goster = [](TFrm_Fatura_Liste& l, const QString& tur) {
        dosyaGoster(l.Tbl_Rapor1, Fatura_EBelge_Tanimi(), tur);
    };
    Fatura_Liste_Dosya_Indir = [](TFrm_Fatura_Liste& l, const QString& tur) {
        dosyaIndir(l.Tbl_Rapor1, Fatura_EBelge_Tanimi(), tur);
    };
    Irsaliye_Liste_Durum_Guncelle = [](TFrm_Irsaliye_Liste& l) {
        durumGuncelle(l.Tbl_Rapor1, Irsaliye_EBelge_Tanimi());
    };
    Irsaliye_Liste_Dosya_Goster = [](TFrm_Irsaliye_Liste& l, const QString& tur) {
        dosyaGoster(l.Tbl_Rapor1, Irsaliye_EBelge_Tanimi(), tur);
    };
    Irsaliye_Liste_Dosya_Indir = [](TFrm_Irsaliye_Liste& l, const QString& tur) {
        dosyaIndir(l.Tbl_Rapor1, Irsaliye_EBelge_Tanimi(), tur);
    };
}
