/*
 * Shows the accounts that SP_BABS gives for a period, a threshold and one of two kinds, with
 * footer totals, printing and export. The constructor does nearly all the wiring: it hands the
 * base class the statement in parts, with a lambda that reads the criteria fields when it is
 * called and binds them as parameters. The query button goes through cxButton1Click, which checks
 * the criteria before the base's Sorgula runs, while printing binds the rows already in the list.
 * The two dates are also published in the global Rapor_Kriterleri, which is emptied when the
 * window closes or is destroyed.
 */
#include "reports/babs_liste.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "platform/application.h"
#include "platform/numberfield.h"
#include "platform/displayformat.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/datamodule_rapor.h"
#include "shell/mainform.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using qv::data::Numeric;

namespace {

// The formatter takes the unscaled integer and the scale apart: 5000.00 at scale 2 goes in as
// 500000 and 2.
QString tutarMetni(const Numeric& n)
{
    return Frm_DataModule->para_ondalik_format->format(n.units(), n.scale());
}

// The scale is left out, so this fits whole numbers at scale 0 only: a count of 12 gives "12", but
// 12.50 at scale 2 would give "1250".
QString sayiMetni(const Numeric& n)
{
    return QString::number(n.units());
}

} // namespace

// Frm_DataModule is read in the base initializer already, so the data module must exist before
// this window is built.
TFrm_BaBs_Liste::TFrm_BaBs_Liste(QWidget* parent)
    : ListeDiyalogu(parent, Frm_DataModule->Tbl_BaBs,
                    {QString(), 0, QStringLiteral("BABS Raporu"), {}, QStringLiteral("CARI_ID"), false})
    , m_tek(Frm_BaBs_Liste, this)
{
    setObjectName(QStringLiteral("Frm_BaBs_Liste"));
    setWindowTitle(QStringLiteral("BABS Raporu"));

    rb_ba = new QRadioButton(QStringLiteral("Ba Raporu"), this);
    rb_ba->setObjectName(QStringLiteral("rb_ba"));
    rb_bs = new QRadioButton(QStringLiteral("Bs Raporu"), this);
    rb_bs->setObjectName(QStringLiteral("rb_bs"));
    rb_ba->setChecked(true);
    auto* tur = new QGroupBox(QStringLiteral("BaBs Türü"), this);
    // Adding the buttons to this layout makes the group box their parent, and radio buttons under
    // one parent exclude each other. With rb_ba checked above, BABS() gives "A" from the start.
    auto* turDuzeni = new QHBoxLayout(tur);
    turDuzeni->addWidget(rb_ba);
    turDuzeni->addWidget(rb_bs);
    Sorgu_ftarih = qv::platform::optionalDateEdit(this, "Sorgu_ftarih");
    Sorgu_etarih = qv::platform::optionalDateEdit(this, "Sorgu_etarih");
    Sorgu_deger = qv::platform::namedLineEdit(this, "Sorgu_deger", 20);
    qv::platform::setNumberField(Sorgu_deger, false);
    Sorgu_deger->setAlignment(Qt::AlignRight);
    // Leaving the field rewrites a readable amount at scale 2, so "5000" reaches the formatter as
    // 500000 units; other text stays as typed. setText does not emit editingFinished, so this does
    // not call itself again.
    connect(Sorgu_deger, &QLineEdit::editingFinished, this, [this] {
        if (const auto n = DEGER())
            Sorgu_deger->setText(tutarMetni(n->rescaled(2)));
    });

    // Missing criteria are caught before the query; the procedure itself
    // gives nothing for them too.
    degerliKaynak([this] {
        // The values must keep the order of the four marks: start date, end date, threshold, kind.
        // The threshold is sent as the parsed number's own text, not as the field shows it, and as
        // a null when nothing could be parsed.
        const auto deger = DEGER();
        return std::pair{QStringLiteral("from SP_BABS(?, ?, ?, ?)"),
                         QVariantList{qv::platform::optionalDate(Sorgu_ftarih),
                                      qv::platform::optionalDate(Sorgu_etarih),
                                      deger ? QVariant(deger->toString()) : QVariant(), BABS()}};
    });
    // CARI_ID at the end of the order settles ties, so accounts with the same title keep a fixed
    // order from one query to the next.
    setSorgu(QStringLiteral("CARI_ID, KODU, UNVANI, VERGI_DAIRESI, VERGI_NO, SAYI, TOPLAM"), QString(),
             [] { return QStringLiteral(" order by UNVANI collate pxw_turk, CARI_ID"); });
    toplamlarSorgudan();

    auto* model = new qv::data::DataSetModel(liste(), this);
    // Four of the seven selected columns are shown. The others stay in the dataset, which yazdir
    // binds whole to the report, so a column missing here is still in use as report data.
    model->setColumns({
        {QStringLiteral("UNVANI"), QStringLiteral("Adı/Ünvanı")},
        {QStringLiteral("VERGI_NO"), QStringLiteral("Vergi No")},
        {QStringLiteral("SAYI"), QStringLiteral("Belge")},
        {QStringLiteral("TOPLAM"), QStringLiteral("Matrah"), Frm_DataModule->para_ondalik_format},
    });
    setModel(model);
    ed_filtre = filtreKutusu("ed_filtre");

    lbl_kayit_sayisi = altEtiket("lbl_kayit_sayisi");
    lbl_sayi_toplam = altEtiket("lbl_sayi_toplam");
    lbl_matrah_toplam = altEtiket("lbl_matrah_toplam");
    // The record count and the document sum are written as whole numbers; the amount needs its
    // scale and so takes tutarMetni.
    kayitSayisi(lbl_kayit_sayisi, sayiMetni);
    toplam(QStringLiteral("SAYI"), QStringLiteral("SAYI"), lbl_sayi_toplam, sayiMetni);
    toplam(QStringLiteral("TOPLAM"), QStringLiteral("TOPLAM"), lbl_matrah_toplam, tutarMetni);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton1 = button("cxButton1", QStringLiteral("Sorgula"));
    cxButton2 = button("cxButton2", QStringLiteral("Yazdır"));
    cxButton3 = button("cxButton3", QStringLiteral("Çıktı\nTasarla"));
    cxButton4 = button("cxButton4", QStringLiteral("Excel'e\n&Aktar"));
    cxButton5 = button("cxButton5", QStringLiteral("KAPAT"));
    sorguDugmesi(cxButton1);
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_BaBs_Liste::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_BaBs_Liste::cxButton2Click);
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_BaBs_Liste::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, [this] { Excel_Aktar(); });
    connect(cxButton5, &QPushButton::clicked, this, &QWidget::close);

    auto* kriterler = new QGridLayout;
    kriterler->addWidget(tur, 0, 0, 1, 2);
    kriterYeri(kriterler, 1, 0, QStringLiteral("Tarihi Aralığı"), Sorgu_ftarih, Sorgu_etarih);
    kriterYeri(kriterler, 2, 0, QStringLiteral("Değer >="), Sorgu_deger);
    listeDuzeni({}, kriterler, {cxButton1}, {lbl_kayit_sayisi, lbl_sayi_toplam, lbl_matrah_toplam},
                dugmeSatiri({cxButton2, cxButton3, cxButton4}, cxButton5));

    // These lambdas hold this and read its date fields when called, so the entry must not outlive
    // the window.
    Rapor_Kriterleri[BaBs_Liste] = {[this] { return qv::platform::optionalDateText(Sorgu_ftarih); },
                                    [this] { return qv::platform::optionalDateText(Sorgu_etarih); }, {}};
}

