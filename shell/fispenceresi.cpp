/*
 * Runs the window of one voucher on a header dataset that belongs to its family and is shared by
 * everything that opens such vouchers. The opening functions put that dataset on a row, set the
 * family's mode and then show the window, which reads the mode to know whether it is a view. While
 * editing, the header is posted into the open transaction as often as needed; only "Kaydet"
 * commits, and "İptal" rolls back all that was posted. Closing empties the dataset and resets the
 * mode for the next opener. Deleting from a list uses a transaction of its own instead.
 */
#include "shell/fispenceresi.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/dberror.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "shell/bakiyeokuma.h"
#include "shell/datamodule.h"
#include "shell/datamodule_rapor.h"
#include "shell/mainform.h"
#include "shell/rights.h"
#include "shell/yenibelge.h"
#include "ui/aramakutusu.h"

#include <QAction>
#include <QHash>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using qv::data::DataSet;

namespace {

void iptalEt(DataSet* ds)
{
    if (ds && ds->isEditing())
        ds->cancel();
}

// The header dataset on one voucher, read by its key.
bool fisiBul(DataSet* h, qint64 id)
{
    // An edit left pending on the shared header is dropped before the dataset moves to another
    // key.
    iptalEt(h);
    if (TFrm_DataModule::anahtarlaAc(h, id))
        return true;
    // Closed on failure, so that no later step mistakes a leftover result for the voucher asked
    // for.
    h->close();
    qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), QStringLiteral("Bilgi"));
    return false;
}

} // namespace

// A search box looks the key up itself. In a plain combo box a null key clears the choice, and so
// does a key that is not in the list, since findData then gives -1.
void kutuyuGoster(QComboBox* kutu, const QVariant& anahtar)
{
    if (auto* arama = qobject_cast<qv::ui::AramaKutusu*>(kutu))
        arama->sec(anahtar);
    else
        kutu->setCurrentIndex(anahtar.isNull() || !anahtar.isValid() ? -1 : kutu->findData(anahtar));
}

// An unlisted code gives an empty string, which FisAcici::yeni takes as nothing to open.
QString fisTurAdi(const QList<FisTuru>& turler, int tipi)
{
    for (const FisTuru& t : turler)
        if (t.tipi == tipi)
            return t.menu;
    return {};
}

// Builds the menu in the order of the kinds. Kinds with the same submenu name share one submenu,
// placed where the first of them stands: if codes 1 and 3 both map to "A" and 2 to nothing, the
// menu shows "A" holding 1 and 3, then 2.
QMenu* fisTurMenusu(QWidget* parent, const QList<FisTuru>& turler, const std::function<void(int tipi)>& sec,
                    const QHash<int, QString>& altMenuler)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("pm_yeni"));
    QHash<QString, QMenu*> alt;
    for (const FisTuru& t : turler) {
        QMenu* yer = menu;
        if (const QString ad = altMenuler.value(t.tipi); !ad.isEmpty()) {
            // A new name enters the hash as a null pointer, which marks a submenu still to be
            // made; the reference lets the next line store it in place.
            QMenu*& m = alt[ad];
            if (!m)
                m = menu->addMenu(ad);
            yer = m;
        }
        QAction* a = yer->addAction(t.menu);
        a->setObjectName(QStringLiteral("act_%1").arg(t.tipi));
        // The callback and the code are captured by value because the entry is triggered long
        // after this function has returned.
        QObject::connect(a, &QAction::triggered, parent, [sec, tipi = t.tipi] { sec(tipi); });
        if (t.ayrac)
            yer->addSeparator();
    }
    return menu;
}

void menuyuAc(QPushButton* dugme, QMenu* menu)
{
    menu->popup(dugme->mapToGlobal(QPoint(0, dugme->height())));
}

