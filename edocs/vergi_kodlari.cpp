#include "edocs/vergi_kodlari.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::data::DataSetModel;
using qv::platform::dialogs;

// Remembers the cell editor it has open: "Kaydet" takes what is still being
// typed, "İptal" throws it away.
class TVergiKoduDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_editor = editor;
        return editor;
    }

    void bitir(bool yaz)
    {
        QWidget* editor = m_editor;
        m_editor = nullptr;
        if (!editor || editor->isHidden())
            return;
        if (yaz)
            emit commitData(editor);
        emit closeEditor(editor, yaz ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
    }

private:
    mutable QPointer<QWidget> m_editor;
};

namespace {

// Rows in the order of their keys, whatever order the table gives them.
class IdSirali : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& sol, const QModelIndex& sag) const override
    {
        const QVariant a = sourceModel()->data(sol, Qt::EditRole);
        const QVariant b = sourceModel()->data(sag, Qt::EditRole);
        // A row not yet posted has no key and goes last.
        if (a.isNull() || !a.isValid())
            return false;
        if (b.isNull() || !b.isValid())
            return true;
        return a.toLongLong() < b.toLongLong();
    }
};

struct Tanim {
    const char* nesne;
    QString baslik;
    DataSet* ds;
    QList<DataSetModel::Column> kolonlar;
};

Tanim tanim(TFrm_Vergi_Kodlari::Tur tur)
{
    const QString id = QStringLiteral("ID");
    if (tur == TFrm_Vergi_Kodlari::Tur::Tevkifat)
        return {"Frm_Tevkifat", QStringLiteral("Tevkifat Tanımları"), Frm_DataModule->Tbl_Tevkifat_Kodu,
                {{id, id, nullptr, false},
                 {QStringLiteral("KOD"), QStringLiteral("Kodu"), nullptr, true},
                 {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), nullptr, true},
                 {QStringLiteral("ORAN"), QStringLiteral("Oran"), nullptr, true},
                 {QStringLiteral("ORAN_YUZDE"), QStringLiteral("Oran %"), nullptr, true}}};
    return {"Frm_Istisna", QStringLiteral("İstisna Tanımları"), Frm_DataModule->Tbl_Istisna,
            {{id, id, nullptr, false},
             {QStringLiteral("KODU"), QStringLiteral("Kodu"), nullptr, true},
             {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), nullptr, true}}};
}

// The code column: where a new row is typed into.
constexpr int kKodKolonu = 1;

TFrm_Vergi_Kodlari*& ornek(TFrm_Vergi_Kodlari::Tur tur)
{
    return tur == TFrm_Vergi_Kodlari::Tur::Tevkifat ? Frm_Tevkifat : Frm_Istisna;
}

} // namespace

TFrm_Vergi_Kodlari::TFrm_Vergi_Kodlari(Tur tur, QWidget* parent)
    // No border icons: left only through "Kaydet" or "İptal".
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_tur(tur)
{
    const Tanim t = tanim(tur);
    setObjectName(QString::fromLatin1(t.nesne));
    setWindowTitle(t.baslik);
    setAttribute(Qt::WA_DeleteOnClose);
    m_ds = t.ds;

    m_model = new DataSetModel(m_ds, this);
    m_model->setColumns(t.kolonlar);
    m_sirali = new IdSirali(this);
    m_sirali->setSourceModel(m_model);
    m_sirali->setDynamicSortFilter(true);
    m_sirali->sort(0, Qt::AscendingOrder);

    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(m_sirali);
    cxGrid1->setColumnHidden(0, true);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->verticalHeader()->hide();
    m_delegate = new TVergiKoduDelegate(this);
    cxGrid1->setItemDelegate(m_delegate);

    // The grid's current row and the dataset's current row move together.
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid() || !m_ds->isActive())
                    return;
                const int satir = m_sirali->mapToSource(current).row();
                if (satir >= 0 && satir != m_ds->recNo())
                    m_ds->moveTo(satir);
            });
    connect(m_ds, &DataSet::currentChanged, this, [this] {
        if (m_ds->isActive() && m_ds->recNo() >= 0)
            satiraGit(m_ds->recNo(), qMax(cxGrid1->currentIndex().column(), kKodKolonu));
    });

    lb_kayit_sayisi = new QLabel(this);
    lb_kayit_sayisi->setObjectName(QStringLiteral("lb_kayit_sayisi"));
    for (auto sinyal : {&DataSet::resetDone, &DataSet::afterPost, &DataSet::afterDelete, &DataSet::afterCancel})
        connect(m_ds, sinyal, this, &TFrm_Vergi_Kodlari::sayiGoster);

    using qv::platform::namedButton;
    bt_kayit_ekle = namedButton(this, "bt_kayit_ekle", QStringLiteral("Kayıt Ekle"));
    bt_kayit_sil = namedButton(this, "bt_kayit_sil", QStringLiteral("Kayıt Sil"));
    bt_kaydet = namedButton(this, "bt_kaydet", QStringLiteral("Kaydet"));
    bt_iptal = namedButton(this, "bt_iptal", QStringLiteral("İptal"));
    connect(bt_kayit_ekle, &QPushButton::clicked, this, &TFrm_Vergi_Kodlari::bt_kayit_ekleClick);
    connect(bt_kayit_sil, &QPushButton::clicked, this, &TFrm_Vergi_Kodlari::bt_kayit_silClick);
    connect(bt_kaydet, &QPushButton::clicked, this, &TFrm_Vergi_Kodlari::bt_kaydetClick);
    connect(bt_iptal, &QPushButton::clicked, this, &TFrm_Vergi_Kodlari::bt_iptalClick);

    auto* butonlar = new QHBoxLayout;
    butonlar->addWidget(bt_kayit_ekle);
    butonlar->addWidget(bt_kayit_sil);
    butonlar->addStretch();
    butonlar->addWidget(bt_kaydet);
    butonlar->addWidget(bt_iptal);
    auto* yerlesim = new QVBoxLayout(this);
    yerlesim->addWidget(cxGrid1);
    yerlesim->addWidget(lb_kayit_sayisi, 0, Qt::AlignRight);
    yerlesim->addLayout(butonlar);
    resize(tur == Tur::Tevkifat ? 640 : 520, 420);

    // Keys act wherever the focus is, the cell editor included; Shift+Delete
    // acts even when its button could not be clicked.
    auto* tuslar = new qv::platform::WindowKeys(this);
    tuslar->bind(QKeyCombination(Qt::Key_F2), bt_kaydet);
    tuslar->bind(QKeyCombination(Qt::Key_F3), bt_iptal);
    tuslar->bind(QKeyCombination(Qt::Key_Insert), bt_kayit_ekle);
    tuslar->bind(QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), std::function<void()>([this] {
                     bt_kayit_silClick();
                 }));

    ornek(tur) = this;
}

