#include "stock/belgesatiri.h"

#include "data/dataset.h"
#include "platform/numberfield.h"
#include "shell/belgeaileleri.h"
#include "shell/datamodule.h"
#include "stock/stok_sec.h"
#include "stock/urunindeksi.h"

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

void refreshAfterLinePost(DataSet* header, DataSet* line)
{
    for (const QString& c : {QStringLiteral("ALT_ISK_TUTAR"), QStringLiteral("YUVARLA")}) {
        const int i = header->fieldIndex(c);
        if (i >= 0 && !header->field(i).isNull() && header->field(i).asNumeric().units() != 0) {
            line->fullRefresh();
            return;
        }
    }
}

void setDecimalValidator(QLineEdit* e, bool signedValue)
{
    // The typed forms: "1.234,5" with thousands dots, "1234,5" or a pasted
    // "1234.5".
    const QString pattern = QStringLiteral("%1(\\d{1,3}(\\.\\d{3})+(,\\d{0,4})?|\\d{0,14}([.,]\\d{0,4})?)")
                                .arg(signedValue ? QStringLiteral("-?") : QString());
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    qv::platform::setNumberField(e, signedValue);
}

std::optional<Numeric> decimalOf(const QLineEdit* e)
{
    // The validator keeps the sign out where none is taken.
    return Numeric::typed(e->text());
}

const QString& urunKolonlari()
{
    static const QString kolonlar = QStringLiteral(
        "stok.ID, stok.STOK_KODU, stok.STOK_ADI, stok.BARKOD, stok.STOK_GRUP_ID, stok.STOK_TIPI, stok.URETICI_KODU, "
        "stok.URETICI, stok.MARKA, stok.MODEL, stok.BIRIM, stok.KDV, stok.ALIS_FIYAT, stok.ALIS_KDV_DURUM, "
        "stok.SATIS_FIYAT, stok.SATIS_KDV_DURUM, stok.FIYAT_1, stok.FIYAT_1_KDV_DURUM, stok.FIYAT_2, "
        "stok.FIYAT_2_KDV_DURUM, stok.FIYAT_3, stok.FIYAT_3_KDV_DURUM, stok.HIZLI_SATIS_FIYAT, "
        "stok.HIZLI_SATIS_KDV_DURUM, stok.AGIRLIK, stok.OZELKOD1, stok.OZELKOD2, stok.OZELKOD3, stok.RAF, stok.GOZ, "
        "stok.\"MINIMUM\", stok.MAKSIMUM, stok.KISAYOL, stok.KATEGORI_ID");
    return kolonlar;
}

bool Barkod_Ara(DataSet& query, const QString& barkod)
{
    // A scan only binds its code and reads its row: the statement stays
    // prepared from scan to scan (a typed piece of a code prepares the
    // other one, and the next whole code this one again).
    static const QString tam = QStringLiteral("select ") + urunKolonlari()
                               + QStringLiteral(" from stok where stok.BARKOD = ?");
    static const QString anahtarla = QStringLiteral("select ") + urunKolonlari()
                                     + QStringLiteral(" from stok where stok.ID = ?");
    auto ac = [&query](const QString& sql, const QVariant& deger) {
        if (query.selectSql() != sql)
            query.setSelectSql(sql);
        query.setPositionalParams({deger});
        query.open();
        return !query.isEmpty();
    };
    query.close();
    if (barkod.isEmpty())
        return false;
    // The whole code first, through the index: a scan of 1234 must not land
    // on 41234 just because the database returns that one first.
    if (ac(tam, barkod))
        return true;
    query.close();
    // Then the contains-match, from the program's product index: the first
    // product by key, as a plain read of the table returns it.
    UrunKriteri kriter;
    kriter.barkod = barkod;
    const QVector<qint64> keys = UrunIndeksi::of(query.database()).ara(kriter, UrunSirasi::Anahtar);
    return !keys.isEmpty() && ac(anahtarla, keys.first());
}

namespace {

const QString kId = QStringLiteral("ID");
const QString kStokId = QStringLiteral("STOK_ID");
const QString kMiktar = QStringLiteral("MIKTAR");
const QString kDepoId = QStringLiteral("DEPO_ID");

} // namespace

bool BelgeHedefi::canTakeLines() const
{
    return header && line && header->isActive() && line->isActive() && header->recNo() >= 0
           && !header->fieldByName(kId).isNull();
}

BelgeHedefi belgeHedefi(int hedef)
{
    const qv::shell::BelgeAilesi* aile = qv::shell::satirHedefiAilesi(hedef);
    if (!aile || !aile->satirTablosu)
        return {};
    return {aile->baslik(), aile->satirlar(), aile->baslikAnahtari, aile->satiraKopyalanan, aile};
}

