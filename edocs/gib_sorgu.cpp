/*
 * Asks the integrator's service which users are registered under a tax number and carries the
 * answer into the account card, the invoice or the waybill. One base class does the work for three
 * thin windows; the kind given to the constructor fixes the searches, the target dataset and the
 * fields written. Opening the window queues a search, bt_araClick runs the searches in order, and
 * bt_secClick writes the current entry and closes. Closing matters too: it marks the record as not
 * registered where the service answered with nobody, and then resets the global mode and tax
 * number the caller had set.
 */
#include "edocs/gib_sorgu.h"

#include "data/dataset.h"
#include "edocs/ef_tanim.h"
#include "edocs/entegrator.h"
#include "edocs/tasiyici.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using qv::data::DataSet;
using qv::platform::dialogs;

// The title is kept as it came in unvani, whatever the identifier. For an 11-character identifier
// the trimmed title is cut at its last blank: "AD IKINCI SOYAD" has it at index 9, giving adi "AD
// IKINCI" and soyadi "SOYAD". A second surname therefore lands in the wrong half, which is what
// the note in the window asks the user to correct.
GibAdSoyad gibAdSoyad(const QString& title, const QString& identifier)
{
    GibAdSoyad s;
    s.unvani = title;
    if (identifier.size() != 11)
        return s;
    const QString t = title.trimmed();
    const qsizetype bosluk = t.lastIndexOf(u' ');
    // A title of one word goes to soyadi and leaves adi empty.
    if (bosluk < 0) {
        s.soyadi = t;
    } else {
        // The cut is at a single blank, so the trim drops further blanks when several stand before
        // the last word.
        s.adi = t.left(bosluk).trimmed();
        s.soyadi = t.mid(bosluk + 1);
    }
    return s;
}

namespace {

// Column numbers of the result grids. The header labels in sonucGridi and the field list in ara
// follow the same order, so a change here has to be made in all three places.
enum Kolon { kTitle, kIdentifier, kAlias, kType };

Qt::WindowFlags bayraklar()
{
    // No border icons: "Kapat" or a choice leaves it.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint;
}

// Read-only grid with one whole row selected at a time, because yaz takes its entry from the
// current row.
QTableView* sonucGridi(QWidget* parent, const char* ad, QStandardItemModel* model)
{
    model->setHorizontalHeaderLabels({QStringLiteral("Ünvanı"), QStringLiteral("VKN/TCKN"), QStringLiteral("Etiket"),
                                      QStringLiteral("Tipi")});
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(ad));
    g->setModel(model);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QString hucre(const QStandardItemModel* m, int satir, Kolon k)
{
    return m->index(satir, k).data().toString();
}

void kolonaYaz(DataSet* ds, const char* kolon, const QVariant& deger)
{
    ds->fieldByName(QString::fromLatin1(kolon)).setValue(deger);
}

} // namespace

