/*
 * Asks for the dates of four management reports and sets up the query behind each. The kind is
 * taken from Yonetim_Rapor_Turu when the window is built, and tur() then decides which dates are
 * asked, checked and sent. The base class supplies the date fields and Tbl_Rapor1, and this class
 * overrides its steps for showing, checking and querying. Kind 4 alone fills a second dataset.
 */
#include "reports/yonetim_rapor.h"

#include "data/dataset.h"
#include "platform/widgets.h"

#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>

namespace {

const RaporPenceresiTanimi& yonetimRaporu()
{
    // Built once, on the first call, and shared by later windows. The templates stand in the order
    // of kinds 1 to 4, so a new kind needs its template at the matching place.
    static const RaporPenceresiTanimi t = [] {
        RaporPenceresiTanimi r{QStringLiteral("Raporlama"),
                               Yonetim_Rapor,
                               &Yonetim_Rapor_Acik,
                               &Yonetim_Rapor_Turu,
                               {QStringLiteral("Genel_Durum.fr3"), QStringLiteral("Faaliyet.fr3"),
                                QStringLiteral("Nakit_Akis.fr3"), QStringLiteral("Nakit_Akis_Detayli.fr3")},
                               QStringLiteral("&Raporla"),
                               QStringLiteral("&Tasarla"),
                               QStringLiteral("&Kapat")};
        r.raporlaKapatir = true;
        r.bosOnizler = true;
        r.tasarlaCalistirir = true;
        return r;
    }();
    return t;
}

} // namespace

TFrm_Yonetim_Rapor::TFrm_Yonetim_Rapor(QWidget* parent)
    : TRaporPenceresi(parent, yonetimRaporu(), Yonetim_Rapor_Turu)
    , m_tek(Frm_Yonetim_Rapor, this)
{
    setObjectName(QStringLiteral("Frm_Yonetim_Rapor"));
    Tbl_Rapor11 = veriSeti("Tbl_Rapor11");
    lb_ftarih = new QLabel(tur() == 1 ? QStringLiteral("Rapor Tarihi :") : QStringLiteral("Başlangıç Tarih :"), this);
    lb_ftarih->setObjectName(QStringLiteral("lb_ftarih"));
    lb_etarih = new QLabel(QStringLiteral("Bitiş Tarih :"), this);
    lb_etarih->setObjectName(QStringLiteral("lb_etarih"));
    QFormLayout* f = kriterler();
    f->addRow(lb_ftarih, Sorgu_ftarih);
    // The general status stands on one date: the end date is not asked.
    if (tur() != 1)
        f->addRow(lb_etarih, Sorgu_etarih);
    // Has to follow the addRow calls: for kind 1 the end date and its label were given no row.
    yerlesmeyenleriGizle();
}

void TFrm_Yonetim_Rapor::FormShow()
{
    TRaporPenceresi::FormShow();
    const QDate bugun = QDate::currentDate();
    if (tur() == 1) {
        Sorgu_ftarih->setDate(bugun);
        return;
    }
    // The last day is found by going to the next month's first day and one day back, which handles
    // every month length: in February 2024 the range is 1 to 29 February.
    const QDate ilk(bugun.year(), bugun.month(), 1);
    Sorgu_ftarih->setDate(ilk);
    Sorgu_etarih->setDate(ilk.addMonths(1).addDays(-1));
}

bool TFrm_Yonetim_Rapor::kriterlerGecerli()
{
    using qv::platform::optionalDate;
    // Kind 1 does not ask for the end date, so an empty one must not block it.
    return optionalDate(Sorgu_ftarih).isValid() && (tur() == 1 || optionalDate(Sorgu_etarih).isValid());
}

QList<std::pair<QString, qv::data::DataSet*>> TFrm_Yonetim_Rapor::ekSlotlar() const
{
    // sorguyuKur fills Tbl_Rapor11 for kind 4 only, so the slot is offered for that kind alone.
    if (tur() == 4)
        return {{QStringLiteral("R2"), Tbl_Rapor11}};
    return {};
}

void TFrm_Yonetim_Rapor::sorguyuKur()
{
    const QVariant ftarih = qv::platform::optionalDate(Sorgu_ftarih);
    const QVariant etarih = qv::platform::optionalDate(Sorgu_etarih);
    switch (tur()) {
    case 1:
        sorguyaKoy(Tbl_Rapor1, QStringLiteral("select * from SP_GENEL_DURUM (?) order by SIRA"), {ftarih});
        return;
    case 2:
        sorguyaKoy(Tbl_Rapor1, QStringLiteral("select * from SP_FAALIYET (?, ?) order by SIRA"), {ftarih, etarih});
        return;
    default:
        // Kinds 3 and 4 share this main query; kind 4 adds the movements with the same two dates,
        // so both datasets cover one period.
        sorguyaKoy(Tbl_Rapor1, QStringLiteral("select * from SP_NAKIT_AKIS (?, ?)"), {ftarih, etarih});
        if (tur() == 4)
            sorguyaKoy(Tbl_Rapor11, QStringLiteral("select * from SP_NAKIT_AKIS_DETAYLI (?, ?)"), {ftarih, etarih});
        return;
    }
}

void Yonetim_Rapor_Ac()
{
    raporPenceresiAc<TFrm_Yonetim_Rapor>();
}
