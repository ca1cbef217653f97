/*
 * Runs three modal windows over the datasets of an invoice: the details of one invoice line with
 * its VAT withholding and exemption codes, the references to returned invoices, and the payments
 * of a closed invoice. The line window works on the line set of its BelgeHostu through edit,
 * change and post, then has the host re-read the VAT summary and the balance. The other two take
 * their sets from the data module, which must exist by then. The functions at the end open the
 * windows, each of which frees itself on close. A window ignores reject() until its "Kapat"
 * handler has set m_kapaniyor, so what that handler does before closing cannot be skipped.
 */
#include "documents/fatura_detay.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "documents/belgehostu.h"
#include "edocs/vergi_kodlari.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::data::DataSetModel;
using qv::platform::dialogs;
using qv::platform::namedButton;

namespace {

const QString kId = QStringLiteral("ID");
const QString kTevkifatKodu = QStringLiteral("TEVKIFAT_KODU");
const QString kTevkifatOran = QStringLiteral("TEVKIFAT_ORAN");
const QString kIstisnaKodu = QStringLiteral("KDV_ISTISNA_KODU");
const QString kKdvOrani = QStringLiteral("KDV_ORANI");
const QString kFaturaNo = QStringLiteral("FATURA_NO");
const QString kTarih = QStringLiteral("TARIH");
const QString kUyari = QStringLiteral("Uyarı");

// No close box, no system menu: each dialog is left through its "Kapat".
constexpr Qt::WindowFlags kPencere = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Text of spaces alone counts as blank, just as a null does; a 0 does not, since its text is "0".
bool bos(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// The guard in front of the writes to the line set: a null pointer, a closed or empty set and a
// negative recNo(), meaning no current row, all give false.
bool satirVar(DataSet* ds)
{
    return ds && ds->isActive() && !ds->isEmpty() && ds->recNo() >= 0;
}

// The first row of a code list whose code is `kod`, -1 when none.
int kodSatiri(DataSet* liste, const QString& kodKolonu, const QString& kod)
{
    // An empty code is turned away before the search, so that it cannot match a list row whose own
    // code is blank.
    if (!liste || !liste->isActive() || kod.isEmpty())
        return -1;
    const int fi = liste->fieldIndex(kodKolonu);
    const int n = liste->recordCount();
    // Reads by row number instead of moving the cursor of the list, which is shared with other
    // windows through the data module.
    for (int satir = 0; satir < n; ++satir)
        if (liste->valueAt(satir, fi).toString() == kod)
            return satir;
    return -1;
}

// Makes an editor display-only. Without focus it is also passed over when Tab moves through the
// window. The same pointer is returned so that the call can wrap the creation of the editor.
QLineEdit* salt(QLineEdit* e)
{
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// A drop-down of code rows, keyed by the code and showing the columns given;
// it shows a line's code even when the list has no such row.
QComboBox* kodKutusu(QWidget* parent, const char* name, const QStringList& basliklar)
{
    auto* box = qv::platform::namedComboBox(parent, name);
    // Only an editable box can show a text that none of its rows has, which koduGoster relies on;
    // the read-only line edit keeps the user from typing into it all the same.
    box->setEditable(true);
    box->lineEdit()->setReadOnly(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    auto* model = new QStandardItemModel(0, int(basliklar.size()), box);
    model->setHorizontalHeaderLabels(basliklar);
    box->setModel(model);
    // A table as the popup shows all columns of a code row side by side, while the closed box
    // shows column 0, the code, which is also the column findText() searches.
    auto* liste = new QTableView(box);
    liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste->verticalHeader()->hide();
    liste->horizontalHeader()->setStretchLastSection(true);
    box->setView(liste);
    box->setMaxVisibleItems(12);
    box->setModelColumn(0);
    return box;
}

// Refills a box from a code list, one cell for each name in `kolonlar`; the code has to come
// first. A closed or missing list leaves the box without rows but keeps the text it showed.
void kodlariYukle(QComboBox* box, DataSet* liste, const QStringList& kolonlar)
{
    auto* model = static_cast<QStandardItemModel*>(box->model());
    // Taken before the rows go, because removing the current row changes the text of the box.
    const QString gosterilen = box->currentText();
    model->removeRows(0, model->rowCount());
    if (liste && liste->isActive()) {
        const int n = liste->recordCount();
        for (int satir = 0; satir < n; ++satir) {
            QList<QStandardItem*> hucreler;
            for (const QString& k : kolonlar)
                hucreler << new QStandardItem(liste->valueAt(satir, liste->fieldIndex(k)).toString());
            hucreler.first()->setData(hucreler.first()->text(), Qt::UserRole);
            model->appendRow(hucreler);
        }
    }
    // The index is reset first, since setting it also replaces the text. Afterwards no row is
    // selected even if one has this code; kodlariGoster() picks the row again.
    box->setCurrentIndex(-1);
    box->setEditText(gosterilen);
}

// Shows a code in its box: a listed one by selecting its row, an unlisted one as bare text with
// index -1, and an empty one as an empty box. Setting the index from code does not emit
// activated(), so showing a code never writes it back to the line.
void koduGoster(QComboBox* box, const QString& kod)
{
    const int i = kod.isEmpty() ? -1 : box->findText(kod);
    box->setCurrentIndex(i);
    if (i < 0)
        box->setEditText(kod);
}

} // namespace

// ---- TFaturaSatir_Detay ---------------------------------------------------

TFaturaSatir_Detay::TFaturaSatir_Detay(BelgeHostu* belge)
    : qv::ui::Pencere<QDialog>(belge->pencere(), kPencere), m_belge(belge), m_satirlar(belge->satirlar())
{
    setObjectName(QStringLiteral("FaturaSatir_Detay"));
    setWindowTitle(QStringLiteral("Fatura Satır Bilgileri"));
    // The window deletes itself once closed, so whoever opened it must neither delete it nor use
    // the pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    kur();
}

TFaturaSatir_Detay::~TFaturaSatir_Detay() = default;

// Creates the editors, ties them to the columns of the line and lays the window out. No values are
// loaded here; FormShow() does that.
void TFaturaSatir_Detay::kur()
{
    TFrm_DataModule* dm = Frm_DataModule;
    // Rates show as typed: "20", "7,5".
    static qv::platform::DisplayFormat oran;
    // The format is static, so its address stays valid for as long as a binder may hold it.
    oran.setFormats(2, QStringLiteral("0.##"), QStringLiteral("0.##"));
    const auto* para = dm->para_ondalik_format;

    auto editor = [this](const char* name) { return qv::platform::namedLineEdit(this, name); };
    ed_stok_kodu = salt(editor("ed_stok_kodu"));
    ed_stok_adi = salt(editor("ed_stok_adi"));
    ed_birim = salt(editor("ed_birim"));
    ed_miktar = editor("ed_miktar");
    ed_fiyat = editor("ed_fiyat");
    ed_iskonto = editor("ed_iskonto");
    ed_isk_tutar = salt(editor("ed_isk_tutar"));
    ed_kdv = editor("ed_kdv");
    ed_kdv_tutari = salt(editor("ed_kdv_tutari"));
    ed_tutar = salt(editor("ed_tutar"));
    ed_aciklama = editor("ed_aciklama");
    cb_tevkifat = kodKutusu(this, "cb_tevkifat", {QStringLiteral("Kodu"), QStringLiteral("Açıklama"), QStringLiteral("Oran")});
    ed_tevkifat_oran = editor("ed_tevkifat_oran");
    ed_tevkifat_tutar = salt(editor("ed_tevkifat_tutar"));
    cb_istisna = kodKutusu(this, "cb_istisna", {QStringLiteral("Kodu"), QStringLiteral("Açıklama")});
    for (QLineEdit* e : {ed_miktar, ed_fiyat, ed_iskonto, ed_isk_tutar, ed_kdv, ed_kdv_tutari, ed_tutar,
                         ed_tevkifat_oran, ed_tevkifat_tutar})
        e->setAlignment(Qt::AlignRight);

    // Connected before the change handlers below: the typed value is in the
    // row by the time they post it.
    m_binder = new qv::data::Binder(m_satirlar, this);
    // The computed amounts are bound as well, although read-only, so that they follow the row. The
    // two code boxes are not bound: kodlariGoster() fills them and their activated() handlers
    // write them.
    m_binder->bind(ed_stok_kodu, QStringLiteral("STOK_KODU"));
    m_binder->bind(ed_stok_adi, QStringLiteral("STOK_ADI"));
    m_binder->bind(ed_birim, QStringLiteral("BIRIM"));
    m_binder->bind(ed_miktar, QStringLiteral("MIKTAR"), dm->miktar_ondalik_format);
    m_binder->bind(ed_fiyat, QStringLiteral("FIYAT"), para);
    m_binder->bind(ed_iskonto, QStringLiteral("ISKONTO_ORANI"), &oran);
    m_binder->bind(ed_isk_tutar, QStringLiteral("ISK_TUTAR"), para);
    m_binder->bind(ed_kdv, kKdvOrani, &oran);
    m_binder->bind(ed_kdv_tutari, QStringLiteral("KDV_TUTARI"), para);
    m_binder->bind(ed_tutar, QStringLiteral("TUTAR"), para);
    m_binder->bind(ed_aciklama, QStringLiteral("ACIKLAMA"));
    m_binder->bind(ed_tevkifat_oran, kTevkifatOran, &oran);
    m_binder->bind(ed_tevkifat_tutar, QStringLiteral("TEVKIFAT_TUTAR"), para);

    // These are the editors whose values the amounts depend on. The description is left out, so
    // leaving it neither posts the line nor re-reads the summaries.
    for (QLineEdit* e : {ed_miktar, ed_fiyat, ed_iskonto, ed_kdv, ed_tevkifat_oran}) {
        // textEdited() comes from typing only, not from the binder setting a text.
        // editingFinished() also comes when a field is merely left, and the flag keeps that from
        // posting an unchanged line.
        connect(e, &QLineEdit::textEdited, this, [this] { m_degisti = true; });
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (m_degisti)
                degerDegisti();
        });
    }
    // activated() is emitted for a choice made by the user only, so filling the boxes and
    // following the row do not run these handlers.
    connect(cb_tevkifat, &QComboBox::activated, this, [this] { tevkifatSecildi(); });
    connect(cb_istisna, &QComboBox::activated, this, [this] { istisnaSecildi(); });
    // The codes follow the line as the binder's editors do.
    for (auto sinyal : {&DataSet::currentChanged, &DataSet::resetDone, &DataSet::afterCancel})
        connect(m_satirlar, sinyal, this, &TFaturaSatir_Detay::kodlariGoster);
    // A change to a row other than the current one is ignored, as the boxes show the current line.
    connect(m_satirlar, &DataSet::rowChanged, this, [this](int satir) {
        if (satir == m_satirlar->recNo())
            kodlariGoster();
    });

    bt_tevkifat_sil = namedButton(this, "bt_tevkifat_sil", QStringLiteral("Tevkifat Sil"));
    bt_tevkifat_tumu = namedButton(this, "bt_tevkifat_tumu", QStringLiteral("Seçili Tevkifatı Tüm Satırlara Ekle"));
    bt_tevkifat_kaldir = namedButton(this, "bt_tevkifat_kaldir", QStringLiteral(" Tüm Satırlardan Tevkifatı Kaldır"));
    bt_tevkifat_yeni = namedButton(this, "bt_tevkifat_yeni", QStringLiteral("Yeni Tevkifat Tanımla"));
    bt_istisna_sil = namedButton(this, "bt_istisna_sil", QStringLiteral("İstisna Sil"));
    bt_istisna_tumu = namedButton(this, "bt_istisna_tumu", QStringLiteral("Seçili İstisnayı Tüm Satırlara Ekle"));
    bt_istisna_kaldir = namedButton(this, "bt_istisna_kaldir", QStringLiteral(" Tüm Satırlardan İstisnayı Kaldır"));
    bt_istisna_yeni = namedButton(this, "bt_istisna_yeni", QStringLiteral("Yeni İstisna Tanımla"));
    bt_kapat = namedButton(this, "bt_kapat", QStringLiteral("Kapat"));
    connect(bt_tevkifat_sil, &QPushButton::clicked, this, &TFaturaSatir_Detay::bt_tevkifat_silClick);
    connect(bt_tevkifat_tumu, &QPushButton::clicked, this, &TFaturaSatir_Detay::bt_tevkifat_tumuClick);
    connect(bt_tevkifat_kaldir, &QPushButton::clicked, this, &TFaturaSatir_Detay::bt_tevkifat_kaldirClick);
    connect(bt_tevkifat_yeni, &QPushButton::clicked, this, &TFaturaSatir_Detay::bt_tevkifat_yeniClick);
    connect(bt_istisna_sil, &QPushButton::clicked, this, &TFaturaSatir_Detay::bt_istisna_silClick);
    connect(bt_istisna_tumu, &QPushButton::clicked, this, &TFaturaSatir_Detay::bt_istisna_tumuClick);
    connect(bt_istisna_kaldir, &QPushButton::clicked, this, &TFaturaSatir_Detay::bt_istisna_kaldirClick);
    connect(bt_istisna_yeni, &QPushButton::clicked, this, &TFaturaSatir_Detay::bt_istisna_yeniClick);
    connect(bt_kapat, &QPushButton::clicked, this, &TFaturaSatir_Detay::bt_kapatClick);

    // Layout: the line on the left, withholding and exemption on the right.
    auto* satir = new QGridLayout;
    int r = 0;
    // Adds one labelled row. A single editor spans columns 1 and 2, while a pair shares them: the
    // discount is the sixth call, so r is 5 and its rate goes to column 1 and its amount to column
    // 2.
    auto ekle = [&](const QString& baslik, QWidget* a, QWidget* b = nullptr) {
        auto* l = new QLabel(baslik, this);
        l->setBuddy(a);
        satir->addWidget(l, r, 0);
        if (b) {
            satir->addWidget(a, r, 1);
            satir->addWidget(b, r, 2);
        } else {
            satir->addWidget(a, r, 1, 1, 2);
        }
        ++r;
    };
    ekle(QStringLiteral("Ürün Kodu:"), ed_stok_kodu);
    ekle(QStringLiteral("Ürün Adı:"), ed_stok_adi);
    ekle(QStringLiteral("Birim :"), ed_birim);
    ekle(QStringLiteral("Miktar :"), ed_miktar);
    ekle(QStringLiteral("Birim Fiyat :"), ed_fiyat);
    ekle(QStringLiteral("İskonto :"), ed_iskonto, ed_isk_tutar);
    ekle(QStringLiteral("Kdv :"), ed_kdv, ed_kdv_tutari);
    ekle(QStringLiteral("Tutar :"), ed_tutar);
    ekle(QStringLiteral("Açıklama :"), ed_aciklama);

    auto* tevkifat = new QGroupBox(this);
    auto* tv = new QGridLayout(tevkifat);
    auto* lblTevkifat = new QLabel(QStringLiteral("Kdv Tevkifatı :"), tevkifat);
    lblTevkifat->setBuddy(cb_tevkifat);
    tv->addWidget(lblTevkifat, 0, 0);
    tv->addWidget(cb_tevkifat, 0, 1);
    tv->addWidget(ed_tevkifat_oran, 0, 2);
    tv->addWidget(ed_tevkifat_tutar, 0, 3);
    tv->addWidget(bt_tevkifat_sil, 1, 0);
    tv->addWidget(bt_tevkifat_tumu, 1, 1);
    tv->addWidget(bt_tevkifat_kaldir, 1, 2);
    tv->addWidget(bt_tevkifat_yeni, 1, 3);

    auto* istisna = new QGroupBox(this);
    auto* is = new QGridLayout(istisna);
    auto* lblIstisna = new QLabel(QStringLiteral("KDV İstisna :"), istisna);
    lblIstisna->setBuddy(cb_istisna);
    is->addWidget(lblIstisna, 0, 0);
    is->addWidget(cb_istisna, 0, 1, 1, 3);
    is->addWidget(bt_istisna_sil, 1, 0);
    is->addWidget(bt_istisna_tumu, 1, 1);
    is->addWidget(bt_istisna_kaldir, 1, 2);
    is->addWidget(bt_istisna_yeni, 1, 3);

    auto* alt = new QHBoxLayout;
    alt->addStretch();
    alt->addWidget(bt_kapat);
    auto* yerlesim = new QVBoxLayout(this);
    yerlesim->addLayout(satir);
    yerlesim->addWidget(tevkifat);
    yerlesim->addWidget(istisna);
    yerlesim->addLayout(alt);

    auto* tuslar = new qv::platform::WindowKeys(this);
    // Escape presses "Kapat" instead of reaching reject(), so a value still being typed is handled
    // by bt_kapatClick().
    tuslar->bind(QKeyCombination(Qt::Key_Escape), bt_kapat);
    tuslar->setEnterMovesFocus(true);
}

// Fills the window for the current line and decides what may be changed. The code lists come
// first: without their rows kodlariGoster() could show a code only as bare text.
void TFaturaSatir_Detay::FormShow()
{
    kodlariDoldur();
    m_binder->load();
    kodlariGoster();

    // Withholding belongs to a withholding invoice; an exemption to an
    // exempt invoice or a line without VAT, whose rate then stays as it is.
    const QString tur = m_belge->baslik()->value(QStringLiteral("EF_FATURA_TURU")).toString();
    // Example: on a TEVKIFAT invoice a line with 20 percent VAT has the withholding group open,
    // the exemption group closed and its rate editable. A line with rate 0 on the same invoice has
    // both groups open and its rate locked. units() is the number without its decimal point, so 0
    // means zero at any scale.
    const bool tevkifat = tur == QStringLiteral("TEVKIFAT");
    const bool istisna = tur == QStringLiteral("ISTISNA")
                         || (satirVar(m_satirlar) && m_satirlar->fieldByName(kKdvOrani).asNumeric().units() == 0);
    for (QWidget* w : std::initializer_list<QWidget*>{cb_tevkifat, ed_tevkifat_oran, ed_tevkifat_tutar,
                                                     bt_tevkifat_sil, bt_tevkifat_tumu, bt_tevkifat_kaldir,
                                                     bt_tevkifat_yeni})
        w->setEnabled(tevkifat);
    for (QWidget* w : std::initializer_list<QWidget*>{cb_istisna, bt_istisna_sil, bt_istisna_tumu,
                                                     bt_istisna_kaldir, bt_istisna_yeni})
        w->setEnabled(istisna);
    // This is worked out once, when the window shows. Afterwards only the handlers that set or
    // remove an exemption switch the rate editor.
    ed_kdv->setEnabled(!istisna);

    // A viewed invoice is not changed from here either.
    if (m_belge->saltOkunur()) {
        // Has to come last, as the loops above may have enabled some of these widgets. Labels and
        // "Kapat" are left alone, so a viewed invoice can still be read and its window closed.
        for (QWidget* w : findChildren<QWidget*>())
            if (w != bt_kapat && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
                                  || qobject_cast<QPushButton*>(w)))
                w->setEnabled(false);
    }
}

