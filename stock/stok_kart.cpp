/*
 * Edits one product of the stok table in a tabbed window and provides the functions that create,
 * copy, view and delete products. An opener positions the shared dataset Tbl_Stok_Kart on a row
 * and shows the card; a binder carries values between the editors and that row, while the pictures
 * and the quick-sale flag travel through duzenle and ekstraYukle. Saving posts the row, tests its
 * code and barcode inside the still open transaction and only then commits. "Yeni" posts without
 * committing, so a later "Kaydet" or "İptal" decides over the products entered in the same card
 * together. FormClose resets the shared mode and datasets for the next opener.
 */
#include "stock/stok_kart.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/displayformat.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "shell/rights.h"
#include "stock/barkod.h"
#include "stock/birim.h"
#include "stock/marka.h"
#include "stock/raf.h"
#include "ui/bildirimler.h"
#include "ui/resimedit.h"
#include "stock/stok_grup.h"
#include "stock/uretici.h"
#include "stock/urun_tipi.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

using qv::data::DataSet;
using qv::platform::dialogs;

namespace {

// Column names of stok that the code below reads or writes itself; the other columns are named
// once, where their editor is bound.
const QString kId = QStringLiteral("ID");
const QString kStokKodu = QStringLiteral("STOK_KODU");
const QString kStokAdi = QStringLiteral("STOK_ADI");
const QString kBarkod = QStringLiteral("BARKOD");
const QString kKdv = QStringLiteral("KDV");
const QString kKisayol = QStringLiteral("KISAYOL");
const QString kResim = QStringLiteral("RESIM");
const QString kUrunResmi = QStringLiteral("URUN_RESMI");

// The card and its openers share this one dataset, so its select, its current row and its modify
// flag are state that outlives a single card and has to be put back when the card closes.
DataSet* kart()
{
    return Frm_DataModule->Tbl_Stok_Kart;
}

// Text made of blanks counts as empty, a number does not: "  " gives true, 0 becomes "0" and gives
// false.
bool bosDeger(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// The lookup offers the rows of a definition dataset; the product keeps the
// key column's value (an ID, a unit code or the name itself).
void kutuDoldur(QComboBox* box, DataSet* ds, const QString& textField, const QString& keyField)
{
    // Clearing also drops the current choice, so whoever refills a bound box has to load the
    // binder afterwards. The blank first entry carries no key and stands for a product without a
    // value; it is the only entry left when the dataset is closed.
    box->clear();
    box->addItem(QString());
    if (!ds->isActive())
        return;
    const int text = ds->fieldIndex(textField);
    const int key = ds->fieldIndex(keyField);
    const int rows = ds->recordCount();
    for (int row = 0; row < rows; ++row) {
        // The visible text and the stored key may come from different columns: for units the box
        // shows BIRIM and keeps EFKODU, for brands both are MARKA.
        const QVariant k = ds->valueAt(row, key);
        // A unit without its e-invoice code cannot be chosen: products keep the code.
        if (bosDeger(k))
            continue;
        box->addItem(ds->valueAt(row, text).toString(), k);
    }
}

// Whether another product than the card's own row holds the value: the
// check runs in the card's transaction, where the card's row is posted too.
bool tekrarVar(const QString& sql, const QString& value)
{
    // The dataset is a shared one, so it is closed and its parameters are cleared before the new
    // select is set, and it is closed again once the rows are counted.
    DataSet* kontrol = Frm_DataModule->Tbl_StokKontrol;
    kontrol->close();
    kontrol->setSelectSql(sql);
    kontrol->clearParams();
    kontrol->setParam(QStringLiteral("p1"), value);
    kontrol->open();
    const int count = kontrol->recordCount();
    kontrol->close();
    // The card's own row must already be posted, as it is counted too. With code "A1" on this
    // product alone the count is 1 and the answer false; a second product with "A1" makes it 2 and
    // the answer true.
    return count > 1;
}

// Whether the product row exists outside the card's uncommitted work.
bool kayitliMi(const QVariant& id)
{
    // Reading goes through Tr_List, not the card's Tr_Edit1, so a row that was only posted is not
    // found. selectValue then yields an invalid value, which is taken as "not saved yet".
    TFrm_DataModule* dm = Frm_DataModule;
    return qv::data::selectValue(dm->IBDatabase, dm->Tr_List, QStringLiteral("select 1 from stok where ID = ?"), {id})
        .isValid();
}

// A card opened from a modal window becomes that window's child; with the main form as parent it
// would sit beneath a window that blocks input to it.
TFrm_Stok_Kart* kartOlustur()
{
    return new TFrm_Stok_Kart(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                : static_cast<QWidget*>(Frm_Ana_Form));
}

} // namespace

// Builds the pages first, then fills the lookups, connects the signals, loads the row and binds
// the keys. The dataset may still be closed or without a row at this point, since Urun_Tanimla
// creates the card before it opens the dataset.
TFrm_Stok_Kart::TFrm_Stok_Kart(QWidget* parent)
    // No border icons: the card is left through "Kaydet" or "İptal".
    : Pencere(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Frm_Stok_Kart"));
    setWindowTitle(QStringLiteral("Ürün Kartı"));
    // The window owns itself once shown: closing deletes it, so an opener must not keep or delete
    // the pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    DataSet* ds = kart();
    m_binder = new qv::data::Binder(ds, this);
    m_agirlikFormat = new qv::platform::DisplayFormat(4, this);
    const qv::platform::DisplayFormat* para = Frm_DataModule->para_ondalik_format;
    const qv::platform::DisplayFormat* miktar = Frm_DataModule->miktar_ondalik_format;

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        cxPageControl1->addTab(w, caption);
        return w;
    };
    cxTabSheet1 = page("cxTabSheet1", QStringLiteral("&Genel Bilgiler"));
    cxTabSheet2 = page("cxTabSheet2", QStringLiteral("&Diğer Bilgiler"));
    cxTabSheet3 = page("cxTabSheet3", QStringLiteral("Ürün &Resmi"));
    cxTabSheet4 = page("cxTabSheet4", QStringLiteral("&Notlar"));

