/*
 * Joins report templates to the program's data: callers bind datasets or a memory table to named
 * slots, load a template, then show it in a preview or open it in the designer. While a report is
 * laid out, the resolver set in the constructor sends variable names to frxReport1GetValue, which
 * looks first at the criteria of the open report windows and then at the amount of the current
 * document. The slots and the loaded template live in the one shared report object, so a caller
 * binds and loads before it shows. Template errors end in a message box and a false result.
 */
#include "shell/datamodule_rapor.h"

#include "data/dataset.h"
#include "data/numeric.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/modal.h"
#include "report/datasource.h"
#include "report/designer.h"
#include "report/preview.h"
#include "report/report.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/tutaryazi.h"

#include <QApplication>

#include <stdexcept>

using qv::data::DataSet;
using qv::data::Numeric;

namespace {

const QString kUyari = QStringLiteral("Uyarı");

// Folds A to Z only, so "BITIS_TARIHI" becomes "bitis_tarihi" whatever the language, and a letter
// such as İ stays as it is. The names it is compared with must therefore be written in lower case.
QString asciiLower(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}

// The amount of the current row, whatever its state; a closed dataset, an
// empty one or a NULL reads as 0.
Numeric amountOf(DataSet* ds, const QString& field)
{
    // A column the dataset lacks also counts as 0, since fieldIndex is then negative.
    if (!ds || !ds->isActive() || ds->fieldIndex(field) < 0)
        return Numeric();
    const QVariant v = ds->value(field);
    if (!v.isValid() || v.isNull())
        return Numeric();
    if (v.userType() == qMetaTypeId<Numeric>())
        return v.value<Numeric>();
    // Floating-point columns are taken at six decimals, so that the wording works on a decimal
    // amount.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Numeric::fromDouble(v.toDouble(), 6);
    return Numeric::fromInteger(v.toLongLong());
}

QWidget* dialogParent(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}

} // namespace

// A template refers to its data by these names, so renaming one breaks the templates that use it.
const QStringList TFrm_DataModule_Rapor::kSlots = {
    QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"),    QStringLiteral("R4"),    QStringLiteral("R5"),
    QStringLiteral("R6"), QStringLiteral("F1"), QStringLiteral("Fr_FU"), QStringLiteral("Fr_FT"),
};

// Feeds the designer's list alone; frxReport1GetValue does not consult it, so a new variable has
// to be added in both places.
const QStringList TFrm_DataModule_Rapor::kVariables = {
    QStringLiteral("Baslangic_Tarihi"),  QStringLiteral("Bitis_Tarihi"),       QStringLiteral("Sayfa_Atla"),
    QStringLiteral("DBaslangic_Tarihi"), QStringLiteral("DBitis_Tarihi"),      QStringLiteral("Fatura_Yazi"),
    QStringLiteral("Fatura_Yazi_DVZ"),   QStringLiteral("Fatura_Yazi_Doviz"),  QStringLiteral("Fis_Yazi"),
    QStringLiteral("Fis_Yazi_DVZ"),      QStringLiteral("Fis_Yazi_Doviz"),     QStringLiteral("Siparis_Yazi"),
    QStringLiteral("Siparis_Yazi_DVZ"),  QStringLiteral("Siparis_Yazi_Doviz"), QStringLiteral("Bordro_Yazi"),
    QStringLiteral("Bordro_Yazi_DVZ"),   QStringLiteral("Bordro_Yazi_Doviz"),  QStringLiteral("Cs_Yazi"),
    QStringLiteral("Cs_Yazi_DVZ"),       QStringLiteral("Cs_Yazi_Doviz"),      QStringLiteral("Belge_Yazi"),
    QStringLiteral("Belge_Yazi_DVZ"),    QStringLiteral("Belge_Yazi_Doviz"),   QStringLiteral("Kasa_Yazi"),
    QStringLiteral("Kasa_Yazi_DVZ"),     QStringLiteral("Kasa_Yazi_Doviz"),
};