void TFaturaSatir_Detay::kodlariDoldur()
{
    TFrm_DataModule* dm = Frm_DataModule;
    TFrm_DataModule::ensureOpen(dm->Tbl_Tevkifat_Kodu);
    TFrm_DataModule::ensureOpen(dm->Tbl_Istisna);
    // The columns must keep the order of the headings given to kodKutusu(), code first. The box
    // shows ORAN, but the rate written to a line is read from ORAN_YUZDE in tevkifatOrani().
    kodlariYukle(cb_tevkifat, dm->Tbl_Tevkifat_Kodu,
                 {QStringLiteral("KOD"), QStringLiteral("ACIKLAMA"), QStringLiteral("ORAN")});
    kodlariYukle(cb_istisna, dm->Tbl_Istisna, {QStringLiteral("KODU"), QStringLiteral("ACIKLAMA")});
}

void TFaturaSatir_Detay::kodlariGoster()
{
    // Without a current line both boxes are emptied, so the codes of the previous line do not stay
    // on screen.
    const bool var = satirVar(m_satirlar);
    koduGoster(cb_tevkifat, var ? m_satirlar->value(kTevkifatKodu).toString() : QString());
    koduGoster(cb_istisna, var ? m_satirlar->value(kIstisnaKodu).toString() : QString());
}

