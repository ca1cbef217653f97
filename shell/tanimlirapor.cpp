/*
 * Lets the user pick a report template from the program's "Rapor" folder and design or preview it.
 * FormShow() builds the folder tree and selects a start folder; that selection fires the tree's
 * signal, and klasoreGit() lists the folder's templates. Both actions go through hazirla(), which
 * binds the data the report needs before the report module gets the file. The global Tasarim_Turu
 * decides the start folder and the data, so it must be set before the window is shown.
 */
#include "shell/tanimlirapor.h"

#include "data/dataset.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/datamodule_rapor.h"
#include "shell/mainform.h"
#include "shell/sablon.h"

#include <QDir>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data role under which tree and list items alike carry their full path, while the visible
// text is just the name.
constexpr int kYol = Qt::UserRole;

QString raporKlasoru()
{
    return QDir(qv::platform::programFolder()).filePath(QStringLiteral("Rapor"));
}

} // namespace

// The slots are copied, but the datasets they point to are not owned here and must stay alive
// while the chooser is open.
TFRMTANIMLIRAPOR::TFRMTANIMLIRAPOR(QWidget* parent, EtiketSlotlari slotlar)
    : DialogPencere<QDialog>(parent)
    , m_slotlar(slotlar)
{
    setObjectName(QStringLiteral("FRMTANIMLIRAPOR"));
    setWindowTitle(QStringLiteral("Çıktı Tasarla"));
    setAttribute(Qt::WA_DeleteOnClose);

    DirectoryListBox1 = new QTreeWidget(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setHeaderHidden(true);
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    // Connected before FormShow() fills the tree, so the first selection already lists its files.
    // The item is null when the tree loses its current item, as when it is cleared.
    connect(DirectoryListBox1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            klasoreGit(item->data(0, kYol).toString());
    });

    bt_tasarla = qv::platform::namedButton(this, "bt_tasarla", QStringLiteral(" &Tasarla"));
    bt_yazdir = qv::platform::namedButton(this, "bt_yazdir", QStringLiteral("&Yazdır"));
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("&Kapat"));
    connect(bt_tasarla, &QPushButton::clicked, this, &TFRMTANIMLIRAPOR::Tasarla);
    connect(bt_yazdir, &QPushButton::clicked, this, &TFRMTANIMLIRAPOR::Yazdir);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* listeler = new QHBoxLayout;
    listeler->addWidget(DirectoryListBox1);
    listeler->addWidget(FileListBox1);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(bt_tasarla);
    dugmeler->addWidget(bt_yazdir);
    dugmeler->addStretch();
    dugmeler->addWidget(bt_kapat);
    auto* duzen = new QVBoxLayout(this);
    duzen->addLayout(listeler);
    duzen->addWidget(new QLabel(QStringLiteral("Çıktı tasarımları ve yeni  etiket tasarımları için iletişim kurunuz."), this));
    duzen->addLayout(dugmeler);
    resize(560, 380);
}

TFRMTANIMLIRAPOR::~TFRMTANIMLIRAPOR() = default;

// Adds the subfolders of `yol` under `ust`, calling itself for each one. A folder without
// subfolders, or one that does not exist, gives an empty list and ends the descent.
void TFRMTANIMLIRAPOR::klasorleriDoldur(QTreeWidgetItem* ust, const QString& yol)
{
    const QIcon resim = style()->standardIcon(QStyle::SP_DirIcon);
    // Leaving out symbolic links keeps the recursion from running in circles and the tree inside
    // the real folder.
    for (const QFileInfo& f : QDir(yol).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        auto* item = new QTreeWidgetItem(ust, {f.fileName()});
        item->setIcon(0, resim);
        item->setData(0, kYol, f.absoluteFilePath());
        klasorleriDoldur(item, f.absoluteFilePath());
    }
}

// Rebuilds the tree on showing, so folders added since then appear.
void TFRMTANIMLIRAPOR::FormShow()
{
    WPath = qv::platform::programFolder();
    const QString kok = raporKlasoru();
    DirectoryListBox1->clear();
    auto* kokItem = new QTreeWidgetItem(DirectoryListBox1, {QStringLiteral("Rapor")});
    kokItem->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    kokItem->setData(0, kYol, kok);
    klasorleriDoldur(kokItem, kok);
    DirectoryListBox1->expandAll();
    // For labels the start folder is "Rapor/Barkod". Paths are compared as exact text, and if no
    // item matches, the root is selected instead.
    const QString hedef = Tasarim_Turu == 1 ? QDir(kok).filePath(QStringLiteral("Barkod")) : kok;
    const auto bulunan = DirectoryListBox1->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
    for (QTreeWidgetItem* item : bulunan) {
        if (item->data(0, kYol).toString() == hedef) {
            DirectoryListBox1->setCurrentItem(item);
            return;
        }
    }
    DirectoryListBox1->setCurrentItem(kokItem);
}

