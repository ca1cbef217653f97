#include "stock/belgesatiri.h"

#include "data/criteria.h"
#include "data/dataset.h"
#include "shell/datamodule.h"
#include "stock/stok_sec.h"

#include <QDate>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <stdexcept>

using qv::data::DataSet;
using qv::data::Numeric;

namespace qv::stock {

void copyColumns(DataSet* from, DataSet* to, const QStringList& columns)
{
    for (const QString& c : columns)
        to->fieldByName(c).setValue(from->fieldByName(c).value());
}

void reopen(DataSet* ds)
{
    if (!ds)
        return;
    ds->close();
    ds->open();
}

void refreshAll(DataSet* ds)
{
    if (ds && ds->isActive())
        ds->fullRefresh();
}

void setDecimalValidator(QLineEdit* e, bool signedValue)
{
    const QString pattern = signedValue ? QStringLiteral("-?\\d{0,14}([.,]\\d{0,4})?") : QStringLiteral("\\d{0,14}([.,]\\d{0,4})?");
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
}

std::optional<Numeric> decimalOf(const QLineEdit* e)
{
    QString text = e->text().trimmed();
    text.replace(u',', u'.');
    return Numeric::parse(text);
}

bool Barkod_Ara(DataSet& query, const QString& barkod)
{
    query.close();
    if (barkod.isEmpty())
        return false;
    qv::data::Criteria criteria;
    criteria.contains(QStringLiteral("BARKOD"), barkod);
    query.setSelectSql(QStringLiteral("SELECT * from stok ") + criteria.where());
    query.setPositionalParams(criteria.values());
    query.open();
    return !query.isEmpty();
}

namespace {

const QString kId = QStringLiteral("ID");
const QString kStokId = QStringLiteral("STOK_ID");
const QString kMiktar = QStringLiteral("MIKTAR");
const QString kDepoId = QStringLiteral("DEPO_ID");

const QStringList kOzelAlanlar = {QStringLiteral("OZEL_ALAN1"), QStringLiteral("OZEL_ALAN2"), QStringLiteral("OZEL_ALAN3")};

} // namespace

bool BelgeHedefi::canTakeLines() const
{
    return header && line && header->isActive() && line->isActive() && header->recNo() >= 0
           && !header->fieldByName(kId).isNull();
}

BelgeHedefi belgeHedefi(int hedef)
{
    TFrm_DataModule* dm = Frm_DataModule;
    const QStringList belge = {QStringLiteral("GIRIS_CIKIS"), QStringLiteral("TARIH"), QStringLiteral("CARI_ID"),
                               QStringLiteral("EVRAK_NO"),    QStringLiteral("TIPI"),  QStringLiteral("STOK_ISLE")};
    switch (hedef) {
    case 1:
    case 11: {
        QStringList cols = {QStringLiteral("GIRIS_CIKIS"), QStringLiteral("TARIH"), QStringLiteral("CARI_ID"),
                            kDepoId, QStringLiteral("EVRAK_NO"), QStringLiteral("TIPI")};
        cols += kOzelAlanlar;
        if (hedef == 11)
            cols << QStringLiteral("TRANSFER_DEPO_ID");
        return {dm->Tbl_Stok_Fis, dm->Tbl_Stok_Fis_Satir, QStringLiteral("FIS_ID"), cols};
    }
    case 2:
        return {dm->Tbl_Irsaliye, dm->Tbl_Irsaliye_Satir, QStringLiteral("IRSALIYE_ID"), belge + kOzelAlanlar};
    case 3:
        return {dm->Tbl_Fatura, dm->Tbl_Fatura_Satir, QStringLiteral("FATURA_ID"), belge + kOzelAlanlar};
    case 4:
        // The delivery date goes in separately: the header's or today.
        return {dm->Tbl_Siparis, dm->Tbl_Siparis_Satir, QStringLiteral("SIPARIS_ID"),
                QStringList{QStringLiteral("GIRIS_CIKIS"), QStringLiteral("TARIH")} + kOzelAlanlar
                    + QStringList{QStringLiteral("CARI_ID"), QStringLiteral("EVRAK_NO"), QStringLiteral("TIPI")}};
    case 5:
        return {dm->Tbl_Fis, dm->Tbl_Fis_Satir, QStringLiteral("FIS_ID"), belge + kOzelAlanlar};
    default:
        return {};
    }
}

bool Urun_Satiri_Ekle(int hedef, DataSet& urun, const Numeric& miktar, bool ayniStokArtir)
{
    const BelgeHedefi t = belgeHedefi(hedef);
    if (!t.canTakeLines() || !urun.isActive() || urun.recNo() < 0)
        return false;
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* header = t.header;
    DataSet* line = t.line;
    const QVariant stokId = urun.fieldByName(kId).value();

    if (hedef == 3 && ayniStokArtir) {
        if (line->isEditing())
            line->post();
        if (line->locate(kStokId, stokId)) {
            const auto eski = line->fieldByName(kMiktar);
            line->edit();
            line->fieldByName(kMiktar).setValue(QVariant::fromValue(eski.isNull() ? miktar : eski.asNumeric() + miktar));
            line->post();
            line->fullRefresh();
            reopen(dm->Tbl_Kdv_Toplam);
            refreshAll(dm->Tbl_Bakiye);
            return true;
        }
    }

    TFrm_DataModule::ensureOpen(dm->Tbl_Tanimlar);
    const QVariant depoId = dm->Tbl_Tanimlar->fieldByName(kDepoId).value();

    line->append();
    line->fieldByName(t.headerKey).setValue(header->fieldByName(kId).value());
    copyColumns(header, line, t.headerColumns);
    if (hedef == 4) {
        const QVariant teslim = header->fieldByName(QStringLiteral("TESLIM_TARIHI")).value();
        line->fieldByName(QStringLiteral("TESLIM_TARIHI"))
            .setValue(teslim.isNull() || !teslim.isValid() ? QVariant(QDate::currentDate()) : teslim);
    }
    line->post();
    line->edit();
    line->fieldByName(kStokId).setValue(stokId);
    line->fieldByName(kMiktar).setValue(QVariant::fromValue(miktar));
    if (hedef == 1) {
        // The card's price by the voucher's direction, as stored.
        const int girisCikis = static_cast<int>(header->fieldByName(QStringLiteral("GIRIS_CIKIS")).asInteger());
        if (const auto fiyat = cardPrice('B', &urun, girisCikis))
            line->fieldByName(QStringLiteral("FIYAT")).setValue(QVariant::fromValue(*fiyat));
    }
    if (hedef != 1 && hedef != 11)
        line->fieldByName(kDepoId).setValue(depoId);
    line->post();

    switch (hedef) {
    case 1:
    case 11:
        line->refresh();
        break;
    case 3:
        line->fullRefresh();
        reopen(dm->Tbl_Kdv_Toplam);
        refreshAll(dm->Tbl_Bakiye);
        break;
    case 4:
        line->fullRefresh();
        reopen(dm->Tbl_Kdv_Siparis);
        break;
    case 5:
        line->fullRefresh();
        refreshAll(dm->Tbl_Bakiye);
        break;
    default:
        line->fullRefresh();
        break;
    }
    return true;
}

} // namespace qv::stock
