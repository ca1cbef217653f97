#include "documents/belge_rapor.h"

#include "accounts/cari_sec.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "shell/belgemodlari.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_rapor.h"
#include "ui/tipkutusu.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

using qv::data::DataSet;

struct BelgeRaporTanimi {
    QString tablo;      // "fatura"
    QString satirlar;   // the line select, ":ID" the header's key
    QString baslik;     // "Fatura Sorgula"
    RaporPenceresi pencere;
    int* acik;          // `Fatura_Rapor_Acik`
    int* tur;           // `Fatura_Rapor_Turu`
    // Per kind from 1: its template and whether its lines go to "R2".
    QList<std::pair<const char*, bool>> turler;
    QList<std::pair<QString, int>> tipler;
    QString siralama;   // "order by tarih"
};

namespace {

QString satirSorgusu(const char* tablo, const char* ek = "", const char* katilim = "")
{
    return QStringLiteral("select %1.*, stok.STOK_KODU, stok.BARKOD, stok.STOK_ADI, birim.BIRIM%2 from %1 "
                          "left join stok on (%1.stok_id = stok.id) "
                          "left join birim on (stok.birim = birim.efkodu)%3 "
                          "where %1.%4_id = :ID order by %1.id")
        .arg(QLatin1String(tablo), QLatin1String(ek), QLatin1String(katilim),
             QLatin1String(tablo).chopped(6));
}

const BelgeRaporTanimi& faturaRaporu()
{
    static const BelgeRaporTanimi t{
        QStringLiteral("fatura"),
        satirSorgusu("fatura_satir"),
        QStringLiteral("Fatura Sorgula"),
        Fatura_Rapor,
        &Fatura_Rapor_Acik,
        &Fatura_Rapor_Turu,
        {{"Rp70.fr3", false}, {"Rp71.fr3", true}, {"Rp72.fr3", false}, {"Rp73.fr3", false}},
        {{QStringLiteral("Alış Faturası"), 70},
         {QStringLiteral("Satış Faturası"), 74},
         {QStringLiteral("Alış İade Faturası"), 71},
         {QStringLiteral("Satış İade Faturası"), 75},
         {QStringLiteral("Hızlı Satış"), 80},
         {QStringLiteral("Hızlı Satış İade"), 81}},
        QStringLiteral(" order by fatura.tarih, fatura.id"),
    };
    return t;
}

const BelgeRaporTanimi& irsaliyeRaporu()
{
    static const BelgeRaporTanimi t{
        QStringLiteral("irsaliye"),
        satirSorgusu("irsaliye_satir", ", depo.DEPO_ADI", " left join depo on (irsaliye_satir.depo_id = depo.id)"),
        QStringLiteral("İrsaliye Sorgula"),
        Irsaliye_Rapor,
        &Irsaliye_Rapor_Acik,
        &Irsaliye_Rapor_Turu,
        {{"Rp50.fr3", false}, {"Rp51.fr3", true}},
        {{QStringLiteral("Alış İrsaliyesi"), 50},
         {QStringLiteral("Satış İrsaliyesi"), 54},
         {QStringLiteral("Alış İade İrsaliyesi"), 51},
         {QStringLiteral("Satış İade İrsaliyesi"), 55}},
        QStringLiteral(" order by irsaliye.id"),
    };
    return t;
}

const BelgeRaporTanimi& fisRaporu()
{
    static const BelgeRaporTanimi t{
        QStringLiteral("fis"),
        satirSorgusu("fis_satir"),
        QStringLiteral("Fiş Sorgula"),
        Fis_Rapor,
        &Fis_Rapor_Acik,
        &Fis_Rapor_Turu,
        {{"Rp161.fr3", false}, {"Rp162.fr3", true}},
        {{QStringLiteral("Alış Fişi"), 161},
         {QStringLiteral("Satış Fişi"), 162},
         {QStringLiteral("Alış İade Fişi"), 163},
         {QStringLiteral("Satış İade Fişi"), 164}},
        QStringLiteral(" order by fis.tarih, fis.id"),
    };
    return t;
}

QString tarihMetni(const QDateEdit* e)
{
    const QVariant v = qv::platform::optionalDate(e);
    return v.isValid() && !v.isNull() ? v.toDate().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace

TBelgeRaporu::TBelgeRaporu(QWidget* parent, const BelgeRaporTanimi& tanim, int tur)
    : DialogPencere<QDialog>(parent)
    , m_tanim(tanim)
    , m_tur(tur < 1 || tur > tanim.turler.size() ? 1 : tur)
{
    setWindowTitle(m_tanim.baslik);
    TFrm_DataModule* dm = Frm_DataModule;
    Tbl_Rapor1 = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    Tbl_Rapor1->setObjectName(QStringLiteral("Tbl_Rapor1"));
    Tbl_Rapor1->setCanModify(false);
    Tbl_Rapor2 = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    Tbl_Rapor2->setObjectName(QStringLiteral("Tbl_Rapor2"));
    Tbl_Rapor2->setSelectSql(m_tanim.satirlar);
    Tbl_Rapor2->setMaster(Tbl_Rapor1);
    Tbl_Rapor2->setCanModify(false);

    Sorgu_UNVANI = qv::platform::namedLineEdit(this, "Sorgu_UNVANI", 250);
    bt_cari_sec = qv::platform::namedButton(this, "bt_cari_sec", QStringLiteral("Seç"));
    Sorgu_ftarih = qv::platform::optionalDateEdit(this, "Sorgu_ftarih");
    Sorgu_etarih = qv::platform::optionalDateEdit(this, "Sorgu_etarih");
    Sorgu_giris_cikis = qv::platform::namedComboBox(this, "Sorgu_giris_cikis");
    Sorgu_irs_if = qv::platform::namedComboBox(this, "Sorgu_irs_if");
    Sorgu_irs_if->addItem(QStringLiteral("Faturalaştırılacak İrsaliyeler"), QStringLiteral("I"));
    Sorgu_irs_if->addItem(QStringLiteral("Faturalandırılan İrsaliyeler"), QStringLiteral("F"));
    Sorgu_irs_if->addItem(QStringLiteral("Tümü"));
    Sorgu_irs_if->setCurrentIndex(2);
    Sorgu_ozel_alan1 = qv::platform::namedLineEdit(this, "Sorgu_ozel_alan1", 150);
    Sorgu_ozel_alan2 = qv::platform::namedLineEdit(this, "Sorgu_ozel_alan2", 150);
    Sorgu_ozel_alan3 = qv::platform::namedLineEdit(this, "Sorgu_ozel_alan3", 150);
    cb_tipi = new TTipKutusu(this);
    cb_tipi->setObjectName(QStringLiteral("cb_tipi"));
    for (const auto& [metin, kod] : m_tanim.tipler)
        cb_tipi->addTip(metin, kod);
    connect(cb_tipi, &TTipKutusu::closed, this, [this] { Secilen_Tipler = cb_tipi->tickedCodes(); });

    bt_raporla = qv::platform::namedButton(this, "bt_raporla", QStringLiteral("Raporla"));
    bt_tasarla = qv::platform::namedButton(this, "bt_tasarla", QStringLiteral("Çıktı Tasarla"));
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("Kapat"));
    connect(bt_raporla, &QPushButton::clicked, this, &TBelgeRaporu::Raporla);
    connect(bt_tasarla, &QPushButton::clicked, this, &TBelgeRaporu::Cikti_Tasarla);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(bt_cari_sec, &QPushButton::clicked, this, &TBelgeRaporu::Cari_Sec);

    // The page of the kind: the VAT reports ask for dates (and the first a
    // direction) only.
    auto* form = new QFormLayout;
    auto* tarihler = new QHBoxLayout;
    tarihler->addWidget(Sorgu_ftarih);
    tarihler->addWidget(new QLabel(QStringLiteral("/"), this));
    tarihler->addWidget(Sorgu_etarih);
    const bool kdv = m_tanim.tablo == QStringLiteral("fatura") && m_tur >= 3;
    if (kdv) {
        form->addRow(QStringLiteral("Başlangıç Tarihi"), Sorgu_ftarih);
        form->addRow(QStringLiteral("Bitiş Tarihi"), Sorgu_etarih);
        Sorgu_giris_cikis->addItem(QStringLiteral("Alış"), 1);
        Sorgu_giris_cikis->addItem(QStringLiteral("Satış"), 2);
        if (m_tur == 3)
            form->addRow(QStringLiteral("Alış/Satış"), Sorgu_giris_cikis);
    } else {
        auto* cari = new QHBoxLayout;
        cari->addWidget(Sorgu_UNVANI, 1);
        cari->addWidget(bt_cari_sec);
        form->addRow(QStringLiteral("Evrak Tarihi"), tarihler);
        form->addRow(QStringLiteral("Cari Hesap"), cari);
        Sorgu_giris_cikis->addItem(QStringLiteral("Giriş"), 1);
        Sorgu_giris_cikis->addItem(QStringLiteral("Çıkış"), 2);
        Sorgu_giris_cikis->addItem(QStringLiteral("Tümü"));
        Sorgu_giris_cikis->setCurrentIndex(2);
        form->addRow(QStringLiteral("İşlem Türü"), Sorgu_giris_cikis);
        form->addRow(QStringLiteral("İşlem Tipi"), cb_tipi);
        if (m_tanim.tablo == QStringLiteral("irsaliye"))
            form->addRow(QStringLiteral("İrsaliye Durum"), Sorgu_irs_if);
        form->addRow(QStringLiteral("Özel Alan 1"), Sorgu_ozel_alan1);
        form->addRow(QStringLiteral("Özel Alan 2"), Sorgu_ozel_alan2);
        form->addRow(QStringLiteral("Özel Alan 3"), Sorgu_ozel_alan3);
    }
    // Editors the kind's page does not have stay hidden.
    QList<QWidget*> gizli;
    if (kdv)
        gizli << Sorgu_UNVANI << bt_cari_sec << cb_tipi << Sorgu_ozel_alan1 << Sorgu_ozel_alan2 << Sorgu_ozel_alan3;
    if (kdv && m_tur == 4)
        gizli << Sorgu_giris_cikis;
    if (m_tanim.tablo != QStringLiteral("irsaliye"))
        gizli << Sorgu_irs_if;
    for (QWidget* w : gizli)
        w->hide();
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(bt_raporla);
    dugmeler->addWidget(bt_tasarla);
    dugmeler->addStretch();
    dugmeler->addWidget(bt_kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(dugmeler);

    // The report variables read the dates while the dialog is open.
    *m_tanim.acik = 1;
    Rapor_Kriterleri[size_t(m_tanim.pencere)] = {[this] { return tarihMetni(Sorgu_ftarih); },
                                                 [this] { return tarihMetni(Sorgu_etarih); },
                                                 [] { return QString(); }};
}

TBelgeRaporu::~TBelgeRaporu()
{
    Rapor_Kriterleri[size_t(m_tanim.pencere)] = {};
}

void TBelgeRaporu::FormShow()
{
    cb_tipi->showPopup();
    cb_tipi->hidePopup();
    for (int tag : cb_tipi->tickedTags())
        cb_tipi->setTicked(tag, false);
    Secilen_Tipler = QStringLiteral(" ");
    if (m_tur == 3)
        Sorgu_giris_cikis->setCurrentIndex(0);
}

void TBelgeRaporu::FormClose()
{
    Tbl_Rapor2->close();
    Tbl_Rapor1->close();
    Rapor_Kriterleri[size_t(m_tanim.pencere)] = {};
    *m_tanim.acik = 0;
    *m_tanim.tur = 0;
}

QString TBelgeRaporu::sablon() const
{
    return qv::platform::resolvePath(QStringLiteral("Rapor\\")
                                     + QString::fromLatin1(m_tanim.turler.at(m_tur - 1).first));
}

bool TBelgeRaporu::detayli() const
{
    return m_tanim.turler.at(m_tur - 1).second;
}

void TBelgeRaporu::sorguyuKur()
{
    const QString t = m_tanim.tablo;
    qv::data::Criteria c;
    c.between(t + QStringLiteral(".tarih"), qv::platform::optionalDate(Sorgu_ftarih),
              qv::platform::optionalDate(Sorgu_etarih));
    QString sql;
    if (t == QStringLiteral("fatura") && m_tur == 4) {
        sql = QStringLiteral("select * from AYLIKKDVDETAY fatura where 1=1") + c.andClause()
            + QStringLiteral(" order by fatura.tarih");
    } else {
        const bool kdv = t == QStringLiteral("fatura") && m_tur == 3;
        if (!kdv) {
            c.contains(QStringLiteral("cari.unvani"), Sorgu_UNVANI->text());
            if (t == QStringLiteral("irsaliye"))
                c.equals(QStringLiteral("irsaliye.FATURA_IRSALIYE"), Sorgu_irs_if->currentData());
            c.inCodes(t + QStringLiteral(".tipi"), Secilen_Tipler);
            c.contains(t + QStringLiteral(".ozel_alan1"), Sorgu_ozel_alan1->text());
            c.contains(t + QStringLiteral(".ozel_alan2"), Sorgu_ozel_alan2->text());
            c.contains(t + QStringLiteral(".ozel_alan3"), Sorgu_ozel_alan3->text());
        }
        c.equals(t + QStringLiteral(".giris_cikis"), Sorgu_giris_cikis->currentData());
        // Cancelled invoices are no sale and no purchase.
        sql = QStringLiteral("select %1.*, cari.unvani as CARI_UNVANI from %1 "
                             "left outer join cari on (%1.cari_id = cari.id) where 1=1")
                  .arg(t)
            + (t == QStringLiteral("fatura") ? QStringLiteral(" and fatura.IPTAL_DURUMU = 0") : QString())
            + c.andClause() + m_tanim.siralama;
    }
    Tbl_Rapor2->close();
    Tbl_Rapor1->close();
    Tbl_Rapor1->setSelectSql(sql);
    Tbl_Rapor1->setPositionalParams(c.values());
}

void TBelgeRaporu::Raporla()
{
    sorguyuKur();
    Tbl_Rapor1->open();
    if (Tbl_Rapor1->isEmpty()) {
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı."), QStringLiteral("Uyarı"));
        return;
    }
    TFrm_DataModule_Rapor* r = Frm_DataModule_Rapor;
    if (!r->loadReport(sablon()))
        return;
    if (detayli()) {
        Tbl_Rapor2->open();
        r->bindSlot(QStringLiteral("R2"), Tbl_Rapor2);
    }
    r->bindSlot(QStringLiteral("R1"), Tbl_Rapor1);
    r->bindCompany();
    r->showReport(this);
}

void TBelgeRaporu::Cikti_Tasarla()
{
    TFrm_DataModule_Rapor* r = Frm_DataModule_Rapor;
    r->bindSlot(QStringLiteral("R1"), Tbl_Rapor1);
    if (detayli()) {
        if (Tbl_Rapor1->isActive())
            Tbl_Rapor2->open();
        r->bindSlot(QStringLiteral("R2"), Tbl_Rapor2);
    }
    r->bindCompany();
    r->designReport(sablon(), this);
}

void TBelgeRaporu::Cari_Sec()
{
    if (Frm_Cari_Sec)
        return;
    if (Cari_Sec_Ac(this) && !Secilen_Cari_Unvan.isEmpty())
        Sorgu_UNVANI->setText(Secilen_Cari_Unvan);
}

TFrm_Fatura_Rapor::TFrm_Fatura_Rapor(QWidget* parent)
    : TBelgeRaporu(parent, faturaRaporu(), Fatura_Rapor_Turu)
    , m_tek(Frm_Fatura_Rapor, this)
{
    setObjectName(QStringLiteral("Frm_Fatura_Rapor"));
}

TFrm_Irsaliye_Rapor::TFrm_Irsaliye_Rapor(QWidget* parent)
    : TBelgeRaporu(parent, irsaliyeRaporu(), Irsaliye_Rapor_Turu)
    , m_tek(Frm_Irsaliye_Rapor, this)
{
    setObjectName(QStringLiteral("Frm_Irsaliye_Rapor"));
}

TFrm_Fis_Rapor::TFrm_Fis_Rapor(QWidget* parent)
    : TBelgeRaporu(parent, fisRaporu(), Fis_Rapor_Turu)
    , m_tek(Frm_Fis_Rapor, this)
{
    setObjectName(QStringLiteral("Frm_Fis_Rapor"));
}

namespace {

template <class D> void raporuGoster()
{
    D d(QApplication::activeWindow());
    qv::platform::runModal(d);
}

} // namespace

void Fatura_Rapor_Goster()
{
    raporuGoster<TFrm_Fatura_Rapor>();
}

void Irsaliye_Rapor_Goster()
{
    raporuGoster<TFrm_Irsaliye_Rapor>();
}

void Fis_Rapor_Goster()
{
    raporuGoster<TFrm_Fis_Rapor>();
}

void registerDocumentReports()
{
    const struct {
        const char* alan;
        const char* komut;
        int* turu;
        int tur;
        void (*goster)();
    } komutlar[] = {
        {"FaturaRapor", "Fatura Listesi", &Fatura_Rapor_Turu, 1, Fatura_Rapor_Goster},
        {"FaturaRapor", "Fatura Listesi (Detaylı)", &Fatura_Rapor_Turu, 2, Fatura_Rapor_Goster},
        {"FaturaRapor", "Kdv Raporu -1", &Fatura_Rapor_Turu, 3, Fatura_Rapor_Goster},
        {"FaturaRapor", "Kdv Raporu -2", &Fatura_Rapor_Turu, 4, Fatura_Rapor_Goster},
        {"IrsaliyeRapor", "İrsaliye Listesi", &Irsaliye_Rapor_Turu, 1, Irsaliye_Rapor_Goster},
        {"IrsaliyeRapor", "İrsaliye Listesi (Detaylı)", &Irsaliye_Rapor_Turu, 2, Irsaliye_Rapor_Goster},
        {"FisRapor", "Fiş Listesi", &Fis_Rapor_Turu, 1, Fis_Rapor_Goster},
        {"FisRapor", "Fiş Listesi (Detaylı)", &Fis_Rapor_Turu, 2, Fis_Rapor_Goster},
    };
    for (const auto& k : komutlar) {
        int* turu = k.turu;
        const int tur = k.tur;
        auto goster = k.goster;
        qv::shell::commands().setHandler(QString::fromLatin1(k.alan), QString::fromUtf8(k.komut), [turu, tur, goster] {
            *turu = tur;
            goster();
        });
    }
}
