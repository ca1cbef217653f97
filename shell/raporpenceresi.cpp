/*
 * Supplies the common frame of the report windows: criteria fields, read-only datasets, preview,
 * designer and closing, with helpers that build SQL text. A run checks the number fields and the
 * criteria, closes all datasets, has sorguyuKur prepare the queries, opens the main dataset and
 * then the extra ones, and binds them to the report, the main one as slot R1. While the window is
 * open, the report variables read its criteria through functions kept in Rapor_Kriterleri.
 * FormClose clears these and resets the window's open flag and kind.
 */
#include "shell/raporpenceresi.h"

#include "data/criteria.h"
#include "data/binder.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/numberfield.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "ui/tipkutusu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <functional>

using qv::data::DataSet;

// A kind outside 1 to the number of templates falls back to 1: with three templates, 0 and 4 both
// open as kind 1. This keeps the index used in sablon within the list.
TRaporPenceresi::TRaporPenceresi(QWidget* parent, const RaporPenceresiTanimi& tanim, int tur)
    : DialogPencere<QDialog>(parent)
    , m_tanim(tanim)
    , m_tur(tur < 1 || tur > tanim.sablonlar.size() ? 1 : tur)
    , m_kriterler(new QFormLayout)
{
    setWindowTitle(m_tanim.baslik);
    Tbl_Rapor1 = veriSeti("Tbl_Rapor1");
    Sorgu_ftarih = qv::platform::optionalDateEdit(this, "Sorgu_ftarih");
    Sorgu_etarih = qv::platform::optionalDateEdit(this, "Sorgu_etarih");
    Sorgu_ozel_alan1 = qv::platform::namedLineEdit(this, "Sorgu_ozel_alan1", 150);
    Sorgu_ozel_alan2 = qv::platform::namedLineEdit(this, "Sorgu_ozel_alan2", 150);
    Sorgu_ozel_alan3 = qv::platform::namedLineEdit(this, "Sorgu_ozel_alan3", 150);
    bt_raporla = qv::platform::namedButton(this, "bt_raporla", m_tanim.raporla);
    bt_tasarla = qv::platform::namedButton(this, "bt_tasarla", m_tanim.tasarla);
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", m_tanim.kapat);
    connect(bt_raporla, &QPushButton::clicked, this, &TRaporPenceresi::Raporla);
    connect(bt_tasarla, &QPushButton::clicked, this, &TRaporPenceresi::Cikti_Tasarla);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(bt_raporla);
    dugmeler->addWidget(bt_tasarla);
    dugmeler->addStretch();
    dugmeler->addWidget(bt_kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_kriterler);
    layout->addLayout(dugmeler);
    if (m_tanim.enterIleri)
        (new qv::platform::WindowKeys(this))->setEnterMovesFocus(true);

    // The report variables read the criteria while the window is open.
    if (m_tanim.acik)
        *m_tanim.acik = 1;
    // The functions read the fields when they are called, so a page-break box that sayfaAtla
    // creates after this constructor is still seen. Without such a box the third gives an empty
    // text.
    if (kriterleriOkunur())
        Rapor_Kriterleri[size_t(m_tanim.pencere)] = {
        [this] { return qv::platform::optionalDateText(Sorgu_ftarih); },
        [this] { return qv::platform::optionalDateText(Sorgu_etarih); },
        [this] {
            return Sorgu_sayfa_atla ? (Sorgu_sayfa_atla->isChecked() ? QStringLiteral("True") : QStringLiteral("False"))
                                    : QString();
        }};
}

TRaporPenceresi::~TRaporPenceresi()
{
    // FormClose clears the same slot. Repeating it here covers a window destroyed without that
    // call, as the functions hold a pointer to this window.
    if (kriterleriOkunur())
        Rapor_Kriterleri[size_t(m_tanim.pencere)] = {};
}

DataSet* TRaporPenceresi::veriSeti(const char* name)
{
    TFrm_DataModule* dm = Frm_DataModule;
    auto* ds = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    ds->setObjectName(QString::fromLatin1(name));
    ds->setCanModify(false);
    // A report's kept figures (balances, monthly sums) are read at one moment.
    ds->setReadsInSnapshot(true);
    return ds;
}