    // Creates a line edit and ties it to a column in one step, so a field added this way needs no
    // load or save code of its own. Without a format the binder gets a null pointer.
    auto line = [this](QWidget* parent, const char* name, const QString& field,
                       const qv::platform::DisplayFormat* format = nullptr) {
        auto* edit = qv::platform::namedLineEdit(parent, name);
        m_binder->bind(edit, field, format);
        return edit;
    };
    auto lookup = [this](QWidget* parent, const char* name, const QString& field) {
        auto* box = qv::platform::namedComboBox(parent, name);
        // The list tells the Enter handler which boxes jump to the barcode. The box is still empty
        // here; its entries come from lookupDoldur, which must also be extended when a lookup is
        // added.
        m_lookups << box;
        m_binder->bind(box, field);
        return box;
    };
    auto smallButton = [this](QWidget* parent, const char* name, void (TFrm_Stok_Kart::*handler)()) {
        auto* b = new QPushButton(QStringLiteral("..."), parent);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default, so Enter could press one of them; on this
        // card Enter is meant to move the focus.
        b->setAutoDefault(false);
        b->setFixedWidth(28);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto withButton = [](QWidget* parent, QWidget* editor, QWidget* button) {
        auto* w = new QWidget(parent);
        auto* row = new QHBoxLayout(w);
        // Without margins the editor lines up with the plain editors in the same grid column. The
        // stretch of 1 gives the spare width to the editor and leaves the button at its own size.
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(editor, 1);
        row->addWidget(button);
        return w;
    };
    auto label = [](QWidget* parent, const char* name, const QString& text, bool red = false) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QString::fromLatin1(name));
        if (red) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, Qt::red);
            l->setPalette(p);
        }
        return l;
    };
    // The entries are fixed, 1 for "HARİÇ" and 2 for "DAHİL", and that number is what the row
    // keeps. These boxes stay out of m_lookups, so Enter simply moves on from them.
    auto kdvDurum = [this](QWidget* parent, const char* name, const QString& field) {
        auto* box = qv::platform::namedComboBox(parent, name);
        box->addItem(QStringLiteral("HARİÇ"), 1);
        box->addItem(QStringLiteral("DAHİL"), 2);
        m_binder->bind(box, field);
        return box;
    };

    // Page 1: the product, its unit, VAT and prices.
    auto* g1 = new QGridLayout(cxTabSheet1);
    // The next free grid row. The last widget placed on a line advances it, and page 2 starts
    // again from 0 with the same variable.
    int r = 0;
    lb_stok_adi = label(cxTabSheet1, "lb_stok_adi", QStringLiteral("Ürün Adı :"), true);
    DB_STOK_ADI = line(cxTabSheet1, "DB_STOK_ADI", kStokAdi);
    g1->addWidget(lb_stok_adi, r, 0);
    g1->addWidget(DB_STOK_ADI, r++, 1, 1, 3);
    DB_STOK_KODU = line(cxTabSheet1, "DB_STOK_KODU", kStokKodu);
    g1->addWidget(label(cxTabSheet1, "lb_stok_kodu", QStringLiteral("Ürün Kodu :")), r, 0);
    g1->addWidget(DB_STOK_KODU, r++, 1, 1, 3);
    DB_STOK_GRUP_ID = lookup(cxTabSheet1, "DB_STOK_GRUP_ID", QStringLiteral("STOK_GRUP_ID"));
    cxButton1 = smallButton(cxTabSheet1, "cxButton1", &TFrm_Stok_Kart::cxButton1Click);
    g1->addWidget(label(cxTabSheet1, "lb_stok_grup", QStringLiteral("Ürün Grubu :")), r, 0);
    g1->addWidget(withButton(cxTabSheet1, DB_STOK_GRUP_ID, cxButton1), r++, 1, 1, 3);
    DB_BARKOD = line(cxTabSheet1, "DB_BARKOD", kBarkod);
    cxButton7 = new QPushButton(QStringLiteral("Otomatik &Barkod Oluştur"), cxTabSheet1);
    cxButton7->setObjectName(QStringLiteral("cxButton7"));
    cxButton7->setAutoDefault(false);
    connect(cxButton7, &QPushButton::clicked, this, &TFrm_Stok_Kart::cxButton7Click);
    g1->addWidget(label(cxTabSheet1, "lb_barkod", QStringLiteral("Barkod Kodu :")), r, 0);
    g1->addWidget(withButton(cxTabSheet1, DB_BARKOD, cxButton7), r++, 1, 1, 3);
    DB_BIRIM = lookup(cxTabSheet1, "DB_BIRIM", QStringLiteral("BIRIM"));
    cxButton5 = smallButton(cxTabSheet1, "cxButton5", &TFrm_Stok_Kart::cxButton5Click);
    lb_birim = label(cxTabSheet1, "lb_birim", QStringLiteral("Birim :"), true);
    g1->addWidget(lb_birim, r, 0);
    g1->addWidget(withButton(cxTabSheet1, DB_BIRIM, cxButton5), r++, 1, 1, 3);
    DB_KDV = line(cxTabSheet1, "DB_KDV", kKdv);
    // The validator limits typing to whole numbers from 0 to 100 but does not stop the field from
    // being left empty; satirYaz turns a null rate into 0 before posting.
    DB_KDV->setValidator(new QIntValidator(0, 100, DB_KDV));
    lb_kdv = label(cxTabSheet1, "lb_kdv", QStringLiteral("KDV % :"), true);
    g1->addWidget(lb_kdv, r, 0);
    g1->addWidget(DB_KDV, r++, 1);

    // A heading on a row of its own, in column 2, above the boxes that the price rows below put in
    // that column.
    g1->addWidget(label(cxTabSheet1, "lb_kdv_durum", QStringLiteral("KDV Durum")), r++, 2);
    // The editor and the state box are passed as references to the member pointers, so one call
    // creates both, stores them in the class and fills one grid row: caption, price, VAT state.
    auto price = [&](QLabel* caption, QLineEdit*& edit, const char* editName, const QString& field, QComboBox*& state,
                     const char* stateName, const QString& stateField) {
        edit = line(cxTabSheet1, editName, field, para);
        state = kdvDurum(cxTabSheet1, stateName, stateField);
        g1->addWidget(caption, r, 0);
        g1->addWidget(edit, r, 1);
        g1->addWidget(state, r++, 2);
    };
    price(label(cxTabSheet1, "lb_alis_fiyat", QStringLiteral("Alış Fiyatı :")), DB_ALIS_FIYAT, "DB_ALIS_FIYAT",
          QStringLiteral("ALIS_FIYAT"), DB_ALIS_KDV_DURUM, "DB_ALIS_KDV_DURUM", QStringLiteral("ALIS_KDV_DURUM"));
    price(label(cxTabSheet1, "lb_satis_fiyat", QStringLiteral("Satış Fiyatı :")), DB_SATIS_FIYAT, "DB_SATIS_FIYAT",
          QStringLiteral("SATIS_FIYAT"), DB_SATIS_KDV_DURUM, "DB_SATIS_KDV_DURUM", QStringLiteral("SATIS_KDV_DURUM"));
    // The three captions are kept as members because FormShow may replace these default texts with
    // ones from the definitions table.
    lb_fiyat1 = label(cxTabSheet1, "lb_fiyat1", QStringLiteral("Fiyat 1 :"));
    price(lb_fiyat1, DB_FIYAT_1, "DB_FIYAT_1", QStringLiteral("FIYAT_1"), DB_FIYAT_1_KDV_DURUM, "DB_FIYAT_1_KDV_DURUM",
          QStringLiteral("FIYAT_1_KDV_DURUM"));
    lb_fiyat2 = label(cxTabSheet1, "lb_fiyat2", QStringLiteral("Fiyat 2 :"));
    price(lb_fiyat2, DB_FIYAT_2, "DB_FIYAT_2", QStringLiteral("FIYAT_2"), DB_FIYAT_2_KDV_DURUM, "DB_FIYAT_2_KDV_DURUM",
          QStringLiteral("FIYAT_2_KDV_DURUM"));
    lb_fiyat3 = label(cxTabSheet1, "lb_fiyat3", QStringLiteral("Fiyat 3 :"));
    price(lb_fiyat3, DB_FIYAT_3, "DB_FIYAT_3", QStringLiteral("FIYAT_3"), DB_FIYAT_3_KDV_DURUM, "DB_FIYAT_3_KDV_DURUM",
          QStringLiteral("FIYAT_3_KDV_DURUM"));
    price(label(cxTabSheet1, "lb_hizli_satis_fiyat", QStringLiteral("Hızlı Satış Fiyatı :")), DB_HIZLI_SATIS_FIYAT,
          "DB_HIZLI_SATIS_FIYAT", QStringLiteral("HIZLI_SATIS_FIYAT"), DB_HIZLI_SATIS_KDV_DURUM,
          "DB_HIZLI_SATIS_KDV_DURUM", QStringLiteral("HIZLI_SATIS_KDV_DURUM"));

    // The picture editors and the check box below are not bound; the connections further down
    // write them and ekstraYukle reads them.
    DB_RESIM = new ResimEdit(cxTabSheet1);
    DB_RESIM->setObjectName(QStringLiteral("DB_RESIM"));
    g1->addWidget(label(cxTabSheet1, "lb_resim", QStringLiteral("Hızlı Satış Kısayol Resmi :")), r++, 0, 1, 2);
    g1->addWidget(DB_RESIM, r++, 0, 1, 3);
    DB_KISAYOL = new QCheckBox(QStringLiteral("Ürünü Kısayola Ekle (Hızlı satış tuşunda göster)"), cxTabSheet1);
    DB_KISAYOL->setObjectName(QStringLiteral("DB_KISAYOL"));
    g1->addWidget(DB_KISAYOL, r++, 0, 1, 4);
    g1->setRowStretch(r, 1);

    // Page 2: producer, kind, brand, free fields, weight, shelf and stock levels.
    auto* g2 = new QGridLayout(cxTabSheet2);
    r = 0;
    auto row2 = [&](const char* labelName, const QString& caption, QWidget* editor) {
        g2->addWidget(label(cxTabSheet2, labelName, caption), r, 0);
        g2->addWidget(editor, r++, 1);
    };
    DB_URETICI_KODU = line(cxTabSheet2, "DB_URETICI_KODU", QStringLiteral("URETICI_KODU"));
    row2("lb_uretici_kodu", QStringLiteral("Üretici Kodu :"), DB_URETICI_KODU);
    DB_URETICI = lookup(cxTabSheet2, "DB_URETICI", QStringLiteral("URETICI"));
    cxButton2 = smallButton(cxTabSheet2, "cxButton2", &TFrm_Stok_Kart::cxButton2Click);
    row2("lb_uretici", QStringLiteral("Üretici :"), withButton(cxTabSheet2, DB_URETICI, cxButton2));
    DB_STOK_TIPI = lookup(cxTabSheet2, "DB_STOK_TIPI", QStringLiteral("STOK_TIPI"));
    cxButton3 = smallButton(cxTabSheet2, "cxButton3", &TFrm_Stok_Kart::cxButton3Click);
    row2("lb_stok_tipi", QStringLiteral("Ürün Tipi :"), withButton(cxTabSheet2, DB_STOK_TIPI, cxButton3));
    DB_MARKA = lookup(cxTabSheet2, "DB_MARKA", QStringLiteral("MARKA"));
    cxButton4 = smallButton(cxTabSheet2, "cxButton4", &TFrm_Stok_Kart::cxButton4Click);
    row2("lb_marka", QStringLiteral("Marka :"), withButton(cxTabSheet2, DB_MARKA, cxButton4));
    DB_MODEL = line(cxTabSheet2, "DB_MODEL", QStringLiteral("MODEL"));
    row2("lb_model", QStringLiteral("Model :"), DB_MODEL);
    DB_OZELKOD1 = line(cxTabSheet2, "DB_OZELKOD1", QStringLiteral("OZELKOD1"));
    row2("lb_ozelkod1", QStringLiteral("Özel Alan 1 :"), DB_OZELKOD1);
    DB_OZELKOD2 = line(cxTabSheet2, "DB_OZELKOD2", QStringLiteral("OZELKOD2"));
    row2("lb_ozelkod2", QStringLiteral("Özel Alan 2 :"), DB_OZELKOD2);
    DB_OZELKOD3 = line(cxTabSheet2, "DB_OZELKOD3", QStringLiteral("OZELKOD3"));
    row2("lb_ozelkod3", QStringLiteral("Özel Alan 3 :"), DB_OZELKOD3);
    DB_AGIRLIK = line(cxTabSheet2, "DB_AGIRLIK", QStringLiteral("AGIRLIK"), m_agirlikFormat);
    row2("lb_agirlik", QStringLiteral("Ağırlık :"), DB_AGIRLIK);
    DB_RAF = lookup(cxTabSheet2, "DB_RAF", QStringLiteral("RAF"));
    cxButton6 = smallButton(cxTabSheet2, "cxButton6", &TFrm_Stok_Kart::cxButton6Click);
    row2("lb_raf", QStringLiteral("Raf :"), withButton(cxTabSheet2, DB_RAF, cxButton6));
    DB_GOZ = line(cxTabSheet2, "DB_GOZ", QStringLiteral("GOZ"));
    row2("lb_goz", QStringLiteral("Göz :"), DB_GOZ);
    DB_MINIMUM = line(cxTabSheet2, "DB_MINIMUM", QStringLiteral("MINIMUM"), miktar);
    row2("lb_minimum", QStringLiteral("Minimum :"), DB_MINIMUM);
    DB_MAKSIMUM = line(cxTabSheet2, "DB_MAKSIMUM", QStringLiteral("MAKSIMUM"), miktar);
    row2("lb_maksimum", QStringLiteral("Maksimum :"), DB_MAKSIMUM);
    g2->setRowStretch(r, 1);

    // Page 3: the product's picture.
    auto* v3 = new QVBoxLayout(cxTabSheet3);
    DB_URUN_RESMI = new ResimEdit(cxTabSheet3);
    DB_URUN_RESMI->setObjectName(QStringLiteral("DB_URUN_RESMI"));
    v3->addWidget(DB_URUN_RESMI, 1);
    v3->addWidget(
        label(cxTabSheet3, "lb_resim_not", QStringLiteral("Ürün resmi eklemek için fare ile sağ tıklayınız.")));

    // Page 4: notes.
    auto* v4 = new QVBoxLayout(cxTabSheet4);
    DB_NOTLAR = new QPlainTextEdit(cxTabSheet4);
    DB_NOTLAR->setObjectName(QStringLiteral("DB_NOTLAR"));
    m_binder->bind(DB_NOTLAR, QStringLiteral("NOTLAR"));
    v4->addWidget(DB_NOTLAR);

    auto button = [this](const char* name, const QString& text, void (TFrm_Stok_Kart::*handler)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    bt_yeni = button("bt_yeni", QStringLiteral("Yeni"), &TFrm_Stok_Kart::bt_yeniClick);
    cxButton8 = button("cxButton8", QStringLiteral("İptal"), &TFrm_Stok_Kart::cxButton8Click);
    bt_kaydet = button("bt_kaydet", QStringLiteral("Kaydet"), &TFrm_Stok_Kart::bt_kaydetClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bt_yeni);
    buttons->addStretch();
    buttons->addWidget(cxButton8);
    buttons->addWidget(bt_kaydet);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxPageControl1);
    layout->addLayout(buttons);

    // Fills the lookup boxes before the binder loads the row, as a box can only show a stored key
    // that is already among its entries.
    FormCreate();

    // Pictures and the quick-sale key flag ("1"/"0") are kept by hand; the
    // binder serves the other editors.
    connect(DB_RESIM, &ResimEdit::resimDegisti, this, [this](const QByteArray& bytes) {
        // When the row cannot be edited the control already shows the new picture, so it is set
        // back to what the row holds instead of being left out of step with it.
        if (!duzenle())
            return ekstraYukle();
        // A removed picture is stored as null, not as an empty value.
        kart()->fieldByName(kResim).setValue(bytes.isEmpty() ? QVariant() : QVariant(bytes));
    });
    connect(DB_URUN_RESMI, &ResimEdit::resimDegisti, this, [this](const QByteArray& bytes) {
        if (!duzenle())
            return ekstraYukle();
        kart()->fieldByName(kUrunResmi).setValue(bytes.isEmpty() ? QVariant() : QVariant(bytes));
    });
    // Uses clicked rather than toggled: setChecked in ekstraYukle does not emit clicked, so
    // showing a row never writes the flag back into it.
    connect(DB_KISAYOL, &QCheckBox::clicked, this, [this](bool checked) {
        if (!duzenle())
            return ekstraYukle();
        kart()->fieldByName(kKisayol).setValue(checked ? QStringLiteral("1") : QStringLiteral("0"));
    });
    // These signals mean that another row, or another content of the row, may be on the card; the
    // unbound controls have to follow them as the binder does not serve them.
    for (auto signal : {&DataSet::currentChanged, &DataSet::resetDone, &DataSet::afterCancel})
        connect(ds, signal, this, &TFrm_Stok_Kart::ekstraYukle);
    // Changes to other rows of the dataset are ignored, as they do not alter what the card shows.
    connect(ds, &DataSet::rowChanged, this, [this](int row) {
        if (row == kart()->recNo())
            ekstraYukle();
    });
    m_binder->load();
    ekstraYukle();

    // The card previews keys: Enter moves on, F2, F3 and Insert act wherever the focus is.
    auto* keys = new qv::platform::WindowKeys(this);
    keys->bind(Qt::Key_F2, bt_kaydet);
    keys->bind(Qt::Key_F3, cxButton8);
    keys->bind(Qt::Key_Insert, bt_yeni);
    const auto enter = [this](QWidget* target) {
        // For a widget that is not a combo box the cast gives null, which is never in the list, so
        // such a widget passes the focus on. A lookup box jumps to the barcode instead.
        if (m_lookups.contains(qobject_cast<QComboBox*>(target)))
            ed15KeyDown();
        else
            focusNextChild();
    };
    keys->bind(Qt::Key_Return, std::function<void(QWidget*)>(enter));
    keys->bind(Qt::Key_Enter, std::function<void(QWidget*)>(enter));
    m_tek.tut(this);
}

