/*
 * Runs the window where carriers are edited and one is copied into the current waybill. The length
 * of a row's number, 10 for a VKN or 11 for a TCKN, decides which name cells are open.
 * TasiyiciModel enforces this when a number is stored, then calls tcDegisti, which updates the
 * label and moves the focus; hucreDegisti steers later cell changes by the same rule. Rows left
 * blank are deleted before saving, and cxButton5Click copies the chosen carrier before it saves.
 */
#include "edocs/tasiyici.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"

#include <QBrush>
#include <QColor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using qv::data::DataSet;
using Kolon = TFrm_Irsaliye_Tasiyici::Kolon;

// Judges by trimmed length alone; the digits themselves are guarded by the editor's validator.
// Zero stands for a length that is neither kind.
int tasiyiciKimlik(const QString& tc)
{
    const qsizetype n = tc.trimmed().size();
    return n == 10 || n == 11 ? int(n) : 0;
}

// Gives the label's text and colour for a length: 9 is red with a hint of the valid lengths, 10
// blue, 11 green, and 12 red as an error.
KarakterSayisi karakterSayisi(int n)
{
    if (n < 10)
        return {QStringLiteral("Karakter Sayısı: %1 / (10 VKN - 11 TCKN)").arg(n), QStringLiteral("red")};
    if (n == 10)
        return {QStringLiteral("VKN Algılandı (%1 Karakter)").arg(n), QStringLiteral("blue")};
    if (n == 11)
        return {QStringLiteral("TCKN Algılandı (%1 Karakter)").arg(n), QStringLiteral("green")};
    return {QStringLiteral("Hatalı Karakter Sayısı (%1 Karakter)").arg(n), QStringLiteral("red")};
}

namespace {

// Which name columns a kind of number lets a row fill in.
bool adKolonuAcik(int kimlik, int kolon)
{
    // With 10 the title is open and the first and last names are closed; with 11 it is the
    // reverse. With 0 all three are closed, so the number has to come first. Other columns are
    // open in each case.
    switch (kolon) {
    case Kolon::kUnvani:
        return kimlik == 10;
    case Kolon::kAdi:
    case Kolon::kSoyadi:
        return kimlik == 11;
    default:
        return true;
    }
}

// The grid over the carriers: a row's own number rules its name cells, and
// a new number clears the names it rules out in the same post.
class TasiyiciModel : public qv::data::DataSetModel {
public:
    TasiyiciModel(DataSet* ds, TFrm_Irsaliye_Tasiyici* pencere)
        : DataSetModel(ds, pencere),
          m_pencere(pencere)
    {
    }

