/*
 * Closes the open sale through a cash, card, on-account or split payment window, all built on one
 * base. FormShow loads the total and the receipt's balance; the OK button runs cxButton1Click,
 * which checks, prints, writes the counter, then stores the header and payment rows in one commit
 * and starts the next sale. The derived windows supply odemeleriYaz, which builds its rows with
 * odemeSatiri, and the split window adds its own check. The sale lives in Frm_DataModule's tables,
 * so the order of posts, refreshes and commits matters throughout.
 */
#include "till/odeme.h"

#include "accounts/accountsui.h"
#include "accounts/cari_kart.h"
#include "data/dataset.h"
#include "data/dberror.h"
#include "data/transaction.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/inifile.h"
#include "platform/keys.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "report/render.h"
#include "report/report.h"
#include "shell/bakiyeokuma.h"
#include "shell/datamodule.h"
#include "shell/datamodule_rapor.h"
#include "shell/kur.h"
#include "shell/carikutusu.h"
#include "shell/numbering.h"
#include "stock/belgesatiri.h"
#include "till/fatura_baslik.h"
#include "till/hesap.h"
#include "till/hizli_satis.h"
#include "till/tablolar.h"
#include "ui/bildirimler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::data::Numeric;

namespace {

// Tries of the counter's write while another till holds its row.
constexpr int kSayacDenemesi = 10;

const QString kTutarBicimi = QStringLiteral(",0.00 ;-,0.00 ");
const QString kCariId = QStringLiteral("CARI_ID");

DataSet* baslik()
{
    return Frm_DataModule->Tbl_Fatura;
}

Numeric sayi(const QVariant& v)
{
    // Null and invalid both become 0, so a header without a total yet gives a payable amount of 0.
    return v.isNull() || !v.isValid() ? Numeric() : v.value<Numeric>();
}

QString bicimli(const Numeric& n, const QString& resim = kTutarBicimi)
{
    return qv::platform::formatPicture(resim, n.units(), n.scale());
}

QString ayarDosyasi()
{
    return qv::platform::resolvePath(QStringLiteral("Ayarlar\\FYazdir.ini"));
}

QString sablon(const char* ad)
{
    return qv::platform::resolvePath(QStringLiteral("Rapor\\") + QString::fromLatin1(ad));
}

// A box that only shows an amount also refuses the focus, so moving through the window with the
// keyboard passes it by.
QLineEdit* tutarKutusu(QWidget* parent, const char* ad, bool yazilir)
{
    QLineEdit* e = qv::platform::namedLineEdit(parent, ad);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setReadOnly(!yazilir);
    if (yazilir)
        qv::stock::setDecimalValidator(e, false); // no negative amount can be typed
    else
        e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Empty or unfinished text counts as 0, so change and remainder can be worked out while an amount
// is still being typed.
Numeric kutudaki(const QLineEdit* e)
{
    const std::optional<Numeric> n = qv::stock::decimalOf(e);
    return n ? *n : Numeric();
}

// No selection and the empty first entry both give a null variant, so isNull is the one test for
// nothing chosen.
QVariant secili(const QComboBox* k)
{
    return k->currentIndex() < 0 ? QVariant() : k->currentData();
}

// Delete empties a list: its first, empty entry is chosen; a search box
// has none, and there Delete edits what is being typed.
class SilTusu : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* k = qobject_cast<QComboBox*>(watched);
        if (k && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            auto* arama = qobject_cast<qv::ui::AramaKutusu*>(k);
            if (arama && arama->yaziliyor())
                return false;
            const int bos = arama ? -1 : 0;
            k->setCurrentIndex(bos);
            // setCurrentIndex does not emit activated, so it is emitted by hand. Without it,
            // emptying the customer box would leave the old customer in the sale.
            emit k->activated(bos);
            return true;
        }
        return false;
    }
};

void silinebilir(QComboBox* k)
{
    // The box is the filter's parent and deletes it along with itself.
    k->installEventFilter(new SilTusu(k));
}

} // namespace

namespace qv::till {

// Gives the header and each of its lines the same customer; a null cariId takes the customer out
// of the sale. The header must be open, and if it already has this customer no line is touched.
void Satis_Cari_Yaz(const QVariant& cariId)
{
    DataSet* h = baslik();
    if (!h->isActive() || h->value(kCariId) == cariId)
        return;
    if (!h->isEditing())
        h->edit();
    h->fieldByName(kCariId).setValue(cariId);
    // The header is stored before the lines and put back in edit state for the windows that go on
    // working with it.
    h->post();
    h->edit();
    DataSet* s = Frm_DataModule->Tbl_Fatura_Satir;
    const int n = s->recordCount();
    for (int r = 0; r < n; ++r) {
        // edit and post act on the current row, so the loop moves the line table itself and leaves
        // it on the last line.
        s->moveTo(r);
        s->edit();
        s->fieldByName(kCariId).setValue(cariId);
        s->post();
    }
}

} // namespace qv::till

// ---- the shared window -----------------------------------------------------

