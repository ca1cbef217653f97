/*
 * Builds the quick product entry window and carries a typed product through to a stock card and a
 * document line. Saving first checks the barcode and the four numeric fields, then looks the
 * barcode up in Tbl_Urun and goes on only if it is new. The card is posted and committed through
 * the data module, after which the barcode is searched again so that the line is made from the
 * stored row. Form_Giris names the receiving document and has to be set before a save. Label
 * printing works apart from saving: the report asks back for its variables and gets the current
 * editor texts.
 */
#include "stock/hizli_urun.h"

#include "data/dataset.h"
#include "data/numeric.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "report/report.h"
#include "shell/datamodule.h"
#include "shell/datamodule_rapor.h"
#include "stock/barkod.h"
#include "stock/belgesatiri.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <iterator>
#include <stdexcept>

using qv::data::DataSet;
using qv::data::Numeric;
using qv::platform::dialogs;

namespace {

// Shared caption of the message boxes in this window.
const QString kUyari = QStringLiteral("Uyarı");

// NULL for an empty editor, nullopt for a text that is no number.
std::optional<QVariant> decimalValue(const QLineEdit* e)
{
    if (e->text().trimmed().isEmpty())
        return QVariant();
    const auto n = qv::stock::decimalOf(e);
    if (!n)
        return std::nullopt;
    // The number is wrapped as a Numeric inside the QVariant. bt_kaydetClick relies on this type
    // when it takes the quantity back out with value<Numeric>().
    return QVariant::fromValue(*n);
}

// Blank text becomes NULL rather than an empty string, and outer spaces are dropped: "  A1 " is
// stored as "A1", "   " as NULL.
QVariant textValue(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Rebuilds a box from a data set: the shown text comes from the callback, the stored value from
// keyField. It walks the data set's own cursor and leaves it past the last row, so a caller must
// not count on the position afterwards.
void fillCombo(QComboBox* box, DataSet* ds, const std::function<QString(DataSet*)>& text, const QString& keyField)
{
    // Taken before clear(), which would lose the choice; it is looked up again once the box is
    // refilled.
    const QVariant keep = box->currentData();
    box->clear();
    // The leading blank entry carries a null value, so leaving the box unchosen writes NULL to the
    // card.
    box->addItem(QString(), QVariant());
    for (ds->first(); !ds->eof(); ds->next()) {
        const QVariant key = ds->fieldByName(keyField).value();
        // Products keep the code itself: a row without one cannot be chosen.
        if (key.isNull() || key.toString().trimmed().isEmpty())
            continue;
        box->addItem(text(ds), key);
    }
    // If the earlier key is gone from the table, findData gives -1 and the box falls back to the
    // blank entry at index 0.
    const int i = box->findData(keep);
    box->setCurrentIndex(i < 0 ? 0 : i);
}

} // namespace

Tfrmhizlisayim::Tfrmhizlisayim(QWidget* parent) : Pencere(parent), m_report(std::make_unique<qv::report::Report>())
{
    setObjectName(QStringLiteral("frmhizlisayim"));
    setWindowTitle(QStringLiteral("Hızlı Ürün Ekle"));
    // A plain pointer for callers; m_report owns the object and frees it with the window. That
    // also keeps the resolver's captured this valid for as long as the report can call it.
    frxReport1 = m_report.get();
    frxReport1->setVariableResolver([this](const QString& name) { return frxReport1GetValue(name); });
    TFrm_DataModule* dm = Frm_DataModule;
    Tbl_Urun = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    Tbl_Urun->setObjectName(QStringLiteral("Tbl_Urun"));
    // This data set only looks products up; new cards are written through the data module's
    // Tbl_Stok_Kart.
    Tbl_Urun->setCanModify(false);

    auto* not_ = new QLabel(
        QStringLiteral("Kayıtlı olmayan ürünleri hızlı bir şekilde stok kartı  ve miktar girişini yapabilirsiniz."), this);
    not_->setObjectName(QStringLiteral("lbl_not"));
    not_->setWordWrap(true);

    ed_barkod = qv::platform::namedLineEdit(this, "ed_barkod", 50);
    ed_urun_kodu = qv::platform::namedLineEdit(this, "ed_urun_kodu", 50);
    ed_urun_adi = qv::platform::namedLineEdit(this, "ed_urun_adi", 250);
    ed_miktar = qv::platform::namedLineEdit(this, "ed_miktar", 30);
    qv::stock::setDecimalValidator(ed_miktar);
    cb_birim = qv::platform::namedComboBox(this, "cb_birim");
    ed_model = qv::platform::namedLineEdit(this, "ed_model", 100);
    ed_marka = qv::platform::namedLineEdit(this, "ed_marka", 100);
    ed_minimum = qv::platform::namedLineEdit(this, "ed_minimum", 30);
    qv::stock::setDecimalValidator(ed_minimum, false);
    cb_raf = qv::platform::namedComboBox(this, "cb_raf");
    ed_goz = qv::platform::namedLineEdit(this, "ed_goz", 50);
    ed_alis_fiyat = qv::platform::namedLineEdit(this, "ed_alis_fiyat", 30);
    qv::stock::setDecimalValidator(ed_alis_fiyat, false);
    ed_satis_fiyat = qv::platform::namedLineEdit(this, "ed_satis_fiyat", 30);
    qv::stock::setDecimalValidator(ed_satis_fiyat, false);
    ed_kdv = qv::platform::namedLineEdit(this, "ed_kdv", 3);
    ed_kdv->setValidator(new QIntValidator(0, 100, ed_kdv));
    ed_notlar = qv::platform::namedLineEdit(this, "ed_notlar", 32000);

    bt_otomatik = qv::platform::namedButton(this, "bt_otomatik", QStringLiteral("Otomatik &Barkod Oluştur"));
    bt_kaydet = qv::platform::namedButton(this, "bt_kaydet", QStringLiteral("Kaydet (F2)"));
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("Kapat (F3)"));
    bt_yazdir = qv::platform::namedButton(this, "bt_yazdir", QStringLiteral("Barkod Yazdır (Ctrl+P)"));
    bt_tasarla = qv::platform::namedButton(this, "bt_tasarla", QStringLiteral("Barkod Tasarla"));
    connect(bt_otomatik, &QPushButton::clicked, this, &Tfrmhizlisayim::bt_otomatikClick);
    connect(bt_kaydet, &QPushButton::clicked, this, &Tfrmhizlisayim::bt_kaydetClick);
    connect(bt_kapat, &QPushButton::clicked, this, &Tfrmhizlisayim::bt_kapatClick);
    connect(bt_yazdir, &QPushButton::clicked, this, &Tfrmhizlisayim::bt_yazdirClick);
    connect(bt_tasarla, &QPushButton::clicked, this, &Tfrmhizlisayim::bt_tasarlaClick);