QHBoxLayout* TRaporPenceresi::tarihAraligi()
{
    return aralik(Sorgu_ftarih, Sorgu_etarih);
}

QHBoxLayout* TRaporPenceresi::aralik(QWidget* ilk, QWidget* son)
{
    auto* l = new QHBoxLayout;
    l->addWidget(ilk);
    l->addWidget(new QLabel(QStringLiteral("/"), this));
    l->addWidget(son);
    return l;
}

TTipKutusu* TRaporPenceresi::tipKutusu(const char* name, const QList<TipTanimi>& tipler)
{
    auto* kutu = new TTipKutusu(this);
    kutu->setObjectName(QString::fromLatin1(name));
    kutu->addTipler(tipler);
    // The choice is taken over when a list closes, not at each tick. All boxes write the one
    // Secilen_Tipler, so with several of them the list closed last decides.
    connect(kutu, &TTipKutusu::closed, this, [this, kutu] { Secilen_Tipler = kutu->tickedCodes(); });
    return kutu;
}

QCheckBox* TRaporPenceresi::sayfaAtla(const QString& baslik)
{
    Sorgu_sayfa_atla = new QCheckBox(baslik, this);
    Sorgu_sayfa_atla->setObjectName(QStringLiteral("Sorgu_sayfa_atla"));
    return Sorgu_sayfa_atla;
}

QLineEdit* TRaporPenceresi::sayiKriteri(const char* name, bool eksiOlabilir, int uzunluk)
{
    QLineEdit* e = qv::platform::namedLineEdit(this, name, uzunluk);
    qv::platform::setNumberField(e, eksiOlabilir);
    // Only fields in this list are checked by sayilarOkunur, so a numeric criterion has to be
    // created here to be tested before a run.
    m_sayilar << e;
    return e;
}

std::optional<qv::data::Numeric> TRaporPenceresi::sayi(QLineEdit* e)
{
    return qv::data::numberOf(e);
}

bool TRaporPenceresi::sayilarOkunur()
{
    for (QLineEdit* e : std::as_const(m_sayilar)) {
        // A criterion the window does not use is hidden by yerlesmeyenleriGizle and must not hold
        // up the run.
        if (e->isHidden())
            continue;
        try {
            qv::platform::numberFieldValue(e);
        } catch (const qv::platform::Abort&) {
            // The Abort of an unreadable number stops here and becomes a plain false, so callers
            // just leave the run.
            return false;
        }
    }
    return true;
}

QComboBox* TRaporPenceresi::bakiyeKutusu(const QVariant& tumu)
{
    QComboBox* kutu = qv::platform::namedComboBox(this, "Sorgu_diger");
    // The values are the cases of bakiyeSarti: 2 keeps balances above zero, 1 those below, 3 those
    // at zero. The value passed for "Tümü" must be none of these if it is to set no condition
    // there.
    kutu->addItem(QStringLiteral("Borç Bakiye"), 2);
    kutu->addItem(QStringLiteral("Alacak Bakiye"), 1);
    kutu->addItem(QStringLiteral("Sıfır Bakiye"), 3);
    kutu->addItem(QStringLiteral("Tümü"), tumu);
    return kutu;
}

void TRaporPenceresi::ozelAlanKosullari(qv::data::Criteria& c, const QString& tablo) const
{
    c.contains(tablo + QStringLiteral(".OZEL_ALAN1"), Sorgu_ozel_alan1->text());
    c.contains(tablo + QStringLiteral(".OZEL_ALAN2"), Sorgu_ozel_alan2->text());
    c.contains(tablo + QStringLiteral(".OZEL_ALAN3"), Sorgu_ozel_alan3->text());
}