TOdemePenceresi::TOdemePenceresi(QWidget* parent, const char* nesne, const QString& baslik)
    : Pencere(parent)
{
    setObjectName(QString::fromLatin1(nesne));
    setWindowTitle(baslik);
    setAttribute(Qt::WA_DeleteOnClose);
    Ed_Toplam = tutarKutusu(this, "Ed_Toplam", false);
    QFont f = Ed_Toplam->font();
    f.setPointSize(20);
    f.setBold(true);
    Ed_Toplam->setFont(f);
    cb1 = new QCheckBox(QStringLiteral("Tamam tıklayınca fiş yazdır."), this);
    cb1->setObjectName(QStringLiteral("cb1"));
    cxButton1 = qv::platform::namedButton(this, "cxButton1", QStringLiteral("Tamam"));
    cxButton2 = qv::platform::namedButton(this, "cxButton2", QStringLiteral("İptal"));
    bt_fis = qv::platform::namedButton(this, "bt_fis", QStringLiteral("FİŞ"));
    bt_fatura = qv::platform::namedButton(this, "bt_fatura", QStringLiteral("FATURA"));
    bt_tasarla_fatura = qv::platform::namedButton(this, "bt_tasarla_fatura", QStringLiteral("Çıktı Tasarla (Fatura)"));
    bt_tasarla_fis = qv::platform::namedButton(this, "bt_tasarla_fis", QStringLiteral("Çıktı Tasarla (Fiş)"));
    // The button is enabled only if a hook was set before this window was built. The click tests
    // it again, because an empty hook cannot be called.
    bt_fatura->setEnabled(bool(qv::till::kancalar().faturaBilgisi));

    m_govde = new QGridLayout;
    m_govde->addWidget(new QLabel(QStringLiteral("TOPLAM"), this), 0, 0);
    m_govde->addWidget(Ed_Toplam, 0, 1);
    auto* dugmeler = new QHBoxLayout;
    for (QPushButton* b : {cxButton1, cxButton2, bt_fis, bt_fatura})
        dugmeler->addWidget(b);
    auto* tasarla = new QHBoxLayout;
    tasarla->addWidget(cb1);
    tasarla->addStretch(1);
    tasarla->addWidget(bt_tasarla_fatura);
    tasarla->addWidget(bt_tasarla_fis);
    auto* l = new QVBoxLayout(this);
    l->addLayout(m_govde);
    l->addLayout(tasarla);
    l->addLayout(dugmeler);

    connect(cxButton1, &QPushButton::clicked, this, &TOdemePenceresi::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(bt_fis, &QPushButton::clicked, this, &TOdemePenceresi::bt_fisClick);
    connect(bt_fatura, &QPushButton::clicked, this, [] {
        if (!qv::till::kancalar().faturaBilgisi)
            return;
        // Opened over a payment window rather than over the till.
        Fatura_Baslik_Modu = 2;
        qv::till::kancalar().faturaBilgisi();
    });
    for (const auto& [dugme, ad] : {std::pair{bt_tasarla_fatura, "RpF3.fr3"}, std::pair{bt_tasarla_fis, "Satis_Fisi.fr3"}})
        connect(dugme, &QPushButton::clicked, this, [this, ad] {
            // The designer opens with the sale's own rows behind the slots, saved and read again
            // just before.
            fisSlotlariniBagla();
            Frm_DataModule_Rapor->designReport(sablon(ad), this);
        });
    // F2, F5, F6 and F7 act whatever Shift holds.
    m_tuslar = new qv::platform::WindowKeys(this);
    for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        m_tuslar->bind(QKeyCombination(m, Qt::Key_F2), cxButton1);
        m_tuslar->bind(QKeyCombination(m, Qt::Key_F5), cxButton2);
        m_tuslar->bind(QKeyCombination(m, Qt::Key_F6), bt_fis);
        m_tuslar->bind(QKeyCombination(m, Qt::Key_F7), bt_fatura);
    }
}

TOdemePenceresi::~TOdemePenceresi() = default;

Numeric TOdemePenceresi::toplam() const
{
    return m_toplam;
}

void TOdemePenceresi::FormShow()
{
    // Only the exact text True ticks the box; a missing or different entry leaves it clear.
    cb1->setChecked(qv::platform::IniFile(ayarDosyasi()).readString(QStringLiteral("Yazdir"), QStringLiteral("Yazdir"))
                    == QStringLiteral("True"));
    // The balance the receipt prints: the customer the sale has now, the
    // open sale's own rows included; none while no row was ever posted.
    DataSet* b = Frm_DataModule->Tbl_RBakiye;
    // The query is closed before its SQL and parameter change. It is set anew at each showing,
    // because the sale's customer may have changed since the last one.
    b->close();
    b->setSelectSql(qv::shell::fisBakiyeSorgusu());
    b->setParam(QStringLiteral("p1"), baslik()->value(kCariId));
    b->open();
    // The total is taken once, here. Change, foreign amounts, remainder and payment rows work from
    // this copy, so derived windows must call this FormShow before they use toplam.
    m_toplam = sayi(baslik()->value(QStringLiteral("GENEL_TOPLAM")));
    Ed_Toplam->setText(bicimli(m_toplam));
}