    auto* barkod = new QHBoxLayout;
    barkod->addWidget(ed_barkod, 1);
    barkod->addWidget(bt_otomatik);
    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("Barkod Kodu :"), barkod);
    left->addRow(QStringLiteral("Ürün Kodu :"), ed_urun_kodu);
    left->addRow(QStringLiteral("Ürün Adı :"), ed_urun_adi);
    left->addRow(QStringLiteral("Miktarı :"), ed_miktar);
    left->addRow(QStringLiteral("Birim"), cb_birim);
    left->addRow(QStringLiteral("Model :"), ed_model);
    left->addRow(QStringLiteral("Marka :"), ed_marka);
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral("Minimum Miktar :"), ed_minimum);
    right->addRow(QStringLiteral("Raf :"), cb_raf);
    right->addRow(QStringLiteral("Raf Gözü :"), ed_goz);
    right->addRow(QStringLiteral("Alış Fiyatı :"), ed_alis_fiyat);
    right->addRow(QStringLiteral("Satış Fiyatı :"), ed_satis_fiyat);
    right->addRow(QStringLiteral("Kdv Oranı :"), ed_kdv);
    right->addRow(QStringLiteral("Notlar :"), ed_notlar);
    auto* fields = new QHBoxLayout;
    fields->addLayout(left, 1);
    fields->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bt_yazdir);
    buttons->addWidget(bt_tasarla);
    buttons->addStretch();
    buttons->addWidget(bt_kaydet);
    buttons->addWidget(bt_kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(not_);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(720, 330);

    // The order Enter walks in: the product, then the card's other columns.
    QWidget* order[] = {ed_barkod, ed_urun_kodu,  ed_urun_adi,    ed_miktar, cb_birim,   ed_model,
                        ed_marka,  ed_minimum,    cb_raf,         ed_goz,    ed_alis_fiyat, ed_satis_fiyat,
                        ed_kdv,    ed_notlar,     bt_kaydet};
    // The pairs are chained from front to back, since each call places one widget directly after
    // its predecessor. A new field has to be put into the array at its place, or it stays outside
    // this sequence.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Runs while both boxes are still empty, which is why temizle() has to cope with a count of 0.
    // It leaves the tax rate alone, so that gets its own starting value next.
    temizle();
    ed_kdv->setText(QStringLiteral("18"));
    auto* keys = new qv::platform::WindowKeys(this);
    keys->bind(Qt::Key_F2, bt_kaydet);
    keys->bind(Qt::Key_F3, bt_kapat);
    keys->bind(QKeyCombination(Qt::ControlModifier, Qt::Key_P), bt_yazdir);
    keys->setEnterMovesFocus(true);

    FormCreate();
    // Done last, so frmhizlisayim does not point at a window that is still being built.
    m_tek.tut(this);
}