// Has the invoice window re-read the VAT summary and the balance. It is called after the lines are
// posted, so that both are read with the new amounts.
void TFaturaSatir_Detay::ozetleriYenile()
{
    m_belge->kdvOzetiniAc();
    m_belge->bakiyeyiAc();
}

// Posts a typed quantity, price, discount, VAT rate or withholding rate. The binder has already
// put the value into the row, as it was connected to the editors first.
void TFaturaSatir_Detay::degerDegisti()
{
    // Cleared before the post, so that an editingFinished() arriving meanwhile does not start a
    // second one.
    m_degisti = false;
    if (!satirVar(m_satirlar))
        return;
    m_satirlar->edit();
    m_satirlar->post();
    // The line goes straight back into edit state after the post. tumSatirlar() looks for such an
    // open edit and posts it before it leaves the row.
    m_satirlar->edit();
    ozetleriYenile();
}

namespace {

// The withholding percentage of a code: the first row of the list with that
// code, whatever row the list is on.
QVariant tevkifatOrani(const QString& kod)
{
    // Gives an invalid variant when the list lacks the code. The callers treat that differently:
    // tevkifatSecildi() writes 0, while bt_tevkifat_tumuClick() keeps the rate of the line.
    DataSet* liste = Frm_DataModule->Tbl_Tevkifat_Kodu;
    const int satir = kodSatiri(liste, QStringLiteral("KOD"), kod);
    return satir < 0 ? QVariant() : liste->valueAt(satir, liste->fieldIndex(QStringLiteral("ORAN_YUZDE")));
}

// An empty code is passed on as a null variant instead of an empty text, so a line without a code
// is written the same way wherever the code came from.
QVariant kodDegeri(const QString& kod)
{
    return kod.isEmpty() ? QVariant() : QVariant(kod);
}

} // namespace