TGibSorgu::TGibSorgu(QWidget* parent, Tur tur)
    : DialogPencere(parent, bayraklar()),
      m_tur(tur)
{
    // Indexed by the kind, so the order must stay that of Tur: Cari, Fatura, Irsaliye. FormShow
    // has a second array with the same dependence.
    static const char* const kNesneler[] = {"Frm_GibvnkSorgu", "Frm_FaturavnkSorgu", "Frm_IrsaliyevnkSorgu"};
    setObjectName(QString::fromLatin1(kNesneler[int(tur)]));
    setWindowTitle(QStringLiteral("GİB Kayıtlı Kullanıcı Kontrol"));
    // Qt deletes the window once it has closed, so it has to be created on the heap and must not
    // be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    auto* arama = new QHBoxLayout;
    arama->addWidget(new QLabel(QStringLiteral("TCKN/VKN :"), this));
    ed_vkn = qv::platform::namedLineEdit(this, "ed_vkn");
    arama->addWidget(ed_vkn);
    bt_ara = qv::platform::namedButton(this, "bt_ara", QStringLiteral("Kayıt Ara"));
    arama->addWidget(bt_ara);
    arama->addStretch();
    layout->addLayout(arama);

    const bool kart = tur == Tur::Cari;
    const QString bulunamadi = QStringLiteral("Kayıt bulunamadı !");
    // Builds one grid and registers its search in m_aramalar. The order of the calls is the order
    // of searching, and bt_secClick relies on it: for the card, entry 0 is the e-invoice search
    // and entry 1 the e-waybill one. The lambda captures locals by reference, so it must not
    // outlive the constructor.
    auto grid = [&](const char* ad, int appType, const QString& baslik, const QString& mesaj) {
        auto* model = new QStandardItemModel(0, 4, this);
        QTableView* g = sonucGridi(this, ad, model);
        if (!baslik.isEmpty())
            layout->addWidget(new QLabel(baslik, this));
        layout->addWidget(g);
        connect(g, &QAbstractItemView::doubleClicked, this, &TGibSorgu::bt_secClick);
        m_aramalar.push_back({appType, g, model, mesaj});
        return g;
    };
    if (kart) {
        cxGrid1 = grid("cxGrid1", 1, QStringLiteral(" E FATURA BİLGİLERİ"), QStringLiteral("efATURA Kayıt bulunamadı !"));
        cxGrid2 = grid("cxGrid2", 5, QStringLiteral(" E İRSALİYE BİLGİLERİ"),
                       QStringLiteral("eİRSALİYE Kayıt bulunamadı !"));
    } else {
        // The invoice and waybill windows have one search only, with application type 1 for the
        // invoice and 5 for the waybill, the same numbers the card uses for its two grids.
        cxGrid1 = grid("cxGrid1", tur == Tur::Fatura ? 1 : 5, QString(), bulunamadi);
        cxGrid2 = nullptr;
    }

    lb_not = new QLabel(QStringLiteral("Not : Çift soyad olan kullanınıcılar için ADI ve SOYADI düzenleme yapınız."),
                        this);
    lb_not->setObjectName(QStringLiteral("lb_not"));
    layout->addWidget(lb_not);

    auto* dugmeler = new QHBoxLayout;
    bt_sec = qv::platform::namedButton(this, "bt_sec", QStringLiteral("<< Kayıt Seç"));
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("Kapat"));
    dugmeler->addWidget(bt_sec);
    dugmeler->addStretch();
    dugmeler->addWidget(bt_kapat);
    layout->addLayout(dugmeler);
    // Stays off until a search has found someone.
    bt_sec->setEnabled(false);

    connect(bt_ara, &QPushButton::clicked, this, &TGibSorgu::bt_araClick);
    connect(bt_sec, &QPushButton::clicked, this, &TGibSorgu::bt_secClick);
    connect(bt_kapat, &QPushButton::clicked, this, &TGibSorgu::bt_kapatClick);
    resize(640, kart ? 460 : 320);
}

TGibSorgu::~TGibSorgu() = default;

// The dataset whose current row is read and written. The switch covers each value of Tur, so the
// final nullptr is not reached by a valid kind.
DataSet* TGibSorgu::hedef() const
{
    switch (m_tur) {
    case Tur::Cari:
        return Frm_DataModule->Tbl_Cari_Kart;
    case Tur::Fatura:
        return Frm_DataModule->Tbl_Fatura;
    case Tur::Irsaliye:
        return Frm_DataModule->Tbl_Irsaliye;
    }
    return nullptr;
}

// Whether this window may change its record. The card's window always may; the other two only in
// mode 1, and in another mode they just show the result, with neither the choice nor the close
// writing anything.
bool TGibSorgu::yazar() const
{
    switch (m_tur) {
    case Tur::Cari:
        return true;
    case Tur::Fatura:
        return FaturaSorgu_Modu == 1;
    case Tur::Irsaliye:
        return IrsaliyeSorgu_Modu == 1;
    }
    return false;
}

// Takes the tax number the caller left in the global of this kind. If it is empty, the queued
// search returns at once and the window waits for input.
void TGibSorgu::FormShow()
{
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_EfTanim);
    const QString vkn[] = {GibSorgu_Vkn, FaturaSorgu_Vkn, IrsaliyeSorgu_Vkn};
    ed_vkn->setText(vkn[int(m_tur)]);
    // Once the window is up, not each time it comes back from a message.
    QTimer::singleShot(0, this, &TGibSorgu::bt_araClick);
}