TFrm_DataModule_Rapor::TFrm_DataModule_Rapor(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Frm_DataModule_Rapor"));
    frxReport1 = new qv::report::Report;
    // The resolver captures the module, which is sound because the destructor deletes the report
    // along with it.
    frxReport1->setVariableResolver([this](const QString& name) { return frxReport1GetValue(name); });

    Tbl_FaturaStok = new qv::report::MemoryTable(this);
    Tbl_FaturaStok->setObjectName(QStringLiteral("Tbl_FaturaStok"));
    for (const char* f : {"STOK_ID",     "MIKTAR",         "FIYAT",    "ISKONTO_ORANI", "ISK_TUTAR",    "ALT_ISK",
                          "ALT_ISK_TUTAR", "KDV_ORANI",    "TUTAR",    "KDV_TUTARI",    "INDIRIM_TUTARI", "MATRAH",
                          "KDVLI_MATRAH", "SATIR_FIYAT",   "SATIR_TUTAR", "NET_FIYAT",  "ACIKLAMA",     "STOK_KODU",
                          "BARKOD",      "BIRIM",          "OZELKOD1", "OZELKOD2",      "OZELKOD3",     "NOTLAR",
                          "MARKA",       "MODEL",          "URETICI_KODU", "URETICI",   "STOK_TIPI",    "STOK_ADI"})
        Tbl_FaturaStok->addField(QString::fromLatin1(f));

    m_tek.tut(this);
}

TFrm_DataModule_Rapor::~TFrm_DataModule_Rapor()
{
    // The report was created without a parent, so unlike Tbl_FaturaStok it is not deleted by
    // QObject.
    delete frxReport1;
}

void TFrm_DataModule_Rapor::bindSlot(const QString& slot, DataSet* dataSet)
{
    frxReport1->bind(slot, dataSet);
}

void TFrm_DataModule_Rapor::bindSlot(const QString& slot, qv::report::MemoryTable* table)
{
    frxReport1->bind(slot, table);
}

void TFrm_DataModule_Rapor::bindCompany()
{
    // Without the company module "F1" keeps whatever it was bound to before.
    if (Frm_DataModule_Firma)
        bindSlot(QStringLiteral("F1"), Frm_DataModule_Firma->Tbl_Firmalar);
}

std::optional<QString> TFrm_DataModule_Rapor::frxReport1GetValue(const QString& name) const
{
    const QString n = asciiLower(name);
    std::optional<QString> answer;

    // The report windows' criteria, in order: the last open one answers.
    for (int w = Cari_Rapor; w <= KZRapor; ++w) {
        // Later windows overwrite earlier ones: with Stok_Rapor (1) and Fis_Rapor (4) both open,
        // the text of 4 remains. The loop ends at KZRapor, so BaBs_Liste and Yonetim_Rapor are not
        // asked.
        const RaporKriter& k = Rapor_Kriterleri[size_t(w)];
        if (n == QStringLiteral("baslangic_tarihi") && k.ftarih)
            answer = k.ftarih();
        else if (n == QStringLiteral("bitis_tarihi") && k.etarih)
            answer = k.etarih();
        else if (n == QStringLiteral("sayfa_atla") && k.sayfa_atla)
            answer = k.sayfa_atla();
    }
    // This window has names of its own, so having it open does not replace the dates of another
    // report.
    const RaporKriter& babs = Rapor_Kriterleri[BaBs_Liste];
    if (n == QStringLiteral("dbaslangic_tarihi") && babs.ftarih)
        answer = babs.ftarih();
    else if (n == QStringLiteral("dbitis_tarihi") && babs.etarih)
        answer = babs.etarih();
    // An empty text from a window is still an answer; only a name nobody answered goes on to the
    // amounts.
    if (answer)
        return answer;

    // Amounts in words of the current document: NAME (Turkish with lira and
    // kuruş), NAME_DVZ (Turkish without units), NAME_Doviz (English).
    static const struct {
        const char* prefix;
        // A pointer to member, not to a dataset: the table is static, while the datasets are
        // created later and belong to whichever module Frm_DataModule points to at the call.
        DataSet* TFrm_DataModule::*dataSet;
        const char* field;
    } amounts[] = {
        {"fatura_yazi", &TFrm_DataModule::Tbl_Fatura, "GENEL_TOPLAM"},
        {"fis_yazi", &TFrm_DataModule::Tbl_Fis, "GENEL_TOPLAM"},
        {"siparis_yazi", &TFrm_DataModule::Tbl_Siparis, "GENEL_TOPLAM"},
        {"bordro_yazi", &TFrm_DataModule::Tbl_Cs_Bordro, "TUTAR"},
        {"cs_yazi", &TFrm_DataModule::Tbl_Cs_Bordro_Satir, "TUTAR"},
        {"belge_yazi", &TFrm_DataModule::Tbl_Cari_Fis, "TUTAR"},
        {"kasa_yazi", &TFrm_DataModule::Tbl_Kasa_Fis, "TUTAR"},
    };
    for (const auto& a : amounts) {
        const QString prefix = QString::fromLatin1(a.prefix);
        if (!n.startsWith(prefix))
            continue;
        // For "fatura_yazi_dvz" the prefix "fatura_yazi" leaves "_dvz". Any other remainder, as in
        // "fatura_yazisi", is not one of these variables and the search goes on.
        const QString suffix = n.mid(prefix.size());
        if (!suffix.isEmpty() && suffix != QStringLiteral("_dvz") && suffix != QStringLiteral("_doviz"))
            continue;
        // With no company module or no open document the amount is 0, so the variable prints zero
        // in words and does not count as unknown.
        const Numeric amount = amountOf(Frm_DataModule ? Frm_DataModule->*a.dataSet : nullptr, QString::fromLatin1(a.field));
        if (suffix.isEmpty())
            return Tutar_Yazi(0, amount);
        if (suffix == QStringLiteral("_dvz"))
            return Tutar_Yazi_Doviz(0, amount);
        return Tutar_Yazi_En(2, amount);
    }
    return std::nullopt;
}