// Writes the chosen withholding code to the line together with the rate the list gives for it. A
// code whose ORAN_YUZDE is 50 leaves 50 in the line; one whose ORAN_YUZDE is null leaves 0.
void TFaturaSatir_Detay::tevkifatSecildi()
{
    if (!satirVar(m_satirlar))
        return;
    // Read before the first post, because a change of the row runs kodlariGoster(), which sets the
    // text of this box again.
    const QString kod = cb_tevkifat->currentText();
    m_satirlar->edit();
    m_satirlar->fieldByName(kTevkifatKodu).setValue(kodDegeri(kod));
    m_satirlar->post();
    const QVariant oran = tevkifatOrani(kod);
    // The rate has a post of its own after the code, so it replaces whatever rate the row holds
    // once the first post is done.
    m_satirlar->edit();
    m_satirlar->fieldByName(kTevkifatOran).setValue(oran.isNull() || !oran.isValid() ? QVariant(0) : oran);
    m_satirlar->post();
    ozetleriYenile();
}

// Writes the chosen exemption code and then, in a second post, a VAT rate of 0. The previous rate
// is not kept anywhere, so removing the code later cannot bring it back.
void TFaturaSatir_Detay::istisnaSecildi()
{
    if (!satirVar(m_satirlar))
        return;
    const QString kod = cb_istisna->currentText();
    m_satirlar->edit();
    m_satirlar->fieldByName(kIstisnaKodu).setValue(kodDegeri(kod));
    m_satirlar->post();
    // An exempt line carries no VAT.
    m_satirlar->edit();
    m_satirlar->fieldByName(kKdvOrani).setValue(0);
    m_satirlar->post();
    // The rate stays locked while the line has the code; bt_istisna_silClick() and
    // bt_istisna_kaldirClick() open it again.
    ed_kdv->setEnabled(false);
    ozetleriYenile();
}