bool Urun_Satiri_Ekle(int hedef, DataSet& urun, const Numeric& miktar, bool ayniStokArtir)
{
    using qv::shell::BelgeAilesiTuru;
    const BelgeHedefi t = belgeHedefi(hedef);
    // The till's lines are the picker's own.
    if (!t.canTakeLines() || t.aile->tur == BelgeAilesiTuru::HizliSatis || !urun.isActive() || urun.recNo() < 0)
        return false;
    const qv::shell::BelgeAilesi& aile = *t.aile;
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* header = t.header;
    DataSet* line = t.line;
    const QVariant stokId = urun.fieldByName(kId).value();
    // What a line changes beside itself: the VAT summary and the balance.
    auto ozetleriYenile = [&] {
        if (DataSet* kdv = aile.kdvOzet())
            reopen(kdv);
        if (aile.bakiye)
            refreshAll(dm->Tbl_Bakiye);
    };

    if (aile.tur == BelgeAilesiTuru::Fatura && ayniStokArtir) {
        if (line->isEditing())
            line->post();
        if (line->locate(kStokId, stokId)) {
            const auto eski = line->fieldByName(kMiktar);
            line->edit();
            line->fieldByName(kMiktar).setValue(QVariant::fromValue(eski.isNull() ? miktar : eski.asNumeric() + miktar));
            line->post();
            refreshAfterLinePost(header, line);
            ozetleriYenile();
            return true;
        }
    }

    TFrm_DataModule::ensureOpen(dm->Tbl_Tanimlar);
    const QVariant depoId = dm->Tbl_Tanimlar->fieldByName(kDepoId).value();

    // The header's columns and the product go in with one post: a post of
    // the bare line and an edit of it ran every trigger of the line, its
    // stock row, VAT summary and header twice for the same line.
    line->append();
    line->fieldByName(t.headerKey).setValue(header->fieldByName(kId).value());
    copyColumns(header, line, t.headerColumns);
    if (aile.tur == BelgeAilesiTuru::Siparis) {
        const QVariant teslim = header->fieldByName(QStringLiteral("TESLIM_TARIHI")).value();
        line->fieldByName(QStringLiteral("TESLIM_TARIHI"))
            .setValue(teslim.isNull() || !teslim.isValid() ? QVariant(QDate::currentDate()) : teslim);
    }
    line->fieldByName(kStokId).setValue(stokId);
    line->fieldByName(kMiktar).setValue(QVariant::fromValue(miktar));
    if (aile.tur == BelgeAilesiTuru::StokFis) {
        // The card's price by the voucher's direction, as stored.
        const int girisCikis = static_cast<int>(header->fieldByName(QStringLiteral("GIRIS_CIKIS")).asInteger());
        if (const auto fiyat = cardPrice('B', &urun, girisCikis))
            line->fieldByName(QStringLiteral("FIYAT")).setValue(QVariant::fromValue(*fiyat));
    }
    if (aile.ayarDeposu)
        line->fieldByName(kDepoId).setValue(depoId);
    line->post();

    if (aile.tur == BelgeAilesiTuru::StokFis || aile.tur == BelgeAilesiTuru::DepoTransfer) {
        line->refresh();
    } else {
        refreshAfterLinePost(header, line);
        ozetleriYenile();
    }
    return true;
}

namespace {

void setIslem(qv::data::DataSet* header, int value)
{
    if (!header->isEditing())
        header->edit();
    header->fieldByName(QStringLiteral("ISLEM")).setValue(value);
    header->post();
    header->edit();
}

} // namespace

void spreadHeaderDiscount(qv::data::DataSet* header, qv::data::DataSet* lines)
{
    setIslem(header, 1);
    header->refresh();
    header->post();
    if (!lines->isEmpty() && lines->recNo() >= 0) {
        lines->refresh();
        lines->edit();
        lines->post();
    }
    setIslem(header, 0);
    lines->fullRefresh();
}

void applyHeaderRounding(qv::data::DataSet* header)
{
    setIslem(header, 1);
    header->refresh();
    setIslem(header, 0);
}

DataSet* lookupDataSet(QObject* parent, const char* name, const QString& select)
{
    TFrm_DataModule* dm = Frm_DataModule;
    auto* ds = new DataSet(dm->IBDatabase, dm->Tr_List, parent);
    ds->setObjectName(QString::fromLatin1(name));
    ds->setSelectSql(select);
    ds->setCanModify(false);
    return ds;
}

void SayiDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The figure as shown, without what its format puts after it (" %").
    QString text = index.data(Qt::DisplayRole).toString().trimmed();
    while (!text.isEmpty() && !text.back().isDigit())
        text.chop(1);
    static_cast<QLineEdit*>(editor)->setText(text.trimmed());
}

void SayiDelegate::writeNumber(QAbstractItemModel* model, const QModelIndex& index, const QString&,
                               const std::optional<qv::platform::TypedNumber>& typed) const
{
    // An unchanged cell is not an edit: nothing is written or committed.
    const QVariant old = index.data(Qt::EditRole);
    if (!typed && (old.isNull() || !old.isValid()))
        return;
    const std::optional<Numeric> value = typed ? std::optional(Numeric::fromTyped(*typed)) : std::nullopt;
    if (value && old.metaType() == QMetaType::fromType<Numeric>()
        && value->rescaled(4) == old.value<Numeric>().rescaled(4))
        return;
    model->setData(index, value ? QVariant::fromValue(*value) : QVariant(), Qt::EditRole);
}

} // namespace qv::stock
