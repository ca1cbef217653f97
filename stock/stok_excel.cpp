/*
 * Fits the general Excel import window to product cards. The constructor hands the base class the
 * importable columns with their captions, the table, the generator and the group column, and adds
 * two check boxes. The base class asks eslesme which column identifies an existing product, and
 * aktarildi passes the finished run on to the rest of the program.
 */
#include "stock/stok_excel.h"

#include "platform/dialogs.h"
#include "platform/modal.h"
#include "shell/indeksistatistik.h"
#include "shell/mainform.h"
#include "ui/bildirimler.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QVBoxLayout>

using qv::shell::AktarimAlani;

namespace {

// Gives no decimals, so the field keeps the default of AktarimAlani.
AktarimAlani metin(const char* alan, const QString& baslik)
{
    return {QString::fromLatin1(alan), baslik};
}

// A field with a count of decimals: four for prices and quantities, while KDV passes 0.
AktarimAlani sayi(const char* alan, const QString& baslik, int ondalik = 4)
{
    return {QString::fromLatin1(alan), baslik, ondalik};
}

} // namespace

// Each entry joins a column of STOK to the caption of the box for its sheet column number. eslesme
// looks up STOK_KODU and BARKOD by these names through kolon(), so those two entries must stay in
// the list.
TFrm_Stok_Excel::TFrm_Stok_Excel(QWidget* parent)
    : ExcelAktarimPenceresi(
          parent,
          {"Frm_Stok_Excel",
           QStringLiteral("&Excel'den Aktar"),
           QStringLiteral("STOK_GRUP"),
           QStringLiteral("Aktarım yapılacak ürün grubunu seçiniz."),
           {{metin("STOK_KODU", QStringLiteral("Ürün Kodu Kolon No :")),
             metin("STOK_ADI", QStringLiteral("Ürün Adı Kolon No :")),
             metin("BARKOD", QStringLiteral("Barkod Kodu Kolon No :")),
             metin("URETICI_KODU", QStringLiteral("Üretici Kodu Kolon No :")),
             metin("URETICI", QStringLiteral("Üretici Kolon No :")),
             metin("STOK_TIPI", QStringLiteral("Ürün Tipi Kolon No :")),
             metin("MARKA", QStringLiteral("Marka Kolon No :")),
             metin("MODEL", QStringLiteral("Model Kolon No :")),
             metin("BIRIM", QStringLiteral("Birim Kolon No :")),
             sayi("KDV", QStringLiteral("Kdv Oranı Kolon No :"), 0),
             sayi("ALIS_FIYAT", QStringLiteral("Alış Fiyatı Kolon No :")),
             sayi("SATIS_FIYAT", QStringLiteral("Satış Fiyatı Kolon No :")),
             metin("OZELKOD1", QStringLiteral("Özel Alan 1 Kolon No :")),
             metin("OZELKOD2", QStringLiteral("Özel Alan 2 Kolon No :")),
             metin("OZELKOD3", QStringLiteral("Özel Alan 3 Kolon No :")),
             sayi("AGIRLIK", QStringLiteral("Ağırlık Kolon No :")),
             metin("RAF", QStringLiteral("Raf Kolon No :")),
             metin("GOZ", QStringLiteral("Göz Kolon No :")),
             sayi("MINIMUM", QStringLiteral("Minimum Kolon No :")),
             sayi("MAKSIMUM", QStringLiteral("Maksimum Kolon No :")),
             sayi("FIYAT_1", QStringLiteral("Fiyat 1 Kolon No :")),
             sayi("FIYAT_2", QStringLiteral("Fiyat 2 Kolon No :")),
             sayi("FIYAT_3", QStringLiteral("Fiyat 3 Kolon No :")),
             sayi("HIZLI_SATIS_FIYAT", QStringLiteral("Hizli Satış Fiyat Kolon No :"))}},
           {QString()}},
          QStringLiteral("STOK"), QStringLiteral("GEN_STOK_ID"), QStringLiteral("STOK_GRUP_ID"))
{
    // Both boxes start unticked, so matching follows the base class until the user ticks one.
    cxCheckBox1 = new QCheckBox(QStringLiteral("Stok Kodu Kontrolü Yapılacak."), this);
    cxCheckBox1->setObjectName(QStringLiteral("cxCheckBox1"));
    cxCheckBox2 = new QCheckBox(QStringLiteral("Barkod Kodu Kontrolü Yapılacak."), this);
    cxCheckBox2->setObjectName(QStringLiteral("cxCheckBox2"));
    ekYeri()->addWidget(cxCheckBox1);
    ekYeri()->addWidget(cxCheckBox2);
}

TFrm_Stok_Excel::~TFrm_Stok_Excel() = default;

// Answers through its two reference parameters. With both boxes ticked, the code in sheet column 2
// and the barcode in column 5, the answer is STOK_KODU and 2.
bool TFrm_Stok_Excel::eslesme(QString& alan, int& sayfaKolonu) const
{
    // Both on: the code decides.
    const bool kod = cxCheckBox1->isChecked();
    if (!kod && !cxCheckBox2->isChecked())
        return ExcelAktarimPenceresi::eslesme(alan, sayfaKolonu);
    alan = kod ? QStringLiteral("STOK_KODU") : QStringLiteral("BARKOD");
    // The number comes from the same box the import uses for that field, so the match column is
    // not asked for twice.
    sayfaKolonu = kolon(alan)->value();
    // Sheet columns count from 1; anything lower means that no column was given for the field to
    // match on. The parameters are already overwritten by now, so after false a caller must not
    // use them.
    if (sayfaKolonu < 1) {
        qv::platform::dialogs().warning(kod ? QStringLiteral("Stok kodu kontrolü için Ürün Kodu kolon numarasını giriniz.")
                                            : QStringLiteral("Barkod kontrolü için Barkod Kodu kolon numarasını giriniz."),
                                        QStringLiteral("Uyarı"));
        return false;
    }
    return true;
}

// Added and updated rows count together: 40 new and 10 updated products report 50. The notice to
// the product windows goes out whatever the counts are.
void TFrm_Stok_Excel::aktarildi(const qv::shell::AktarimSonucu& sonuc)
{
    // The product lists and the picker's index follow; a large run also has
    // the index statistics read again.
    qv::shell::topluDegisiklikYapildi(sonuc.eklenen + sonuc.guncellenen);
    qv::ui::bildir(qv::ui::Aile::Stok);
}

void Stok_Excel_Ac(QWidget* parent)
{
    // Tested before a window is built, so a second call leaves the open one and its entries alone.
    if (Frm_Stok_Excel)
        return;
    // Without a parent the main form takes that place, so the modal window still has an owner.
    auto* window = new TFrm_Stok_Excel(parent ? parent : Frm_Ana_Form);
    qv::platform::runModal(*window);
}