void TOdemePenceresi::FormClose()
{
    try {
        qv::platform::IniFile(ayarDosyasi())
            .writeString(QStringLiteral("Yazdir"), QStringLiteral("Yazdir"),
                         cb1->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    } catch (const qv::platform::IniFileError&) {
        // The setting is only kept for the next window; the sale is what counts.
    }
    Frm_DataModule->Tbl_RBakiye->close();
}

// Stores pending edits, reads the lines and the dependent tables again, and only then binds the
// slots, so a report gets the values the database holds. The header ends in edit state.
void TOdemePenceresi::fisSlotlariniBagla()
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* h = baslik();
    // edit comes first so that the post has a row in edit state even when nothing was changed.
    if (!h->isEditing())
        h->edit();
    h->post();
    h->edit();
    DataSet* s = dm->Tbl_Fatura_Satir;
    if (s->isEditing())
        s->post();
    s->fullRefresh();
    qv::stock::reopen(dm->Tbl_Kdv_Toplam);
    qv::stock::reopen(dm->Tbl_Bagli_Irsaliyeler);
    TFrm_DataModule_Rapor* rm = Frm_DataModule_Rapor;
    rm->bindCompany();
    rm->bindSlot(QStringLiteral("R1"), h);
    rm->bindSlot(QStringLiteral("R2"), s);
    rm->bindSlot(QStringLiteral("R3"), dm->Tbl_Kdv_Toplam);
    rm->bindSlot(QStringLiteral("R4"), dm->Tbl_Bagli_Irsaliyeler);
    rm->bindSlot(QStringLiteral("R5"), dm->Tbl_RBakiye);
}

bool TOdemePenceresi::fisiHazirla()
{
    fisSlotlariniBagla();
    // A missing or broken template is said, never printed empty.
    return Frm_DataModule_Rapor->loadReport(sablon("Satis_Fisi.fr3"));
}

void TOdemePenceresi::bt_fisClick()
{
    if (fisiHazirla())
        Frm_DataModule_Rapor->showReport(this);
}

// Adds one payment row for the open sale and posts it without committing. The callers pass 1 for
// cash, 2 for card and 3 for an amount on account, which has no till and so a null kasaId.
// Customer, user, number, date and time are copied from the header, so these must be final by now.
void TOdemePenceresi::odemeSatiri(int tipi, const QVariant& kasaId, const Numeric& tutar)
{
    DataSet* h = baslik();
    DataSet* k = Frm_DataModule->Tbl_KapaliFatura;
    k->append();
    k->fieldByName(QStringLiteral("FATURA_ID")).setValue(h->value(QStringLiteral("ID")));
    k->fieldByName(QStringLiteral("TIPI")).setValue(tipi);
    k->fieldByName(kCariId).setValue(h->value(kCariId));
    k->fieldByName(QStringLiteral("KASA_ID")).setValue(kasaId);
    for (const char* c : {"KULLANICI", "FIS_NO", "TARIH", "SAAT", "GIRIS_CIKIS"})
        k->fieldByName(QString::fromLatin1(c)).setValue(h->value(QString::fromLatin1(c)));
    // A header with GIRIS_CIKIS 1 is a return, and its money goes out. For an amount of 50, a
    // return fills TUTAR and TUTAR_GIDER with 50 and leaves TUTAR_GELIR null; a sale fills
    // TUTAR_GELIR instead.
    const bool iade = h->fieldByName(QStringLiteral("GIRIS_CIKIS")).asInteger() == 1;
    k->fieldByName(QStringLiteral("TUTAR")).setValue(QVariant::fromValue(tutar));
    k->fieldByName(QStringLiteral("TUTAR_GELIR")).setValue(iade ? QVariant() : QVariant::fromValue(tutar));
    k->fieldByName(QStringLiteral("TUTAR_GIDER")).setValue(iade ? QVariant::fromValue(tutar) : QVariant());
    k->post();
}

