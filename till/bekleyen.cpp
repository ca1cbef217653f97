#include "till/bekleyen.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "till/hizli_satis.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

QVariant deger(DataSet* ds, const char* kolon)
{
    return ds->value(QString::fromLatin1(kolon));
}

void yaz(DataSet* ds, const char* kolon, const QVariant& v)
{
    ds->fieldByName(QString::fromLatin1(kolon)).setValue(v);
}

// The held sales read again in full (a detail may have closed with its master).
void bastanOku(std::initializer_list<DataSet*> tablolar)
{
    for (DataSet* ds : tablolar) {
        if (ds->isActive())
            ds->fullRefresh();
        else
            ds->open();
    }
}

bool sifirdanBuyuk(const QVariant& v)
{
    return !v.isNull() && v.value<qv::data::Numeric>().units() > 0;
}

// What an emptied sale must not carry over to the next customer: the
// header discount, the rounding and the invoice details typed for the held
// customer. The account's own e-invoice identity follows the customer.
void baslikEkleriniSil(DataSet* h)
{
    for (const char* k : {"ALT_ISK_ORAN", "ALT_ISK_TUTAR", "YUVARLA"})
        yaz(h, k, QVariant());
    for (int i = 0; i < h->fieldCount(); ++i) {
        const QString ad = h->fieldDef(i).name;
        if (!ad.startsWith(QLatin1String("EF_")) && !ad.startsWith(QLatin1String("EA_")))
            continue;
        if (ad == QLatin1String("EF_KULLANICISI") || ad == QLatin1String("EF_ETIKET")
            || ad == QLatin1String("EF_GONDERIM_DURUM") || ad == QLatin1String("EF_STATUS"))
            continue;
        h->field(i).clear();
    }
}

} // namespace

namespace qv::till {

namespace {

// A held-sales dataset of the module, made at its first use.
DataSet* tablo(DataSet*& yer, const char* ad, const QString& select, const QString& tablo, const QString& uretec)
{
    TFrm_DataModule* dm = Frm_DataModule;
    if (!yer) {
        yer = dm->makeDataSet(ad, dm->Tr_Edit1, select);
        yer->setUpdateTable(tablo);
        yer->setKeyField(QStringLiteral("ID"), uretec);
    }
    return yer;
}

} // namespace

DataSet* bekletTablosu()
{
    return tablo(Frm_DataModule->Tbl_Beklet, "Tbl_Beklet",
                 QStringLiteral("select beklet.*, cari.unvani from beklet left join cari on cari.id = beklet.cari_id "
                                "order by beklet.id"),
                 QStringLiteral("BEKLET"), QStringLiteral("GEN_BEKLET_ID"));
}

DataSet* bekletStokTablosu()
{
    const bool yeni = !Frm_DataModule->Tbl_Beklet_Stok;
    DataSet* ds = tablo(Frm_DataModule->Tbl_Beklet_Stok, "Tbl_Beklet_Stok",
                        QStringLiteral("select beklet_stok.*, stok.stok_adi from beklet_stok "
                                       "left join stok on stok.id = beklet_stok.stok_id "
                                       "where beklet_stok.beklet_id = :ID order by beklet_stok.id"),
                        QStringLiteral("BEKLET_STOK"), QStringLiteral("GEN_BEKLET_STOK_ID"));
    if (yeni)
        ds->setMaster(bekletTablosu());
    return ds;
}

void Beklet()
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* h = dm->Tbl_Fatura;
    DataSet* s = dm->Tbl_Fatura_Satir;
    if (s->isEditing())
        s->post();
    if (!s->isActive() || s->isEmpty() || GonderilenSatis())
        return;
    DataSet* b = bekletTablosu();
    DataSet* bs = bekletStokTablosu();
    bastanOku({b, bs});
    b->append();
    for (const char* k : {"KULLANICI", "GIRIS_CIKIS", "ISLEM_YERI", "TIPI", "CARI_ID"})
        yaz(b, k, deger(h, k));
    yaz(b, "TARIH", QDateTime::currentDateTime());
    b->post();
    const QVariant bekletId = deger(b, "ID");
    s->first();
    while (!s->eof()) {
        bs->append();
        yaz(bs, "BEKLET_ID", bekletId);
        for (const char* k : {"KULLANICI", "BARKOD", "STOK_ID", "DEPO_ID", "MIKTAR", "FIYAT", "ALT_ISK", "KDV_DURUM"})
            yaz(bs, k, deger(s, k));
        yaz(bs, "ISK_ORAN", deger(s, "ISKONTO_ORANI"));
        bs->post();
        s->next();
    }
    dm->Tr_Edit1->commitRetaining();
    bastanOku({b, bs});