void TFaturaSatir_Detay::bt_tevkifat_silClick()
{
    if (!satirVar(m_satirlar))
        return;
    // The withheld amount follows the rate in the database.
    m_satirlar->edit();
    // The code becomes null but the rate becomes 0, the same pair of values that
    // bt_tevkifat_kaldirClick() leaves in each line.
    m_satirlar->fieldByName(kTevkifatKodu).clear();
    m_satirlar->fieldByName(kTevkifatOran).setValue(0);
    m_satirlar->post();
    ozetleriYenile();
}

// Runs `degistir` on each line of the invoice, with edit and post around it. The callback should
// only set fields: moving the cursor or posting by itself would upset the walk. The summaries are
// re-read once at the end, not for each line.
void TFaturaSatir_Detay::tumSatirlar(const std::function<void(DataSet*)>& degistir)
{
    DataSet* l = m_satirlar;
    if (!satirVar(l))
        return;
    const QVariant id = l->value(kId);
    // An edit left open, as degerDegisti() leaves one, is posted before first() moves off that
    // row.
    if (l->isEditing())
        l->post();
    for (l->first(); !l->eof(); l->next()) {
        l->edit();
        degistir(l);
        l->post();
    }
    l->locate(kId, id);
    ozetleriYenile();
}

void TFaturaSatir_Detay::bt_tevkifat_tumuClick()
{
    if (!satirVar(m_satirlar))
        return;
    // Code and rate are taken from the current line before the walk, since during it the same
    // fields belong to the row being visited.
    const QString kod = m_satirlar->value(kTevkifatKodu).toString();
    QVariant oran = tevkifatOrani(kod);
    // A code the list does not know (an imported one) keeps the line's rate.
    if (oran.isNull() || !oran.isValid())
        oran = kod.isEmpty() ? QVariant(0) : m_satirlar->value(kTevkifatOran);
    // Example: a code the list does not know, on a line with rate 40, gives each line that code
    // and 40. A current line without a code gives each line no code and 0, which takes the
    // withholding off the whole invoice.
    tumSatirlar([&](DataSet* l) {
        l->fieldByName(kTevkifatKodu).setValue(kodDegeri(kod));
        l->fieldByName(kTevkifatOran).setValue(oran);
    });
}

void TFaturaSatir_Detay::bt_tevkifat_kaldirClick()
{
    tumSatirlar([](DataSet* l) {
        l->fieldByName(kTevkifatKodu).clear();
        l->fieldByName(kTevkifatOran).setValue(0);
    });
}

void TFaturaSatir_Detay::bt_tevkifat_yeniClick()
{
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Tevkifat_Kodu);
    Tevkifat_Goster(this);
    // The list may have gained or lost codes, so the boxes are refilled. kodlariDoldur() leaves no
    // row selected, hence the call after it to show the codes of the line again.
    kodlariDoldur();
    kodlariGoster();
}

void TFaturaSatir_Detay::bt_istisna_silClick()
{
    if (!satirVar(m_satirlar))
        return;
    m_satirlar->edit();
    m_satirlar->fieldByName(kIstisnaKodu).clear();
    m_satirlar->post();
    // The rate stays 0 until the user changes it.
    ed_kdv->setEnabled(true);
    ozetleriYenile();
}

void TFaturaSatir_Detay::bt_istisna_tumuClick()
{
    if (!satirVar(m_satirlar))
        return;
    // Only the code: the other lines keep their VAT rates.
    const QVariant kod = kodDegeri(m_satirlar->value(kIstisnaKodu).toString());
    // `kod` is a copy made before the walk, so each line receives the code of the line that was
    // current when the button was pressed.
    tumSatirlar([&](DataSet* l) { l->fieldByName(kIstisnaKodu).setValue(kod); });
}

void TFaturaSatir_Detay::bt_istisna_kaldirClick()
{
    // Only the codes go. The VAT rates stay as they are, including a 0 that came with an
    // exemption.
    tumSatirlar([](DataSet* l) { l->fieldByName(kIstisnaKodu).clear(); });
    ed_kdv->setEnabled(true);
}

