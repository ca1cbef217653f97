/*
 * Lists each product's monthly quantities with total and average, for stock entries or exits, in a
 * modal dialog. A button or F5 leads to Listele, which stores the direction, sets the query on the
 * base dialog and runs it. The sums come from a stored procedure, so this code only chooses its
 * direction argument and names the columns to show.
 */
#include "stock/stok_ozet.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "stock/stok_bakiye.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

// The direction is one of the program's two constants, never typed text.
// The procedure gives each product's code and name with its sums.
QString ozetKaynak(int girisCikis)
{
    // Only 2 selects exits; every other number falls back to entries. For example 5 gives "from
    // STOK_AYLIK_MIKTAR(null,1)", so the text put into the SQL is always 1 or 2.
    return QStringLiteral("from STOK_AYLIK_MIKTAR(null,%1)").arg(girisCikis == 2 ? 2 : 1);
}

} // namespace

TFrm_Stok_Ozet_Liste::TFrm_Stok_Ozet_Liste(QWidget* parent)
    : ListeDiyalogu(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                    {QString(), 0, QStringLiteral("Stok Özet Listesi"), {}, QStringLiteral("STOK_KART_ID"), true})
    , Tbl_Stok_Ozet(liste())
    , m_tek(Frm_Stok_Ozet_Liste, this)
{
    setObjectName(QStringLiteral("Frm_Stok_Ozet_Liste"));
    setWindowTitle(QStringLiteral("Stok Özet Listesi"));
    TFrm_DataModule* dm = Frm_DataModule;

    listeyiAdlandir(QStringLiteral("Tbl_Stok_Ozet"))->setReadsInSnapshot(true);

    const qv::platform::DisplayFormat* quantity = dm->miktar_ondalik_format;
    QList<qv::data::DataSetModel::Column> columns = {
        {QStringLiteral("STOK_KODU"), QStringLiteral("Ürün Kodu")},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
    };
    // Builds the twelve month columns from the procedure's field names AY1 to AY12. For 3 the
    // field is AY3 with the caption "3.Ay"; the fourth month alone has a small letter, "4.ay".
    for (int ay = 1; ay <= 12; ++ay)
        columns.append({QStringLiteral("AY%1").arg(ay),
                        ay == 4 ? QStringLiteral("4.ay") : QStringLiteral("%1.Ay").arg(ay), quantity});
    columns.append({QStringLiteral("TOPLAM"), QStringLiteral("Toplam"), quantity});
    columns.append({QStringLiteral("YIL_ORTALAMA"), QStringLiteral("Yıllık Ortalama"), quantity});
    auto* m = new qv::data::DataSetModel(Tbl_Stok_Ozet, this);
    m->setColumns(columns);
    setModel(m);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    bt_giris = button("bt_giris", QStringLiteral("STOK GİRİŞ LİSTE"));
    bt_cikis = button("bt_cikis", QStringLiteral("STOK ÇIKIŞ LİSTE"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e Aktar >>"));
    bt_kapat = button("bt_kapat", QStringLiteral("KAPAT"));
    connect(bt_giris, &QPushButton::clicked, this, [this] { Listele(1); });
    connect(bt_cikis, &QPushButton::clicked, this, [this] { Listele(2); });
    connect(cxButton26, &QPushButton::clicked, this, &TFrm_Stok_Ozet_Liste::cxButton26Click);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::reject);
    // Repeats the direction listed last: after the exits button F5 calls Listele(2) again. Before
    // either button was pressed it uses the member's starting value.
    tuslar()->bind(Qt::Key_F5, [this] { Listele(m_girisCikis); });

    auto* top = new QHBoxLayout;
    top->addWidget(bt_giris);
    top->addWidget(bt_cikis);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cxButton26);
    buttons->addStretch();
    buttons->addWidget(bt_kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(buttons);

}

TFrm_Stok_Ozet_Liste::~TFrm_Stok_Ozet_Liste() = default;

// The direction is stored first so that F5 can repeat it. The query has to be set anew each time,
// because the direction is part of its source text and not a bound value.
void TFrm_Stok_Ozet_Liste::Listele(int girisCikis)
{
    m_girisCikis = girisCikis;
    // The procedure gives its rows in product code order as it sums them; an
    // ORDER BY here would wait for the whole year before the first row.
    setSorgu(QStringLiteral("STOK_AYLIK_MIKTAR.*"), ozetKaynak(girisCikis), {});
    Sorgula();
}

void TFrm_Stok_Ozet_Liste::cxButton26Click()
{
    Excel_Aktar();
}

// Does nothing while the dialog is already open. Without a parent from the caller the main window
// takes that role.
void Stok_Ozet_Liste_Ac(QWidget* parent)
{
    if (Frm_Stok_Ozet_Liste)
        return;
    auto* window = new TFrm_Stok_Ozet_Liste(parent ? parent : Frm_Ana_Form);
    qv::platform::runModal(*window);
}
