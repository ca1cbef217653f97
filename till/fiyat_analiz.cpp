/*
 * Lists the earlier invoice lines of the account on the till's current sale line, in a dialog
 * whose second tab narrows them to that line's product. The constructor gives the base class a
 * query in pieces and a callback that supplies its conditions; listele() then runs it through
 * Sorgula(). That happens only while Fiyat_Analiz_Modu is 1, so the flag has to be set before the
 * window is built, and FormClose() clears it again. The account and product come from the shared
 * Tbl_Fatura_Satir, whose current row must be the line in question.
 */
#include "till/fiyat_analiz.h"

#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "shell/datamodule.h"
#include "till/hizli_satis.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

// The base class is constructed before the members, so the DataSet created here already exists
// when listeyiAdlandir() supplies the pointer kept in Tbl_Fiyat_Analiz.
TFrm_Fiyat_Analiz::TFrm_Fiyat_Analiz(QWidget* parent)
    : ListeDiyalogu(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                    {QString(), 0, QStringLiteral("Daha önce satın alınan ürünler"), {}, QStringLiteral("ID"), false})
    , Tbl_Fiyat_Analiz(listeyiAdlandir(QStringLiteral("Tbl_Fiyat_Analiz")))
{
    setObjectName(QStringLiteral("Frm_Fiyat_Analiz"));
    setWindowTitle(QStringLiteral("Daha önce satın alınan ürünler"));
    // Qt deletes the dialog once it closes, so it has to be created on the heap and its pointer is
    // dead afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    TFrm_DataModule* dm = Frm_DataModule;

    sekmeler = new QTabBar(this);
    // The order of the tabs matters: the condition callback tests for index 1, the selected
    // product.
    sekmeler->addTab(QStringLiteral("Satın alınan tüm ürünler"));
    sekmeler->addTab(QStringLiteral("Sadece seçili ürün"));
    ed_filtre = filtreKutusu("ed_filtre");
    bt_kapat = new QPushButton(QStringLiteral("Kapat"), this);

    auto* model = new qv::data::DataSetModel(Tbl_Fiyat_Analiz, this);
    model->setColumns({{QStringLiteral("TARIH"), QStringLiteral("Tarih")},
                       {QStringLiteral("FIS_NO"), QStringLiteral("Evrak No")},
                       {QStringLiteral("UNVANI"), QStringLiteral("Müşteri Adı/Ünvanı")},
                       {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
                       {QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), dm->miktar_ondalik_format},
                       {QStringLiteral("SATIR_FIYAT"), QStringLiteral("Birim Fiyat"), dm->para_ondalik_format},
                       {QStringLiteral("KULLANICI"), QStringLiteral("Kullanıcı")}});
    setModel(model);
    // Column 3, counted from 0, is STOK_ADI; a column inserted before it in the list above would
    // move the stretch to another one.
    cxGrid1->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);

    // Read through the account's index; the second tab narrows it to the
    // product. Newest first, ties by the later line. The columns are named:
    // the header's and the line's TARIH would clash.
    setSorgu(QStringLiteral("fatura_satir.id, fatura_satir.stok_id, fatura_satir.miktar, fatura_satir.satir_fiyat, "
                            "fatura_satir.kullanici, cari.kodu, cari.unvani, fatura.cari_id, fatura.fis_no, "
                            "fatura.tarih, stok.stok_kodu, stok.stok_adi"),
             QStringLiteral("from fatura_satir left join fatura on (fatura_satir.fatura_id = fatura.id) "
                            "left join cari on (fatura.cari_id = cari.id) "
                            "left join stok on (fatura_satir.stok_id = stok.id)"),
             [] { return QStringLiteral(" order by fatura_satir.tarih desc, fatura_satir.id desc"); });
    // Always bound, even when empty: a line without an account or product
    // lists nothing rather than every line.
    kriter([this](qv::data::Criteria& c) {
        // The line is read when the callback runs, not when the window is built. Tab 0 yields the
        // account condition alone, tab 1 the account and the product.
        DataSet* satir = Frm_DataModule->Tbl_Fatura_Satir;
        c.add(QStringLiteral("fatura_satir.cari_id = ?"), {satir->value(QStringLiteral("CARI_ID"))});
        if (sekmeler->currentIndex() == 1)
            c.add(QStringLiteral("fatura_satir.stok_id = ?"), {satir->value(QStringLiteral("STOK_ID"))});
    });

    auto* kriterler = new QVBoxLayout;
    listeDuzeni({sekmeler}, kriterler, {}, {}, dugmeSatiri({}, bt_kapat));
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::close);
    // While gosterildi() is false a tab change does not query; FormShow() makes the first query
    // itself.
    connect(sekmeler, &QTabBar::currentChanged, this, [this] {
        if (gosterildi())
            listele();
    });
    resize(900, 500);
    if (Fiyat_Analiz_Modu == 1 && Frm_Hizli_Satis)
        move(Frm_Hizli_Satis->geometry().topLeft());
}

TFrm_Fiyat_Analiz::~TFrm_Fiyat_Analiz()
{
    // Called in this destructor because virtual calls still reach this class's overrides here;
    // from a base destructor they would not.
    kapanisiBitir();
}

void TFrm_Fiyat_Analiz::FormShow()
{
    ListeDiyalogu::FormShow();
    listele();
}

void TFrm_Fiyat_Analiz::listele()
{
    if (Fiyat_Analiz_Modu == 1)
        Sorgula();
}

void TFrm_Fiyat_Analiz::FormClose()
{
    // Cleared on closing, so a later opening that does not set the flag runs no query.
    Fiyat_Analiz_Modu = 0;
    ListeDiyalogu::FormClose();
}

void Fiyat_Analiz_Ac()
{
    // This does not set Fiyat_Analiz_Modu; the caller does that first, since the constructor
    // already reads it to place the window.
    qv::ui::tekModalAc<TFrm_Fiyat_Analiz>(Frm_Fiyat_Analiz, QApplication::activeWindow());
}