// The window flags give a title bar without a close button, so a voucher is left through the
// window's own buttons. The window deletes itself on close and must be created with new. The
// family's header dataset is fetched once and kept, so it has to outlive the window.
TFisPenceresi::TFisPenceresi(const qv::shell::BelgeAilesi& aile, QString alan, QList<FisTuru> turler, QWidget* parent)
    : qv::ui::Pencere<QDialog>(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_aile(aile)
    , m_baslik(aile.baslik())
    , m_alan(std::move(alan))
    , m_turler(std::move(turler))
{
    setAttribute(Qt::WA_DeleteOnClose);
    bt_yeni = qv::platform::namedButton(this, "bt_yeni", QStringLiteral("Yeni"));
    bt_yazdir = qv::platform::namedButton(this, "bt_yazdir", QStringLiteral("Yazdır"));
    bt_tasarla = qv::platform::namedButton(this, "bt_tasarla", QStringLiteral("Çıktı Tasarla"));
    bt_kaydet = qv::platform::namedButton(this, "bt_kaydet", QStringLiteral("Kaydet"));
    bt_iptal = qv::platform::namedButton(this, "bt_iptal", QStringLiteral("İptal"));

    // The entry carries only a code; the kind is looked up in the window's own list, which lives
    // as long as the menu.
    pm_yeni = fisTurMenusu(this, m_turler, [this](int tipi) {
        for (const FisTuru& k : m_turler)
            if (k.tipi == tipi)
                yeniFis(k);
    });
    for (QAction* a : pm_yeni->actions())
        if (!a->isSeparator())
            m_yeniler << a;

    connect(bt_yeni, &QPushButton::clicked, this, &TFisPenceresi::bt_yeniClick);
    connect(bt_yazdir, &QPushButton::clicked, this, &TFisPenceresi::bt_yazdirClick);
    connect(bt_tasarla, &QPushButton::clicked, this, &TFisPenceresi::bt_tasarlaClick);
    connect(bt_kaydet, &QPushButton::clicked, this, &TFisPenceresi::bt_kaydetClick);
    connect(bt_iptal, &QPushButton::clicked, this, &TFisPenceresi::bt_iptalClick);

    m_tuslar = new qv::platform::WindowKeys(this);
    m_tuslar->bind(QKeyCombination(Qt::Key_F2), bt_kaydet);
    m_tuslar->bind(QKeyCombination(Qt::Key_F3), bt_iptal);
    m_tuslar->bind(QKeyCombination(Qt::Key_Insert), bt_yeni);
    m_tuslar->bind(QKeyCombination(Qt::ControlModifier, Qt::Key_P), bt_yazdir);
    m_tuslar->setEnterMovesFocus(true);

    m_binder = new qv::data::Binder(m_baslik, this);
}

TFisPenceresi::~TFisPenceresi()
{
    // Destroyed without "Kaydet" or "İptal": what the opener changed is
    // still given back.
    kapanisiBitir();
    // The balance dataset can outlive the window. Cutting the link here keeps its signal from
    // reaching a window whose members are already being destroyed; the data module is tested first
    // because it may be gone at shutdown.
    if (Frm_DataModule && m_bakiye)
        disconnect(m_bakiye, nullptr, this, nullptr);
}

// A family without a mode variable counts as mode 0.
int TFisPenceresi::mod() const
{
    return m_aile.mod ? *m_aile.mod : 0;
}

bool TFisPenceresi::saltOkunur() const
{
    return mod() == m_aile.incelemeModu;
}

// Gives 0 when there is no current voucher; tur() then finds a kind only if one is listed under 0.
int TFisPenceresi::tipi() const
{
    return m_baslik->isActive() && m_baslik->recNo() >= 0 ? m_baslik->fieldByName(QStringLiteral("TIPI")).asInt() : 0;
}

const FisTuru* TFisPenceresi::tur() const
{
    const int t = tipi();
    for (const FisTuru& k : m_turler)
        if (k.tipi == t)
            return &k;
    return nullptr;
}

// The layout comes back without a parent, so the caller has to install it in the window.
QLayout* TFisPenceresi::dugmeler(const QList<QPushButton*>& kendi)
{
    auto* satir = new QHBoxLayout;
    satir->addWidget(bt_yeni);
    for (QPushButton* b : kendi)
        satir->addWidget(b);
    satir->addWidget(bt_yazdir);
    satir->addWidget(bt_tasarla);
    satir->addStretch();
    satir->addWidget(bt_kaydet);
    satir->addWidget(bt_iptal);
    return satir;
}

// Takes three rows and three columns from the given cell: with satir 2 and sutun 4 the balance
// stands in row 4, its amount in column 5 and its text in column 6. Without a source the shared
// balance table is used.
void TFisPenceresi::bakiyePaneli(QGridLayout* izgara, int satir, int sutun, DataSet* kaynak)
{
    m_bakiye = kaynak ? kaynak : Frm_DataModule->Tbl_Bakiye;
    auto etiket = [this](const char* ad) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(ad));
        l->setFrameShape(QFrame::StyledPanel);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    lbl_borc = etiket("lbl_borc");
    lbl_alacak = etiket("lbl_alacak");
    lbl_bakiye = etiket("lbl_bakiye");
    lbl_bakiye_txt = new QLabel(this);
    lbl_bakiye_txt->setObjectName(QStringLiteral("lbl_bakiye_txt"));
    izgara->addWidget(new QLabel(QStringLiteral("Borç :"), this), satir, sutun);
    izgara->addWidget(lbl_borc, satir, sutun + 1);
    izgara->addWidget(new QLabel(QStringLiteral("Alacak :"), this), satir + 1, sutun);
    izgara->addWidget(lbl_alacak, satir + 1, sutun + 1);
    izgara->addWidget(new QLabel(QStringLiteral("Bakiye :"), this), satir + 2, sutun);
    izgara->addWidget(lbl_bakiye, satir + 2, sutun + 1);
    izgara->addWidget(lbl_bakiye_txt, satir + 2, sutun + 2);
    connect(m_bakiye, &DataSet::resetDone, this, &TFisPenceresi::bakiyeyiGoster);
}

