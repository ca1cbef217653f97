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
#include <QPointer>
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

const QString kBaskaKasada = QStringLiteral("Seçili bekleyen satış başka bir kasada çağrıldı ya da iptal edildi.");

bool sifirdanBuyuk(const QVariant& v)
{
    return !v.isNull() && v.value<qv::data::Numeric>().units() > 0;
}

// A held line's column, the sale line's column it is held from and recalled
// into, and where the line keeps it. The discount rates are recalled only
// when above 0.
struct SatirKolonu {
    const char* bekletStok;
    const char* faturaSatir;
    QVariant qv::till::BekleyenSatir::*deger;
    bool yalnizSifirdanBuyuk = false;
};

const SatirKolonu kSatirKolonlari[] = {
    {"KULLANICI", "KULLANICI", &qv::till::BekleyenSatir::kullanici},
    {"BARKOD", "BARKOD", &qv::till::BekleyenSatir::barkod},
    {"STOK_ID", "STOK_ID", &qv::till::BekleyenSatir::stokId},
    {"DEPO_ID", "DEPO_ID", &qv::till::BekleyenSatir::depoId},
    {"MIKTAR", "MIKTAR", &qv::till::BekleyenSatir::miktar},
    {"FIYAT", "FIYAT", &qv::till::BekleyenSatir::fiyat},
    {"ISK_ORAN", "ISKONTO_ORANI", &qv::till::BekleyenSatir::iskOran, true},
    {"ALT_ISK", "ALT_ISK", &qv::till::BekleyenSatir::altIsk, true},
    {"KDV_DURUM", "KDV_DURUM", &qv::till::BekleyenSatir::kdvDurum},
};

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

QString bekletSelect(const QString& kosul = QString())
{
    return QStringLiteral("select beklet.*, cari.unvani from beklet left join cari on cari.id = beklet.cari_id "
                          "%1order by beklet.id")
        .arg(kosul);
}

// The held sales the open sale recalled, by the transaction whose deletes
// claim them: committed with the sale's payment, undone by its rollback.
struct Cagrilanlar {
    QPointer<qv::data::Transaction> tr;
    QList<qint64> idler;
};

Cagrilanlar& cagrilanlar()
{
    static Cagrilanlar c;
    return c;
}

void cagrildi(qv::data::Transaction* tr, qint64 id)
{
    Cagrilanlar& c = cagrilanlar();
    if (c.tr != tr) {
        c = {tr, {}};
        const auto bitti = [tr] {
            if (cagrilanlar().tr == tr)
                cagrilanlar().idler.clear();
        };
        QObject::connect(tr, &qv::data::Transaction::committed, tr, bitti);
        QObject::connect(tr, &qv::data::Transaction::rolledBack, tr, bitti);
    }
    c.idler << id;
}

// The held sales read again in full, without those the open sale recalled:
// the list's transaction does not see their uncommitted deletes.
void bekleyenleriOku()
{
    DataSet* b = bekletTablosu();
    const QList<qint64> cagrilan = cagrilanBekleyenler();
    QVariantList idler;
    for (qint64 id : cagrilan)
        idler << id;
    const QString sql = bekletSelect(
        cagrilan.isEmpty() ? QString()
                           : QStringLiteral("where beklet.id not in (%1) ")
                                 .arg(QStringList(cagrilan.size(), QStringLiteral("?")).join(u',')));
    if (b->selectSql() != sql)
        b->setSelectSql(sql);
    b->setPositionalParams(idler);
    bastanOku({b, bekletStokTablosu()});
}

// The open sale as it is held.
BekleyenSatis satistanOku(DataSet* h, DataSet* s)
{
    BekleyenSatis satis{deger(h, "KULLANICI"), deger(h, "GIRIS_CIKIS"), deger(h, "ISLEM_YERI"), deger(h, "TIPI"),
                        deger(h, "CARI_ID"), {}};
    const int n = s->recordCount();
    for (int r = 0; r < n; ++r) {
        BekleyenSatir satir;
        for (const SatirKolonu& k : kSatirKolonlari)
            satir.*k.deger = s->valueAt(r, s->fieldIndex(QString::fromLatin1(k.faturaSatir)));
        satis.satirlar << satir;
    }
    return satis;
}

// A held copy of the sale in the held-sales datasets, posted, not committed.
void bekletYaz(const BekleyenSatis& satis)
{
    DataSet* b = bekletTablosu();
    DataSet* bs = bekletStokTablosu();
    b->append();
    yaz(b, "KULLANICI", satis.kullanici);
    yaz(b, "GIRIS_CIKIS", satis.girisCikis);
    yaz(b, "ISLEM_YERI", satis.islemYeri);
    yaz(b, "TIPI", satis.tipi);
    yaz(b, "CARI_ID", satis.cariId);
    yaz(b, "TARIH", QDateTime::currentDateTime());
    b->post();
    const QVariant bekletId = deger(b, "ID");
    for (const BekleyenSatir& r : satis.satirlar) {
        bs->append();
        yaz(bs, "BEKLET_ID", bekletId);
        for (const SatirKolonu& k : kSatirKolonlari)
            yaz(bs, k.bekletStok, r.*k.deger);
        bs->post();
    }
}

} // namespace

