/*
 * Shared groundwork of the production windows: a dialog frame that closes only through its own
 * code, names for the status numbers, ready-wired list buttons and a list window with the criteria
 * of production orders. A record button checks the right, then the row, then calls the caller's
 * KayitEylemleri and has the list read again where records may have changed. TUretimListesi makes
 * its boxes in the constructor as UretimKriterleri asks and registers callbacks that turn their
 * contents into query criteria. The warehouse boxes share Tbl_Depo, opened once the boxes exist
 * and closed in FormClose. Boxes that were not asked for stay null, and later steps test for that.
 */
#include "stock/uretim_ortak.h"

#include "accounts/accountsui.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/fispenceresi.h"
#include "shell/rights.h"
#include "stock/belgesatiri.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace qv::stock {

TUretimDiyalogu::TUretimDiyalogu(QWidget* parent, const char* ad, const QString& baslik) : Pencere(parent)
{
    setObjectName(QString::fromLatin1(ad));
    setWindowTitle(baslik);
    setAttribute(Qt::WA_DeleteOnClose);
    // CustomizeWindowHint switches off the default title bar buttons, so with the title hint alone
    // the bar has a caption but no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    bt_kaydet = platform::namedButton(this, "bt_kaydet", QStringLiteral("Kaydet"));
    bt_iptal = platform::namedButton(this, "bt_iptal", QStringLiteral("İptal"));
    m_tuslar = new platform::WindowKeys(this);
    m_tuslar->bind(QKeyCombination(Qt::Key_F2), bt_kaydet);
    m_tuslar->bind(QKeyCombination(Qt::Key_F3), bt_iptal);
    m_tuslar->setEnterMovesFocus(true);
}

TUretimDiyalogu::~TUretimDiyalogu() = default;

// The flag goes first because FormCloseQuery answers with it: while it is false a close is
// refused. It is never set back, so the window cannot be used again after this call. The value
// given becomes the dialog's result for whoever ran it.
void TUretimDiyalogu::bitir(int sonuc)
{
    m_kapaniyor = true;
    done(sonuc);
    close();
}

// Null counts as 0 and so falls to the default branch with the unknown numbers: 3 gives "BİTTİ",
// while null, 0 and 7 give an empty text.
QString uretimDurumAdi(const QVariant& durum)
{
    switch (durum.isNull() ? 0 : durum.toInt()) {
    case 1:
        return QStringLiteral("BAŞLAMADI");
    case 2:
        return QStringLiteral("BAŞLADI");
    case 3:
        return QStringLiteral("BİTTİ");
    case 4:
        return QStringLiteral("İPTAL");
    default:
        return {};
    }
}

// Items are appended without clearing the box, so a second call on the same box would list each
// status twice. The number travels as the item's data, which keeps the caption free of it.
void durumlariDoldur(QComboBox* kutu)
{
    for (int d = 1; d <= 4; ++d)
        kutu->addItem(uretimDurumAdi(d), d);
    // Qt selects the first item added to an empty box. Without this line a criterion box would
    // start at status 1 and not at no choice.
    kutu->setCurrentIndex(-1);
}

// The list is the context object of each connection, so the handlers are dropped with it and never
// run on a deleted list. kayitDugmeleri builds on these buttons and renames two of them.
RaporDugmeleri raporDugmeleri(qv::ui::ListePenceresi* liste, const QString& excelBasligi)
{
    RaporDugmeleri d{platform::namedButton(liste, "cxButton1", QStringLiteral("Sorgula")),
                     platform::namedButton(liste, "cxButton2", excelBasligi),
                     platform::namedButton(liste, "cxButton3", QStringLiteral("KAPAT"))};
    QObject::connect(d.sorgula, &QPushButton::clicked, liste, [liste] { liste->Sorgula(); });
    QObject::connect(d.excel, &QPushButton::clicked, liste, [liste] { liste->Excel_Aktar(); });
    QObject::connect(d.kapat, &QPushButton::clicked, liste, &QWidget::close);
    return d;
}