// Closes the old balance first, so a null account leaves the panel blank and not showing the
// previous account. After a real query the labels are filled through the resetDone connection, not
// by a call here.
void TFisPenceresi::bakiyeyiAc(const QVariant& cariId)
{
    DataSet* b = m_bakiye ? m_bakiye : Frm_DataModule->Tbl_Bakiye;
    b->close();
    if (cariId.isNull() || !cariId.isValid()) {
        bakiyeyiGoster();
        return;
    }
    b->setSelectSql(qv::shell::cariBakiyeSorgusu());
    b->setParam(QStringLiteral("p1"), cariId);
    b->open();
}

void TFisPenceresi::bakiyeyiGoster()
{
    // A window without a balance panel has no labels to fill. The panel sets m_bakiye before it
    // makes the labels, so this one test covers both.
    if (!lbl_borc)
        return;
    DataSet* b = m_bakiye;
    const bool var = b->isActive() && !b->isEmpty();
    const auto* para = Frm_DataModule->para_ondalik_format;
    auto yaz = [&](QLabel* l, const char* kolon) {
        const auto n = var ? b->fieldByName(QString::fromLatin1(kolon)).asNumeric() : qv::data::Numeric();
        // No balance row gives empty text, which keeps "nothing known" apart from a balance of
        // zero.
        l->setText(var ? para->format(n.units(), n.scale()) : QString());
    };
    yaz(lbl_borc, "BORC");
    yaz(lbl_alacak, "ALACAK");
    yaz(lbl_bakiye, "BAKIYE");
    lbl_bakiye_txt->setText(var ? b->value(QStringLiteral("BAKIYE_TXT")).toString() : QString());
}

// Writes the header to the open transaction without committing it, then resumes editing so the
// user can go on typing. In a view, or with no current voucher, it does nothing.
void TFisPenceresi::basligiKaydet()
{
    DataSet* h = m_baslik;
    if (saltOkunur() || !h->isActive() || h->recNo() < 0)
        return;
    m_binder->flush();
    h->edit();
    h->post();
    h->edit();
}

void TFisPenceresi::yeniFis(const FisTuru& tur)
{
    if (saltOkunur() || !bt_yeni->isEnabled())
        return;
    // The voucher shown so far stays posted and is committed by the next
    // "Kaydet" with the new one: it must pass the checks "Kaydet" would run
    // on it, or the window stays on it.
    if (!denetle())
        return;
    // The check above leaves the header in edit state again, so it is posted once more before the
    // dataset moves to a new row.
    if (m_baslik->isEditing())
        m_baslik->post();
    qv::shell::Belge_Basligi_Ekle(m_alan, tur.menu);
    // The same window goes on with the new voucher, so its boxes, fields and print buttons must be
    // filled anew.
    goster();
}

