#include "till/fiyat_analiz.h"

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

namespace {

// Read through the account's index; the second tab narrows it to the
// product. Newest first, ties by the later line.
const char* const kSecim = " select fatura_satir.id, fatura_satir.stok_id, fatura_satir.miktar, fatura_satir.satir_fiyat,"
                           "  fatura_satir.kullanici,"
                           "  cari.kodu, cari.unvani, fatura.cari_id, fatura.fis_no, fatura.tarih,"
                           "  stok.stok_kodu, stok.stok_adi"
                           "  from fatura_satir"
                           "  left join fatura on (fatura_satir.fatura_id = fatura.id)"
                           "  left join cari on (fatura.cari_id = cari.id)"
                           "  left join stok on (fatura_satir.stok_id = stok.id)"
                           "  where fatura_satir.cari_id = :P1";
const char* const kUrun = " and fatura_satir.stok_id = :P2";
const char* const kSira = " order by fatura_satir.tarih desc, fatura_satir.id desc";

} // namespace

TFrm_Fiyat_Analiz::TFrm_Fiyat_Analiz(QWidget* parent)
    : DialogPencere(parent)
{
    setObjectName(QStringLiteral("Frm_Fiyat_Analiz"));
    setWindowTitle(QStringLiteral("Daha önce satın alınan ürünler"));
    setAttribute(Qt::WA_DeleteOnClose);
    TFrm_DataModule* dm = Frm_DataModule;
    Tbl_Fiyat_Analiz = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    Tbl_Fiyat_Analiz->setObjectName(QStringLiteral("Tbl_Fiyat_Analiz"));
    Tbl_Fiyat_Analiz->setCanModify(false);

    sekmeler = new QTabBar(this);
    sekmeler->addTab(QStringLiteral("Satın alınan tüm ürünler"));
    sekmeler->addTab(QStringLiteral("Sadece seçili ürün"));
    ed_filtre = new QLineEdit(this);
    ed_filtre->setObjectName(QStringLiteral("ed_filtre"));
    ed_filtre->setPlaceholderText(QStringLiteral("Arama ve filtre tanımlamak için buraya tıklayın."));
    ed_filtre->setClearButtonEnabled(true);
    cxGrid1 = new QTableView(this);
    m_model = new qv::data::DataSetModel(Tbl_Fiyat_Analiz, this);
    m_model->setColumns({{QStringLiteral("TARIH"), QStringLiteral("Tarih")},
                         {QStringLiteral("FIS_NO"), QStringLiteral("Evrak No")},
                         {QStringLiteral("UNVANI"), QStringLiteral("Müşteri Adı/Ünvanı")},
                         {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
                         {QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), dm->miktar_ondalik_format},
                         {QStringLiteral("SATIR_FIYAT"), QStringLiteral("Birim Fiyat"), dm->para_ondalik_format},
                         {QStringLiteral("KULLANICI"), QStringLiteral("Kullanıcı")}});
    m_filtre = new qv::data::DataSetFilterModel(m_model, this);
    m_filtre->setMatchedColumns({0, 1, 2, 3, 4, 5, 6});
    m_model->showIn(cxGrid1, m_filtre);
    cxGrid1->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    bt_kapat = new QPushButton(QStringLiteral("Kapat"), this);

    auto* l = new QVBoxLayout(this);
    l->addWidget(sekmeler);
    l->addWidget(ed_filtre);
    l->addWidget(cxGrid1, 1);
    l->addWidget(bt_kapat, 0, Qt::AlignRight);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::close);
    connect(ed_filtre, &QLineEdit::textChanged, m_filtre, &qv::data::DataSetFilterModel::setFilterText);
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
    kapanisiBitir();
}

void TFrm_Fiyat_Analiz::FormShow()
{
    listele();
}

void TFrm_Fiyat_Analiz::listele()
{
    if (Fiyat_Analiz_Modu != 1)
        return;
    DataSet* satir = Frm_DataModule->Tbl_Fatura_Satir;
    const bool urun = sekmeler->currentIndex() == 1;
    Tbl_Fiyat_Analiz->close();
    Tbl_Fiyat_Analiz->setSelectSql(QString::fromLatin1(kSecim) + (urun ? QString::fromLatin1(kUrun) : QString())
                                   + QString::fromLatin1(kSira));
    Tbl_Fiyat_Analiz->setParam(QStringLiteral("P1"), satir->value(QStringLiteral("CARI_ID")));
    if (urun)
        Tbl_Fiyat_Analiz->setParam(QStringLiteral("P2"), satir->value(QStringLiteral("STOK_ID")));
    Tbl_Fiyat_Analiz->open();
}

void TFrm_Fiyat_Analiz::FormClose()
{
    Fiyat_Analiz_Modu = 0;
    Tbl_Fiyat_Analiz->close();
    ed_filtre->clear();
}

void Fiyat_Analiz_Ac()
{
    qv::ui::tekModalAc<TFrm_Fiyat_Analiz>(Frm_Fiyat_Analiz, QApplication::activeWindow());
}
