/*
 * Shows the reports as a tree of groups and opens the chosen one by running a command of the
 * shell. One table feeds both directions: the constructor builds the tree from it and stores each
 * report's number in its item, and raporDugumu turns a number back into the area and caption that
 * name the command. Double click, Enter and the button all end in Raporla. Commands need their
 * handlers before this window is built, because the greying of reports is decided then.
 */
#include "shell/raporlar.h"

#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/commands.h"
#include "shell/mainform.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

// A group's caption, the command area its reports share, and caption and number of each report. A
// report's caption is also the key of its command, so changing one here, even the trailing space
// of "Stok Değer ", makes the lookup miss its handler. Captions are read as UTF-8 but the area as
// Latin-1, so keep the area plain ASCII.
struct Grup {
    const char* baslik;
    const char* alan;
    std::vector<std::pair<const char*, int>> raporlar;
};

// The tree, group by group, each report with its number.
const Grup kGruplar[] = {
    {"Cari Hesap",
     "CariRapor",
     {{"Cari Hesap Listesi", 1},
      {"Cari Fiş Listesi", 2},
      {"Cari Hareket Listesi", 3},
      {"Cari Hesap Ekstresi", 4},
      {"Cari Hesap Ekstresi(Stoklu)", 7},
      {"Bakiye Listesi", 5},
      {"Cari Mutabakat Mektubu", 6},
      {"Cari Hesap Özeti", 8}}},
    {"Ürün",
     "StokRapor",
     {{"Stok Listesi", 20},
      {"Stok Fiş Listesi", 21},
      {"Stok Hareket-1", 22},
      {"Stok Hareket-2", 23},
      {"Stok Ektresi", 24},
      {"Stok Bakiye-1", 25},
      {"Stok Bakiye-2", 26},
      {"Stok Değer ", 27},
      {"Stok Fiyat Listesi", 28},
      {"Stok Sayım Listesi", 29}}},
    {"İrsaliye", "IrsaliyeRapor", {{"İrsaliye Listesi", 50}, {"İrsaliye Listesi (Detaylı)", 51}}},
    {"Fatura",
     "FaturaRapor",
     {{"Fatura Listesi", 70},
      {"Fatura Listesi (Detaylı)", 71},
      {"Kdv Raporu -1", 72},
      {"Kdv Raporu -2", 73},
      {"Kdv İcmal", 74}}},
    {"Kasa", "KasaRapor", {{"Kasa Hareket", 90}, {"Kasa Ekstresi", 91}, {"Kasa Bakiye", 92}}},
    {"Banka",
     "BankaRapor",
     {{"Banka Hesap Listesi", 131},
      {"Banka Fiş Raporu", 132},
      {"Banka Hareket Raporu", 133},
      {"Banka Hesap Ekstresi", 134},
      {"Banka Bakiye Raporu", 135},
      {"Banka Hesap Özeti", 136}}},
    {"Çek/Senet", "", {}},
};

constexpr int kNumara = Qt::UserRole;

} // namespace

RaporDugumu raporDugumu(int numara)
{
    // The first match wins, so a number must stay unique across all groups.
    for (const Grup& g : kGruplar)
        for (const auto& [baslik, n] : g.raporlar)
            if (n == numara)
                return {n, QString::fromLatin1(g.alan), QString::fromUtf8(baslik)};
    return {};
}