KayitDugmeleri kayitDugmeleri(qv::ui::ListePenceresi* liste, KayitEylemleri eylemler)
{
    auto dugme = [liste](const char* name, const QString& text) { return platform::namedButton(liste, name, text); };
    const RaporDugmeleri r = raporDugmeleri(liste, QStringLiteral("Excel'e Aktar >>"));
    // The export and close buttons arrive as cxButton2 and cxButton3. They move to 7 and 8 before
    // the new buttons take those names, so that no two buttons of the list share an object name.
    r.excel->setObjectName(QStringLiteral("cxButton7"));
    r.kapat->setObjectName(QStringLiteral("cxButton8"));
    // Filled by position: the order here must follow the members of KayitDugmeleri, or a button
    // gets another one's handler below.
    const KayitDugmeleri d{r.sorgula,
                           dugme("cxButton2", QStringLiteral("Yeni")),
                           dugme("cxButton3", QStringLiteral("Kopyala")),
                           dugme("cxButton4", QStringLiteral("Düzenle")),
                           dugme("cxButton5", QStringLiteral("İncele")),
                           dugme("cxButton6", QStringLiteral("Sil")),
                           r.excel,
                           r.kapat};
    // The handlers outlive this call, so the actions are moved to shared storage. Each of the five
    // handlers that needs them holds a share, and the last one to go frees them.
    auto e = std::make_shared<KayitEylemleri>(std::move(eylemler));
    const QString bilgi = QStringLiteral("Bilgi");
    // The right, then a focused row.
    auto satir = [liste, bilgi](const char* hak) {
        // Returning false makes the handler stop before it reads currentId, so the actions get an
        // id only while the list has rows.
        if (!shell::checkRight(QString::fromLatin1(hak)))
            return false;
        if (liste->hasRows())
            return true;
        platform::dialogs().info(QStringLiteral("Kayıt bulunumadı !"), bilgi);
        return false;
    };
    QObject::connect(d.cxButton2, &QPushButton::clicked, liste, [liste, e] {
        if (!shell::checkRight(QStringLiteral("EKLE")))
            return;
        // The list is read again as soon as the action returns, whether or not a record was saved.
        // The action therefore has to run its window modally; one that returned at once would
        // leave the new row out of the list.
        e->yeni(liste);
        liste->Listeyi_Yenile();
    });
    QObject::connect(d.cxButton3, &QPushButton::clicked, liste, [liste, e, bilgi] {
        // Not done through satir, because a copy has its own message and stays silent while the
        // list's dataset is inactive. That test comes before hasRows, so the message is kept for a
        // list that was run and came back empty.
        if (!shell::checkRight(QStringLiteral("EKLE")) || !liste->liste()->isActive())
            return;
        if (!liste->hasRows()) {
            platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), bilgi);
            return;
        }
        e->kopyala(liste, liste->currentId());
        liste->Listeyi_Yenile();
    });
    QObject::connect(d.cxButton4, &QPushButton::clicked, liste, [liste, e, satir] {
        if (!satir("DEGISTIR"))
            return;
        e->duzenle(liste, liste->currentId());
        liste->Listeyi_Yenile();
    });
    QObject::connect(d.cxButton5, &QPushButton::clicked, liste, [liste, e, satir] {
        // Viewing changes no record, so the list is not read again.
        if (satir("INCELE"))
            e->incele(liste, liste->currentId());
    });
    // In a transaction of its own: never committed with what another window
    // has pending in Tr_Edit.
    QObject::connect(d.cxButton6, &QPushButton::clicked, liste, [liste, e, satir] {
        // Evaluated left to right: without the right or a row nothing is asked, and the list is
        // read again only when the deletion reports success.
        if (satir("SIL") && Fisi_Sorup_Sil(e->tablo, liste->currentId(), {}))
            liste->Listeyi_Yenile();
    });
    return d;
}

