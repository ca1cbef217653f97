/*
 * Shows the cash ledger as a list and leads from a row back to the voucher that made it. The
 * constructor fills in what TKasa_Listesi leaves open: the columns, the texts for coded values,
 * the query and the footer's source. Both buttons and the grid's own action end in kaynagiAc,
 * which sorts rows by the number islemYeri gives and opens cash and bank vouchers only. The free
 * functions share one window through Frm_Kasa_Hareket, which m_tek ties to the window's life.
 */
#include "accounts/kasa_hareket.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"

#include <QPushButton>

using qv::data::DataSet;

// The base is built before the members, so liste() already has the data set that Tbl_Rapor1 then
// names; both stand for the same object.
TFrm_Kasa_Hareket::TFrm_Kasa_Hareket(QWidget* parent)
    : TKasa_Listesi(parent, QStringLiteral("kasa_hareket"), qv::accounts::kasaHareketTipleri(),
                    {QStringLiteral("KasaHareket"), 200, QStringLiteral("Kasa Hareket Listesi"),
                     {qv::ui::Aile::Kasa, qv::ui::Aile::Banka, qv::ui::Aile::Fatura, qv::ui::Aile::Fis}})
    , Tbl_Rapor1(liste())
    , m_tek(Frm_Kasa_Hareket, this)
{
    setObjectName(QStringLiteral("Frm_Kasa_Hareket"));
    setWindowTitle(QStringLiteral("Kasa Hareket Listesi"));
    listeyiAdlandir(QStringLiteral("Tbl_Rapor1"));

    connect(cxButton25, &QPushButton::clicked, this, &TFrm_Kasa_Hareket::cxButton25Click);
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_Kasa_Hareket::cxButton3Click);
    // The grid's action takes the editing path, so it passes the same right check and refusals as
    // the button.
    gridEnter([this] { cxButton25Click(); });

    const qv::platform::DisplayFormat* money = Frm_DataModule->para_ondalik_format;
    auto* model = new qv::ui::KodluModel(Tbl_Rapor1, this);
    model->setColumns({
        {QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No")},
        {QStringLiteral("TARIH"), QStringLiteral("Evrak Tarihi")},
        {QStringLiteral("KODU"), QStringLiteral("Cari Kodu")},
        {QStringLiteral("UNVANI"), QStringLiteral("Cari Adı/Ünvanı")},
        {QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi")},
        {QStringLiteral("TIPI"), QStringLiteral("Hareket Tipi")},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
        {QStringLiteral("KASA"), QStringLiteral("Kasa Adı")},
        {QStringLiteral("GELIR_TUTAR"), QStringLiteral("Gelir Tutar"), money},
        {QStringLiteral("GIRIS_CIKIS"), QStringLiteral("Gelir/Gider")},
        {QStringLiteral("ISLEM_TURU_ADI"), QStringLiteral("İşlem Türü")},
        {QStringLiteral("ISLEM_SEKLI"), QStringLiteral("İşlem Şekli")},
        {QStringLiteral("GIDER_TUTAR"), QStringLiteral("Gider Tutar"), money},
        {QStringLiteral("OZEL_ALAN1"), QStringLiteral("Özel Alan 1")},
        {QStringLiteral("OZEL_ALAN2"), QStringLiteral("Özel Alan 2")},
        {QStringLiteral("OZEL_ALAN3"), QStringLiteral("Özel Alan 3")},
        {QStringLiteral("BANKA_ADI"), QStringLiteral("Banka Adı")},
        {QStringLiteral("HESAP_NO"), QStringLiteral("Banka Hesap No")},
    });
    // The column holds a number. Its caption is looked up in the same list that the base received
    // for the type criterion, so the grid and the criterion agree on names.
    model->metin(QStringLiteral("TIPI"),
                 [](int, const QVariant& v) { return tipMetni(qv::accounts::kasaHareketTipleri(), v); });
    model->metin(QStringLiteral("GIRIS_CIKIS"), [](int, const QVariant& v) { return qv::accounts::kasaYonu(v); });
    setModel(model);
    // Newest first down the date's descending index (one box's rows through
    // its key's index); the ledger may hold millions of rows, so the first
    // screen comes before the footer's count.
    setSorgu(QStringLiteral("kasa_hareket.*, cari.kodu, cari.unvani, banka.banka_adi, banka.hesap_no, kasa.kasa, "
                            "kasa_islem_turu.islem_turu as islem_turu_adi"),
             QStringLiteral("from kasa_hareket left outer join cari on (kasa_hareket.cari_id = cari.id) "
                            "left outer join kasa on (kasa_hareket.kasa_id = kasa.id) "
                            "left outer join kasa_islem_turu on (kasa_hareket.islem_turu = kasa_islem_turu.id) "
                            "left join banka_fis on (kasa_hareket.banka_fis_id = banka_fis.id) "
                            "left join banka on (banka_fis.banka_id = banka.id)"),
             [] { return QStringLiteral(" order by kasa_hareket.TARIH desc"); });
    // The other tables are left-joined and drop no ledger row, so the footer can leave them out.
    // Only a condition on an account column needs cari: "cari.UNVANI" contains "cari." and brings
    // the join in, while "kasa_hareket.cari_id" does not. A new criterion on another joined table
    // would need its own case here.
    toplamKaynakSecici([](const QString& where) {
        return where.contains(QLatin1String("cari."))
                   ? QStringLiteral("from kasa_hareket left outer join cari on (kasa_hareket.cari_id = cari.id)")
                   : QStringLiteral("from kasa_hareket");
    });
    toplamlarEkrandanSonra();

    yerlesim({cxButton25, cxButton3});
}

TFrm_Kasa_Hareket::~TFrm_Kasa_Hareket() = default;

void TFrm_Kasa_Hareket::cxButton25Click()
{
    kaynagiAc(false);
}

void TFrm_Kasa_Hareket::cxButton3Click()
{
    kaynagiAc(true);
}

void TFrm_Kasa_Hareket::kaynagiAc(bool incele)
{
    // The right is asked before anything is read from the row, so a user without it learns nothing
    // about the row's source.
    if (!qv::shell::kaynakHakki(incele))
        return;
    const QString bilgi = QStringLiteral("Bilgi");
    if (!hasRows()) {
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), bilgi);
        return;
    }
    // Read after the hasRows test, since it needs a current row.
    const int yer = islemYeri();
    const QString islem = incele ? QStringLiteral("İnceleme") : QStringLiteral("Düzenleme");
    if (yer == 2) {
        qv::platform::dialogs().info(QStringLiteral("Fatura İşlemi %1 Yapılamaz !").arg(islem), bilgi);
        return;
    }
    if (yer == 16) {
        qv::platform::dialogs().info(QStringLiteral("Fiş İşlemi %1 Yapılamaz !").arg(islem), bilgi);
        return;
    }
    // The source number decides which column holds the voucher's ID: 14 reads KASA_FIS_ID and 13
    // reads BANKA_FIS_ID. Any number besides these and the two refused above ends here without a
    // message.
    const char* bag = yer == 14 ? "KASA_FIS_ID" : yer == 13 ? "BANKA_FIS_ID" : nullptr;
    if (!bag)
        return;
    DataSet* ds = Tbl_Rapor1;
    qv::shell::kaynagiAc(qv::shell::Defter::Kasa, QString::number(yer), ds->fieldByName(QStringLiteral("TIPI")).asInt(),
                         QString(), this, ds->fieldByName(QString::fromLatin1(bag)).asInteger(), incele);
}

void Kasa_Hareket_Ac()
{
    if (Frm_Kasa_Hareket)
        return;
    // The pointer is not assigned here, because the constructor hands Frm_Kasa_Hareket to m_tek.
    // The window is modeless, so show() returns at once.
    auto* window = new TFrm_Kasa_Hareket(Frm_Ana_Form);
    window->show();
}

void Kasa_Hareket_Kasa(qint64 kasaId)
{
    TFrm_Kasa_Hareket* w = Frm_Kasa_Hareket ? Frm_Kasa_Hareket : new TFrm_Kasa_Hareket(Frm_Ana_Form);
    w->show();
    w->raise();
    // Chosen after show(), so that nothing done while showing comes between the choice and the
    // query. An ID that is not in the box gives -1, which leaves no cash box chosen. The other
    // criteria are not touched here.
    w->Sorgu_kasa->setCurrentIndex(w->Sorgu_kasa->findData(kasaId));
    w->Sorgula();
}