void TOdemePenceresi::cxButton1Click()
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* h = baslik();
    // A refusal here leaves the window open with nothing printed or written.
    if (!denetle())
        return;

    // 1. The receipt, before anything is committed.
    if (cb1->isChecked()) {
        // A template that does not load or a failed print ends the attempt before the counter and
        // the payments are written, so the cashier can clear the box and press OK again.
        if (!fisiHazirla())
            return;
        TFrm_DataModule_Rapor* rm = Frm_DataModule_Rapor;
        rm->frxReport1->setNamedFormat(QStringLiteral("para_ondalik_format"), dm->para_ondalik_format->displayFormat());
        rm->frxReport1->setNamedFormat(QStringLiteral("miktar_ondalik_format"),
                                       dm->miktar_ondalik_format->displayFormat());
        const qv::report::PreparedReport fis = rm->frxReport1->prepare();
        // A printer function set in Fis_Yazici takes the place of the default printer.
        const bool basildi = Fis_Yazici ? Fis_Yazici(fis) : qv::report::printToDefault(fis);
        if (!basildi) {
            qv::platform::dialogs().warning(QStringLiteral("Fiş yazdırılamadı: varsayılan yazıcı yok."),
                                            QStringLiteral("Uyarı"));
            return;
        }
    }

    // 2. The counter, committed before the sale. The row is read again
    // first: another till may have closed a sale since this one started, and
    // the row as it was read then is no longer there to update.
    const QString fisNo = h->value(QStringLiteral("FIS_NO")).toString();
    // Another till's write holds the row only until its commit, a moment
    // later, or lands between the read and the write: the write is tried
    // again on the row read anew rather than failing the sale.
    if (!fisNo.isEmpty()) {
        DataSet* t = dm->Tbl_Tanimlar;
        // The loop has no end condition of its own: it leaves by break after a successful write or
        // by the throw below.
        for (int deneme = 1;; ++deneme) {
            try {
                Sayac_Yaz(t, QStringLiteral("HIZLI_SATIS_NO"), Yeni_No[7].isEmpty() ? fisNo : Yeni_No[7]);
                break;
            } catch (const qv::data::DbError& e) {
                // A failed write can leave the row in edit state; cancelling drops that edit so
                // the next try starts from a fresh read.
                if (t->isEditing())
                    t->cancel();
                // Only a conflict or a changed row is worth another try. Any other error, and the
                // failure of the tenth try, goes up to the caller.
                if (!(e.isConflict() || e.isRowChanged()) || deneme == kSayacDenemesi)
                    throw;
                // The wait grows by 10 ms with each try, from 10 to 90 ms, so nine failed tries
                // add at most 450 ms of waiting.
                QThread::msleep(10 * deneme);
            }
        }
        // The counter goes through Tr_Edit1 while the sale goes through Tr_Edit, so a sale that
        // fails further down does not undo it.
        dm->Tr_Edit1->commitRetaining();
        t->fullRefresh();
    }

    // 3.-5. Header, payment rows, one commit. A failure on the way takes the
    // rows written so far back out of the open sale, so trying again never
    // pays twice.
    DataSet* k = dm->Tbl_KapaliFatura;
    TFrm_DataModule::ensureOpen(k);
    try {
        if (!h->isEditing())
            h->edit();
        // The header is posted before the payment rows, which copy its ID and other columns.
        h->post();
        odemeleriYaz();
        // Header and payment rows become permanent together; the retaining commit lets work go on
        // in the same transaction.
        dm->Tr_Edit->commitRetaining();
    } catch (...) {
        // A half-filled row is cancelled first, then rows are removed from the front until none is
        // left. This relies on the table holding only the open sale's payments.
        if (k->isEditing())
            k->cancel();
        while (!k->isEmpty()) {
            k->first();
            k->remove();
        }
        // The header goes back to edit state, as the window found it, and the rethrow skips
        // accept, so the window stays open for another try.
        if (!h->isEditing())
            h->edit();
        throw;
    }
    // The ID is kept now, because starting the next sale changes the header's current row.
    const qint64 odenen = h->value(QStringLiteral("ID")).toLongLong();

    // 6. The open lists read again.
    for (qv::ui::Aile a : {qv::ui::Aile::Fatura, qv::ui::Aile::Stok, qv::ui::Aile::Cari, qv::ui::Aile::Kasa})
        qv::ui::bildir(a, odenen);

    // 7. The next sale, always a sale.
    try {
        // The payment is already committed here, so a failure must not look like a failed sale. It
        // is shown, Odeme_Sonrasi_Kapat is set, and the window still closes as accepted.
        qv::till::Hizli_Satis_Baslik(2, 80);
    } catch (const std::exception& e) {
        Odeme_Sonrasi_Kapat = true;
        qv::platform::showException(e);
    }
    accept();
}

// Fills a box with the tills by name, each carrying its ID as data. The blank first entry has null
// data and stands for no till, which is also what Delete selects.
QComboBox* TOdemePenceresi::kasaKutusu(const char* nesne, const QVariant& varsayilan)
{
    QComboBox* k = qv::platform::namedComboBox(this, nesne);
    DataSet* kasa = Frm_DataModule->Tbl_Kasa;
    TFrm_DataModule::ensureOpen(kasa);
    k->addItem(QString(), QVariant());
    const int ad = kasa->fieldIndex(QStringLiteral("KASA"));
    const int id = kasa->fieldIndex(QStringLiteral("ID"));
    const int n = kasa->recordCount();
    for (int r = 0; r < n; ++r)
        k->addItem(kasa->valueAt(r, ad).toString(), kasa->valueAt(r, id));
    // findData gives -1 for a default that is no longer among the tills, and the box then starts
    // on the blank entry instead of on no entry.
    const int i = varsayilan.isNull() ? 0 : k->findData(varsayilan);
    k->setCurrentIndex(i < 0 ? 0 : i);
    silinebilir(k);
    return k;
}