// Runs two checks around the post: gonderilebilir while the header is not yet posted, and
// kaydetmeyeUygun once it is. A refusal by the first posts nothing; after a refusal by the second
// the header stays posted but uncommitted.
bool TFisPenceresi::denetle()
{
    m_binder->flush();
    if (!gonderilebilir())
        return false;
    basligiKaydet();
    return kaydetmeyeUygun();
}

void TFisPenceresi::bt_yeniClick()
{
    if (!bt_yeni->isEnabled())
        return;
    menuyuAc(bt_yeni, pm_yeni);
}

void TFisPenceresi::anahtarKutusu(QComboBox* kutu, const QString& kolon)
{
    m_anahtarlar.append({kutu, kolon});
    // The activated signal comes only from a choice by the user, so showing a key from code does
    // not write it back to the header.
    connect(kutu, &QComboBox::activated, this,
            [this, kutu, kolon] { anahtarAta(kolon, kutu->currentIndex() < 0 ? QVariant() : kutu->currentData()); });
}

// Sets a key column and refreshes each box tied to it. Typed text is flushed first so the edit
// does not lose it, and the boxes are filled from the dataset after anahtarDegisti, so they show
// the value that the hook left there.
void TFisPenceresi::anahtarAta(const QString& kolon, const QVariant& id)
{
    DataSet* h = m_baslik;
    if (saltOkunur() || !h->isActive() || h->recNo() < 0)
        return;
    m_binder->flush();
    h->edit();
    h->fieldByName(kolon).setValue(id.isNull() || !id.isValid() ? QVariant() : id);
    anahtarDegisti(kolon);
    for (const auto& [kutu, k] : m_anahtarlar)
        if (k == kolon)
            kutuyuGoster(kutu, h->value(kolon));
}

void TFisPenceresi::kolonaYaz(const QString& kolon, const QVariant& deger)
{
    DataSet* h = m_baslik;
    if (saltOkunur() || !h->isActive() || h->recNo() < 0)
        return;
    // Without this flush, the load below would overwrite text typed in the other editors with the
    // older values of the dataset.
    m_binder->flush();
    h->edit();
    h->fieldByName(kolon).setValue(deger);
    m_binder->load();
}

void TFisPenceresi::goster()
{
    const bool var = m_baslik->isActive() && m_baslik->recNo() >= 0;
    // Key boxes are not filled by the binder, so they are set here; with no current voucher they
    // are cleared.
    for (const auto& [kutu, kolon] : m_anahtarlar)
        kutuyuGoster(kutu, var ? m_baslik->value(kolon) : QVariant());
    m_binder->load();
    yazdirGorunumu();
}

// Printing needs a kind that names a template, and in a view also the window's consent through
// incelemedeYazdirilir. The two buttons are hidden, not disabled, when either is missing.
void TFisPenceresi::yazdirGorunumu()
{
    const FisTuru* t = tur();
    const bool yazilir = (!saltOkunur() || incelemedeYazdirilir()) && t && !t->sablon.isEmpty();
    bt_yazdir->setVisible(yazilir);
    bt_tasarla->setVisible(yazilir);
}

// Binds the data before the template is loaded: the company, the header as R1, then the further
// slots of the window. The header is posted first so that the report sees what was just typed.
bool TFisPenceresi::sablonuYukle()
{
    const FisTuru* t = tur();
    if (!t || t->sablon.isEmpty() || (saltOkunur() && !incelemedeYazdirilir()))
        return false;
    // Never posted in a view: it prints as it was saved.
    basligiKaydet();
    TFrm_DataModule_Rapor* r = Frm_DataModule_Rapor;
    r->bindCompany();
    r->bindSlot(QStringLiteral("R1"), m_baslik);
    raporSlotlari();
    return r->loadReport(qv::platform::resolvePath(QStringLiteral("Rapor\\") + t->sablon));
}

void TFisPenceresi::bt_yazdirClick()
{
    if (bt_yazdir->isVisible() && sablonuYukle())
        Frm_DataModule_Rapor->showReport(this);
}

void TFisPenceresi::bt_tasarlaClick()
{
    // Can be used unchecked below: sablonuYukle succeeds only when the current voucher has a kind.
    const FisTuru* t = tur();
    if (!bt_tasarla->isVisible() || !sablonuYukle())
        return;
    Frm_DataModule_Rapor->designReport(qv::platform::resolvePath(QStringLiteral("Rapor\\") + t->sablon), this);
}