// Hides the fields the window's layout does not hold and sets the tab order. Call it after the
// last criterion is placed, since anything added later is missing from both.
void TRaporPenceresi::yerlesmeyenleriGizle()
{
    QSet<QWidget*> yerde;
    QList<QWidget*> sirali;
    // Goes down into nested layouts in reading order. It is a std::function because the lambda has
    // to call itself.
    std::function<void(QLayout*)> topla = [&](QLayout* l) {
        for (int i = 0; i < l->count(); ++i) {
            QLayoutItem* item = l->itemAt(i);
            if (item->widget()) {
                yerde.insert(item->widget());
                sirali << item->widget();
            } else if (item->layout())
                topla(item->layout());
        }
    };
    topla(layout());
    // Child windows are skipped, as they never sit in this layout and would otherwise be taken for
    // unplaced fields.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && !yerde.contains(w))
            w->hide();
    // Tab, and Enter where it moves on, walk the page as it reads: the
    // criteria row by row, then the buttons, whatever order built them.
    QWidget* onceki = nullptr;
    for (QWidget* w : sirali)
        if (w->focusPolicy() != Qt::NoFocus) {
            if (onceki)
                setTabOrder(onceki, w);
            onceki = w;
        }
}

void TRaporPenceresi::FormShow()
{
    for (auto* kutu : findChildren<TTipKutusu*>()) {
        kutu->showPopup();
        kutu->hidePopup();
        for (int tag : kutu->tickedTags())
            kutu->setTicked(tag, false);
    }
    // Set after the loop, so that a closed signal sent while the lists are folded cannot leave its
    // own codes here through the handler of tipKutusu.
    Secilen_Tipler = QStringLiteral(" ");
    if (Sorgu_sayfa_atla)
        Sorgu_sayfa_atla->setChecked(false);
}

void TRaporPenceresi::FormClose()
{
    ekleriKapat();
    Tbl_Rapor1->close();
    if (kriterleriOkunur())
        Rapor_Kriterleri[size_t(m_tanim.pencere)] = {};
    // acik may be null and is tested, but tur is written without a test and must always point to a
    // variable.
    if (m_tanim.acik)
        *m_tanim.acik = 0;
    *m_tanim.tur = 0;
}

// Leaves the dataset closed with its new text; opening is left to sorguyuAc. The values must stand
// in the order of the markers in the text.
void TRaporPenceresi::sorguyaKoy(DataSet* ds, const QString& sql, const QVariantList& values)
{
    ds->close();
    ds->setSelectSql(sql);
    ds->setPositionalParams(values);
}

QString TRaporPenceresi::sablon() const
{
    // Kinds count from 1 and the list from 0, so kind 2 takes the second template, at index 1.
    return qv::platform::resolvePath(QStringLiteral("Rapor\\") + m_tanim.sablonlar.at(m_tur - 1));
}

void TRaporPenceresi::ekleriKapat()
{
    for (const auto& [slot, ds] : ekSlotlar())
        ds->close();
}

void TRaporPenceresi::sorguyuAc()
{
    ekleriKapat();
    Tbl_Rapor1->close();
    // Runs while everything is closed, because it may change the query texts. The main dataset
    // then opens first, since the extra ones follow its rows.
    sorguyuKur();
    Tbl_Rapor1->open();
    for (const auto& [slot, ds] : ekSlotlar())
        ds->open();
}

void TRaporPenceresi::Raporla()
{
    raporuGoster();
    if (m_tanim.raporlaKapatir)
        reject();
}

void TRaporPenceresi::raporuGoster()
{
    // The number fields come first: when one is unreadable, kriterlerGecerli is not asked at all.
    if (!sayilarOkunur() || !kriterlerGecerli())
        return;
    sorguyuAc();
    // Fetched after sorguyuAc, so the slots are those of the queries just prepared.
    const auto ekler = ekSlotlar();
    // An empty result ends in a message unless the window's definition asks for an empty preview.
    if (Tbl_Rapor1->isEmpty() && !m_tanim.bosOnizler) {
        ekleriKapat();
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı."), QStringLiteral("Uyarı"));
        return;
    }
    TFrm_DataModule_Rapor* r = Frm_DataModule_Rapor;
    if (r->loadReport(sablon())) {
        r->bindSlot(QStringLiteral("R1"), Tbl_Rapor1);
        for (const auto& [slot, ds] : ekler)
            r->bindSlot(slot, ds);
        r->bindCompany();
        bool yarim = false;
        r->showReport(this, &yarim);
        // A preview closed before its last page stops the reading there: the
        // rest of the result is never read, and its snapshot ends now rather
        // than when the window closes.
        if (yarim)
            Tbl_Rapor1->close();
    }
    ekleriKapat();
}