TFrm_Stok_Kart::~TFrm_Stok_Kart() = default;

void TFrm_Stok_Kart::FormCreate()
{
    TFrm_DataModule* dm = Frm_DataModule;
    // The definition datasets are shared with other windows and may be open already; ensureOpen is
    // used so that the boxes below have rows to read.
    for (DataSet* ds :
         {dm->Tbl_Uretici, dm->Tbl_Stok_Grup, dm->Tbl_Stok_Tipi, dm->Tbl_Marka, dm->Tbl_Birim, dm->Tbl_Raf})
        TFrm_DataModule::ensureOpen(ds);
    // Kept apart from opening the datasets because tanimAc repeats only this part.
    lookupDoldur();
}

void TFrm_Stok_Kart::lookupDoldur()
{
    // In each call the first column is the text shown and the second the value the product stores.
    // Only group and unit differ in the two; the other products' columns hold the name itself.
    TFrm_DataModule* dm = Frm_DataModule;
    kutuDoldur(DB_STOK_GRUP_ID, dm->Tbl_Stok_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    kutuDoldur(DB_BIRIM, dm->Tbl_Birim, QStringLiteral("BIRIM"), QStringLiteral("EFKODU"));
    kutuDoldur(DB_URETICI, dm->Tbl_Uretici, QStringLiteral("URETICI"), QStringLiteral("URETICI"));
    kutuDoldur(DB_STOK_TIPI, dm->Tbl_Stok_Tipi, QStringLiteral("STOK_TIPI"), QStringLiteral("STOK_TIPI"));
    kutuDoldur(DB_MARKA, dm->Tbl_Marka, QStringLiteral("MARKA"), QStringLiteral("MARKA"));
    kutuDoldur(DB_RAF, dm->Tbl_Raf, QStringLiteral("RAF"), QStringLiteral("RAF"));
}

void TFrm_Stok_Kart::FormShow()
{
    // Blank until "Kaydet" succeeds, so after "İptal" these do not carry the product of an earlier
    // card.
    Kaydedilen_Stok_Id.clear();
    Kaydedilen_Stok_Kodu.clear();
    Kaydedilen_Stok_Adi.clear();
    // Remembers the values the card opened with. kodlarUygun compares against them, so this has to
    // run after the constructor has loaded the editors and before the user types.
    Eski_Barkod = DB_BARKOD->text();
    Eski_Stok_Kodu = DB_STOK_KODU->text();
    cxPageControl1->setCurrentIndex(0);
    // Mode 2 is view only and is set by Stok_Kart_Ac before the card exists. "İptal" stays
    // enabled, as it is the way out.
    if (Kart_Modu == 2) {
        bt_yeni->setEnabled(false);
        bt_kaydet->setEnabled(false);
    } else {
        DB_STOK_ADI->setFocus();
    }
    DataSet* tanimlar = Frm_DataModule->Tbl_Tanimlar;
    TFrm_DataModule::ensureOpen(tanimlar);
    QLabel* labels[] = {lb_fiyat1, lb_fiyat2, lb_fiyat3};
    for (int i = 0; i < 3; ++i) {
        // For i = 0 this reads OZEL_FIYAT_1, which renames lb_fiyat1. A missing or null caption
        // leaves the default "Fiyat 1 :".
        const QVariant caption = tanimlar->value(QStringLiteral("OZEL_FIYAT_%1").arg(i + 1));
        if (caption.isValid() && !caption.isNull())
            labels[i]->setText(caption.toString());
    }
}

void TFrm_Stok_Kart::ekstraYukle()
{
    DataSet* ds = kart();
    // Without a current row the pictures become empty and the box unticked, so nothing of the
    // previous product stays on the card.
    const bool row = ds->isActive() && ds->recNo() >= 0;
    const auto bytes = [&](const QString& field) { return row ? ds->fieldByName(field).asBytes() : QByteArray(); };
    // Decoding a picture on every keystroke elsewhere would be wasted work.
    for (auto [edit, field] : {std::pair{DB_RESIM, kResim}, std::pair{DB_URUN_RESMI, kUrunResmi}}) {
        const QByteArray b = bytes(field);
        if (b != edit->resim())
            edit->setResim(b);
    }
    DB_KISAYOL->setChecked(row && ds->fieldByName(kKisayol).asString() == QStringLiteral("1"));
}

// Puts the current row into edit mode if it is not there yet. False means that there is no row or
// that the dataset refused; the caller must then restore its control and write nothing.
bool TFrm_Stok_Kart::duzenle()
{
    DataSet* ds = kart();
    if (ds->isEditing())
        return true;
    if (!ds->isActive() || ds->recNo() < 0)
        return false;
    try {
        ds->edit();
    } catch (const qv::platform::Abort&) {
        // View only: the editor goes back to what the row holds.
        return false;
    }
    return true;
}

void TFrm_Stok_Kart::satirYaz()
{
    DataSet* ds = kart();
    // The edit also serves a row that was already posted, as a new one is by its opener. Posting
    // sends the row to the database but does not commit it, which lets tekrarVar count it.
    ds->edit();
    if (ds->fieldByName(kKdv).isNull())
        ds->fieldByName(kKdv).setValue(0);
    ds->post();
    // Show what the database made of the row (the card's own row: a card that
    // went on with "Yeni" may not be in the dataset's select any more).
    ds->refresh();
}

// Must follow satirYaz, because the test counts posted rows. False leaves the row posted but
// uncommitted and the card open with the focus on the offending field, so the user can correct it
// or cancel.
bool TFrm_Stok_Kart::kodlarUygun()
{
    DataSet* ds = kart();
    // A row that is not yet saved (new, copied, pre-filled by its opener) is
    // tested whatever it showed when the card appeared.
    const bool yeni = !kayitliMi(ds->value(kId));
    const QString kod = ds->fieldByName(kStokKodu).asString();
    // A blank code is not tested, so several products may have none. A saved product opened with
    // "A1" and still holding "A1" is skipped as well; changed to "B2" it is looked up. For an
    // unsaved row the lookup runs even when the code is unchanged.
    if (!bosDeger(kod) && (yeni || kod != Eski_Stok_Kodu)
        && tekrarVar(QStringLiteral(" select STOK_KODU from stok where 1=1 and STOK_KODU=:p1 "), kod)) {
        dialogs().info(QStringLiteral("Ürün Kodu Mevcut !"), QStringLiteral("Bilgi"));
        cxPageControl1->setCurrentWidget(cxTabSheet1);
        DB_STOK_KODU->setFocus();
        return false;
    }
    // The barcode follows the same rule, but is reached only when the product code has passed, so
    // the user sees one message at a time.
    const QString barkod = ds->fieldByName(kBarkod).asString();
    if (!bosDeger(barkod) && (yeni || barkod != Eski_Barkod)
        && tekrarVar(QStringLiteral(" select BARKOD from stok where 1=1 and BARKOD=:p1 "), barkod)) {
        dialogs().info(QStringLiteral("Barkod Kodu Mevcut !"), QStringLiteral("Bilgi"));
        cxPageControl1->setCurrentWidget(cxTabSheet1);
        DB_BARKOD->setFocus();
        return false;
    }
    return true;
}

void TFrm_Stok_Kart::bt_kaydetClick()
{
    DataSet* ds = kart();
    // The order matters: post, test, commit, then announce. A failed test returns before the
    // commit, and the notice goes out only when the change is permanent, so a list reading in
    // another transaction can find it.
    satirYaz();
    if (!kodlarUygun())
        return;
    Frm_DataModule->Tr_Edit1->commitRetaining();
    qv::ui::bildir(qv::ui::Aile::Stok, ds->fieldByName(kId).asInteger());
    // Filled from the row after the commit and before closing, because FormClose closes the
    // dataset these values are read from.
    Kaydedilen_Stok_Id = ds->fieldByName(kId).asString();
    Kaydedilen_Stok_Kodu = ds->fieldByName(kStokKodu).asString();
    Kaydedilen_Stok_Adi = ds->fieldByName(kStokAdi).asString();
    kapat();
}

void TFrm_Stok_Kart::bt_yeniClick()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    cxPageControl1->setCurrentWidget(cxTabSheet1);
    DB_STOK_ADI->setFocus();
    DataSet* ds = kart();
    // The product shown so far stays posted for the next "Kaydet" to commit:
    // it is tested now, while it is still the one on the card.
    if (ds->recNo() >= 0) {
        // Posting and testing come before the insert, since afterwards the current row is the new
        // one. A duplicate code keeps the user on the old product and no new row is made.
        satirYaz();
        if (!kodlarUygun())
            return;
    }
    // The new row is posted while still blank, so the card goes on with an existing, uncommitted
    // row. The remembered code and barcode are cleared because they belong to the product before
    // it.
    ds->insert();
    ds->post();
    Eski_Stok_Kodu.clear();
    Eski_Barkod.clear();
}