void TFisPenceresi::bt_kaydetClick()
{
    if (saltOkunur() || !bt_kaydet->isEnabled() || !denetle())
        return;
    DataSet* h = m_baslik;
    // The check has left the header in edit state, so it needs a last post before the commit.
    if (h->isEditing())
        h->post();
    h->transaction()->commitRetaining();
    const qint64 id = h->fieldByName(QStringLiteral("ID")).asInteger();
    h->fullRefresh();
    // Lists are told only after the commit, when the saved voucher can be read by others.
    for (qv::ui::Aile a : m_aile.bildirilenler)
        qv::ui::bildir(a, id);
    bitir(QDialog::Accepted);
}

void TFisPenceresi::bt_iptalClick()
{
    // A view leaves the transaction alone: it may hold another window's work.
    if (!saltOkunur()) {
        iptalEt(m_baslik);
        // Takes back everything posted since the last commit, which includes headers posted for
        // printing and earlier vouchers that yeniFis left uncommitted.
        if (m_baslik->transaction()->isActive())
            m_baslik->transaction()->rollbackRetaining();
        if (m_baslik->isActive())
            m_baslik->fullRefresh();
    }
    bitir(QDialog::Rejected);
}

// Relies on the opener having set the family's mode before the window is shown. In a view, saving
// and the registered widgets are disabled as well.
void TFisPenceresi::FormShow()
{
    // Only the exact text "True" lets a new voucher be started here.
    bt_yeni->setEnabled(!saltOkunur() && qv::shell::hasRight(QStringLiteral("EKLE")));
    if (saltOkunur()) {
        bt_kaydet->setEnabled(false);
        for (QWidget* w : m_kapatilacaklar)
            if (w)
                w->setEnabled(false);
    }
    goster();
}

void TFisPenceresi::FormClose()
{
    // Remembered at the start because the mode is set back to 0 further down.
    const bool goruntu = saltOkunur();
    if (Frm_DataModule && m_bakiye && lbl_borc)
        m_bakiye->close();
    iptalEt(m_baslik);
    m_baslik->close();
    // The next opener starts from no voucher.
    m_baslik->setParam(QStringLiteral("ID"), QVariant());
    // Undoes the lock set by Fisi_Incele; the dataset is shared, so the next opener could not edit
    // otherwise.
    if (goruntu)
        m_baslik->setCanModify(true);
    if (m_aile.mod)
        *m_aile.mod = 0;
}

void TFisPenceresi::bitir(int sonuc)
{
    // Set before anything closes, so that a reject arriving on the way is let through.
    m_kapaniyor = true;
    kapanisiYap();
    done(sonuc);
}