// Defined here and not in the header, because unique_ptr needs the complete Report type to delete
// it and the header only declares the class.
Tfrmhizlisayim::~Tfrmhizlisayim() = default;

// Fills the units once, at construction. Shelves and the default tax rate are left to FormShow.
void Tfrmhizlisayim::FormCreate()
{
    DataSet* birim = Frm_DataModule->Tbl_Birim;
    TFrm_DataModule::ensureOpen(birim);
    fillCombo(
        cb_birim, birim,
        [](DataSet* ds) {
            // The description is for reading only: code "AD" with description "Adet" shows as "AD
            // - Adet", and without a description as "AD". The card receives the code alone.
            const QString kod = ds->fieldByName(QStringLiteral("EFKODU")).asString();
            const QString aciklama = ds->fieldByName(QStringLiteral("ACIKLAMA")).asString();
            return aciklama.isEmpty() ? kod : kod + QStringLiteral(" - ") + aciklama;
        },
        QStringLiteral("EFKODU"));
}

void Tfrmhizlisayim::FormShow()
{
    TFrm_DataModule* dm = Frm_DataModule;
    TFrm_DataModule::ensureOpen(dm->Tbl_Raf);
    fillCombo(
        cb_raf, dm->Tbl_Raf, [](DataSet* ds) { return ds->fieldByName(QStringLiteral("RAF")).asString(); },
        QStringLiteral("RAF"));
    TFrm_DataModule::ensureOpen(dm->Tbl_Tanimlar);
    // Replaces the constructor's starting rate when the settings table has a row and the rate is
    // not NULL. Rescaling to 0 decimals makes the units the whole number itself: 18.00 is 1800
    // units at scale 2 and 18 at scale 0.
    const auto kdv = dm->Tbl_Tanimlar->fieldByName(QStringLiteral("VARSAYILAN_KDV"));
    // The card keeps a whole-number rate.
    if (dm->Tbl_Tanimlar->recNo() >= 0 && !kdv.isNull())
        ed_kdv->setText(QString::number(kdv.asNumeric().rescaled(0).units()));
    ed_barkod->setFocus();
}