void TFrm_Stok_Kart::cxButton8Click()
{
    DataSet* ds = kart();
    // First the edits not yet posted are dropped, then the posted ones are rolled back. If product
    // A was entered, "Yeni" pressed and B begun, both vanish, because A was posted but never
    // committed.
    ds->cancel();
    Frm_DataModule->Tr_Edit1->rollbackRetaining();
    // After the rollback the dataset could still hold rows the database no longer has, so it is
    // read again before the card closes.
    if (ds->isActive())
        ds->fullRefresh();
    kapat();
}

void TFrm_Stok_Kart::cxButton7Click()
{
    DataSet* ds = kart();
    try {
        ds->edit();
    } catch (const qv::platform::Abort&) {
        return; // view only
    }
    // What was entered so far is posted before the barcode is generated, and the barcode is posted
    // in a step of its own. The last edit leaves the row open for further typing.
    ds->post();
    ds->edit();
    ds->fieldByName(kBarkod).setValue(Otomatik_Barkod());
    ds->post();
    ds->edit();
}

// Runs one definition window and brings its changes into the boxes. The refill happens as soon as
// opener returns, so opener has to come back only after its window is closed.
void TFrm_Stok_Kart::tanimAc(const std::function<void()>& opener)
{
    // What is typed stays in the row while the definition window is open.
    m_binder->flush();
    opener();
    // Refilling empties the boxes, so the load after it is needed to select the stored values
    // again; the flush before it keeps that load from overwriting typed text with older values.
    lookupDoldur();
    m_binder->load();
}