void TRaporPenceresi::Cikti_Tasarla()
{
    // With this setting the designer gets the rows of the current criteria. Otherwise it gets the
    // datasets as they stand, perhaps closed, and no criterion is checked.
    if (m_tanim.tasarlaCalistirir) {
        if (!sayilarOkunur() || !kriterlerGecerli())
            return;
        sorguyuAc();
    }
    TFrm_DataModule_Rapor* r = Frm_DataModule_Rapor;
    r->bindSlot(QStringLiteral("R1"), Tbl_Rapor1);
    for (const auto& [slot, ds] : ekSlotlar()) {
        // A dataset of the kind follows its report's rows; nothing is run
        // for a report that was not.
        if (Tbl_Rapor1->isActive() && !ds->isActive() && !ds->selectSql().isEmpty())
            ds->open();
        r->bindSlot(slot, ds);
    }
    r->bindCompany();
    // Nothing is closed after the designer: the datasets stay open until the next run or
    // FormClose.
    r->designReport(sablon(), this);
}

QString tipAdiSql(const QString& kolon, const QList<TipTanimi>& tipler)
{
    QString sql = QStringLiteral("case ") + kolon;
    for (const TipTanimi& t : tipler) {
        // The column text wins, and an empty one falls back to the choice text. Quotes are doubled
        // for SQL: code 5 with the name A'B gives: when 5 then 'A''B'. A code outside the list
        // yields null, as the case has no else.
        QString ad = QString::fromUtf8(*t.kolon ? t.kolon : t.secim);
        sql += QStringLiteral(" when %1 then '%2'").arg(t.kod).arg(ad.replace(u'\'', QStringLiteral("''")));
    }
    return sql + QStringLiteral(" end");
}

void bakiyeSarti(qv::data::Criteria& c, const QString& bakiye, const QVariant& secim)
{
    // A value that is not a number converts to 0 and, like any other code outside 1 to 3, adds no
    // condition.
    switch (secim.toInt()) {
    case 1: c.add(bakiye + QStringLiteral(" < 0")); break;
    case 2: c.add(bakiye + QStringLiteral(" > 0")); break;
    case 3: c.add(bakiye + QStringLiteral(" = 0")); break;
    default: break;
    }
}

QString ekstreSorgusu(const Ekstre& e)
{
    // The opening rows are joined before the running sum is taken, so they count towards it.
    // Amounts of 100, -30 and 50 under one key give balances of 100, 70 and 120.
    const QString parcalar = e.devir.isEmpty() ? e.donem : e.devir + QStringLiteral(" union all ") + e.donem;
    // Rows equal in TARIH, SIRA and the %3 column are peers and would share one balance, so that
    // column has to tell them apart. The outer order repeats these columns so that the balances
    // read downwards.
    return QStringLiteral("select e.*, sum(%1) over (partition by e.%2 order by e.TARIH, e.SIRA, %3) as BAKIYE "
                          "from (%4) e order by %5, e.TARIH, e.SIRA, %3")
        .arg(e.tutar, e.anahtar, e.sonra, parcalar, e.siralama);
}