// Prepares the window for the next product. The tax rate is deliberately not in the lists below,
// so a typed rate carries over from one product to the next.
void Tfrmhizlisayim::temizle()
{
    for (QLineEdit* e : {ed_barkod, ed_urun_kodu, ed_urun_adi, ed_model, ed_notlar, ed_goz})
        e->clear();
    // Index 0 is the blank entry that fillCombo adds; a box not filled yet has no entries and gets
    // -1.
    cb_raf->setCurrentIndex(cb_raf->count() > 0 ? 0 : -1);
    cb_birim->setCurrentIndex(cb_birim->count() > 0 ? 0 : -1);
    for (QLineEdit* e : {ed_alis_fiyat, ed_satis_fiyat, ed_minimum})
        e->setText(QStringLiteral("0"));
    ed_miktar->setText(QStringLiteral("1"));
    ed_barkod->setFocus();
}

void Tfrmhizlisayim::bt_kaydetClick()
{
    // The trimmed text is used for the search, the card and the second search alike, so all three
    // see the same key.
    const QString barkod = ed_barkod->text().trimmed();
    // An empty box would match every product and make a card no scan finds.
    if (barkod.isEmpty()) {
        dialogs().warning(QStringLiteral("Ürün eklemek için Barkod Kodu giriniz."), kUyari);
        ed_barkod->setFocus();
        return;
    }
    // One numeric field with its outcome: no value for unreadable text, a null QVariant for an
    // empty editor, otherwise a Numeric. The column is null for the quantity, which belongs to the
    // document line and not to the card.
    struct Sayi {
        QLineEdit* editor;
        const char* column;
        std::optional<QVariant> value;
    };
    // The quantity has to stay first, because the line is later built from sayilar[0].
    Sayi sayilar[] = {{ed_miktar, nullptr, decimalValue(ed_miktar)},
                      {ed_minimum, "MINIMUM", decimalValue(ed_minimum)},
                      {ed_alis_fiyat, "ALIS_FIYAT", decimalValue(ed_alis_fiyat)},
                      {ed_satis_fiyat, "SATIS_FIYAT", decimalValue(ed_satis_fiyat)}};
    // All four numbers are checked before the database is touched, so a bad entry leaves no
    // half-made card. The focus goes to the first field at fault.
    for (const Sayi& s : sayilar) {
        // A quantity is needed for the line; the card's numbers may stay empty.
        if (!s.value || (s.editor == ed_miktar && s.value->isNull())) {
            dialogs().warning(QStringLiteral("Geçerli bir sayı giriniz."), kUyari);
            s.editor->setFocus();
            return;
        }
    }

    // A hit means the product has a card already. The typed fields are kept, so the user can
    // correct the barcode and save again.
    if (qv::stock::Barkod_Ara(*Tbl_Urun, barkod)) {
        Tbl_Urun->close();
        dialogs().warning(QStringLiteral("Bu ürün daha önce girildi!"), kUyari, qv::platform::MessageIcon::Warning);
        return;
    }

    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* kart = dm->Tbl_Stok_Kart;
    // The data set is shared through the data module, so it is closed and given its query again
    // before the insert.
    kart->close();
    kart->setSelectSql(QStringLiteral("Select * from stok "));
    kart->open();
    kart->insert();
    kart->fieldByName(QStringLiteral("BARKOD")).setValue(barkod);
    kart->fieldByName(QStringLiteral("STOK_KODU")).setValue(textValue(ed_urun_kodu->text()));
    kart->fieldByName(QStringLiteral("STOK_ADI")).setValue(textValue(ed_urun_adi->text()));
    kart->fieldByName(QStringLiteral("BIRIM")).setValue(cb_birim->currentData());
    kart->fieldByName(QStringLiteral("MODEL")).setValue(textValue(ed_model->text()));
    kart->fieldByName(QStringLiteral("MARKA")).setValue(textValue(ed_marka->text()));
    // Skips the quantity, which has no column. Dereferencing the value is valid because the loop
    // above returned on a missing one; an empty field passes on its null and is stored as NULL.
    for (const Sayi& s : sayilar)
        if (s.column)
            kart->fieldByName(QString::fromLatin1(s.column)).setValue(*s.value);
    kart->fieldByName(QStringLiteral("RAF")).setValue(cb_raf->currentData());
    kart->fieldByName(QStringLiteral("GOZ")).setValue(textValue(ed_goz->text()));
    // As the card saves it: no rate is a rate of 0.
    kart->fieldByName(QStringLiteral("KDV")).setValue(ed_kdv->text().trimmed().isEmpty() ? 0 : ed_kdv->text().toInt());
    kart->fieldByName(QStringLiteral("NOTLAR")).setValue(textValue(ed_notlar->text()));
    // Has to come before the commit, as an unposted row would not be part of it.
    kart->post();
    // The card is permanent now, whatever becomes of the document.
    dm->Tr_Edit1->commitRetaining();
    kart->close();

    // Tbl_Urun reads in Tr_List, a different transaction from the one just committed, so this
    // search could not find the card any earlier. If it fails, the card stays but no line is added
    // and the fields are not cleared.
    if (!qv::stock::Barkod_Ara(*Tbl_Urun, barkod)) {
        dialogs().warning(QStringLiteral("Bu ürün Bulunamadı!"), kUyari, qv::platform::MessageIcon::Warning);
        return;
    }
    // Tbl_Urun must still be open on the found row here, so it is closed only after the line is
    // made. The quantity cannot be null, since the check above refuses an empty one.
    qv::stock::Urun_Satiri_Ekle(Form_Giris, *Tbl_Urun, sayilar[0].value->value<Numeric>(), false);
    temizle();
    Tbl_Urun->close();
}