    // Takes the row as an argument because flags and data are asked about rows other than the
    // current one.
    int kimlik(int satir) const
    {
        return tasiyiciKimlik(dataSet()->valueAt(satir, dataSet()->fieldIndex(QStringLiteral("TC"))).toString());
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = DataSetModel::flags(index);
        // Without the editable flag the view opens no editor on the cell, so a closed name cannot
        // be typed in.
        if (index.isValid() && !adKolonuAcik(kimlik(index.row()), index.column()))
            f &= ~Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Closed cells get their own background and grey text; open cells and other roles keep
        // what the base model gives.
        if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && index.isValid()
            && !adKolonuAcik(kimlik(index.row()), index.column()))
            return role == Qt::BackgroundRole ? QBrush(QColor(0xE7, 0xEE, 0xF5)) : QBrush(Qt::gray);
        return DataSetModel::data(index, role);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Only an edit of the number needs the extra steps below; other columns use the base
        // model's way of storing.
        if (index.column() != Kolon::kTc || role != Qt::EditRole)
            return DataSetModel::setData(index, value, role);
        DataSet* ds = dataSet();
        // The field calls below act on the current row, so the dataset has to stand on the edited
        // one first.
        if (!ds->moveTo(index.row()))
            return false;
        const QString tc = value.toString();
        // An unchanged number is not posted, so closing the editor without typing clears no names
        // and moves no focus.
        if (tc == ds->value(QStringLiteral("TC")).toString())
            return false;
        if (!ds->isEditing())
            ds->edit();
        try {
            // An emptied cell is stored as null, not as an empty string.
            ds->fieldByName(QStringLiteral("TC")).setValue(tc.isEmpty() ? QVariant() : QVariant(tc));
            const int k = tasiyiciKimlik(tc);
            // Replacing an 11-digit number with a 10-digit one clears ADI and SOYADI and keeps
            // UNVANI; a 5-digit one clears all three. This is done before the post, so number and
            // names change together.
            for (const char* ad : {"UNVANI", "ADI", "SOYADI"}) {
                // The first letter picks the column, which works only while these three names
                // start with different letters.
                const int kolon = ad[0] == 'U' ? Kolon::kUnvani : ad[0] == 'A' ? Kolon::kAdi : Kolon::kSoyadi;
                if (!adKolonuAcik(k, kolon))
                    ds->fieldByName(QString::fromLatin1(ad)).clear();
            }
            ds->post();
        } catch (...) {
            // Drops the half-made change so that the dataset is not left in editing state, then
            // passes the error on.
            ds->cancel();
            throw;
        }
        // The whole row is reported, since a new number also changes the colours and editability
        // of its name cells.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        // Called after the post because tcDegisti reads the number back from the current row.
        m_pencere->tcDegisti(index.row());
        return true;
    }

private:
    TFrm_Irsaliye_Tasiyici* m_pencere;
};

// Digits only, at most 11, and Label1 told of every keystroke.
class TasiyiciDelegate : public TanimGridDelegate {
public:
    explicit TasiyiciDelegate(TFrm_Irsaliye_Tasiyici* pencere)
        : TanimGridDelegate(pencere),
          m_pencere(pencere)
    {
    }

protected:
    QWidget* editorOlustur(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* w = TanimGridDelegate::editorOlustur(parent, option, index);
        auto* e = qobject_cast<QLineEdit*>(w);
        if (e && index.column() == Kolon::kTc) {
            // Short input such as 5 digits is valid here, so an unfinished number can be stored;
            // the label and the closed name cells then show its state. The editor owns the
            // validator.
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,11}")), e));
            QObject::connect(e, &QLineEdit::textChanged, m_pencere, &TFrm_Irsaliye_Tasiyici::tcYaziliyor);
        }
        return w;
    }

private:
    TFrm_Irsaliye_Tasiyici* m_pencere;
};

// Reads the carrier table from the data module, which must therefore exist before the window is
// constructed.
TTanimPenceresi::Ayar ayar()
{
    return {"Frm_Irsaliye_Tasiyici", QStringLiteral("İrsaliye Taşıyıcı Bilgileri"), Frm_DataModule->Tbl_Tasiyici};
}

} // namespace

TFrm_Irsaliye_Tasiyici::TFrm_Irsaliye_Tasiyici(QWidget* parent) : TFrm_Tanim_Liste(parent, ayar())
{
    cxButton3->setText(QStringLiteral("Taşıyıcı Ekle"));
    cxButton4->setText(QStringLiteral("Taşıyıcı  Sil"));
    // "Kapat" saves, deletions included; nothing is thrown away here.
    cxButton1->setText(QStringLiteral("Kapat"));
    cxButton2->setEnabled(false);
    cxButton2->hide();
    cxButton5 = qv::platform::namedButton(this, "cxButton5", QStringLiteral("<< Taşıyıcı Seç"));
    m_buttons->insertWidget(2, cxButton5);
    connect(cxButton5, &QPushButton::clicked, this, &TFrm_Irsaliye_Tasiyici::cxButton5Click);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The cast relies on the base window having installed a QVBoxLayout. The label goes in at
    // position 1.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, Label1);

    // The columns must stay in step with the Kolon constants, which the model and the focus rules
    // use as column numbers.
    gridKur(QStringLiteral("ID"),
            {{QStringLiteral("TC"), QStringLiteral("VKN/TCKN *")},
             {QStringLiteral("UNVANI"), QStringLiteral("Ünvanı")},
             {QStringLiteral("ADI"), QStringLiteral("Adı")},
             {QStringLiteral("SOYADI"), QStringLiteral("Soyadı")},
             {QStringLiteral("PLAKA"), QStringLiteral("Plaka")}},
            new TasiyiciModel(dataSet(), this), new TasiyiciDelegate(this));
    // Connected after gridKur because a Qt view gets a new selection model when its model is set.
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFrm_Irsaliye_Tasiyici::hucreDegisti);
    cxGrid1->installEventFilter(this);
    resize(720, 420);
}