qv::ui::AramaKutusu* TOdemePenceresi::cariKutusu(const char* nesne)
{
    qv::ui::AramaKutusu* k = qv::shell::cariKutusu(this, nesne);
    // The box starts on the customer the sale already has.
    k->sec(baslik()->value(kCariId));
    silinebilir(k);
    // Choosing writes the sale's customer at once; Delete empties it.
    connect(k, &QComboBox::activated, this, [k] {
        // While the sale has no lines, only the header's field is set and nothing is posted. Once
        // there are lines, header and lines must change together, so Satis_Cari_Yaz does it.
        if (Frm_DataModule->Tbl_Fatura_Satir->isEmpty())
            baslik()->fieldByName(kCariId).setValue(secili(k));
        else
            qv::till::Satis_Cari_Yaz(secili(k));
    });
    return k;
}

// The buttons come back through the references because the members belong to the derived windows.
// The box that offers a new account is found by its object name, so it has to be called Lkp_Cari.
void TOdemePenceresi::cariKartButonlari(QPushButton*& ekle, QPushButton*& bilgi)
{
    ekle = qv::platform::namedButton(this, "btn_cari", QStringLiteral("Cari Kart\nEkle"));
    bilgi = qv::platform::namedButton(this, "btn_cari_bilgi", QStringLiteral("Cari Kart\nBilgisi"));
    connect(ekle, &QPushButton::clicked, this, [this] {
        // The new account is offered in the box, not put into the sale.
        if (Cari_Kart_Yeni(this))
            if (auto* kutu = findChild<QComboBox*>(QStringLiteral("Lkp_Cari")))
                qv::accounts::yeniCariyiSun(kutu);
    });
    connect(bilgi, &QPushButton::clicked, this, [this] {
        const QVariant cari = baslik()->value(kCariId);
        if (cari.isNull()) {
            qv::platform::dialogs().info(QStringLiteral("Kayıt bulunumadı !"), QStringLiteral("Bilgi"));
            return;
        }
        Cari_Kart_Duzenle(this, cari.toLongLong());
    });
}

// ---- cash ------------------------------------------------------------------

TFrm_Nakit_Satis::TFrm_Nakit_Satis(QWidget* parent)
    : TOdemePenceresi(parent, "Frm_Nakit_Satis", QStringLiteral("Ödeme Al"))
{
    Lkp_Kasa = kasaKutusu("Lkp_Kasa", Frm_DataModule->Tbl_Tanimlar->value(QStringLiteral("NAKIT_KASA")));
    Ed_Alinan = tutarKutusu(this, "Ed_Alinan", true);
    Ed_ParaUstu = tutarKutusu(this, "Ed_ParaUstu", false);
    ed_usd = tutarKutusu(this, "ed_usd", false);
    ed_euro = tutarKutusu(this, "ed_euro", false);
    bt_kur = qv::platform::namedButton(this, "bt_kur", QStringLiteral("Günlük Kur Girişi"));
    // The rates window over this one; its committed rates are read back
    // when it closes.
    connect(bt_kur, &QPushButton::clicked, this, [this] {
        // destroyed fires when the rates window is gone, so the rates are read after it has
        // finished. With this window as the context, the connection ends if this one goes first.
        connect(Kur_Ac(this), &QObject::destroyed, this, [this] { GKur(); });
    });
    // Row 0 holds the total from the base window. Each label uses r and its editor uses r++, so a
    // pair shares a row.
    int r = 1;
    m_govde->addWidget(new QLabel(QStringLiteral("KASA"), this), r, 0);
    m_govde->addWidget(Lkp_Kasa, r++, 1);
    m_govde->addWidget(new QLabel(QStringLiteral("ALINAN PARA"), this), r, 0);
    m_govde->addWidget(Ed_Alinan, r++, 1);
    m_govde->addWidget(new QLabel(QStringLiteral("PARA ÜSTÜ"), this), r, 0);
    m_govde->addWidget(Ed_ParaUstu, r++, 1);
    m_govde->addWidget(new QLabel(QStringLiteral("USD TOPLAM ($)"), this), r, 0);
    m_govde->addWidget(ed_usd, r++, 1);
    m_govde->addWidget(new QLabel(QStringLiteral("EURO TOPLAM (€)"), this), r, 0);
    m_govde->addWidget(ed_euro, r++, 1);
    // No keypad key is the default button, or the Enter after the typed
    // amount would press it.
    auto tusDugmesi = [this](const QString& yazi) {
        auto* b = new QPushButton(yazi, this);
        b->setAutoDefault(false);
        return b;
    };
    auto* tus = new QGridLayout;
    const std::pair<const char*, const char*> para[] = {{"1 Kr", "0.01"}, {"5 Kr", "0.05"},  {"10 Kr", "0.10"},
                                                        {"25 Kr", "0.25"}, {"50 Kr", "0.50"},  {"1 TL", "1"},
                                                        {"5 TL", "5"},     {"10 TL", "10"},    {"20 TL", "20"},
                                                        {"50 TL", "50"},   {"100 TL", "100"},  {"200 TL", "200"}};
    int i = 0;
    for (const auto& [yazi, deger] : para) {
        QPushButton* b = tusDugmesi(QString::fromUtf8(yazi));
        // A click on a money key leaves the focus where it was, so typing into the amount can go
        // on.
        b->setFocusPolicy(Qt::NoFocus);
        // The value is parsed from decimal text, which keeps amounts such as 0.01 exact. The
        // result is used without a test, so each text in the table has to be a valid number.
        const Numeric d = *Numeric::parse(QString::fromLatin1(deger));
        connect(b, &QPushButton::clicked, this, [this, d] {
            const Numeric yeni = kutudaki(Ed_Alinan) + d;
            // The sum is written back with a decimal comma: 10 in the box and a press on 25 Kr
            // give 10,25. Setting the text also updates the change through textChanged.
            Ed_Alinan->setText(yeni.toString().replace(u'.', u','));
        });
        // Six keys to a row: the key with index 7, 10 TL, lands in row 1, column 1. The twelve
        // fill rows 0 and 1, and the two wide keys share row 2.
        tus->addWidget(b, i / 6, i % 6);
        ++i;
    }
    QPushButton* sifir = tusDugmesi(QStringLiteral("0,00"));
    QPushButton* giris = tusDugmesi(QStringLiteral("GİRİŞ"));
    connect(sifir, &QPushButton::clicked, this, [this] { Ed_Alinan->setText(QStringLiteral("0")); });
    connect(giris, &QPushButton::clicked, this, [this] { Ed_Alinan->setFocus(); });
    tus->addWidget(sifir, 2, 0, 1, 3);
    tus->addWidget(giris, 2, 3, 1, 3);
    m_govde->addLayout(tus, r++, 0, 1, 2);
    m_govde->addWidget(bt_kur, r++, 0, 1, 2);
    connect(Ed_Alinan, &QLineEdit::textChanged, this, &TFrm_Nakit_Satis::Ed_AlinanChange);
}