bool TFrm_DataModule_Rapor::loadReport(const QString& path)
{
    try {
        frxReport1->load(path);
        return true;
    } catch (const qv::report::ReportError& e) {
        qv::platform::dialogs().error(e.message(), kUyari);
        return false;
    }
}

bool TFrm_DataModule_Rapor::showReport(QWidget* parent, bool* cutShort)
{
    // Only this overload falls back to the active window; the static one passes its parent on as
    // given.
    return showReport(*frxReport1, dialogParent(parent), cutShort);
}

bool TFrm_DataModule_Rapor::showReport(qv::report::Report& report, QWidget* parent, bool* cutShort)
{
    // Cleared first, so that a layout that fails before any preview reports false here.
    if (cutShort)
        *cutShort = false;
    if (Frm_DataModule) {
        // Copied in at each show, so a change to the decimals in the settings reaches the next
        // preview.
        report.setNamedFormat(QStringLiteral("para_ondalik_format"), Frm_DataModule->para_ondalik_format->displayFormat());
        report.setNamedFormat(QStringLiteral("miktar_ondalik_format"),
                              Frm_DataModule->miktar_ondalik_format->displayFormat());
    }
    // The preview shows the first page as soon as it is laid out and lays
    // the rest out while it is open.
    std::unique_ptr<qv::report::PageLayout> layout;
    try {
        layout = report.startLayout();
        // Page 0 is laid out before the dialog exists, so an error on it gives a message and no
        // empty preview.
        layout->layOutTo(0);
    } catch (const qv::report::ReportError& e) {
        qv::platform::dialogs().error(e.message(), kUyari);
        return false;
    } catch (const std::overflow_error& e) {
        qv::platform::dialogs().error(QString::fromUtf8(e.what()), kUyari);
        return false;
    }
    auto* preview = new qv::report::PreviewDialog(std::move(layout), parent);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // Read when the dialog finishes, as WA_DeleteOnClose may have destroyed it by the time
    // runModal returns. The caller's flag has to stay alive until then, which it does because
    // runModal blocks.
    if (cutShort)
        QObject::connect(preview, &QDialog::finished, preview,
                         [preview, cutShort] { *cutShort = !preview->layoutFinished(); });
    qv::platform::runModal(*preview);
    return true;
}

void TFrm_DataModule_Rapor::designReport(const QString& path, QWidget* parent)
{
    // The designer reads the slots the caller bound and previews with them
    // through the same path as "Yazdır".
    auto* designer = new qv::report::TemplateDesigner(path, frxReport1, dialogParent(parent));
    designer->setAttribute(Qt::WA_DeleteOnClose);
    if (!designer->isUsable()) {
        // A designer that is never shown is never closed, so WA_DeleteOnClose would not free it.
        delete designer;
        return;
    }
    designer->setVariableNames(kVariables);
    designer->setPreviewHandler([](qv::report::Report& report, QWidget* owner) { showReport(report, owner); });
    qv::platform::runModal(*designer);
}