TFrm_BaBs_Liste::~TFrm_BaBs_Liste()
{
    // Covers a window destroyed without FormClose having run; after FormClose the entry is already
    // empty.
    Rapor_Kriterleri[BaBs_Liste] = {};
}

QString TFrm_BaBs_Liste::BABS() const
{
    if (rb_ba->isChecked())
        return QStringLiteral("A");
    if (rb_bs->isChecked())
        return QStringLiteral("S");
    return {};
}

// The text is parsed anew at each call, so the reformatting and the query read the field by the
// same rule.
std::optional<Numeric> TFrm_BaBs_Liste::DEGER() const
{
    return Numeric::typed(Sorgu_deger->text(), false);
}

void TFrm_BaBs_Liste::cxButton1Click()
{
    using qv::platform::optionalDate;
    // A missing criterion ends the click without a message and leaves the list as it was. A
    // threshold of spaces alone counts as missing.
    if (!optionalDate(Sorgu_ftarih).isValid() || !optionalDate(Sorgu_etarih).isValid() || BABS().isEmpty()
        || Sorgu_deger->text().trimmed().isEmpty())
        return;
    try {
        // Called for its check alone, the result is dropped: an Abort for the typed text stops
        // here instead of leaving the click handler, and no query runs.
        qv::data::numberOf(Sorgu_deger);
    } catch (const qv::platform::Abort&) {
        return;
    }
    Sorgula();
}

void TFrm_BaBs_Liste::yazdir(bool tasarla)
{
    TFrm_DataModule_Rapor* r = Frm_DataModule_Rapor;
    // The rows as last queried: the criteria typed since then change nothing.
    r->bindSlot(QStringLiteral("R1"), liste());
    // Rows and company data are bound before the branch, so the designer and the printed report
    // work on the same data.
    r->bindCompany();
    const QString sablon = qv::platform::resolvePath(QStringLiteral("Rapor\\FormBaBs.fr3"));
    if (tasarla)
        r->designReport(sablon, this);
    else if (r->loadReport(sablon))
        r->showReport(this);
}

void TFrm_BaBs_Liste::cxButton2Click()
{
    yazdir(false);
}

void TFrm_BaBs_Liste::cxButton3Click()
{
    yazdir(true);
}

void TFrm_BaBs_Liste::FormClose()
{
    // The list's rows are closed by the base; its dates answer no more.
    ListeDiyalogu::FormClose();
    Rapor_Kriterleri[BaBs_Liste] = {};
}

void BaBs_Liste_Ac()
{
    // The pointer passed here is the one m_tek receives in the constructor, so opener and window
    // go by the same variable.
    qv::ui::tekModalAc<TFrm_BaBs_Liste>(Frm_BaBs_Liste, Frm_Ana_Form);
}