void TFisPenceresi::keyPressEvent(QKeyEvent* event)
{
    // Esc leaves only a view; a voucher is left through its buttons.
    if (event->key() == Qt::Key_Escape && !saltOkunur()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Qt sends both Esc and a close request here. Ignoring them while a voucher is being edited keeps
// it open until "Kaydet" or "İptal" has settled the transaction.
void TFisPenceresi::reject()
{
    if (m_kapaniyor || saltOkunur())
        QDialog::reject();
}

// Refused without a message when such a window is already open, since both would work on the same
// header dataset. The mode must be set before goster, because the window reads it on showing. The
// result tells whether the window was shown, not whether the voucher was saved.
bool Fisi_Duzenle(const qv::shell::BelgeAilesi& aile, qint64 id, bool acik, const std::function<void()>& goster)
{
    if (acik || !qv::shell::checkRight(QStringLiteral("DEGISTIR")))
        return false;
    DataSet* h = aile.baslik();
    if (!fisiBul(h, id))
        return false;
    h->edit();
    if (aile.mod)
        *aile.mod = 0;
    goster();
    return true;
}

bool Fisi_Incele(const qv::shell::BelgeAilesi& aile, qint64 id, bool acik, const std::function<void()>& goster)
{
    if (acik || !qv::shell::checkRight(QStringLiteral("INCELE")))
        return false;
    DataSet* h = aile.baslik();
    if (!fisiBul(h, id))
        return false;
    // Blocks changes in the dataset itself, beyond the disabled widgets; FormClose lifts it.
    h->setCanModify(false);
    if (aile.mod)
        *aile.mod = aile.incelemeModu;
    goster();
    return true;
}

bool Fisi_Kopyala(const qv::shell::BelgeAilesi& aile, qint64 id, bool acik, const std::function<void()>& goster)
{
    if (acik || !qv::shell::checkRight(QStringLiteral("EKLE")))
        return false;
    DataSet* h = aile.baslik();
    if (!fisiBul(h, id))
        return false;
    // Every column of the voucher's own table but its key.
    const int anahtar = h->fieldIndex(QStringLiteral("ID"));
    // The table that owns the key is taken as the voucher's own, so columns joined in from other
    // tables are left out of the copy.
    const QString tablo = h->fieldDef(anahtar).relation;
    QList<std::pair<int, QVariant>> degerler;
    for (int i = 0; i < h->fieldCount(); ++i)
        if (i != anahtar && h->fieldDef(i).relation.compare(tablo, Qt::CaseInsensitive) == 0)
            degerler.append({i, h->value(i)});
    // The values were gathered beforehand because append makes an empty row current.
    h->append();
    for (const auto& [i, v] : degerler)
        h->field(i).setValue(v);
    // The copy is now in the open transaction but not committed, so "İptal" removes it again.
    h->post();
    h->edit();
    if (aile.mod)
        *aile.mod = 0;
    goster();
    return true;
}

FisAcici::FisAcici(const qv::shell::BelgeAilesi& aile, std::function<bool()> acik,
                   std::function<QDialog*(QWidget*)> yarat)
    : m_aile(aile)
    , m_acik(std::move(acik))
    , m_yarat(std::move(yarat))
{
}

bool FisAcici::yeni(QWidget* parent, const QString& alan, const QString& menu)
{
    if (menu.isEmpty() || m_acik())
        return false;
    // Hands the parent to goster(), which is reached through a callback without arguments; it is
    // cleared afterwards so a later call does not use an old window.
    m_ust = parent;
    const bool acildi = qv::shell::Yeni_Belge(alan, menu);
    m_ust = nullptr;
    return acildi;
}

bool FisAcici::ac(QWidget* parent, qint64 id, Islem islem)
{
    m_ust = parent;
    // The operation decides by the open flag whether to go on, and calls back to show the window
    // only once the header stands on the voucher.
    const bool acildi = islem(m_aile, id, m_acik(), [this] { goster(); });
    m_ust = nullptr;
    return acildi;
}

void FisAcici::kaydet(const QString& pencere)
{
    // The callback holds this object's address, so the object must live as long as the
    // registration is used.
    qv::shell::setDocumentWindow(pencere, {m_acik, [this] { goster(); }});
}

void FisAcici::goster()
{
    // A call that did not come through yeni or ac has no parent, and the main window takes its
    // place.
    QWidget* ust = m_ust ? m_ust : static_cast<QWidget*>(Frm_Ana_Form);
    qv::platform::runModal(*m_yarat(ust));
}

bool Kurala_Uyarak_Sil(const std::function<void()>& sil)
{
    try {
        sil();
    } catch (const qv::data::DbError& e) {
        // Only a refusal by a database rule becomes a message and a false result; other errors go
        // on to the caller.
        if (!e.isRuleRefusal())
            throw;
        qv::platform::dialogs().info(e.userMessage(), QStringLiteral("Bilgi"));
        return false;
    }
    return true;
}

bool Fisi_Sorup_Sil(const QString& tablo, qint64 id, const QList<qv::ui::Aile>& aileler)
{
    if (!qv::platform::dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                                          QStringLiteral("Dikkat")))
        return false;
    TFrm_DataModule* dm = Frm_DataModule;
    // A transaction of its own, so the delete is committed without touching work still open in a
    // voucher window.
    qv::data::Transaction tr(dm->IBDatabase);
    const bool silindi = Kurala_Uyarak_Sil([&] {
        qv::data::Statement del(dm->IBDatabase, &tr);
        // SQL allows no parameter for a table name, so it is put into the text as given; only the
        // ID is bound.
        del.setSql(QStringLiteral("delete from %1 where ID = :ID").arg(tablo));
        del.setParam(QStringLiteral("ID"), id);
        del.execute();
    });
    if (!silindi)
        return false;
    tr.commit();
    // Reached only after the commit, so lists that read again no longer find the row.
    for (qv::ui::Aile aile : aileler)
        qv::ui::bildir(aile, id);
    return true;
}