TFrm_Vergi_Kodlari::~TFrm_Vergi_Kodlari()
{
    if (ornek(m_tur) == this)
        ornek(m_tur) = nullptr;
}

void TFrm_Vergi_Kodlari::showEvent(QShowEvent* event)
{
    if (!m_gosterildi && Frm_Ana_Form && Frm_Ana_Form->isVisible())
        move(Frm_Ana_Form->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
    if (!m_gosterildi) {
        m_gosterildi = true;
        FormShow();
    }
}

void TFrm_Vergi_Kodlari::FormShow()
{
    TFrm_DataModule::ensureOpen(m_ds);
    m_ds->recordCount();
    sayiGoster();
    if (m_ds->recNo() >= 0)
        satiraGit(m_ds->recNo(), kKodKolonu);
    cxGrid1->setFocus();
}

void TFrm_Vergi_Kodlari::sayiGoster()
{
    lb_kayit_sayisi->setText(QString::number(m_ds->isActive() ? m_ds->recordCount() : 0));
}

void TFrm_Vergi_Kodlari::satiraGit(int satir, int kolon)
{
    const QModelIndex hucre = m_sirali->mapFromSource(m_model->index(satir, kolon));
    if (hucre.isValid() && cxGrid1->currentIndex() != hucre)
        cxGrid1->selectionModel()->setCurrentIndex(hucre, QItemSelectionModel::ClearAndSelect
                                                              | QItemSelectionModel::Rows);
}

void TFrm_Vergi_Kodlari::editoruYaz()
{
    m_delegate->bitir(true);
}

void TFrm_Vergi_Kodlari::bt_kayit_ekleClick()
{
    if (!bt_kayit_ekle->isEnabled())
        return;
    editoruYaz();
    TFrm_DataModule::ensureOpen(m_ds);
    m_ds->last();
    m_ds->append();
    m_ds->post();
    satiraGit(m_ds->recNo(), kKodKolonu);
    cxGrid1->setFocus();
    cxGrid1->edit(cxGrid1->currentIndex());
}

void TFrm_Vergi_Kodlari::bt_kayit_silClick()
{
    editoruYaz();
    if (!m_ds->isActive() || m_ds->isEmpty() || m_ds->recNo() < 0) {
        dialogs().warning(QStringLiteral("Silinecek kayıt bulunamadı !"), QStringLiteral("Uyarı"));
        return;
    }
    // Invoice lines keep a deleted code as their text.
    if (!dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz?"), QStringLiteral("Dikkat"),
                            qv::platform::MessageIcon::Warning))
        return;
    m_ds->remove();
    m_ds->refresh();
    cxGrid1->setFocus();
}

void TFrm_Vergi_Kodlari::bt_kaydetClick()
{
    if (!bt_kaydet->isEnabled())
        return;
    editoruYaz();
    if (m_ds->isEditing())
        m_ds->post();
    m_ds->transaction()->commitRetaining();
    if (m_ds->isActive())
        m_ds->fullRefresh();
    kapat(QDialog::Accepted);
}

void TFrm_Vergi_Kodlari::bt_iptalClick()
{
    if (!bt_iptal->isEnabled())
        return;
    m_delegate->bitir(false);
    m_ds->cancel();
    // Added rows, edits and deletions since the last commit all go.
    if (m_ds->transaction()->isActive())
        m_ds->transaction()->rollbackRetaining();
    if (m_ds->isActive())
        m_ds->fullRefresh();
    kapat(QDialog::Rejected);
}

void TFrm_Vergi_Kodlari::kapat(int sonuc)
{
    m_kapaniyor = true;
    done(sonuc);
}

void TFrm_Vergi_Kodlari::closeEvent(QCloseEvent* event)
{
    if (!m_kapaniyor) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFrm_Vergi_Kodlari::reject()
{
    // Esc would leave the edits neither saved nor undone.
    if (m_kapaniyor)
        QDialog::reject();
}

namespace {

void goster(TFrm_Vergi_Kodlari::Tur tur, QWidget* parent)
{
    if (ornek(tur))
        return;
    auto* pencere = new TFrm_Vergi_Kodlari(tur, parent);
    qv::platform::runModal(*pencere);
}

} // namespace

void Tevkifat_Goster(QWidget* parent)
{
    goster(TFrm_Vergi_Kodlari::Tur::Tevkifat, parent);
}

void Istisna_Goster(QWidget* parent)
{
    goster(TFrm_Vergi_Kodlari::Tur::Istisna, parent);
}