TFrm_Raporlar::TFrm_Raporlar(QWidget* parent)
    : DialogPencere<QDialog>(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint)
    , m_tek(Frm_Raporlar, this)
{
    setObjectName(QStringLiteral("Frm_Raporlar"));
    setWindowTitle(QStringLiteral("Raporlar"));
    setAttribute(Qt::WA_DeleteOnClose);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QIcon grupResmi = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon raporResmi = style()->standardIcon(QStyle::SP_FileIcon);
    for (const Grup& g : kGruplar) {
        auto* grup = new QTreeWidgetItem(TreeView1, {QString::fromUtf8(g.baslik)});
        // No report has the number -1, so a group looked up through raporDugumu gives an empty
        // area and Raporla does nothing.
        grup->setData(0, kNumara, -1);
        grup->setIcon(0, grupResmi);
        for (const auto& [baslik, n] : g.raporlar) {
            auto* rapor = new QTreeWidgetItem(grup, {QString::fromUtf8(baslik)});
            rapor->setData(0, kNumara, n);
            rapor->setIcon(0, raporResmi);
            // A report whose window is not in the program yet stays greyed.
            qv::shell::Command& c = qv::shell::commands().command(QString::fromLatin1(g.alan), rapor->text(0));
            // Tested once per window: a handler set later enables its report only when the window
            // is built again.
            if (!c.handler)
                rapor->setFlags(rapor->flags() & ~Qt::ItemIsEnabled);
        }
        if (grup->childCount() > 0) {
            QFont kalin = grup->font(0);
            kalin.setBold(true);
            grup->setFont(0, kalin);
        }
    }
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { secimDegisti(item); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { Raporla(); });
    TreeView1->installEventFilter(this);

    bt_raporla = qv::platform::namedButton(this, "bt_raporla", QStringLiteral("Raporla"));
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("Kapat"));
    // Without auto-default the dialog does not pass Enter on to one of these buttons; in the tree
    // the event filter answers it.
    bt_raporla->setAutoDefault(false);
    bt_kapat->setAutoDefault(false);
    connect(bt_raporla, &QPushButton::clicked, this, &TFrm_Raporlar::Raporla);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(bt_raporla);
    dugmeler->addWidget(bt_kapat);
    auto* duzen = new QVBoxLayout(this);
    duzen->addWidget(TreeView1);
    duzen->addLayout(dugmeler);
    resize(360, 480);
    setFixedSize(size());
}

TFrm_Raporlar::~TFrm_Raporlar() = default;

void TFrm_Raporlar::FormShow()
{
    QTreeWidgetItem* ilk = TreeView1->topLevelItem(0);
    TreeView1->setCurrentItem(ilk);
    // Called directly as well, because setCurrentItem sends no change signal when the first group
    // is already current. After a signal the second call just repeats the same choice.
    secimDegisti(ilk);
    TreeView1->setFocus();
}

void TFrm_Raporlar::secimDegisti(QTreeWidgetItem* item)
{
    // Reports are left alone. The setCurrentItem below comes back here through the change signal,
    // and this test ends that nested call before it can collapse the tree again.
    if (!item || item->parent())
        return;
    // A group closes the others and opens itself at its first report.
    TreeView1->collapseAll();
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i) {
        // Greyed reports are passed over. If a group has no enabled report, the group itself stays
        // current and seciliNumara gives -1.
        if (item->child(i)->flags() & Qt::ItemIsEnabled) {
            TreeView1->setCurrentItem(item->child(i));
            return;
        }
    }
}

int TFrm_Raporlar::seciliNumara() const
{
    const QTreeWidgetItem* item = TreeView1->currentItem();
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return -1;
    return item->data(0, kNumara).toInt();
}

void TFrm_Raporlar::Raporla()
{
    const RaporDugumu d = raporDugumu(seciliNumara());
    if (d.alan.isEmpty())
        return;
    qv::shell::Command& c = qv::shell::commands().command(d.alan, d.komut);
    // The handler is looked up afresh at each run, since the tree only reflects the state at
    // construction.
    if (c.handler)
        qv::shell::commands().run(c);
}

bool TFrm_Raporlar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Raporla();
            // Consuming the key keeps the tree and the dialog from acting on the same Enter again.
            return true;
        }
    }
    return DialogPencere<QDialog>::eventFilter(watched, event);
}

void Raporlar_Ac()
{
    qv::ui::tekModalAc<TFrm_Raporlar>(Frm_Raporlar, Frm_Ana_Form);
}