TUretimListesi::TUretimListesi(QWidget* parent, const QString& ad, UretimKriterleri kriterler)
    : ListePenceresi(parent, new data::DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                     {QString(), 0, ad, {}, QStringLiteral("ID"), kriterler.tamEkran})
    , m_kriterler(kriterler)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(ad);
    // The pxw_turk collation sorts the warehouse names by the Turkish alphabet. The dataset is
    // only prepared here and opened at the end of the constructor.
    Tbl_Depo = lookupDataSet(this, "Tbl_Depo", QStringLiteral("select * from depo order by depo_adi collate pxw_turk"));

    auto depo = [this](const char* name, const QString& column) {
        QComboBox* c = secimKriteri(name, column, qv::accounts::lookupKey);
        qv::accounts::clearWithDelete(c);
        return c;
    };
    // The order number is matched whole, as typed (upper-cased).
    Sorgu_PARTI_NO = platform::namedLineEdit(this, "Sorgu_PARTI_NO", 30);
    kriter([this](data::Criteria& c) {
        // Spaces around the number are dropped, and an empty box adds no condition: " ab12 " looks
        // for exactly "AB12".
        const QString no = Sorgu_PARTI_NO->text().trimmed();
        if (!no.isEmpty())
            c.equals(QStringLiteral("uretim_emri.parti_no"), no.toUpper());
    });
    Sorgu_RECETE = metinKriteri("Sorgu_RECETE", 250, QStringLiteral("recete.aciklama"));
    Sorgu_CARI = metinKriteri("Sorgu_CARI", 250, QStringLiteral("cari.unvani"));
    // Without this flag the pointer stays null, which is what the filling below and kriterIzgarasi
    // test.
    if (kriterler.sarfDepo)
        Sorgu_SARF_DEPO = depo("Sorgu_SARF_DEPO", QStringLiteral("uretim_emri.cikis_depo"));
    Sorgu_URETIM_DEPO = depo("Sorgu_URETIM_DEPO", QStringLiteral("uretim_emri.giris_depo"));
    if (kriterler.durum) {
        Sorgu_DURUMU = secimKriteri("Sorgu_DURUMU", QStringLiteral("uretim_emri.durumu"), qv::accounts::lookupKey);
        qv::accounts::clearWithDelete(Sorgu_DURUMU);
        // The statuses are fixed in code, so this box is filled at once and does not wait for a
        // dataset as the warehouse boxes do.
        durumlariDoldur(Sorgu_DURUMU);
    }
    Sorgu_OZEL_KOD1 = metinKriteri("Sorgu_OZEL_KOD1", 100, QStringLiteral("uretim_emri.ozel_kod_1"));
    Sorgu_OZEL_KOD2 = metinKriteri("Sorgu_OZEL_KOD2", 100, QStringLiteral("uretim_emri.ozel_kod_2"));
    Sorgu_OZEL_KOD3 = metinKriteri("Sorgu_OZEL_KOD3", 100, QStringLiteral("uretim_emri.ozel_kod_3"));
    Sorgu_TARIH = tarihKriteri("Sorgu_TARIH");
    Sorgu_BASLANGIC = tarihKriteri("Sorgu_BASLANGIC");
    Sorgu_BITIS = tarihKriteri("Sorgu_BITIS");
    Sorgu_TESLIM = tarihKriteri("Sorgu_TESLIM");
    kriter([this](data::Criteria& c) {
        c.equals(QStringLiteral("uretim_emri.tarih"), platform::optionalDate(Sorgu_TARIH));
        const QVariant bas = platform::optionalDate(Sorgu_BASLANGIC);
        const QVariant bit = platform::optionalDate(Sorgu_BITIS);
        // As single days, start and end are two separate conditions. As a range, both boxes must
        // be filled, and one alone adds nothing. With 1 to 10 March, an order from 25 February to
        // 5 March matches by its end, while one from 25 February to 20 March does not, as neither
        // of its dates lies inside. The four placeholders take the two dates twice, in that order.
        if (!m_kriterler.aralik) {
            c.equals(QStringLiteral("uretim_emri.baslama"), bas);
            c.equals(QStringLiteral("uretim_emri.bitis"), bit);
        } else if (!bas.isNull() && !bit.isNull()) {
            // Orders whose start or end lies in the range.
            c.add(QStringLiteral("(uretim_emri.baslama between ? and ? or uretim_emri.bitis between ? and ?)"),
                  {bas, bit, bas, bit});
        }
        c.equals(QStringLiteral("uretim_emri.teslim"), platform::optionalDate(Sorgu_TESLIM));
    });
    // The boxes take their items from the rows of Tbl_Depo, so it has to be open before they are
    // filled.
    Tbl_Depo->open();
    if (Sorgu_SARF_DEPO)
        qv::accounts::fillLookup(Sorgu_SARF_DEPO, Tbl_Depo, QStringLiteral("DEPO_ADI"));
    qv::accounts::fillLookup(Sorgu_URETIM_DEPO, Tbl_Depo, QStringLiteral("DEPO_ADI"));
}

TUretimListesi::~TUretimListesi() = default;

QGridLayout* TUretimListesi::kriterIzgarasi()
{
    auto* g = new QGridLayout;
    kriterYeri(g, 0, 0, QStringLiteral("Üretim Emri"), Sorgu_PARTI_NO);
    kriterYeri(g, 1, 0, QStringLiteral("Cari Hesap"), Sorgu_CARI);
    kriterYeri(g, 2, 0, QStringLiteral("Reçete Adı"), Sorgu_RECETE);
    // Counts the rows of the second column so that a box that was not made leaves no gap: with all
    // three boxes "Durumu" sits in row 2, without "Girdi Depo" it moves up to row 1.
    int satir = 0;
    if (Sorgu_SARF_DEPO)
        kriterYeri(g, satir++, 1, QStringLiteral("Girdi Depo"), Sorgu_SARF_DEPO);
    kriterYeri(g, satir++, 1, QStringLiteral("Çıktı Depo"), Sorgu_URETIM_DEPO);
    if (Sorgu_DURUMU)
        kriterYeri(g, satir++, 1, QStringLiteral("Durumu"), Sorgu_DURUMU);
    kriterYeri(g, 0, 2, QStringLiteral("Özel Kod 1"), Sorgu_OZEL_KOD1);
    kriterYeri(g, 1, 2, QStringLiteral("Özel Kod 2"), Sorgu_OZEL_KOD2);
    kriterYeri(g, 2, 2, QStringLiteral("Özel Kod 3"), Sorgu_OZEL_KOD3);
    kriterYeri(g, 0, 3, QStringLiteral("Tarih"), Sorgu_TARIH);
    kriterYeri(g, 1, 3, QStringLiteral("Başlama"), Sorgu_BASLANGIC);
    kriterYeri(g, 2, 3, QStringLiteral("Bitiş"), Sorgu_BITIS);
    kriterYeri(g, 3, 3, QStringLiteral("Teslim"), Sorgu_TESLIM);
    return g;
}

void TUretimListesi::FormClose()
{
    ListePenceresi::FormClose();
    kriterleriTemizle();
    // This box was made directly and not by one of the criterion helpers, so it is emptied on its
    // own.
    Sorgu_PARTI_NO->clear();
    Tbl_Depo->close();
}

} // namespace qv::stock
