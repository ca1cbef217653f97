/*
 * Shows the bank ledger's rows under the shared criteria, with debit and credit sums below the
 * grid, and opens the document a row was posted from. The constructor hands columns, query and
 * sums to the base window, which runs them. Banka_Hareket_Ac opens the list plainly;
 * Banka_Hareket_Hesap first ties it to one account through bankaIcin, so mode and id are set
 * before the window is shown. Banka_Hareket_Modu carries that state: FormShow reads it and
 * FormClose clears it.
 */
#include "accounts/banka_hareket.h"

#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "platform/displayformat.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using qv::data::DataSet;

namespace {

// Uses the same format object as the grid's two money columns, so a sum reads like the amounts
// above it.
QString tutarMetni(const qv::data::Numeric& n)
{
    return Frm_DataModule->para_ondalik_format->format(n.units(), n.scale());
}

// Short text for an ISLEM_YERI code: 1 gives "BH", 14 gives "ÇS", another code such as 7 stays
// "7", and null gives an empty text. The grid shows it and kaynagiAc passes it on.
QString kaynakAdi(const QVariant& islemYeri)
{
    if (!islemYeri.isValid() || islemYeri.isNull())
        return QString();
    switch (islemYeri.toInt()) {
    case 1: return QStringLiteral("BH");
    case 14: return QStringLiteral("ÇS");
    default: return islemYeri.toString();
    }
}

} // namespace

TFrm_Banka_Hareket::TFrm_Banka_Hareket(QWidget* parent)
    : TBanka_Listesi(parent, QStringLiteral("banka_hareket"), qv::accounts::bankaHareketTipleri(),
                     {QStringLiteral("BankaHareket"), 202, QStringLiteral("Banka Hareket Listesi"),
                      {qv::ui::Aile::Banka, qv::ui::Aile::CekSenet}})
    , Tbl_Rapor1(liste())
    , m_tek(Frm_Banka_Hareket, this)
{
    setObjectName(QStringLiteral("Frm_Banka_Hareket"));
    setWindowTitle(QStringLiteral("Banka Hareket Listesi"));
    listeyiAdlandir(QStringLiteral("Tbl_Rapor1"));

    // The lambda reads Sorgu_banka_id through `this` each time it runs, so an id that bankaIcin
    // sets after construction still counts.
    kriter([this](qv::data::Criteria& c) { c.equals(QStringLiteral("banka_hareket.BANKA_ID"), Sorgu_banka_id); });
    connect(cxButton25, &QPushButton::clicked, this, &TFrm_Banka_Hareket::cxButton25Click);
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_Banka_Hareket::cxButton3Click);
    gridEnter([this] { cxButton25Click(); });

    const qv::platform::DisplayFormat* money = Frm_DataModule->para_ondalik_format;
    auto* model = new qv::ui::KodluModel(Tbl_Rapor1, this);
    model->setColumns({
        {QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No")},
        {QStringLiteral("TARIH"), QStringLiteral("Evrak Tarihi")},
        {QStringLiteral("BANKA_KODU"), QStringLiteral("Banka Kodu")},
        {QStringLiteral("BANKA_ADI"), QStringLiteral("Banka Adı")},
        {QStringLiteral("BORC"), QStringLiteral("Borç Tutar"), money},
        {QStringLiteral("ALACAK"), QStringLiteral("Alacak Tutar"), money},
        {QStringLiteral("TIPI"), QStringLiteral("İşlem Türü")},
        {QStringLiteral("ISLEM_YERI"), QStringLiteral("Kaynak")},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
        {QStringLiteral("HESAP_NO"), QStringLiteral("Banka Hesap No")},
        {QStringLiteral("UNVANI"), QStringLiteral("Cari Adı/Ünvanı")},
        {QStringLiteral("KODU"), QStringLiteral("Cari Kodu")},
        {QStringLiteral("KASA"), QStringLiteral("Kasa")},
        {QStringLiteral("HAVALE_EFT"), QStringLiteral("Havale/Eft")},
        {QStringLiteral("OZEL_ALAN1"), QStringLiteral("Özel Alan 1")},
        {QStringLiteral("OZEL_ALAN2"), QStringLiteral("Özel Alan 2")},
        {QStringLiteral("OZEL_ALAN3"), QStringLiteral("Özel Alan 3")},
    });
    // The same list was given to the base for the kind filter, so grid and filter name a kind
    // alike.
    model->metin(QStringLiteral("TIPI"),
                 [](int, const QVariant& v) { return tipMetni(qv::accounts::bankaHareketTipleri(), v); });
    model->metin(QStringLiteral("ISLEM_YERI"), [](int, const QVariant& v) { return kaynakAdi(v); });
    setModel(model);
    // Newest first down the date's descending index (one account's rows
    // through its key's index); the first screen comes before the sums.
    const QString kaynak = QStringLiteral("from banka_hareket left join banka on (banka_hareket.banka_id = banka.id)");
    // Left joins keep ledger rows that have no customer or cash desk. banka_hareket.* also brings
    // BANKA_FIS_ID and CS_ID, which no grid column shows but kaynagiAc needs.
    setSorgu(QStringLiteral("banka_hareket.*, banka.banka_kodu, banka.banka_adi, banka.hesap_no, banka.sube_adi, "
                            "cari.kodu, cari.unvani, kasa.kasa"),
             kaynak + QStringLiteral(" left join cari on (banka_hareket.cari_id = cari.id) "
                                     "left join kasa on (banka_hareket.kasa_id = kasa.id)"),
             [] { return QStringLiteral(" order by banka_hareket.TARIH desc"); });
    // The sums join banka only when a criterion names it. "banka_hareket.TARIH" does not match
    // "banka.", because an underscore follows "banka" there; a condition on banka.hesap_no does. A
    // criterion on cari or kasa would need its join added here, as neither source has it.
    toplamKaynakSecici([kaynak](const QString& where) {
        return where.contains(QLatin1String("banka.")) ? kaynak : QStringLiteral("from banka_hareket");
    });
    toplamlarEkrandanSonra();

    // Both labels must exist before toplam and yerlesim take their pointers.
    lbl_borc_toplam = altEtiket("lbl_borc_toplam");
    lbl_alacak_toplam = altEtiket("lbl_alacak_toplam");
    toplam(QStringLiteral("banka_hareket.BORC"), QStringLiteral("BORC"), lbl_borc_toplam, tutarMetni);
    toplam(QStringLiteral("banka_hareket.ALACAK"), QStringLiteral("ALACAK"), lbl_alacak_toplam, tutarMetni);

    yerlesim({cxButton25, cxButton3}, {lbl_borc_toplam, lbl_alacak_toplam});
}