// TanimliRapor_Ac() does not set the global itself, so a 1 left behind would make the next plain
// chooser act as a label chooser.
void TFRMTANIMLIRAPOR::FormClose()
{
    Tasarim_Turu = 0;
}

void TFRMTANIMLIRAPOR::klasoreGit(const QString& klasor)
{
    // Cleared before the checks, so a refused folder shows an empty list and not the files of the
    // previous one.
    FileListBox1->clear();
    // Only folders of the program's own "Rapor" are shown.
    const QString kok = QDir(raporKlasoru()).canonicalPath();
    // canonicalPath() resolves links and "..", and is empty for a path that does not exist. The
    // slash in the test matters: without it "/x/Rapor2" would pass as lying under "/x/Rapor".
    const QString yol = QDir(klasor).canonicalPath();
    if (kok.isEmpty() || !(yol == kok || yol.startsWith(kok + u'/')))
        return;
    const QIcon resim = style()->standardIcon(QStyle::SP_FileIcon);
    for (const QFileInfo& f : QDir(yol).entryInfoList({QStringLiteral("*.fr3")},
                                                       QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(resim, f.fileName(), FileListBox1);
        item->setData(kYol, f.absoluteFilePath());
    }
    // Selecting the first template lets the buttons work at once. In an empty folder nothing is
    // selected, and hazirla() reports that.
    if (FileListBox1->count() > 0)
        FileListBox1->setCurrentRow(0);
}

QString TFRMTANIMLIRAPOR::seciliDosya() const
{
    const QListWidgetItem* item = FileListBox1->currentItem();
    return item ? item->data(kYol).toString() : QString();
}

// Binds the data for the selected template and returns true, or tells the user and returns false
// when none is selected. Templates other than labels need just the company data.
bool TFRMTANIMLIRAPOR::hazirla()
{
    if (seciliDosya().isEmpty()) {
        qv::platform::dialogs().info(QStringLiteral("Bu klasörde çıktı tasarımı yok."), QStringLiteral("Bilgi"));
        return false;
    }
    TFrm_DataModule_Rapor* r = Frm_DataModule_Rapor;
    if (Tasarim_Turu == 1) {
        if (!m_slotlar.etiketler) {
            // The program's own label queue, read again, with the settings row.
            Barkod_Slotlarini_Bagla();
            r->bindCompany();
            return true;
        }
        // An open dataset is refreshed and a closed one opened; either way the rows are current
        // before they are bound.
        if (m_slotlar.etiketler->isActive())
            m_slotlar.etiketler->fullRefresh();
        else
            m_slotlar.etiketler->open();
        r->bindSlot(QStringLiteral("Fr_FU"), m_slotlar.etiketler);
        qv::data::DataSet* ayarlar = m_slotlar.ayarlar ? m_slotlar.ayarlar : Frm_DataModule->Tbl_Tanimlar;
        TFrm_DataModule::ensureOpen(ayarlar);
        r->bindSlot(QStringLiteral("Fr_FT"), ayarlar);
    }
    r->bindCompany();
    return true;
}

// The designer gets the file path itself, whereas Yazdir() loads the file first and shows it only
// if that succeeds.
void TFRMTANIMLIRAPOR::Tasarla()
{
    if (hazirla())
        Frm_DataModule_Rapor->designReport(seciliDosya(), this);
}

void TFRMTANIMLIRAPOR::Yazdir()
{
    if (hazirla() && Frm_DataModule_Rapor->loadReport(seciliDosya()))
        Frm_DataModule_Rapor->showReport(this);
}

void TanimliRapor_Ac(QWidget* parent)
{
    auto* w = new TFRMTANIMLIRAPOR(parent ? parent : static_cast<QWidget*>(Frm_Ana_Form));
    qv::platform::runModal(*w);
}

void TanimliRapor_Etiket_Ac(QWidget* parent, EtiketSlotlari slotlar)
{
    // Must precede runModal(), since FormShow() and hazirla() read it. FormClose() puts it back to
    // 0.
    Tasarim_Turu = 1;
    auto* w = new TFRMTANIMLIRAPOR(parent ? parent : static_cast<QWidget*>(Frm_Ana_Form), slotlar);
    qv::platform::runModal(*w);
}