    // The held lines leave the open sale, which stays for the next customer.
    while (!s->isEmpty()) {
        s->first();
        s->remove();
    }
    if (!h->isEditing())
        h->edit();
    yaz(h, "CARI_ID", dm->Tbl_Tanimlar->value(QStringLiteral("HIZLI_SATIS_CARI")));
    baslikEkleriniSil(h);
    h->post();
    h->edit();
}

std::optional<BekleyenSatis> bekleyeniSahiplen(qv::data::Database* db, qv::data::Transaction* tr, qint64 id)
{
    BekleyenSatis satis;
    {
        qv::data::Statement q(db, tr);
        q.setSql(QStringLiteral("select GIRIS_CIKIS, ISLEM_YERI, TIPI, CARI_ID from BEKLET where ID = ?"));
        q.setParams({id});
        q.execute();
        if (q.eof())
            return std::nullopt;
        satis.girisCikis = q.value(QStringLiteral("GIRIS_CIKIS"));
        satis.islemYeri = q.value(QStringLiteral("ISLEM_YERI"));
        satis.tipi = q.value(QStringLiteral("TIPI"));
        satis.cariId = q.value(QStringLiteral("CARI_ID"));
        q.close();
        q.setSql(QStringLiteral("select KULLANICI, BARKOD, STOK_ID, DEPO_ID, MIKTAR, FIYAT, ISK_ORAN, ALT_ISK, "
                                "KDV_DURUM from BEKLET_STOK where BEKLET_ID = ? order by ID"));
        q.setParams({id});
        for (q.execute(); !q.eof(); q.next())
            satis.satirlar << BekleyenSatir{q.value(QStringLiteral("KULLANICI")), q.value(QStringLiteral("BARKOD")),
                                            q.value(QStringLiteral("STOK_ID")), q.value(QStringLiteral("DEPO_ID")),
                                            q.value(QStringLiteral("MIKTAR")), q.value(QStringLiteral("FIYAT")),
                                            q.value(QStringLiteral("ISK_ORAN")), q.value(QStringLiteral("ALT_ISK")),
                                            q.value(QStringLiteral("KDV_DURUM"))};
    }
    // The delete is the claim: whoever's delete takes the row, commits first
    // and only then copies the lines; a till that finds the row gone or
    // locked by another's uncommitted claim gets nothing.
    qv::data::Statement d(db, tr);
    d.setSql(QStringLiteral("delete from BEKLET where ID = ?"));
    d.setParams({id});
    try {
        d.execute();
    } catch (const qv::data::DbError& e) {
        if (e.isConflict())
            return std::nullopt;
        throw;
    }
    if (d.rowsAffected() != 1)
        return std::nullopt;
    tr->commitRetaining();
    return satis;
}

} // namespace qv::till

TFrm_Bekleyen::TFrm_Bekleyen(QWidget* parent)
    : DialogPencere(parent)
{
    setObjectName(QStringLiteral("Frm_Bekleyen"));
    setWindowTitle(QStringLiteral("Bekleyen Satışlar"));
    setAttribute(Qt::WA_DeleteOnClose);
    DataSet* b = qv::till::bekletTablosu();
    DataSet* bs = qv::till::bekletStokTablosu();
    bastanOku({b, bs});
    cxGrid1 = new QTableView(this);
    cxGrid2 = new QTableView(this);
    m_baslikModel = new qv::data::DataSetModel(b, this);
    m_baslikModel->setColumns({{QStringLiteral("TARIH"), QStringLiteral("İşlem Zamanı")},
                               {QStringLiteral("UNVANI"), QStringLiteral("Ünvanı")}});
    m_baslikModel->showIn(cxGrid1);
    m_satirModel = new qv::data::DataSetModel(bs, this);
    m_satirModel->setColumns(
        {{QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
         {QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), Frm_DataModule->miktar_ondalik_format},
         {QStringLiteral("FIYAT"), QStringLiteral("Fiyat"), Frm_DataModule->para_ondalik_format}});
    m_satirModel->showIn(cxGrid2);
    bt_cagir = new QPushButton(QStringLiteral("Bekleyen Çağır\n(F2)"), this);
    bt_kapat = new QPushButton(QStringLiteral("Kapat\n(F3)"), this);
    bt_iptal = new QPushButton(QStringLiteral("Bekleyen İptal\n(F5)"), this);
    auto* ust = new QHBoxLayout;
    ust->addWidget(cxGrid1, 1);
    ust->addWidget(cxGrid2, 1);
    auto* alt = new QHBoxLayout;
    alt->addWidget(bt_cagir);
    alt->addWidget(bt_kapat);
    alt->addWidget(bt_iptal);
    auto* l = new QVBoxLayout(this);
    l->addLayout(ust, 1);
    l->addLayout(alt);
    connect(bt_cagir, &QPushButton::clicked, this, &TFrm_Bekleyen::bt_cagirClick);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::close);
    connect(bt_iptal, &QPushButton::clicked, this, &TFrm_Bekleyen::bt_iptalClick);
    resize(900, 500);
}