void Tfrmhizlisayim::bt_kapatClick()
{
    close();
}

void Tfrmhizlisayim::bt_otomatikClick()
{
    // Replaces whatever barcode was typed and moves on to the next field to fill.
    ed_barkod->setText(Otomatik_Barkod());
    ed_urun_kodu->setFocus();
}

QString Tfrmhizlisayim::labelPath()
{
    return qv::platform::resolvePath(QStringLiteral("Rapor\\Barkod\\hizlibarkod.fr3"));
}

std::optional<QString> Tfrmhizlisayim::frxReport1GetValue(const QString& name) const
{
    // Names are compared without regard to case, and each gives the raw editor text, unsaved and
    // untrimmed. Since a successful save clears the editors, the label of a product has to be
    // printed before it is saved.
    const std::pair<const char*, const QLineEdit*> variables[] = {
        {"barkod", ed_barkod},       {"urunkodu", ed_urun_kodu},       {"urunadi", ed_urun_adi},
        {"miktari", ed_miktar},      {"model", ed_model},              {"marka", ed_marka},
        {"alisfiyati", ed_alis_fiyat}, {"satisfiyati", ed_satis_fiyat}, {"aciklama", ed_notlar}};
    for (const auto& [variable, e] : variables)
        if (name.compare(QLatin1String(variable), Qt::CaseInsensitive) == 0)
            return e->text();
    return std::nullopt;
}

void Tfrmhizlisayim::bt_yazdirClick()
{
    // The template is read anew for each print, so a file changed in the meantime takes effect. If
    // loading fails, the message is shown and no report is opened.
    try {
        frxReport1->load(labelPath());
    } catch (const qv::report::ReportError& e) {
        dialogs().error(e.message(), kUyari);
        return;
    }
    TFrm_DataModule_Rapor::showReport(*frxReport1, this);
}

void Tfrmhizlisayim::bt_tasarlaClick()
{
    // Without the report data module there is no designer to open, and the button does nothing.
    if (Frm_DataModule_Rapor)
        Frm_DataModule_Rapor->designReport(labelPath(), this);
}

void Hizli_Urun_Ekle_Ac(int formGiris)
{
    // No owner: the window stands on its own; freed here once closed.
    std::unique_ptr<Tfrmhizlisayim> window = std::make_unique<Tfrmhizlisayim>(nullptr);
    // Set after construction, which does not need it, and before the modal run, during which a
    // save reads it. The unique_ptr frees the window, so it must not be given delete-on-close as
    // well.
    window->Form_Giris = formGiris;
    qv::platform::runModal(*window);
}