// Runs the searches one after the other and stops at the first one the service fails, so the user
// gets one error message and not one per grid.
void TGibSorgu::bt_araClick()
{
    const QString vkn = ed_vkn->text();
    if (vkn.isEmpty())
        return;
    for (Arama& a : m_aramalar)
        if (!ara(a))
            return;
    // With two grids, an empty second answer must not switch off a choice the first one offered.
    // The card therefore decides here, after both searches: one row in either grid is enough.
    if (m_tur == Tur::Cari)
        bt_sec->setEnabled(std::any_of(m_aramalar.begin(), m_aramalar.end(),
                                       [](const Arama& a) { return a.model->rowCount() > 0; }));
}

// Fills one grid from the service. A failure is shown and leaves the rows and bosCevap as they
// were; an empty answer is reported too but counts as success, so the next search still runs.
bool TGibSorgu::ara(Arama& a)
{
    std::vector<std::unique_ptr<qv::edocs::Sozlesme>> liste;
    try {
        auto cevap = Servis_Baglan()->GetGibUserList(a.appType, QStringLiteral("PK"), ed_vkn->text());
        liste = cevap->listeAl("gibUserLists");
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()), QStringLiteral("Hata"));
        return false;
    }
    // Set only once an answer has arrived, since kapanisYaz takes it as proof that the number is
    // not registered.
    a.bosCevap = liste.empty();
    if (liste.empty()) {
        if (m_tur == Tur::Cari)
            a.model->removeRows(0, a.model->rowCount());
        else
            bt_sec->setEnabled(false);
        dialogs().info(a.bosMesaji, QStringLiteral("Bilgi"));
        return true;
    }
    a.model->removeRows(0, a.model->rowCount());
    for (const auto& u : liste) {
        // The model takes ownership of the items when the row is appended.
        QList<QStandardItem*> satir;
        for (const char* alan : {"Title", "Identifier", "Alias", "Type_"})
            satir << new QStandardItem(u->metin(alan));
        a.model->appendRow(satir);
    }
    // Makes the first entry the current one, so "<< Kayıt Seç" works without the user clicking a
    // row.
    a.grid->selectRow(0);
    bt_sec->setEnabled(true);
    return true;
}

// Copies the current entry of one grid into the record; efatura picks the EF_ fields or the EIRS_
// fields. It does nothing when the dataset is closed or has no current row. The callers make sure
// the grid has rows.
void TGibSorgu::yaz(const Arama& a, bool efatura)
{
    DataSet* ds = hedef();
    if (!ds->isActive() || ds->recNo() < 0)
        return;
    // With no current index row() is -1, and the first row is taken.
    const int satir = qMax(a.grid->currentIndex().row(), 0);
    const QString title = hucre(a.model, satir, kTitle);
    const QString identifier = hucre(a.model, satir, kIdentifier);
    const QString alias = hucre(a.model, satir, kAlias);
    const bool kamu = hucre(a.model, satir, kType) == QLatin1String("KAMU");
    if (!ds->isEditing())
        ds->edit();
    // The card's e-waybill entry adds only the registration to what the
    // e-invoice entry wrote.
    if (m_tur != Tur::Cari || efatura) {
        const GibAdSoyad ad = gibAdSoyad(title, identifier);
        kolonaYaz(ds, "VERGI_NO", identifier);
        kolonaYaz(ds, "ADI", ad.adi);
        kolonaYaz(ds, "SOYADI", ad.soyadi);
        kolonaYaz(ds, "UNVANI", ad.unvani);
    }
    // A "KAMU" entry sets that scenario on card and invoice alike. For other entries the invoice
    // gets "TICARIFATURA", while the card keeps the scenario it had.
    if (efatura) {
        kolonaYaz(ds, "EF_KULLANICISI", QStringLiteral("True"));
        kolonaYaz(ds, "EF_ETIKET", alias);
        if (kamu)
            kolonaYaz(ds, "EF_SENARYO", QStringLiteral("KAMU"));
        else if (m_tur == Tur::Fatura)
            kolonaYaz(ds, "EF_SENARYO", QStringLiteral("TICARIFATURA"));
    } else {
        kolonaYaz(ds, "EIRS_KULLANICISI", QStringLiteral("True"));
        kolonaYaz(ds, "EIRS_ETIKET", alias);
    }
    // Posts the values and goes straight back to edit mode, so the form that owns the record can
    // carry on editing it.
    ds->post();
    ds->edit();
}

