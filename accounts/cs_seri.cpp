/*
 * Makes a series of cards out of the one current in Tbl_Cs_Kart. bt_olusturClick() proposes due
 * dates and amounts in a grid that the user can correct, and bt_kaydetClick() reads the grid back,
 * checks it whole and copies the card once per row. The grid is the sole list of what will be
 * made; the dates themselves come from csSeriVadeleri(), which touches neither window nor data.
 * Cs_Seri_Ac() runs the window and reports whether the series was made.
 */
#include "accounts/cs_seri.h"

#include "accounts/cs_kart.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/modal.h"
#include "platform/numberfield.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/numbering.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::data::Numeric;

namespace qv::accounts {

QList<QDate> csSeriVadeleri(const QDate& model, int adet, int herAyin, int vadeAralik)
{
    QList<QDate> out;
    // A model without a due date gives no dates, so the grid stays empty and saving stops before
    // it writes.
    if (!model.isValid())
        return out;
    QDate onceki = model;
    int yil = model.year();
    int ay = model.month();
    for (int i = 1; i <= adet; ++i) {
        QDate vade;
        if (herAyin > 0) {
            // The month moves on before it is used, so the first paper falls in the month after
            // the model's. From a model in November the months run 12, then 13, which becomes 1 of
            // the next year.
            if (++ay > 12) {
                ay = 1;
                ++yil;
            }
            const int gunler = QDate(yil, ay, 1).daysInMonth();
            // The day is taken from herAyin afresh each month, not from the date before, so a
            // short month does not shorten later ones: with 31 and a January model the days are 28
            // (29 in a leap year), 31 and 30.
            vade = QDate(yil, ay, herAyin <= gunler ? herAyin : gunler);
        } else if (herAyin == 0) {
            // Counts from the previous paper, so an interval of 30 puts the papers 30, 60 and 90
            // days after the model.
            vade = onceki.addDays(vadeAralik);
        } else {
            vade = onceki;
        }
        out.append(vade);
        onceki = vade;
    }
    return out;
}

} // namespace qv::accounts

namespace {

// The decimals at which cell texts are parsed and totalled: 1250,5 is held as 12505000 units.
constexpr int kTutarOlcek = 4;

QString tutarMetni(const Numeric& n)
{
    return qv::platform::formatScaled(n.units(), n.scale(), 2);
}

// A spin box whose 0 reads as empty, as the window's numbers start.
QSpinBox* sayiKutusu(QWidget* ust, const char* ad, int alt, int ust_, int deger)
{
    auto* s = new QSpinBox(ust);
    s->setObjectName(QString::fromLatin1(ad));
    // The range comes before the value, because QSpinBox clamps a value to the range it has at
    // that moment.
    s->setRange(alt, ust_);
    // QSpinBox shows this text in place of its minimum, so it can stand for 0 only where 0 is the
    // minimum.
    s->setSpecialValueText(alt == 0 ? QStringLiteral(" ") : QString());
    s->setValue(deger);
    return s;
}

} // namespace