void TFrm_Stok_Kart::cxButton1Click()
{
    tanimAc(Stok_Grup_Ac);
}

void TFrm_Stok_Kart::cxButton2Click()
{
    tanimAc(Uretici_Ac);
}

void TFrm_Stok_Kart::cxButton3Click()
{
    tanimAc(Urun_Tipi_Ac);
}

void TFrm_Stok_Kart::cxButton4Click()
{
    tanimAc(Marka_Ac);
}

void TFrm_Stok_Kart::cxButton5Click()
{
    tanimAc(Birim_Ac);
}

void TFrm_Stok_Kart::cxButton6Click()
{
    tanimAc(Raf_Ac);
}

void TFrm_Stok_Kart::ed15KeyDown()
{
    // Some lookups are on the second page; the barcode's page has to be in front before its editor
    // can take the focus.
    cxPageControl1->setCurrentWidget(cxTabSheet1);
    DB_BARKOD->setFocus();
}

void TFrm_Stok_Kart::kapat()
{
    // QDialog's close handling goes through reject(), which does nothing while this flag is false.
    // Without it close() would leave the card on the screen, just as Esc does.
    m_closing = true;
    close();
}

void TFrm_Stok_Kart::FormClose()
{
    Eski_Barkod.clear();
    Eski_Stok_Kodu.clear();
    // The data module may be gone already when the application shuts down, hence the test for
    // null.
    if (TFrm_DataModule* dm = Frm_DataModule) {
        for (DataSet* ds : {dm->Tbl_Stok_Tipi, dm->Tbl_Birim, dm->Tbl_Raf, dm->Tbl_Stok_Kart})
            ds->close();
        // Makes the shared dataset editable again after a view-only card; left as it was, the next
        // product could not be edited. This needs Kart_Modu, so the mode is reset only afterwards.
        if (Kart_Modu == 2)
            dm->Tbl_Stok_Kart->setCanModify(true);
    }
    Kart_Modu = 0;
}