DataSet* bekletTablosu()
{
    return tablo(Frm_DataModule->Tbl_Beklet, "Tbl_Beklet", bekletSelect(), QStringLiteral("BEKLET"),
                 QStringLiteral("GEN_BEKLET_ID"));
}

QList<qint64> cagrilanBekleyenler()
{
    const Cagrilanlar& c = cagrilanlar();
    return c.tr && c.tr == Frm_DataModule->Tr_Edit ? c.idler : QList<qint64>();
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
    const BekleyenSatis satis = satistanOku(h, s);
    const QList<qint64> cagrilan = cagrilanBekleyenler();
    if (!cagrilan.isEmpty()) {
        // A recalled sale held again: the held sale it came from is still
        // claimed by the sale's transaction. That transaction goes first, the
        // sale with it, and the next customer's sale starts as the emptied
        // one would; then the copy replaces the held sale in one commit, so
        // neither a crash nor a rollback leaves both.
        if (h->isEditing())
            h->cancel();
        dm->Tr_Edit->rollbackRetaining();
        h->fullRefresh();
        Hizli_Satis_Baslik(satis.girisCikis.toInt(), satis.tipi.toInt());
    }
    bekleyenleriOku();
    bekletYaz(satis);
    for (qint64 id : cagrilan) {
        qv::data::Statement d(dm->IBDatabase, dm->Tr_Edit1);
        d.setSql(QStringLiteral("delete from BEKLET where ID = ?"));
        d.setParams({id});
        try {
            d.execute();
        } catch (const qv::data::DbError& e) {
            // Another till took it in the moment it was free: the copy is
            // held all the same.
            if (!e.isConflict())
                throw;
        }
    }
    dm->Tr_Edit1->commitRetaining();
    bekleyenleriOku();
    if (!cagrilan.isEmpty())
        return;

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
        q.setSql(QStringLiteral("select KULLANICI, GIRIS_CIKIS, ISLEM_YERI, TIPI, CARI_ID from BEKLET where ID = ?"));
        q.setParams({id});
        q.execute();
        if (q.eof())
            return std::nullopt;
        satis.kullanici = q.value(QStringLiteral("KULLANICI"));
        satis.girisCikis = q.value(QStringLiteral("GIRIS_CIKIS"));
        satis.islemYeri = q.value(QStringLiteral("ISLEM_YERI"));
        satis.tipi = q.value(QStringLiteral("TIPI"));
        satis.cariId = q.value(QStringLiteral("CARI_ID"));
        q.close();
        QStringList kolonlar;
        for (const SatirKolonu& k : kSatirKolonlari)
            kolonlar << QString::fromLatin1(k.bekletStok);
        q.setSql(QStringLiteral("select %1 from BEKLET_STOK where BEKLET_ID = ? order by ID").arg(kolonlar.join(u',')));
        q.setParams({id});
        for (q.execute(); !q.eof(); q.next()) {
            BekleyenSatir satir;
            for (const SatirKolonu& k : kSatirKolonlari)
                satir.*k.deger = q.value(QString::fromLatin1(k.bekletStok));
            satis.satirlar << satir;
        }
    }
    // The delete is the claim: a till that finds the row gone, or locked by
    // another's uncommitted claim, gets nothing. It is committed with the
    // lines copied from it, by the payment of the sale that recalled it.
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
    return satis;
}

} // namespace qv::till

TFrm_Bekleyen::TFrm_Bekleyen(QWidget* parent)
    : DialogPencere(parent)
{
    setObjectName(QStringLiteral("Frm_Bekleyen"));
    setWindowTitle(QStringLiteral("Bekleyen Satışlar"));
    setAttribute(Qt::WA_DeleteOnClose);
    qv::till::bekleyenleriOku();
    DataSet* b = qv::till::bekletTablosu();
    DataSet* bs = qv::till::bekletStokTablosu();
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
    // Claimed in the sale's own transaction: held until the sale is paid.
    const qint64 id = b->value(QStringLiteral("ID")).toLongLong();
    const auto satis = qv::till::bekleyeniSahiplen(dm->IBDatabase, dm->Tr_Edit, id);
    if (satis)
        qv::till::cagrildi(dm->Tr_Edit, id);
    qv::till::bekleyenleriOku();
    if (!satis) {
        qv::platform::dialogs().warning(kBaskaKasada, QStringLiteral("Uyarı"));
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
        for (const SatirKolonu& k : kSatirKolonlari)
            if (!k.yalnizSifirdanBuyuk || sifirdanBuyuk(r.*k.deger))
                yaz(s, k.faturaSatir, r.*k.deger);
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
    try {
        b->remove();
    } catch (const qv::data::DbError& e) {
        // Another till's sale holds it recalled, or it is gone already.
        if (!e.isConflict() && !e.isRowChanged())
            throw;
        qv::platform::dialogs().warning(kBaskaKasada, QStringLiteral("Uyarı"));
    }
    Frm_DataModule->Tr_Edit1->commitRetaining();
    qv::till::bekleyenleriOku();
}

void Bekleyen_Goster()
{
    qv::ui::tekModalAc<TFrm_Bekleyen>(Frm_Bekleyen, QApplication::activeWindow());
}
