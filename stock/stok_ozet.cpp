#include "stock/stok_ozet.h"

#include "data/dataset.h"
#include "data/gridexport.h"
#include "data/datasetmodel.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "stock/stok_bakiye.h"
#include "ui/pencere.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

// The direction is one of the program's two constants, never typed text.
QString ozetSql(int girisCikis)
{
    return QStringLiteral("SELECT STOK_AYLIK_MIKTAR.*,stok.STOK_KODU,stok.STOK_ADI from STOK_AYLIK_MIKTAR(null,%1)  ")
               .arg(girisCikis == 2 ? 2 : 1)
           + QStringLiteral(" left join stok on (STOK_AYLIK_MIKTAR.STOK_KART_ID = stok.id)")
           + QStringLiteral(" ORDER BY stok.STOK_KODU ");
}

} // namespace

TFrm_Stok_Ozet_Liste::TFrm_Stok_Ozet_Liste(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Stok_Ozet_Liste"));
    setWindowTitle(QStringLiteral("Stok Özet Listesi"));
    setAttribute(Qt::WA_DeleteOnClose);
    TFrm_DataModule* dm = Frm_DataModule;

    Tbl_Stok_Ozet = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    Tbl_Stok_Ozet->setObjectName(QStringLiteral("Tbl_Stok_Ozet"));
    Tbl_Stok_Ozet->setCanModify(false);

    const qv::platform::DisplayFormat* quantity = dm->miktar_ondalik_format;
    QList<qv::data::DataSetModel::Column> columns = {
        {QStringLiteral("STOK_KODU"), QStringLiteral("Ürün Kodu")},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
    };
    for (int ay = 1; ay <= 12; ++ay)
        columns.append({QStringLiteral("AY%1").arg(ay),
                        ay == 4 ? QStringLiteral("4.ay") : QStringLiteral("%1.Ay").arg(ay), quantity});
    columns.append({QStringLiteral("TOPLAM"), QStringLiteral("Toplam"), quantity});
    columns.append({QStringLiteral("YIL_ORTALAMA"), QStringLiteral("Yıllık Ortalama"), quantity});
    m_model = new qv::data::DataSetModel(Tbl_Stok_Ozet, this);
    m_model->setColumns(columns);
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    m_model->showIn(cxGrid1);
    cxGrid1->horizontalHeader()->setSectionsMovable(true);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    bt_giris = button("bt_giris", QStringLiteral("STOK GİRİŞ LİSTE"));
    bt_cikis = button("bt_cikis", QStringLiteral("STOK ÇIKIŞ LİSTE"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e Aktar >>"));
    bt_kapat = button("bt_kapat", QStringLiteral("KAPAT"));
    connect(bt_giris, &QPushButton::clicked, this, [this] { Listele(1); });
    connect(bt_cikis, &QPushButton::clicked, this, [this] { Listele(2); });
    connect(cxButton26, &QPushButton::clicked, this, &TFrm_Stok_Ozet_Liste::cxButton26Click);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::reject);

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

    FormCreate();
    Frm_Stok_Ozet_Liste = this;
}

TFrm_Stok_Ozet_Liste::~TFrm_Stok_Ozet_Liste()
{
    if (Frm_Stok_Ozet_Liste == this)
        Frm_Stok_Ozet_Liste = nullptr;
}

void TFrm_Stok_Ozet_Liste::FormCreate()
{
    qv::ui::ekranaSigdir(this);
}

void TFrm_Stok_Ozet_Liste::Listele(int girisCikis)
{
    Tbl_Stok_Ozet->close();
    Tbl_Stok_Ozet->setSelectSql(ozetSql(girisCikis));
    Tbl_Stok_Ozet->open();
}

void TFrm_Stok_Ozet_Liste::cxButton26Click()
{
    qv::data::exportGridToXlsx(*cxGrid1, QStringLiteral("Stok Özet Listesi"));
}

void TFrm_Stok_Ozet_Liste::left()
{
    Tbl_Stok_Ozet->close();
}

void TFrm_Stok_Ozet_Liste::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        left();
    }
    QDialog::done(result);
}

void Stok_Ozet_Liste_Ac(QWidget* parent)
{
    if (Frm_Stok_Ozet_Liste)
        return;
    auto* window = new TFrm_Stok_Ozet_Liste(parent ? parent : Frm_Ana_Form);
    qv::platform::runModal(*window);
}