void TFaturaSatir_Detay::bt_istisna_yeniClick()
{
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Istisna);
    Istisna_Goster(this);
    kodlariDoldur();
    kodlariGoster();
}

void TFaturaSatir_Detay::bt_kapatClick()
{
    if (!bt_kapat->isEnabled())
        return;
    // A value still in its editor (Esc pressed in it) is handled as if left.
    m_binder->flush();
    // flush() has moved the typed text into the row; the flag tells whether it was a value that
    // the amounts depend on and that still has to be posted.
    if (m_degisti)
        degerDegisti();
    // Set before done(), so that a reject() arriving while the window closes is let through.
    m_kapaniyor = true;
    done(QDialog::Accepted);
}

// QDialog calls this for Escape and for a close request alike. Both are ignored until "Kapat" has
// set the flag.
void TFaturaSatir_Detay::reject()
{
    if (m_kapaniyor)
        QDialog::reject();
}

// ---- TFrm_Fatura_Iade -----------------------------------------------------

// Cell editors of the references: the number as text, the date in a date
// editor that Delete empties. The editor still open is remembered so that
// "Kapat" judges what is being typed.
class TIadeTarihDelegate : public QStyledItemDelegate {
public:
    // The column is the one of the grid model, not the field index of the dataset.
    TIadeTarihDelegate(int tarihKolonu, QObject* parent) : QStyledItemDelegate(parent), m_tarih(tarihKolonu) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor;
        if (index.column() == m_tarih) {
            // Its lowest date stands for "no date" and shows empty.
            auto* e = qv::platform::optionalDateEdit(parent, "");
            // createEditor() is const while an event filter must be a non-const object, hence the
            // cast. The filter is what lets Delete empty the date.
            e->installEventFilter(const_cast<TIadeTarihDelegate*>(this));
            editor = e;
        } else {
            editor = QStyledItemDelegate::createEditor(parent, option, index);
        }
        // Held in a QPointer, which turns null by itself when the view deletes the editor. It is
        // mutable because this method is const.
        m_editor = editor;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* e = qobject_cast<QDateEdit*>(editor)) {
            const QVariant v = index.data(Qt::EditRole);
            // A blank date is shown as the lowest date of the editor; optionalDate() turns that
            // back into "no date" in setModelData().
            e->setDate(bos(v) ? e->minimumDate() : v.toDate());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* e = qobject_cast<QDateEdit*>(editor)) {
            // Writes only a real change, so opening a date cell and leaving it does not touch the
            // row. Blank to blank and equal dates are skipped; a date replaced by blank is written
            // as blank. Both sides are compared as dates, so a time part in the old value does not
            // count as a change.
            const QVariant yeni = qv::platform::optionalDate(e);
            const QVariant eski = index.data(Qt::EditRole);
            if (bos(yeni) && bos(eski))
                return;
            if (!bos(yeni) && !bos(eski) && yeni.toDate() == eski.toDate())
                return;
            model->setData(index, yeni, Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    // Takes over what is being typed and closes the editor: commitData() makes the view call
    // setModelData(), so it has to be emitted before closeEditor().
    void bitir()
    {
        QWidget* editor = m_editor;
        // Forgotten before the signals, so that a second call finds nothing left to commit. A
        // hidden editor is one the view has already closed but not yet deleted, and its value must
        // not be written again.
        m_editor = nullptr;
        if (!editor || editor->isHidden())
            return;
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

    // The counterpart of bitir(): closes the editor without commitData(), so the typed text never
    // reaches the row.
    void vazgec()
    {
        QWidget* editor = m_editor;
        m_editor = nullptr;
        if (editor && !editor->isHidden())
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (auto* e = qobject_cast<QDateEdit*>(watched); e && key == Qt::Key_Delete) {
                // The lowest date stands for "no date". The key ends here, otherwise the date
                // editor would also act on it; nothing is written until the editor is committed.
                e->setDate(e->minimumDate());
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    int m_tarih;
    mutable QPointer<QWidget> m_editor;
};

TFrm_Fatura_Iade::TFrm_Fatura_Iade(QWidget* parent)
    : qv::ui::Pencere<QDialog>(parent, kPencere), m_ds(Frm_DataModule->Tbl_Fatura_iade)
{
    setObjectName(QStringLiteral("Frm_Fatura_Iade"));
    setWindowTitle(QStringLiteral("İadeye Konu Olan Fatura Bilgileri"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_model = new DataSetModel(m_ds, this);
    m_model->setColumns({
        {kFaturaNo, QStringLiteral("Fatura No"), nullptr, true},
        {kTarih, QStringLiteral("Tarih"), nullptr, true},
    });
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(m_model);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    // Created after setColumns(), because columnOf() can find the date only once the columns are
    // set.
    m_delegate = new TIadeTarihDelegate(m_model->columnOf(kTarih), this);
    cxGrid1->setItemDelegate(m_delegate);
    cxGrid1->installEventFilter(this);
    // Done after setModel(), which gives the view a new selection model; one bound earlier would
    // no longer be in use.
    m_model->bindSelection(cxGrid1->selectionModel());

    lbl_kayit_sayisi = new QLabel(this);
    lbl_kayit_sayisi->setObjectName(QStringLiteral("lbl_kayit_sayisi"));
    // The row count is refreshed after a re-read, a post, a delete and a cancel, the events that
    // can change the number of rows.
    for (auto sinyal : {&DataSet::resetDone, &DataSet::afterPost, &DataSet::afterDelete, &DataSet::afterCancel})
        connect(m_ds, sinyal, this, &TFrm_Fatura_Iade::sayiGoster);

    bt_fatura_ekle = namedButton(this, "bt_fatura_ekle", QStringLiteral("Fatura Ekle"));
    bt_fatura_sil = namedButton(this, "bt_fatura_sil", QStringLiteral("Fatura Sil"));
    bt_kapat = namedButton(this, "bt_kapat", QStringLiteral("Kapat"));
    connect(bt_fatura_ekle, &QPushButton::clicked, this, &TFrm_Fatura_Iade::bt_fatura_ekleClick);
    connect(bt_fatura_sil, &QPushButton::clicked, this, &TFrm_Fatura_Iade::bt_fatura_silClick);
    connect(bt_kapat, &QPushButton::clicked, this, &TFrm_Fatura_Iade::bt_kapatClick);

    auto* butonlar = new QHBoxLayout;
    butonlar->addWidget(bt_fatura_ekle);
    butonlar->addWidget(bt_fatura_sil);
    butonlar->addStretch();
    butonlar->addWidget(bt_kapat);
    auto* yerlesim = new QVBoxLayout(this);
    yerlesim->addWidget(cxGrid1);
    yerlesim->addWidget(lbl_kayit_sayisi, 0, Qt::AlignRight);
    yerlesim->addLayout(butonlar);
    resize(420, 320);

    // Escape is not bound here as it is in the line window. It ends in reject(), which ignores it.
    auto* tuslar = new qv::platform::WindowKeys(this);
    tuslar->setEnterMovesFocus(true);
}

TFrm_Fatura_Iade::~TFrm_Fatura_Iade() = default;

void TFrm_Fatura_Iade::FormShow()
{
    // A set that is already open is not opened again, so references entered earlier stay in it as
    // they are.
    if (!m_ds->isActive())
        m_ds->open();
    sayiGoster();
}

void TFrm_Fatura_Iade::sayiGoster()
{
    lbl_kayit_sayisi->setText(QString::number(m_ds->isActive() ? m_ds->recordCount() : 0));
}

void TFrm_Fatura_Iade::bt_fatura_ekleClick()
{
    // The open editor is committed to its own row before append() moves the cursor to the new one.
    m_delegate->bitir();
    TFrm_DataModule::ensureOpen(m_ds);
    m_ds->append();
    // Ties the new reference to the invoice that is current in the header set. The row is posted
    // with this alone, so number and date are still blank; bt_kapatClick() does not let it stay
    // that way.
    m_ds->fieldByName(QStringLiteral("FATURA_ID")).setValue(Frm_DataModule->Tbl_Fatura->value(kId));
    m_ds->post();
    m_ds->edit();
    // The row is posted and back in edit state by now, so recNo() gives its place in the grid. The
    // cell is made current before its editor opens, and the user can type the number at once.
    const QModelIndex hucre = m_model->index(m_ds->recNo(), m_model->columnOf(kFaturaNo));
    cxGrid1->setFocus();
    cxGrid1->setCurrentIndex(hucre);
    cxGrid1->edit(hucre);
}

void TFrm_Fatura_Iade::bt_fatura_silClick()
{
    // What is typed into the row about to go is not worth a post.
    m_delegate->vazgec();
    if (!m_ds->isActive() || m_ds->isEmpty() || m_ds->recNo() < 0) {
        dialogs().warning(QStringLiteral("Silinecek kayıt bulunamadı !"), kUyari);
        return;
    }
    // The open editor was closed before this question, so text being typed is dropped even when
    // the answer is no.
    if (!dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz?"), QStringLiteral("Dikkat")))
        return;
    m_ds->remove();
    m_ds->fullRefresh();
}

// Closes the window only when each reference has both a number and a date. An invoice without
// references passes, as does a closed set.
void TFrm_Fatura_Iade::bt_kapatClick()
{
    // Committed first, so that the check below reads the value still being typed and not the one
    // before it.
    m_delegate->bitir();
    if (m_ds->isActive()) {
        const int no = m_ds->fieldIndex(kFaturaNo);
        const int tarih = m_ds->fieldIndex(kTarih);
        const int n = m_ds->recordCount();
        // Stops at the first incomplete row. With row 0 complete and row 1 lacking its date, the
        // warning appears, the number cell of row 1 becomes current and the window stays open.
        for (int satir = 0; satir < n; ++satir) {
            if (!bos(m_ds->valueAt(satir, no)) && !bos(m_ds->valueAt(satir, tarih)))
                continue;
            // A reference needs both to be sent with the e-invoice.
            dialogs().warning(QStringLiteral("Fatura tarihi veya fatura no boş bırakılamaz !!!"), kUyari);
            cxGrid1->setFocus();
            cxGrid1->setCurrentIndex(m_model->index(satir, m_model->columnOf(kFaturaNo)));
            return;
        }
    }
    TFrm_DataModule::ensureOpen(m_ds);
    m_kapaniyor = true;
    done(QDialog::Accepted);
}

bool TFrm_Fatura_Iade::eventFilter(QObject* watched, QEvent* event)
{
    // Delete on a date cell empties it, as in its editor.
    if (watched == cxGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier
        && cxGrid1->currentIndex().column() == m_model->columnOf(kTarih)
        && !cxGrid1->indexWidget(cxGrid1->currentIndex())) {
        // Writes the blank straight to the model, as no editor is open. With one open in the cell,
        // indexWidget() is not null and the filter of the delegate handles the key instead.
        m_model->setData(cxGrid1->currentIndex(), QVariant(), Qt::EditRole);
        // The key is used up here; passed on, it would count as a key press in the grid, where any
        // key may start editing.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_Fatura_Iade::reject()
{
    // Left only through "Kapat", which checks the rows.
    if (m_kapaniyor)
        QDialog::reject();
}

// ---- TFrm_Kapali_Fatura_Edit ----------------------------------------------

namespace {

// The payment kind by name.
class KapaliFaturaModeli : public DataSetModel {
public:
    using DataSetModel::DataSetModel;

    // Translates only the displayed text of TIPI; other roles and columns come unchanged from the
    // base class, so the stored number stays available. A 2 shows as KKARTI, a blank as nothing,
    // and a number without a name, such as 7, as itself.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.isValid() && columns().at(index.column()).field == QStringLiteral("TIPI")) {
            // Asked for under the edit role to get the stored number, not a text already formatted
            // for display.
            const QVariant v = DataSetModel::data(index, Qt::EditRole);
            if (bos(v))
                return QString();
            switch (v.toInt()) {
            case 1: return QStringLiteral("NAKİT");
            case 2: return QStringLiteral("KKARTI");
            case 3: return QStringLiteral("VERESİYE");
            default: return v.toString();
            }
        }
        return DataSetModel::data(index, role);
    }
};

} // namespace

TFrm_Kapali_Fatura_Edit::TFrm_Kapali_Fatura_Edit(QWidget* parent)
    : qv::ui::Pencere<QDialog>(parent, kPencere), m_ds(Frm_DataModule->Tbl_KapaliFatura)
{
    setObjectName(QStringLiteral("Frm_Kapali_Fatura_Edit"));
    setWindowTitle(QStringLiteral("Kapalı Fatura"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (!m_ds->isActive())
        m_ds->open();

    m_model = new KapaliFaturaModeli(m_ds, this);
    m_model->setColumns({
        {QStringLiteral("TIPI"), QStringLiteral("N/KK/Veresiye"), nullptr, false},
        {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), Frm_DataModule->para_ondalik_format, false},
    });
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    m_model->showIn(cxGrid1);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);

    lbl_toplam = new QLabel(this);
    lbl_toplam->setObjectName(QStringLiteral("lbl_toplam"));
    lbl_toplam->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(m_ds, &DataSet::resetDone, this, &TFrm_Kapali_Fatura_Edit::toplamiGoster);

    bt_kapat = namedButton(this, "bt_kapat", QStringLiteral("Kapat"));
    // This window has no rows to check, so closing needs no more than the flag and done().
    connect(bt_kapat, &QPushButton::clicked, this, [this] {
        m_kapaniyor = true;
        done(QDialog::Accepted);
    });

    auto* alt = new QHBoxLayout;
    alt->addStretch();
    alt->addWidget(bt_kapat);
    auto* yerlesim = new QVBoxLayout(this);
    yerlesim->addWidget(cxGrid1);
    yerlesim->addWidget(lbl_toplam);
    yerlesim->addLayout(alt);
    resize(360, 260);

    // Called once by hand, because the set was opened before resetDone was connected and that
    // signal has already passed.
    toplamiGoster();
}

TFrm_Kapali_Fatura_Edit::~TFrm_Kapali_Fatura_Edit() = default;

// Shows the total of the payments of the current invoice. The label stays empty when the header
// set is closed, when the invoice has no ID yet or when it has no payments.
void TFrm_Kapali_Fatura_Edit::toplamiGoster()
{
    // The database adds the amounts up.
    QString metin;
    const QVariant fatura = Frm_DataModule->Tbl_Fatura->isActive() ? Frm_DataModule->Tbl_Fatura->value(kId)
                                                                    : QVariant();
    if (!bos(fatura)) {
        // Runs in the transaction of the payment set, so that it also counts amounts posted there
        // but not yet committed.
        qv::data::Statement s(Frm_DataModule->IBDatabase, m_ds->transaction());
        s.setSql(QStringLiteral("select sum(tutar) from kapali_fatura where fatura_id = :p1"));
        s.setParam(QStringLiteral("p1"), fatura);
        s.execute();
        // sum() over no rows still returns one row, holding null; it is shown as an empty label,
        // not as 0.
        if (!s.eof() && !s.field(0).isNull()) {
            const qv::data::Numeric n = s.field(0).asNumeric();
            // Formatted from the whole number and its scale, without passing through a
            // floating-point value that could round the amount.
            metin = Frm_DataModule->para_ondalik_format->format(n.units(), n.scale()).trimmed();
        }
    }
    lbl_toplam->setText(metin);
}

void TFrm_Kapali_Fatura_Edit::reject()
{
    if (m_kapaniyor)
        QDialog::reject();
}

// ---- Openers ----------------------------------------------------------------

void Satir_Detay_Goster(BelgeHostu* belge)
{
    // Does nothing when the window already exists or the invoice has no current line, as the
    // window is built around one.
    if (FaturaSatir_Detay || !satirVar(belge->satirlar()))
        return;
    auto* pencere = new TFaturaSatir_Detay(belge);
    // The window deletes itself when it closes, so `pencere` must not be used after this call.
    qv::platform::runModal(*pencere);
}

void Iade_Fatura_Goster(QWidget* parent)
{
    // One window at a time: a second one would edit the same shared set of references.
    if (Frm_Fatura_Iade)
        return;
    auto* pencere = new TFrm_Fatura_Iade(parent);
    qv::platform::runModal(*pencere);
}

void Kapali_Fatura_Goster(QWidget* parent)
{
    // A second window is not opened while one exists. The constructor opens the payment set
    // itself, so callers need not do it first.
    if (Frm_Kapali_Fatura_Edit)
        return;
    auto* pencere = new TFrm_Kapali_Fatura_Edit(parent);
    qv::platform::runModal(*pencere);
}