TFrm_Nakit_Satis::~TFrm_Nakit_Satis()
{
    kapanisiBitir();
}

void TFrm_Nakit_Satis::FormShow()
{
    // The base goes first because GKur divides the total that it loads.
    TOdemePenceresi::FormShow();
    Ed_Alinan->setFocus();
    GKur();
}

void TFrm_Nakit_Satis::GKur()
{
    DataSet* kur = qv::till::kurTablosu();
    // Reopened at each call, so rates entered a moment ago in the rates window are used.
    kur->close();
    kur->open();
    const Numeric t = toplam();
    auto doviz = [&](const char* kolon, QLineEdit* e, const QString& resim) {
        const Numeric oran = kur->isEmpty() ? Numeric() : sayi(kur->value(QString::fromLatin1(kolon)));
        // Without a rate, or with a rate or total of 0, the box stays empty; this also keeps the
        // division below from dividing by 0. A total of 100 at a rate of 40 shows 2.50.
        if (oran.units() == 0 || t.units() == 0)
            e->clear();
        else
            e->setText(bicimli(t.divided(oran, 4), resim));
    };
    doviz("USD", ed_usd, QStringLiteral(",0.00 $;-,0.00 $"));
    doviz("EURO", ed_euro, QStringLiteral(",0.00 €;-,0.00 €"));
}

void TFrm_Nakit_Satis::Ed_AlinanChange()
{
    // The previous change goes in as the third argument and the result replaces it, so the member
    // has to be kept between keystrokes.
    m_paraUstu = qv::till::Para_Ustu(kutudaki(Ed_Alinan), toplam(), m_paraUstu);
    Ed_ParaUstu->setText(bicimli(m_paraUstu));
}

void TFrm_Nakit_Satis::odemeleriYaz()
{
    // The row takes the sale's total, not the money handed over: 200 received for a sale of 180 is
    // stored as 180. The received amount and the change are only shown.
    odemeSatiri(1, secili(Lkp_Kasa), toplam());
}

// ---- card ------------------------------------------------------------------

TFrm_KKarti_Satis::TFrm_KKarti_Satis(QWidget* parent)
    : TOdemePenceresi(parent, "Frm_KKarti_Satis", QStringLiteral("Ödeme Al"))
{
    Lkp_Kasa = kasaKutusu("Lkp_Kasa", Frm_DataModule->Tbl_Tanimlar->value(QStringLiteral("KREDI_KARTI_KASA")));
    m_govde->addWidget(new QLabel(QStringLiteral(" POS SEÇİNİZ :"), this), 1, 0);
    m_govde->addWidget(Lkp_Kasa, 1, 1);
}

TFrm_KKarti_Satis::~TFrm_KKarti_Satis()
{
    kapanisiBitir();
}

void TFrm_KKarti_Satis::FormShow()
{
    TOdemePenceresi::FormShow();
    Lkp_Kasa->setFocus();
}

