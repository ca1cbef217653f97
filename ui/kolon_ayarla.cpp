/*
 * Keeps a map from list codes to grid views and edits the column visibility of one of them in a
 * checklist dialog. The code in Kolon_Kaynak is looked up when the dialog is shown, so it must be
 * set before that. List row i stands for the model's column i, and a changed tick goes straight to
 * the view.
 */
#include "ui/kolon_ayarla.h"

#include "platform/modal.h"
#include "platform/widgets.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The QPointer values turn null when their view is destroyed; the entry itself stays until the
// same code is registered again.
QHash<int, QPointer<QTableView>>& registry()
{
    static QHash<int, QPointer<QTableView>> views;
    return views;
}

} // namespace

void Kolon_Kaynak_Kaydet(int kaynak, QTableView* view)
{
    registry().insert(kaynak, view);
}

QTableView* Kolon_Kaynak_Grid(int kaynak)
{
    // A code that was never registered yields a default QPointer, thus null, without adding an
    // entry.
    return registry().value(kaynak);
}

TFrm_Kolon_Ayarla::TFrm_Kolon_Ayarla(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Frm_Kolon_Ayarla"));
    setWindowTitle(QStringLiteral("Kolon Gizle/Göster"));
    setAttribute(Qt::WA_DeleteOnClose);

    Label1 = new QLabel(QStringLiteral("Göstermek istediğiniz kolonu seçiniz.\nGizlemek için seçimi kaldırınız."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    cxButton1 = qv::platform::namedButton(this, "cxButton1", QStringLiteral("Kapat"));

    auto* top = new QVBoxLayout(this);
    top->addWidget(Label1);
    top->addWidget(CheckListBox1, 1);
    top->addWidget(cxButton1, 0, Qt::AlignRight);
    setFixedSize(300, 400);

    connect(CheckListBox1, &QListWidget::itemChanged, this, &TFrm_Kolon_Ayarla::CheckListBox1ClickCheck);
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Kolon_Ayarla::cxButton1Click);
    m_tek.tut(this);
}

TFrm_Kolon_Ayarla::~TFrm_Kolon_Ayarla() = default;

void TFrm_Kolon_Ayarla::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFrm_Kolon_Ayarla::FormShow()
{
    // Items are created inside the list, so setting their flags and check state can emit
    // itemChanged; this flag keeps those signals from being written back to the grid.
    m_filling = true;
    CheckListBox1->clear();
    m_view = Kolon_Kaynak_Grid(Kolon_Kaynak);
    if (m_view && m_view->model()) {
        const QAbstractItemModel* model = m_view->model();
        for (int i = 0; i < model->columnCount(); ++i) {
            auto* item = new QListWidgetItem(model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(),
                                             CheckListBox1);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            // isColumnHidden takes the model's column number, so columns the user has dragged
            // elsewhere still match their entries.
            item->setCheckState(m_view->isColumnHidden(i) ? Qt::Unchecked : Qt::Checked);
        }
    }
    m_filling = false;
    CheckListBox1->setFocus();
}

void TFrm_Kolon_Ayarla::CheckListBox1ClickCheck(QListWidgetItem* item)
{
    // The list window may have closed meanwhile: its grid is then gone.
    if (m_filling || !m_view)
        return;
    m_view->setColumnHidden(CheckListBox1->row(item), item->checkState() != Qt::Checked);
}

void TFrm_Kolon_Ayarla::cxButton1Click()
{
    close();
}

void Kolon_Ayarla_Ac(QWidget* parent)
{
    auto* window = new TFrm_Kolon_Ayarla(parent ? parent : QApplication::activeWindow());
    qv::platform::runModal(*window);
}