// Reached from the button and from a double click on a grid. The card takes the current entry of
// both grids, whichever was clicked, with the e-invoice first because it also brings the tax
// number and the names.
void TGibSorgu::bt_secClick()
{
    if (m_tur == Tur::Cari) {
        if (m_aramalar[0].model->rowCount() > 0)
            yaz(m_aramalar[0], true);
        if (m_aramalar[1].model->rowCount() > 0)
            yaz(m_aramalar[1], false);
    } else {
        if (m_aramalar[0].model->rowCount() == 0) {
            dialogs().info(QStringLiteral("Kayıt bulunamadı !"), QStringLiteral("Bilgi"));
            return;
        }
        if (yazar())
            yaz(m_aramalar[0], m_tur == Tur::Fatura);
    }
    close();
}

void TGibSorgu::bt_kapatClick()
{
    close();
}

// Marks the record as not registered for the kinds the service answered with nobody. On a card
// with one e-invoice user and no e-waybill user, choosing writes EF_KULLANICISI "True", and the
// close then writes EIRS_KULLANICISI "False" and empties EIRS_ETIKET.
void TGibSorgu::kapanisYaz()
{
    if (!yazar())
        return;
    DataSet* ds = hedef();
    if (!ds->isActive() || ds->recNo() < 0)
        return;
    // Each kind is cleared by its own empty answer only: a registration of
    // the other kind, or one a failed search never looked at, stays.
    bool yazildi = false;
    for (const Arama& a : m_aramalar) {
        // The row count matters because the invoice and waybill windows keep earlier rows on an
        // empty answer. If one search found two entries and the next found none, the record is
        // left alone.
        if (!a.bosCevap || a.model->rowCount() > 0)
            continue;
        // Edit mode is entered only when there is something to clear, so closing after a
        // successful search does not touch the dataset here.
        if (!ds->isEditing())
            ds->edit();
        const bool efatura = a.appType == 1;
        kolonaYaz(ds, efatura ? "EF_KULLANICISI" : "EIRS_KULLANICISI", QStringLiteral("False"));
        kolonaYaz(ds, efatura ? "EF_ETIKET" : "EIRS_ETIKET", QVariant());
        yazildi = true;
    }
    if (yazildi) {
        ds->post();
        ds->edit();
    }
}

void TGibSorgu::FormClose()
{
    // Has to come before the resets below: yazar() reads the mode, and with the mode already 0 the
    // invoice and the waybill would never be marked.
    kapanisYaz();
    switch (m_tur) {
    case Tur::Cari:
        GibSorgu_Vkn.clear();
        break;
    case Tur::Fatura:
        FaturaSorgu_Modu = 0;
        FaturaSorgu_Vkn.clear();
        break;
    case Tur::Irsaliye:
        IrsaliyeSorgu_Modu = 0;
        IrsaliyeSorgu_Vkn.clear();
        break;
    }
}

TFrm_GibvnkSorgu::TFrm_GibvnkSorgu(QWidget* parent) : TGibSorgu(parent, Tur::Cari) {}

TFrm_FaturavnkSorgu::TFrm_FaturavnkSorgu(QWidget* parent) : TGibSorgu(parent, Tur::Fatura) {}

TFrm_IrsaliyevnkSorgu::TFrm_IrsaliyevnkSorgu(QWidget* parent) : TGibSorgu(parent, Tur::Irsaliye) {}

// Closing resets the mode and the tax number, so the caller has to set both again before each
// call.
void FaturavnkSorgu_Goster(QWidget* parent)
{
    qv::ui::tekModalAc(Frm_FaturavnkSorgu, parent);
}

void IrsaliyevnkSorgu_Goster(QWidget* parent)
{
    qv::ui::tekModalAc(Frm_IrsaliyevnkSorgu, parent);
}