void TFrm_KKarti_Satis::odemeleriYaz()
{
    // The whole total goes to the chosen POS. With the blank entry chosen, the row's KASA_ID is
    // null.
    odemeSatiri(2, secili(Lkp_Kasa), toplam());
}

// ---- on account ------------------------------------------------------------

TFrm_Veresiye_Satis::TFrm_Veresiye_Satis(QWidget* parent)
    : TOdemePenceresi(parent, "Frm_Veresiye_Satis", QStringLiteral("Veresiye İşlemi"))
{
    Lkp_Cari = cariKutusu("Lkp_Cari");
    cariKartButonlari(btn_cari, btn_cari_bilgi);
    m_govde->addWidget(new QLabel(QStringLiteral(" CARİ HESAP SEÇİNİZ :"), this), 1, 0);
    m_govde->addWidget(Lkp_Cari, 1, 1);
    auto* kart = new QHBoxLayout;
    kart->addWidget(btn_cari);
    kart->addWidget(btn_cari_bilgi);
    m_govde->addLayout(kart, 2, 1);
}

TFrm_Veresiye_Satis::~TFrm_Veresiye_Satis()
{
    kapanisiBitir();
}

void TFrm_Veresiye_Satis::FormShow()
{
    TOdemePenceresi::FormShow();
    Lkp_Cari->setFocus();
}

void TFrm_Veresiye_Satis::odemeleriYaz()
{
    // No till is involved, so kasaId is null; odemeSatiri takes the customer who owes the amount
    // from the header.
    odemeSatiri(3, QVariant(), toplam());
}

// ---- split -----------------------------------------------------------------

TFrm_Parcali_Odeme::TFrm_Parcali_Odeme(QWidget* parent)
    : TOdemePenceresi(parent, "Frm_Parcali_Odeme", QStringLiteral("Parçalı Ödeme"))
{
    const QVariant kartKasasi = Frm_DataModule->Tbl_Tanimlar->value(QStringLiteral("KREDI_KARTI_KASA"));
    Lkp_Pos1 = kasaKutusu("Lkp_Pos1", kartKasasi);
    Ed_Pos1_Tutar = tutarKutusu(this, "Ed_Pos1_Tutar", true);
    // The second POS starts blank, so it counts for nothing until one is chosen.
    Lkp_Pos2 = kasaKutusu("Lkp_Pos2", QVariant());
    Ed_Pos2_Tutar = tutarKutusu(this, "Ed_Pos2_Tutar", true);
    Lkp_Kasa = kasaKutusu("Lkp_Kasa", Frm_DataModule->Tbl_Tanimlar->value(QStringLiteral("NAKIT_KASA")));
    Ed_Kasa_Tutar = tutarKutusu(this, "Ed_Kasa_Tutar", true);
    Lkp_Cari = cariKutusu("Lkp_Cari");
    Ed_Kalan = tutarKutusu(this, "Ed_Kalan", false);
    cariKartButonlari(btn_cari, btn_cari_bilgi);
    const std::pair<const char*, QWidget*> satirlar[] = {
        {" POS SEÇİNİZ :", Lkp_Pos1},     {" POS 1 TUTAR", Ed_Pos1_Tutar},
        {" POS SEÇİNİZ :", Lkp_Pos2},     {" POS 2 TUTAR", Ed_Pos2_Tutar},
        {" NAKİT ÖDEME İÇİN KASA SEÇİNİZ :", Lkp_Kasa}, {" NAKİT TUTAR", Ed_Kasa_Tutar},
        {" VERESİYE İÇİN  CARİ HESAP SEÇİNİZ :", Lkp_Cari}, {" KALAN TUTAR", Ed_Kalan}};
    int r = 1;
    for (const auto& [yazi, w] : satirlar) {
        m_govde->addWidget(new QLabel(QString::fromUtf8(yazi), this), r, 0);
        m_govde->addWidget(w, r++, 1);
    }
    auto* kart = new QHBoxLayout;
    kart->addWidget(btn_cari);
    kart->addWidget(btn_cari_bilgi);
    // The account buttons sit beside the total in row 0, because the rows below belong to the
    // payment parts.
    m_govde->addLayout(kart, 0, 2);
    setTabOrder(Lkp_Pos1, Ed_Pos1_Tutar);
    setTabOrder(Ed_Pos1_Tutar, Lkp_Pos2);
    setTabOrder(Lkp_Pos2, Ed_Pos2_Tutar);
    setTabOrder(Ed_Pos2_Tutar, Lkp_Kasa);
    setTabOrder(Lkp_Kasa, Ed_Kasa_Tutar);
    setTabOrder(Ed_Kasa_Tutar, Lkp_Cari);
    m_tuslar->setEnterMovesFocus(true);
    // The remainder follows every change of an amount or a box; an emptied
    // box takes its amount with it.
    const std::pair<QComboBox*, QLineEdit*> parcalar[] = {
        {Lkp_Pos1, Ed_Pos1_Tutar}, {Lkp_Pos2, Ed_Pos2_Tutar}, {Lkp_Kasa, Ed_Kasa_Tutar}};
    for (const auto& [kutu, tutar] : parcalar) {
        connect(tutar, &QLineEdit::textChanged, this, [this] { kalaniHesapla(); });
        connect(kutu, &QComboBox::currentIndexChanged, this, [this, kutu, tutar] {
            if (secili(kutu).isNull())
                tutar->setText(QStringLiteral("0"));
            // Called even after the amount was set to 0: setText signals only when the text
            // differs, so an amount already at 0 would not bring the new remainder by itself.
            kalaniHesapla();
        });
    }
}