TFrm_Irsaliye_Tasiyici::~TFrm_Irsaliye_Tasiyici() = default;

QString TFrm_Irsaliye_Tasiyici::silinecekYokMesaji() const
{
    return QStringLiteral("Silinecek kayıt bulunamadı!");
}

namespace {

const char* const kTasiyiciAlanlari[] = {"TC", "UNVANI", "ADI", "SOYADI", "PLAKA"};

// Tests the current row; null and spaces count as empty, as in the delete statement of
// kaydetmedenOnce.
bool bosTasiyici(const DataSet* ds)
{
    for (const char* alan : kTasiyiciAlanlari)
        if (!ds->value(QString::fromLatin1(alan)).toString().trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

// A row added and never filled in is not a carrier.
void TFrm_Irsaliye_Tasiyici::kaydetmedenOnce()
{
    DataSet* ds = dataSet();
    if (!ds->isActive())
        return;
    // Runs in the dataset's own transaction, so it sees rows posted there and is committed or
    // rolled back with them. A row with just a plate is kept.
    qv::data::Statement st(ds->database(), ds->transaction());
    st.setSql(QStringLiteral("delete from TASIYICI where coalesce(trim(TC), '') = '' and coalesce(trim(UNVANI), '') = '' "
                             "and coalesce(trim(ADI), '') = '' and coalesce(trim(SOYADI), '') = '' "
                             "and coalesce(trim(PLAKA), '') = ''"));
    st.execute();
}

// Gives 0 when there is no current row, the same result as for a number of another length.
int TFrm_Irsaliye_Tasiyici::Kimlik_Turu()
{
    DataSet* ds = dataSet();
    if (!ds->isActive() || ds->recNo() < 0)
        return 0;
    return tasiyiciKimlik(ds->value(QStringLiteral("TC")).toString());
}

void TFrm_Irsaliye_Tasiyici::tcYaziliyor(const QString& metin)
{
    const KarakterSayisi k = karakterSayisi(int(metin.trimmed().size()));
    Label1->setText(k.metin);
    Label1->setStyleSheet(QStringLiteral("color: %1").arg(k.renk));
}

// Expects satir to be the dataset's current row, as setData leaves it.
void TFrm_Irsaliye_Tasiyici::tcDegisti(int satir)
{
    const QString tc = dataSet()->value(QStringLiteral("TC")).toString();
    tcYaziliyor(tc);
    const int k = tasiyiciKimlik(tc);
    // Repaints the grid even for an incomplete number, before the early return.
    cxGrid1->viewport()->update();
    if (k == 0)
        return;
    // Once the number's editor has closed.
    QTimer::singleShot(0, this, [this, satir, k] {
        // A 10-digit number opens the title for typing at once; an 11-digit one only moves to the
        // first name.
        odakla(satir, k == 10 ? Kolon::kUnvani : Kolon::kAdi, k == 10);
    });
}

void TFrm_Irsaliye_Tasiyici::odakla(int satir, int kolon, bool duzenle)
{
    // Moving the cell raises currentChanged. The flag keeps hucreDegisti from redirecting a jump
    // that has already been decided.
    m_odakTasiniyor = true;
    satiraGit(satir, kolon);
    cxGrid1->setFocus();
    if (duzenle)
        cxGrid1->edit(cxGrid1->currentIndex());
    m_odakTasiniyor = false;
}

// Sends the focus on when it lands in a cell the row's number closes. With 10 digits the names
// lead to the plate, with 11 the title leads to the first name, and without a valid number cells
// other than ID lead back to the number.
void TFrm_Irsaliye_Tasiyici::hucreDegisti(const QModelIndex& simdiki, const QModelIndex& onceki)
{
    if (m_odakTasiniyor || !simdiki.isValid())
        return;
    const int k = static_cast<TasiyiciModel*>(model())->kimlik(simdiki.row());
    const int kolon = simdiki.column();
    int hedef = -1;
    if (k == 10) {
        // With a VKN, leaving the title within the same row goes to the plate, even when the move
        // was back to the number.
        const bool unvandanCikti = onceki.isValid() && onceki.row() == simdiki.row() && onceki.column() == kUnvani
                                   && kolon != kUnvani;
        if (kolon == kAdi || kolon == kSoyadi || (unvandanCikti && kolon != kPlaka))
            hedef = kPlaka;
    } else if (k == 11) {
        if (kolon == kUnvani)
            hedef = kAdi;
    } else if (kolon != kTc && kolon != kId) {
        hedef = kTc;
    }
    if (hedef >= 0)
        odakla(simdiki.row(), hedef);
}

bool TFrm_Irsaliye_Tasiyici::eventFilter(QObject* nesne, QEvent* olay)
{
    // Enter moves to the next cell, then to the next row.
    if (nesne == cxGrid1 && olay->type() == QEvent::KeyPress) {
        const int tus = static_cast<QKeyEvent*>(olay)->key();
        const QModelIndex c = cxGrid1->currentIndex();
        if ((tus == Qt::Key_Return || tus == Qt::Key_Enter) && c.isValid()) {
            // Enter only steps one column to the right; hucreDegisti may then send the focus
            // further if that cell is closed.
            if (c.column() < kPlaka)
                satiraGit(c.row(), c.column() + 1);
            else if (c.row() + 1 < model()->rowCount())
                satiraGit(c.row() + 1, kTc);
            // The key is consumed even in the last cell of the last row, where there is nowhere to
            // go.
            return true;
        }
    }
    return TFrm_Tanim_Liste::eventFilter(nesne, olay);
}

void TFrm_Irsaliye_Tasiyici::cxButton5Click()
{
    // Text still in an open cell editor and a pending edit have to reach the row before it is
    // copied.
    delegate()->acikEditoruYaz();
    DataSet* ds = dataSet();
    if (ds->isEditing())
        ds->post();
    DataSet* irs = Frm_DataModule->Tbl_Irsaliye;
    // Copying needs a current carrier with some content and a current waybill. If either is
    // missing the waybill stays untouched, but the save at the end still runs.
    if (ds->isActive() && !ds->isEmpty() && ds->recNo() >= 0 && !bosTasiyici(ds) && irs->isActive()
        && irs->recNo() >= 0) {
        if (!irs->isEditing())
            irs->edit();
        // Pairs of waybill field and carrier field. Empty values are copied too, so choosing a
        // company after a person also removes the person's names from the waybill.
        const std::pair<const char*, const char*> kopya[] = {{"TASIYICI_VKN", "TC"},
                                                            {"TASIYICI_UNVAN", "UNVANI"},
                                                            {"TASIYICI_ADI", "ADI"},
                                                            {"TASIYICI_SOYADI", "SOYADI"},
                                                            {"EIRS_PLAKA", "PLAKA"}};
        for (const auto& [hedef, kaynak] : kopya)
            irs->fieldByName(QString::fromLatin1(hedef)).setValue(ds->value(QString::fromLatin1(kaynak)));
        irs->post();
    }
    kaydet();
}