TFrm_Cs_Seri::TFrm_Cs_Seri(QWidget* parent)
    : ButonlaKapanan(parent)
    , m_tek(Frm_Cs_Seri, this)
{
    setObjectName(QStringLiteral("Frm_Cs_Seri"));
    setWindowTitle(QStringLiteral("Seri Çek/Senet Oluşturma"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* giris = new QGroupBox(QStringLiteral("SERİ ÇEK/SENET GİRİŞİ"), this);
    auto* form = new QFormLayout(giris);
    TAKSIT_ADET = sayiKutusu(giris, "TAKSIT_ADET", 0, 999, 0);
    HER_AYIN = sayiKutusu(giris, "HER_AYIN", -1, 31, 0);
    // -1 keeps the date; 0 is the empty start, which steps by the interval.
    HER_AYIN->setSpecialValueText(QString());
    VADE_ARALIK = sayiKutusu(giris, "VADE_ARALIK", 0, 3650, 30);
    form->addRow(QStringLiteral("Çek/Senet Adet"), TAKSIT_ADET);
    form->addRow(QStringLiteral("Her Ayın"), HER_AYIN);
    form->addRow(QStringLiteral("Vade Aralığı"), VADE_ARALIK);
    bt_olustur = qv::platform::namedButton(this, "bt_olustur", QStringLiteral("Çek/Senet &Oluştur >>"));
    connect(bt_olustur, &QPushButton::clicked, this, &TFrm_Cs_Seri::bt_olusturClick);

    cxGrid1 = new QTableWidget(0, 2, this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setHorizontalHeaderLabels({QStringLiteral("Vade Tarihi"), QStringLiteral("Tutar")});
    cxGrid1->setItemDelegateForColumn(1, new qv::platform::NumberCellDelegate(cxGrid1, false));
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    // Keeps the total in step with hand edits of the grid.
    connect(cxGrid1, &QTableWidget::itemChanged, this, [this] { altToplam(); });
    lbl_adet = new QLabel(this);
    lbl_adet->setObjectName(QStringLiteral("lbl_adet"));
    lbl_toplam = new QLabel(this);
    lbl_toplam->setObjectName(QStringLiteral("lbl_toplam"));
    lbl_toplam->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QLayout* dugmeler = kaydetIptal(bt_kaydet, bt_iptal, [this] { bt_kaydetClick(); }, [this] { bt_iptalClick(); },
                                    QStringLiteral("Kayedet"));
    auto* sol = new QVBoxLayout;
    sol->addWidget(giris);
    sol->addWidget(bt_olustur);
    sol->addStretch();
    auto* sag = new QVBoxLayout;
    sag->addWidget(cxGrid1, 1);
    auto* alt = new QHBoxLayout;
    alt->addWidget(lbl_adet);
    alt->addStretch();
    alt->addWidget(lbl_toplam);
    sag->addLayout(alt);
    auto* orta = new QHBoxLayout;
    orta->addLayout(sol);
    orta->addLayout(sag, 1);
    govde(orta, dugmeler);
    resize(640, 420);
    altToplam();
}

TFrm_Cs_Seri::~TFrm_Cs_Seri() = default;

// Builds the list anew from the card's current due date and amount, so corrections made in the
// grid are lost when it is pressed again.
void TFrm_Cs_Seri::bt_olusturClick()
{
    if (TAKSIT_ADET->value() < 1) {
        qv::platform::dialogs().warning(QStringLiteral("Çek/Senet adedi giriniz."), QStringLiteral("Uyarı"));
        TAKSIT_ADET->setFocus();
        return;
    }
    DataSet* kart = Frm_DataModule->Tbl_Cs_Kart;
    const QDate model = kart->fieldByName(QStringLiteral("VADE")).value().toDate();
    const qv::data::Field tutarAlani = kart->fieldByName(QStringLiteral("TUTAR"));
    const Numeric tutar = tutarAlani.isNull() ? Numeric() : tutarAlani.asNumeric();
    // Without this each setItem() would fire itemChanged and total a half-filled grid. The total
    // is taken once at the end instead; it writes to labels, which are not blocked.
    const QSignalBlocker sessiz(cxGrid1);
    cxGrid1->setRowCount(0);
    for (const QDate& vade :
         qv::accounts::csSeriVadeleri(model, TAKSIT_ADET->value(), HER_AYIN->value(), VADE_ARALIK->value())) {
        const int satir = cxGrid1->rowCount();
        cxGrid1->insertRow(satir);
        cxGrid1->setItem(satir, 0, new QTableWidgetItem(qv::platform::formatDate(vade)));
        auto* t = new QTableWidgetItem(tutarMetni(tutar));
        t->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cxGrid1->setItem(satir, 1, t);
    }
    altToplam();
}

// An amount that cannot be parsed is left out of the total, but its row still counts in lbl_adet.
// The refusal of such a row is left to bt_kaydetClick().
void TFrm_Cs_Seri::altToplam()
{
    Numeric toplam(0, kTutarOlcek);
    for (int i = 0; i < cxGrid1->rowCount(); ++i) {
        const QTableWidgetItem* t = cxGrid1->item(i, 1);
        if (const auto units = qv::platform::parseScaled(t ? t->text() : QString(), kTutarOlcek))
            toplam += Numeric(*units, kTutarOlcek);
    }
    lbl_adet->setText(QString::number(cxGrid1->rowCount()));
    lbl_toplam->setText(tutarMetni(toplam));
}

// Posts the model, checks the rows, adds the model to the payroll, then writes the copies one by
// one.
void TFrm_Cs_Seri::bt_kaydetClick()
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* kart = dm->Tbl_Cs_Kart;
    // The model must be posted first, since its ID is used for the payroll line and its record is
    // what gets copied.
    if (kart->isEditing())
        kart->post();
    // Saving without having made the list makes it now. If that is refused for lack of a count,
    // the grid is still empty and the window stays open.
    if (cxGrid1->rowCount() == 0)
        bt_olusturClick();
    if (cxGrid1->rowCount() == 0)
        return;

    // Every cell is read before anything is written: a cell that is no date
    // or amount stops the series whole.
    struct Kagit {
        QDate vade;
        Numeric tutar;
    };
    QList<Kagit> kagitlar;
    for (int i = 0; i < cxGrid1->rowCount(); ++i) {
        const QTableWidgetItem* v = cxGrid1->item(i, 0);
        const QTableWidgetItem* t = cxGrid1->item(i, 1);
        const QDate vade = qv::platform::parseDate(v ? v->text().trimmed() : QString());
        const auto units = qv::platform::parseScaled(t ? t->text().trimmed() : QString(), kTutarOlcek);
        if (!vade.isValid() || !units) {
            qv::platform::dialogs().warning(
                QStringLiteral("%1. satırın vade tarihi veya tutarı geçersiz.").arg(i + 1), QStringLiteral("Uyarı"));
            // Puts the user on the faulty cell; when both are wrong, the date comes first.
            cxGrid1->setCurrentCell(i, vade.isValid() ? 1 : 0);
            return;
        }
        kagitlar.append({vade, Numeric(*units, kTutarOlcek)});
    }

    Cs_Bordro_Satiri_Ekle(kart->value(QStringLiteral("ID")).toLongLong());
    // The counter is set to the model's number first and to each copy's number in the loop, so
    // that it holds the last number taken whenever Cs_Portfoy_No() is asked for another.
    Sayac_Yaz(dm->Tbl_Tanimlar, QStringLiteral("PORTFOYNO"), kart->value(QStringLiteral("PORTFOYNO")).toString());
    QString seri = kart->value(QStringLiteral("SERINO")).toString();
    for (const Kagit& k : kagitlar) {
        // The fields not set below carry over from the record copied, so a field that must differ
        // between papers has to be assigned here before the post.
        qv::data::insertCopy(*kart);
        kart->fieldByName(QStringLiteral("VADE")).setValue(k.vade);
        kart->fieldByName(QStringLiteral("TUTAR")).setValue(QVariant::fromValue(k.tutar));
        // An empty serial stays empty on every copy.
        seri = Sonraki_No(seri);
        kart->fieldByName(QStringLiteral("SERINO")).setValue(seri.isEmpty() ? QVariant() : QVariant(seri));
        const QString portfoy = Cs_Portfoy_No();
        kart->fieldByName(QStringLiteral("PORTFOYNO")).setValue(portfoy);
        Sayac_Yaz(dm->Tbl_Tanimlar, QStringLiteral("PORTFOYNO"), portfoy);
        kart->post();
        // Comes after the post, when the new card's ID can be read for its payroll line.
        Cs_Bordro_Satiri_Ekle(kart->value(QStringLiteral("ID")).toLongLong());
    }
    kart->refresh();
    // Set before kapat(), because Cs_Seri_Ac() reads the flag as the dialog finishes.
    m_kaydedildi = true;
    kapat();
}

void TFrm_Cs_Seri::bt_iptalClick()
{
    kapat();
}

bool Cs_Seri_Ac(QWidget* parent)
{
    if (Frm_Cs_Seri)
        return false;
    auto* w = new TFrm_Cs_Seri(parent);
    bool kaydedildi = false;
    // The result is taken while the window still exists: it deletes itself on closing, so asking
    // it after runModal() could reach a dead object.
    QObject::connect(w, &QDialog::finished, w, [w, &kaydedildi] { kaydedildi = w->kaydedildi(); });
    qv::platform::runModal(*w);
    return kaydedildi;
}