TFrm_Parcali_Odeme::~TFrm_Parcali_Odeme()
{
    kapanisiBitir();
}

void TFrm_Parcali_Odeme::FormShow()
{
    TOdemePenceresi::FormShow();
    // The remainder can be worked out only after the base has loaded the total.
    kalaniHesapla();
    Ed_Pos1_Tutar->setFocus();
}

// Computes what is still unpaid from the boxes as they stand, shows it and keeps it in m_kalan for
// the payment rows. A part with no till chosen is passed as missing, not as 0, so an amount typed
// beside a blank box does not count.
Numeric TFrm_Parcali_Odeme::kalaniHesapla()
{
    auto parca = [](QComboBox* kutu, QLineEdit* tutar) -> std::optional<Numeric> {
        if (secili(kutu).isNull())
            return std::nullopt;
        return kutudaki(tutar);
    };
    m_kalan = qv::till::Parcali_Kalan(
        {toplam(), parca(Lkp_Pos1, Ed_Pos1_Tutar), parca(Lkp_Pos2, Ed_Pos2_Tutar), parca(Lkp_Kasa, Ed_Kasa_Tutar)});
    Ed_Kalan->setText(bicimli(m_kalan));
    return m_kalan;
}

// The remainder is computed afresh, so the check and the rows written later use the same m_kalan.
// For a total of 100, parts of 60 and 25 leave 15, which needs a customer; parts of 110 leave -10
// and are refused.
bool TFrm_Parcali_Odeme::denetle()
{
    const Numeric kalan = kalaniHesapla();
    const Numeric sifir;
    auto red = [](const QString& metin, QWidget* odak) {
        qv::platform::dialogs().warning(metin, QStringLiteral("Uyarı"));
        odak->setFocus();
        return false;
    };
    if (sifir < kalan && baslik()->value(kCariId).isNull())
        return red(QStringLiteral("Veresiye için cari hesap seçiniz !"), Lkp_Cari);
    if (kalan < sifir)
        return red(QStringLiteral("Fazla ödeme tutarları kontrol ediniz !"), Ed_Pos1_Tutar);
    // A remainder equal to the whole total means that no part pays anything, which is refused even
    // when a customer is chosen. The total is brought to 4 decimals to match the remainder.
    if (kalan == toplam().rescaled(4))
        return red(QStringLiteral("Ödeme şekli seçiniz !"), Lkp_Pos1);
    return true;
}

// Relies on denetle having run just before, which cxButton1Click sees to.
void TFrm_Parcali_Odeme::odemeleriYaz()
{
    const Numeric sifir;
    const std::tuple<QComboBox*, QLineEdit*, int> parcalar[] = {
        {Lkp_Kasa, Ed_Kasa_Tutar, 1}, {Lkp_Pos1, Ed_Pos1_Tutar, 2}, {Lkp_Pos2, Ed_Pos2_Tutar, 2}};
    for (const auto& [kutu, tutar, tipi] : parcalar) {
        const Numeric t = kutudaki(tutar);
        // A part needs both a chosen till and an amount above 0, so an untouched part leaves no
        // empty row behind.
        if (!secili(kutu).isNull() && sifir < t)
            odemeSatiri(tipi, secili(kutu), t);
    }
    // What the parts leave open goes on the customer's account. A sale of 100 with 25 in cash and
    // 60 by card gets a third row of 15, and the rows add up to the total.
    if (!baslik()->value(kCariId).isNull() && sifir < m_kalan)
        odemeSatiri(3, QVariant(), m_kalan);
}

// ---- openers ---------------------------------------------------------------

namespace {

// The parameter is the window's global pointer, which also tells the template the class to build.
// If it is set, a window of that kind is already open and nothing happens. The new window is not
// deleted here, since it deletes itself on close.
template <class W> void odemeAc(W* const& acik)
{
    if (acik)
        return;
    auto* w = new W(QApplication::activeWindow());
    qv::platform::runModal(*w);
}

} // namespace

void Nakit_Satis_Ac()
{
    odemeAc(Frm_Nakit_Satis);
}

void KKarti_Satis_Ac()
{
    odemeAc(Frm_KKarti_Satis);
}

void Veresiye_Satis_Ac()
{
    odemeAc(Frm_Veresiye_Satis);
}

void Parcali_Odeme_Ac()
{
    odemeAc(Frm_Parcali_Odeme);
}