void TFrm_Stok_Kart::reject()
{
    // Esc would leave the row neither saved nor undone: only "Kaydet" and "İptal" close.
    if (m_closing)
        QDialog::reject();
}

// ---- Openers -------------------------------------------------------------

namespace {

void goster(TFrm_Stok_Kart* card)
{
    qv::platform::runModal(*card);
}

// The callback runs between insert and post, so the values it sets are part of the row the card
// first shows. An empty function, as Urun_Tanimla passes, is skipped.
void yeniSatir(DataSet* ds, const std::function<void(DataSet&)>& doldur)
{
    ds->insert();
    if (doldur)
        doldur(*ds);
    ds->post();
}

} // namespace

void Urun_Tanimla()
{
    // The pointer guards the card while the row is prepared: if opening or posting throws, the
    // card is destroyed. Release hands it over just before showing, from where it deletes itself
    // on closing.
    std::unique_ptr<TFrm_Stok_Kart> card(kartOlustur());
    DataSet* ds = kart();
    TFrm_DataModule::ensureOpen(ds);
    yeniSatir(ds, {});
    goster(card.release());
}

void Stok_Kart_Yeni(const std::function<void(DataSet&)>& doldur)
{
    DataSet* ds = kart();
    // Sets the unfiltered select again, as Stok_Kart_Ac may have left one that is limited to a
    // single ID.
    ds->close();
    ds->setSelectSql(QStringLiteral("Select * from stok "));
    ds->open();
    yeniSatir(ds, doldur);
    goster(kartOlustur());
}