namespace {

// The block's type for a parameter of this value, as the marker it stands
// for would have taken it.
QString parametreTuru(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return QStringLiteral("DATE");
    case QMetaType::QDateTime: return QStringLiteral("TIMESTAMP");
    case QMetaType::QTime: return QStringLiteral("TIME");
    case QMetaType::Bool: return QStringLiteral("BOOLEAN");
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QStringLiteral("BIGINT");
    case QMetaType::Double: return QStringLiteral("DOUBLE PRECISION");
    default: break;
    }
    // A Numeric is declared with its own scale, so a value with scale 2 becomes NUMERIC(18,2).
    if (v.metaType() == QMetaType::fromType<qv::data::Numeric>())
        return QStringLiteral("NUMERIC(18,%1)").arg(v.value<qv::data::Numeric>().scale());
    // The length is that of the value, "ABC" giving VARCHAR(3). At least 1 is used because
    // VARCHAR(0) is not a valid type, and an empty or null value would ask for it.
    return QStringLiteral("VARCHAR(%1) CHARACTER SET WIN1254").arg(qMax<qsizetype>(1, v.toString().size()));
}

} // namespace

// Replaces the markers of one piece of SQL with named block parameters and collects their values.
// With the value 5, "A = ? and B = '?'" becomes "A = : P1 and B = '?'" and declares "P1 BIGINT =
// ?". Numbering runs on over later calls on the same object, so several pieces can share one
// block. The values must be passed to the query in the order they were collected.
QString PsqlBlogu::parca(const QString& sql, const QVariantList& degerler)
{
    QString out;
    out.reserve(sql.size() + 4 * degerler.size());
    qsizetype kullanilan = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // A quoted literal or name; a doubled quote stays inside it.
            qsizetype j = i + 1;
            // The ++j in the condition steps over the first quote of a doubled pair and the loop
            // body over the second, so 'a''b' ends at index 5 and not at 2.
            while (j < n && (sql[j] != c || (j + 1 < n && sql[j + 1] == c && ++j)))
                ++j;
            // For a quote that is never closed j reaches n, and qMin keeps the copy within the
            // text.
            out += QStringView(sql).mid(i, qMin(j + 1, n) - i);
            i = j;
        } else if (c == u'?' && kullanilan < degerler.size()) {
            const QVariant& v = degerler[kullanilan++];
            m_degerler << v;
            m_bildirimler << QStringLiteral("P%1 %2 = ?").arg(m_degerler.size()).arg(parametreTuru(v));
            out += QStringLiteral(": P%1").arg(m_degerler.size());
        } else {
            out += c;
        }
    }
    Q_ASSERT(kullanilan == degerler.size());
    return out;
}

QString PsqlBlogu::metin(const QString& donus, const QString& govde) const
{
    // Call this after the last parca, as the declarations come from all pieces. Without values the
    // parentheses are left out too.
    const QString parametreler =
        m_bildirimler.isEmpty() ? QString() : QStringLiteral(" (") + m_bildirimler.join(QStringLiteral(", ")) + u')';
    return QStringLiteral("execute block%1 returns (%2) as %3").arg(parametreler, donus, govde);
}

void raporKomutlari(const QString& alan, const QList<RaporKomutu>& komutlar, int* turu, void (*ac)())
{
    for (const auto& k : komutlar) {
        // The handler keeps copies of the kind and the pointer, so the list may go away, but the
        // variable behind turu must outlive the command. It is set before ac so that the opening
        // window finds its kind.
        const int tur = k.tur;
        qv::shell::commands().setHandler(alan, QString::fromUtf8(k.komut), [turu, tur, ac] {
            *turu = tur;
            ac();
        });
    }
}

QString toplamKaynagi(const QString& kept, const QString& defter, const QString& anahtar, const QString& borc,
                      const QString& alacak, const QString& kosullar)
{
    // Without conditions the sums come from the kept table, otherwise from the ledger rows. Both
    // forms use the same key, debit and credit expressions, so these must be valid in either
    // table.
    if (kosullar.isEmpty())
        return QStringLiteral("(select %1, sum(%2) as TBORC, sum(%3) as TALACAK from %4 group by %1)")
            .arg(anahtar, borc, alacak, kept);
    // The conditions are appended directly after 1=1, so a non-empty text has to begin with a
    // space and "and".
    return QStringLiteral("(select %1, sum(%2) as TBORC, sum(%3) as TALACAK from %4 where 1=1%5 group by %1)")
        .arg(anahtar, borc, alacak, defter, kosullar);
}