TFrm_Bekleyen::~TFrm_Bekleyen()
{
    kapanisiBitir();
}

void TFrm_Bekleyen::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        bt_cagir->click();
        return;
    case Qt::Key_F3:
        bt_kapat->click();
        return;
    case Qt::Key_F5:
        bt_iptal->click();
        return;
    default:
        DialogPencere::keyPressEvent(event);
    }
}

void TFrm_Bekleyen::bt_cagirClick()
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* b = qv::till::bekletTablosu();
    DataSet* h = dm->Tbl_Fatura;
    DataSet* s = dm->Tbl_Fatura_Satir;
    TFrm_DataModule::ensureOpen(h);
    if (b->isEmpty()) {
        close();
        return;
    }
    const auto satis = qv::till::bekleyeniSahiplen(dm->IBDatabase, dm->Tr_Edit1, b->value(QStringLiteral("ID")).toLongLong());
    bastanOku({b});
    if (!satis) {
        qv::platform::dialogs().warning(QStringLiteral("Seçili bekleyen satış başka bir kasada çağrıldı ya da iptal edildi."),
                                        QStringLiteral("Uyarı"));
        return;
    }
    if (!h->isEditing())
        h->edit();
    yaz(h, "GIRIS_CIKIS", satis->girisCikis);
    yaz(h, "ISLEM_YERI", satis->islemYeri);
    yaz(h, "TIPI", satis->tipi);
    yaz(h, "CARI_ID", satis->cariId);
    h->post();
    h->edit();
    for (const qv::till::BekleyenSatir& r : satis->satirlar) {
        s->last();
        s->append();
        for (const char* k : {"GIRIS_CIKIS", "TARIH", "CARI_ID", "EVRAK_NO", "TIPI", "STOK_ISLE"})
            yaz(s, k, deger(h, k));
        yaz(s, "FATURA_ID", deger(h, "ID"));
        yaz(s, "KULLANICI", r.kullanici);
        yaz(s, "STOK_ID", r.stokId);
        yaz(s, "DEPO_ID", r.depoId);
        yaz(s, "BARKOD", r.barkod);
        yaz(s, "MIKTAR", r.miktar);
        yaz(s, "FIYAT", r.fiyat);
        if (sifirdanBuyuk(r.iskOran))
            yaz(s, "ISKONTO_ORANI", r.iskOran);
        if (sifirdanBuyuk(r.altIsk))
            yaz(s, "ALT_ISK", r.altIsk);
        yaz(s, "KDV_DURUM", r.kdvDurum);
        s->post();
        s->refresh();
    }
    if (dm->Tbl_Kdv_Toplam && dm->Tbl_Kdv_Toplam->isActive()) {
        dm->Tbl_Kdv_Toplam->close();
        dm->Tbl_Kdv_Toplam->open();
    }
    close();
}

void TFrm_Bekleyen::bt_iptalClick()
{
    DataSet* b = qv::till::bekletTablosu();
    if (b->isEmpty())
        return;
    if (!qv::platform::dialogs().question(QStringLiteral("Seçili Beklemeyi İptal Etmek İstiyor musunuz ?"),
                                          QStringLiteral("Uyarı"), qv::platform::MessageIcon::Warning))
        return;
    b->remove();
    Frm_DataModule->Tr_Edit1->commitRetaining();
    bastanOku({b});
}

void Bekleyen_Goster()
{
    qv::ui::tekModalAc<TFrm_Bekleyen>(Frm_Bekleyen, QApplication::activeWindow());
}