bool Stok_Kart_Ac(qint64 id, bool sadeceGoster)
{
    DataSet* ds = kart();
    ds->close();
    ds->setSelectSql(QStringLiteral("Select * from stok where  ID = :ID"));
    ds->setParam(QStringLiteral("ID"), id);
    ds->open();
    // No such product: no card is made, the dataset is closed again and the caller gets false.
    // True says only that the card was shown, not that something was saved.
    if (ds->isEmpty()) {
        ds->close();
        return false;
    }
    // Both settings belong together: the flag makes the dataset refuse edits, the mode makes
    // FormShow disable the buttons. They are set before the card is built, and FormClose undoes
    // them.
    if (sadeceGoster) {
        ds->setCanModify(false);
        Kart_Modu = 2;
    }
    goster(kartOlustur());
    return true;
}

bool Stok_Kart_Kopyala(qint64 id)
{
    DataSet* ds = kart();
    ds->close();
    ds->setSelectSql(QStringLiteral("Select * from stok "));
    ds->open();
    if (!ds->locate(kId, id)) {
        ds->close();
        return false;
    }
    // The values are taken out before the insert, because the insert makes the new row current and
    // the source can then no longer be read through value(i).
    QVariantList values;
    for (int i = 0; i < ds->fieldCount(); ++i)
        values << ds->value(i);
    const int key = ds->fieldIndex(kId);
    ds->insert();
    // The ID is left out so that the copy does not take the source's key. Code and barcode are
    // copied: if the source has code "A1", saving the copy unchanged finds two rows with it and
    // kodlarUygun refuses until it is altered.
    for (int i = 0; i < ds->fieldCount(); ++i)
        if (i != key)
            ds->field(i).setValue(values[i]);
    ds->edit();
    ds->post();
    ds->edit();
    goster(kartOlustur());
    return true;
}

