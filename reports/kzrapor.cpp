#include "reports/kzrapor.h"

#include "accounts/accountsui.h"
#include "data/dataset.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/maliyet.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>

namespace {

const RaporPenceresiTanimi& kzRaporu()
{
    static const RaporPenceresiTanimi t = [] {
        RaporPenceresiTanimi r{QStringLiteral("Rapor"),
                               KZRapor,
                               &KZRapor_Acik,
                               &KZRapor_Turu,
                               {QStringLiteral("RpKZ1.fr3"), QStringLiteral("RpKZ2.fr3")},
                               QStringLiteral("&Raporla"),
                               QStringLiteral("Çıktı &Tasarla"),
                               QStringLiteral("İ&ptal")};
        r.raporlaKapatir = true;
        r.bosOnizler = true;
        r.enterIleri = true;
        return r;
    }();
    return t;
}

// FTRKZ gives returns as positive amounts, like sales: they count against
// the sales here, so a return lowers the revenue, the cost and the profit.
QString isaretli(const QString& alan)
{
    return QStringLiteral("case when OP_TIPI in (75, 81, 164) then -coalesce(%1, 0) else coalesce(%1, 0) end").arg(alan);
}

} // namespace

TFrm_KZRapor::TFrm_KZRapor(QWidget* parent)
    : TRaporPenceresi(parent, kzRaporu(), KZRapor_Turu)
    , m_tek(Frm_KZRapor, this)
{
    setObjectName(QStringLiteral("Frm_KZRapor"));
    cb_maliyet = qv::platform::namedComboBox(this, "cb_maliyet");
    for (const qv::shell::MaliyetYontemi& y : qv::shell::maliyetYontemleri())
        if (y.karZarar)
            cb_maliyet->addItem(y.baslik, y.kod);
    cb_bolge = qv::platform::namedComboBox(this, "cb_bolge");
    TFrm_DataModule* dm = Frm_DataModule;
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Bolge);
    qv::accounts::fillLookup(cb_bolge, dm->Tbl_Cari_Bolge, QStringLiteral("BOLGE"));
    qv::accounts::clearWithDelete(cb_bolge);

    QFormLayout* f = kriterler();
    f->addRow(QStringLiteral("Başlangıç Tarihi :"), Sorgu_ftarih);
    f->addRow(QStringLiteral("Bitiş Tarihi :"), Sorgu_etarih);
    f->addRow(QStringLiteral("Bölge :"), cb_bolge);
    f->addRow(QStringLiteral("Maliyet Fiyat :"), cb_maliyet);
    yerlesmeyenleriGizle();
}

void TFrm_KZRapor::FormShow()
{
    TRaporPenceresi::FormShow();
    Sorgu_ftarih->setDate(QDate::currentDate());
    Sorgu_etarih->setDate(QDate::currentDate());
    cb_bolge->setCurrentIndex(-1);
    cb_maliyet->setCurrentIndex(0);
}

QString TFrm_KZRapor::Maliyet_Yontemi() const
{
    return QString::number(cb_maliyet->currentData().toInt());
}

bool TFrm_KZRapor::kriterlerGecerli()
{
    using qv::platform::optionalDate;
    return optionalDate(Sorgu_ftarih).isValid() && optionalDate(Sorgu_etarih).isValid();
}

void TFrm_KZRapor::sorguyuKur()
{
    const QVariant ftarih = qv::platform::optionalDate(Sorgu_ftarih);
    const QVariant etarih = qv::platform::optionalDate(Sorgu_etarih);
    // The period goes into FTRKZ as well, so only its documents are read;
    // the per-document kind has it add each document's lines up itself, and
    // the per-line kind has it give the lines in account and product order.
    QString nerede = QStringLiteral(" from FTRKZ (?, ?, ?, ?) where OP_TARIH >= ? and OP_TARIH <= ?");
    QVariantList degerler{Maliyet_Yontemi(), ftarih, etarih, tur() == 1 ? 1 : 2, ftarih, etarih};
    const QVariant bolge = qv::accounts::lookupKey(cb_bolge);
    if (bolge.isValid() && !bolge.isNull()) {
        nerede += QStringLiteral(" and OP_BOLGE_ID = ?");
        degerler << bolge;
    }
    const QString tutar = isaretli(QStringLiteral("OP_TUTAR"));
    const QString maliyet = isaretli(QStringLiteral("OP_MALIYET_TUTAR"));
    QString sql;
    // The rows come in the report's order: sorting a year's wide rows again
    // would cost more than the sums and hold back the first page.
    if (tur() == 1)
        // One row a document, in account, date and document order.
        sql = QStringLiteral("select OP_TARIH, OP_FATURA_TURU, OP_EVRAK_NO, OP_CARI_KODU, OP_CARI_UNVANI, "
                             "%1 as TOPLAM, %2 as MALIYET, %1 - %2 as KAR_ZARAR")
                  .arg(tutar, maliyet)
            + nerede;
    else
        sql = QStringLiteral("select OP_TARIH, OP_FATURA_TURU, OP_EVRAK_NO, OP_CARI_KODU, OP_CARI_UNVANI, OP_STOK_KODU, "
                             "OP_STOK_ADI, %1 as OP_MIKTAR, %2 as TOPLAM, %3 as MALIYET, %2 - %3 as KAR_ZARAR")
                  .arg(isaretli(QStringLiteral("OP_MIKTAR")), tutar, maliyet)
            + nerede;
    sorguyaKoy(Tbl_Rapor1, sql, degerler);
}

void KZRapor_Ac()
{
    raporPenceresiAc<TFrm_KZRapor>();
}