TFrm_Banka_Hareket::~TFrm_Banka_Hareket() = default;

void TFrm_Banka_Hareket::FormShow()
{
    TBanka_Listesi::FormShow();
    // In a list tied to one account the account number is not a free criterion, so its editor is
    // locked.
    Sorgu_hesap->setEnabled(Banka_Hareket_Modu != 1);
}

void TFrm_Banka_Hareket::FormClose()
{
    TBanka_Listesi::FormClose();
    // Without this reset the next list, opened for no single account, would show with its account
    // editor locked.
    Banka_Hareket_Modu = 0;
}

// Ties the list to one account. The editor is locked here too, because a window already on screen
// need not pass through FormShow again. Only a visible list is queried here; a new one is still
// hidden at this point.
void TFrm_Banka_Hareket::bankaIcin(qint64 bankaId)
{
    Banka_Hareket_Modu = 1;
    Sorgu_banka_id = bankaId;
    Sorgu_hesap->setEnabled(false);
    if (isVisible())
        Sorgula();
}

void TFrm_Banka_Hareket::cxButton25Click()
{
    kaynagiAc(false);
}

void TFrm_Banka_Hareket::cxButton3Click()
{
    kaynagiAc(true);
}

// Opens the document behind the current row, to view when `incele` is true, otherwise to edit. The
// right is checked before the row, and an empty list does nothing.
void TFrm_Banka_Hareket::kaynagiAc(bool incele)
{
    if (!qv::shell::kaynakHakki(incele) || !hasRows())
        return;
    DataSet* ds = Tbl_Rapor1;
    const QVariant yer = ds->fieldByName(QStringLiteral("ISLEM_YERI")).value();
    // The code picks the column that holds the document's id: 1 takes BANKA_FIS_ID, 14 takes
    // CS_ID. Another code, or null, which reads as 0, leaves `bag` null and nothing opens.
    const char* bag = yer.toInt() == 1 ? "BANKA_FIS_ID" : yer.toInt() == 14 ? "CS_ID" : nullptr;
    if (!bag)
        return;
    qv::shell::kaynagiAc(qv::shell::Defter::Banka, yer.toString(), ds->fieldByName(QStringLiteral("TIPI")).asInt(),
                         kaynakAdi(yer), this, ds->fieldByName(QString::fromLatin1(bag)).asInteger(), incele);
}

namespace {

void goster(TFrm_Banka_Hareket* w)
{
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

void Banka_Hareket_Ac()
{
    if (Frm_Banka_Hareket)
        return;
    goster(new TFrm_Banka_Hareket(Frm_Ana_Form));
}

void Banka_Hareket_Hesap(qint64 bankaId)
{
    TFrm_Banka_Hareket* w = Frm_Banka_Hareket ? Frm_Banka_Hareket : new TFrm_Banka_Hareket(Frm_Ana_Form);
    // Must come before goster: showing the window runs FormShow, which reads the mode set here.
    w->bankaIcin(bankaId);
    goster(w);
}