bool Stok_Kart_Sil(qint64 id)
{
    TFrm_DataModule* dm = Frm_DataModule;
    qv::data::Statement* tmp = dm->Tbl_Tmp;
    tmp->close();
    tmp->setSql(QStringLiteral("Select * from STOK_HAREKET where  STOK_ID = :ID"));
    tmp->setParam(QStringLiteral("ID"), id);
    tmp->execute();
    // One ledger row is enough to refuse the deletion, so only the end-of-rows state is tested and
    // no count is made. This comes before the question, so the user is not asked about a product
    // that cannot go.
    const bool hareketli = !tmp->eof();
    tmp->close();
    if (hareketli) {
        dialogs().info(QStringLiteral("Hareket gören kayıt silinemez !\r\nÖncelikle hareketleri siliniz."),
                       QStringLiteral("Bilgi"));
        return false;
    }
    if (!dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"), QStringLiteral("Dikkat")))
        return false;
    qv::data::Statement* genel = dm->Tbl_Genel;
    genel->close();
    genel->setSql(QStringLiteral(" delete from stok where ID =:PR_ID"));
    genel->setParam(QStringLiteral("PR_ID"), id);
    genel->execute();
    genel->close();
    // Deleting commits through Tr_Edit, separate from the card's Tr_Edit1, so uncommitted work of
    // a card is not committed with it. The notice follows the commit for the same reason as in
    // bt_kaydetClick.
    dm->Tr_Edit->commitRetaining();
    // Every open list of products reads itself again without it.
    qv::ui::bildir(qv::ui::Aile::Stok, id);
    return true;
}
