#include "ui/listepenceresi.h"

#include "platform/numberfield.h"

#include "data/arkaokuma.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/gridexport.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "platform/formats.h"
#include "platform/gridlayout.h"
#include "platform/keys.h"
#include "platform/numberfield.h"
#include "ui/aramakutusu.h"
#include "platform/widgets.h"
#include "ui/akislayout.h"
#include "ui/kolon_ayarla.h"
#include "ui/kolongenisligi.h"
#include "ui/satirrengi.h"
#include "ui/tipkutusu.h"

#include <QBrush>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <stdexcept>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace qv::ui {

namespace {

// Rows from which a closed list is worth giving its memory back for.
constexpr int kBuyukListe = 5000;
// The background fetch behind a filter: how long one turn of it may fetch
// and match before the window goes on, leaving room in the turn for the
// footer, the grid's new rows and its paint, which together cost about as
// much again (twice that on a busy machine): the turn stays well within
// 50 ms. Its batches are sized by what a row has cost so far, within these
// bounds; the first, before anything is known, is small.
constexpr qint64 kArkaPlanDilimiMs = 12;
qint64 g_arkaPlanDilimiMs = kArkaPlanDilimiMs;
constexpr int kIlkParti = 64;
// What a keystroke (or a re-read with a text set) may spend folding rows not
// folded yet, the grid's re-layout and the footer coming after it.
constexpr qint64 kTusDilimiMs = 40;
qint64 g_tusDilimiMs = kTusDilimiMs;
// A turn of the background as a whole, the grid's reaction to its rows
// included, and the least slice of rows it takes however dear that is.
constexpr qint64 kTurMs = 30;
constexpr qint64 kEnAzDilimMs = 2;
constexpr int kEnKucukParti = 16;
constexpr int kEnBuyukParti = 4000;

// The widest a column starts for its caption's sake: a long caption does
// not push the columns after it out of sight.
constexpr int kBaslikGenisligiSiniri = 300;

// Sections [ilk, son) as wide as their captions need with the header's
// font (its hint counts the margins and the bold of a highlighted section),
// never narrower than they are, and within the cap.
void basliklaraGenislet(QHeaderView* baslik, int ilk, int son)
{
    for (int i = qMax(0, ilk); i < son && i < baslik->count(); ++i) {
        const int gerekli = qMin(baslik->sectionSizeHint(i), kBaslikGenisligiSiniri);
        if (gerekli > baslik->sectionSize(i))
            baslik->resizeSection(i, gerekli);
    }
}

// Runs its work in a turn of the event loop of its own once the widget has
// painted, then goes.
class BoyamadanSonra : public QObject {
public:
    BoyamadanSonra(QWidget* widget, QObject* sahip, std::function<void()> is)
        : QObject(sahip), m_widget(widget), m_is(std::move(is))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint) {
            m_widget->removeEventFilter(this);
            // Posted from the paint: it runs after the whole window's paint.
            QTimer::singleShot(0, parent(), std::move(m_is));
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_widget;
    std::function<void()> m_is;
};

data::Numeric sayi(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<data::Numeric>())
        return v.value<data::Numeric>();
    if (v.isValid() && !v.isNull())
        return data::Numeric::fromInteger(v.toLongLong());
    return {};
}

} // namespace

void arkaPlanDilimi(qint64 ms)
{
    g_arkaPlanDilimiMs = ms >= 0 ? ms : kArkaPlanDilimiMs;
}

void tusDilimi(qint64 ms)
{
    g_tusDilimiMs = ms >= 0 ? ms : kTusDilimiMs;
}

template <class Base>
ListeTabani<Base>::ListeTabani(QWidget* parent, Qt::WindowFlags flags, data::DataSet* liste, ListeTanimi tanim)
    : Base(parent, flags)
    , m_ds(liste)
    , m_tanim(std::move(tanim))
{
    this->setAttribute(Qt::WA_DeleteOnClose);
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->installEventFilter(this);

    auto* keys = new platform::WindowKeys(this);
    keys->bind(QKeyCombination(Qt::Key_Escape), [this] { this->close(); });
    m_keys = keys;

    for (Aile aile : m_tanim.aileler)
        dinle(this, aile, [this](qint64) { Listeyi_Yenile(); });
    if (m_tanim.ekranaSigdir)
        ekranaSigdir(this);
}

template <class Base>
ListeTabani<Base>::~ListeTabani()
{
    // ~QWidget deletes the children after this: a kind box whose drop-down
    // is open then reports its close into a choice that no longer exists.
    for (const QPointer<QObject>& kutu : m_tipKutulari)
        if (kutu)
            QObject::disconnect(kutu, nullptr, this, nullptr);
}

template <class Base>
data::DataSet* ListeTabani<Base>::listeyiAdlandir(const QString& ad)
{
    m_ds->setParent(this);
    m_ds->setObjectName(ad);
    m_ds->setCanModify(false);
    return m_ds;
}

template <class Base>
void ListeTabani<Base>::setModel(data::DataSetModel* model)
{
    m_model = model;
    // Heard before the filter hears of the same change (it may answer with
    // rows of its own, which count the footer): rows that arrive at the end
    // add to the filtered sums, any other change sums them again.
    // The rows' own figures, read once, stay while rows only arrive at the
    // end; a changed row is read again alone.
    const auto yenidenTopla = [this] { m_filtreToplamGecerli = false; };
    const auto yenidenOku = [this] {
        m_filtreToplamGecerli = false;
        m_satirTutarlari.clear();
    };
    this->connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, yenidenOku);
    this->connect(m_model, &QAbstractItemModel::layoutAboutToBeChanged, this, yenidenOku);
    this->connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, yenidenOku);
    this->connect(m_model, &QAbstractItemModel::dataChanged, this,
                  [this, yenidenTopla](const QModelIndex& from, const QModelIndex& to) {
                      yenidenTopla();
                      if (!m_satirTutarlari.empty())
                          satirTutarlariniOku(from.row(), to.row() + 1);
                  });
    this->connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                  [this, yenidenOku](const QModelIndex&, int first) {
                      if (first < m_toplananSatir)
                          m_filtreToplamGecerli = false;
                      if (!m_satirTutarlari.empty() && std::size_t(first) < m_satirTutarlari.front().size())
                          yenidenOku();
                  });
    m_gorunen = new data::DataSetFilterModel(m_model, this);
    m_model->showIn(cxGrid1, m_gorunen);
    QHeaderView* baslik = cxGrid1->horizontalHeader();
    baslik->setSectionsMovable(true);
    // The header's default width cuts the longer captions: a column starts
    // as wide as its caption, also one the list's columns bring later. A
    // width the user saved is restored over it at the show.
    basliklaraGenislet(baslik, 0, baslik->count());
    this->connect(baslik, &QHeaderView::sectionCountChanged, this,
                  [baslik](int eski, int yeni) { basliklaraGenislet(baslik, eski, yeni); });
    if (m_tanim.kolonKaynak)
        Kolon_Kaynak_Kaydet(m_tanim.kolonKaynak, cxGrid1);
    // Rows that arrive while a filter is set (a row added to the list) meet
    // it alone; the footer counts what the grid then shows.
    this->connect(m_gorunen, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!m_tumunuAliyor && m_gorunen->isFiltering())
            updateFooter();
    });
}

template <class Base>
void ListeTabani<Base>::adKolonlari(const QStringList& alanlar)
{
    for (const QString& alan : alanlar) {
        const int kolon = m_model->columnOf(alan);
        if (kolon >= 0)
            kolonuSigdir(cxGrid1, kolon, {kOlaganAd});
    }
}

template <class Base>
void ListeTabani<Base>::setSorgu(const QString& kolonlar, const QString& kaynak, std::function<QString()> siralama,
                              const QString& toplamKaynak)
{
    m_kolonlar = kolonlar;
    m_kaynak = kaynak;
    m_siralama = std::move(siralama);
    m_toplamKaynak = toplamKaynak;
}

template <class Base>
QLineEdit* ListeTabani<Base>::metinKriteri(const char* name, int length, const QString& column)
{
    QLineEdit* e = platform::namedLineEdit(this, name, length);
    m_metinler << e;
    kriter([e, column](data::Criteria& c) { c.contains(column, e->text()); });
    return e;
}

template <class Base>
QComboBox* ListeTabani<Base>::secimKriteri(const char* name, const QString& column,
                                        std::function<QVariant(const QComboBox*)> anahtar)
{
    return secimKriteri(platform::namedComboBox(this, name), column, std::move(anahtar));
}

template <class Base>
QComboBox* ListeTabani<Base>::secimKriteri(QComboBox* box, const QString& column,
                                        std::function<QVariant(const QComboBox*)> anahtar)
{
    m_secimler << box;
    if (!anahtar) {
        // An empty entry stands for "any".
        anahtar = [](const QComboBox* b) {
            const QVariant v = b->currentData();
            return v.isValid() && !v.toString().isEmpty() ? v : QVariant();
        };
    }
    kriter([box, column, anahtar](data::Criteria& c) { c.equals(column, anahtar(box)); });
    return box;
}

template <class Base>
QDateEdit* ListeTabani<Base>::tarihKriteri(const char* name)
{
    QDateEdit* e = platform::optionalDateEdit(this, name);
    // Delete empties a date criterion.
    e->installEventFilter(this);
    return e;
}

template <class Base>
void ListeTabani<Base>::tarihAraligi(QDateEdit* from, QDateEdit* to, const QString& column)
{
    kriter([from, to, column](data::Criteria& c) {
        c.between(column, platform::optionalDate(from), platform::optionalDate(to));
    });
}

template <class Base>
TTipKutusu* ListeTabani<Base>::tipKriteri(const char* name, const QString& column, QString* secim)
{
    auto* box = new TTipKutusu(this);
    box->setObjectName(QString::fromLatin1(name));
    this->connect(box, &TTipKutusu::closed, this, [box, secim] { *secim = box->tickedCodes(); });
    m_tipKutulari << box;
    kriter([column, secim](data::Criteria& c) { c.inCodes(column, *secim); });
    return box;
}

template <class Base>
void ListeTabani<Base>::kriter(std::function<void(data::Criteria&)> ekle)
{
    m_kriterler << std::move(ekle);
}

template <class Base>
void ListeTabani<Base>::kriterleriTemizle()
{
    for (QLineEdit* e : m_metinler)
        e->clear();
    for (QComboBox* c : m_secimler)
        // A search box has no empty entry: its first row is a real one.
        c->setCurrentIndex(!qobject_cast<AramaKutusu*>(c) && c->count() > 0 && c->itemText(0).isEmpty() ? 0 : -1);
}

template <class Base>
QLabel* ListeTabani<Base>::altEtiket(const char* name)
{
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

template <class Base>
QLineEdit* ListeTabani<Base>::filtreKutusu(const char* name)
{
    m_filtre = platform::namedLineEdit(this, name, 200);
    m_filtre->setPlaceholderText(QStringLiteral("Arama ve filtre tanımlamak için buraya tıklayın."));
    m_filtre->setClearButtonEnabled(true);
    this->connect(m_filtre, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    return m_filtre;
}

template <class Base>
void ListeTabani<Base>::sorguDugmesi(QPushButton* button)
{
    m_keys->bind(QKeyCombination(Qt::Key_F5), button);
}

template <class Base>
void ListeTabani<Base>::kayitSayisi(QLabel* label, Bicim bicim)
{
    m_sayiLabel = label;
    m_sayiBicim = std::move(bicim);
}

template <class Base>
void ListeTabani<Base>::toplam(const QString& ifade, const QString& alan, QLabel* label, Bicim bicim)
{
    m_toplamlar << Toplam{ifade, alan, label, std::move(bicim)};
}

template <class Base>
void ListeTabani<Base>::kriterYeri(QGridLayout* izgara, int satir, int kolon, const QString& baslik,
                                   const QList<QWidget*>& editorler)
{
    izgara->addWidget(new QLabel(baslik, this), satir, kolon * 2);
    // The row's caption names its editors in a refusal.
    for (QWidget* e : editorler) {
        if (!baslik.trimmed().isEmpty())
            qv::platform::setFieldCaption(e, baslik);
    }
    if (editorler.size() == 1) {
        izgara->addWidget(editorler.first(), satir, kolon * 2 + 1);
        return;
    }
    auto* yan = new QHBoxLayout;
    for (QWidget* e : editorler)
        yan->addWidget(e, e == editorler.first() ? 1 : 0);
    izgara->addLayout(yan, satir, kolon * 2 + 1);
}

template <class Base>
void ListeTabani<Base>::listeDuzeni(const QList<QWidget*>& ust, QLayout* kriterler, const QList<QWidget*>& yan,
                                    const QList<QLabel*>& altlar, QLayout* dugmeler, QWidget* sol)
{
    auto* duzen = new QVBoxLayout(this);
    for (QWidget* w : ust)
        duzen->addWidget(w);
    auto* sag = new QVBoxLayout;
    for (QWidget* w : yan)
        sag->addWidget(w);
    sag->addStretch();
    auto* bas = new QHBoxLayout;
    bas->addLayout(kriterler, 1);
    bas->addLayout(sag);
    duzen->addLayout(bas);
    auto* liste = new QVBoxLayout;
    if (m_filtre)
        liste->addWidget(m_filtre);
    liste->addWidget(cxGrid1, 1);
    if (!altlar.isEmpty()) {
        auto* alt = new QHBoxLayout;
        alt->addWidget(altlar.first());
        alt->addStretch();
        for (QLabel* l : altlar.mid(1))
            alt->addWidget(l);
        liste->addLayout(alt);
    }
    if (sol) {
        auto* yanyana = new QHBoxLayout;
        yanyana->addWidget(sol);
        yanyana->addLayout(liste, 1);
        duzen->addLayout(yanyana, 1);
    } else {
        duzen->addLayout(liste, 1);
    }
    duzen->addLayout(dugmeler);
}

template <class Base>
QLayout* ListeTabani<Base>::dugmeSatiri(const QList<QPushButton*>& dugmeler, QPushButton* kapat)
{
    auto* akis = new AkisLayout;
    for (QPushButton* b : dugmeler)
        akis->addWidget(b);
    auto* satir = new QHBoxLayout;
    satir->addLayout(akis, 1);
    if (kapat)
        satir->addWidget(kapat, 0, Qt::AlignTop);
    return satir;
}

template <class Base>
bool ListeTabani<Base>::hasRows() const
{
    return m_ds->isActive() && m_ds->recNo() >= 0;
}

template <class Base>
qint64 ListeTabani<Base>::currentId() const
{
    return m_ds->fieldByName(m_tanim.anahtar).asInteger();
}

template <class Base>
void ListeTabani<Base>::Sorgula()
{
    sorgula(true);
}

template <class Base>
void ListeTabani<Base>::Tumunu_Goster()
{
    sorgula(false);
}

template <class Base>
void ListeTabani<Base>::Kayit_Filtrele()
{
    if (!m_filtre)
        return;
    m_filtre->setFocus();
    m_filtre->selectAll();
}

template <class Base>
void ListeTabani<Base>::Filtre_Iptal()
{
    if (m_filtre)
        m_filtre->clear();
}

template <class Base>
void ListeTabani<Base>::satirRengi(std::function<QColor(int dsRow)> renk)
{
    auto* model = dynamic_cast<KodluModel*>(m_model);
    Q_ASSERT(model);
    if (!model)
        return;
    model->satirRengi(std::move(renk));
    cxGrid1->setItemDelegate(new SatirRengiDelegate(cxGrid1));
}

template <class Base>
void ListeTabani<Base>::sorgula(bool kriterli)
{
    data::Criteria c;
    if (kriterli)
        for (const auto& ekle : m_kriterler)
            ekle(c);
    m_where = c.where();
    m_degerler = c.values();
    if (m_kaynakSecici)
        m_kaynak = m_kaynakSecici(m_where);
    if (m_toplamKaynakSecici)
        m_toplamKaynak = m_toplamKaynakSecici(m_where);
    if (m_degerliKaynak) {
        auto [kaynak, degerler] = m_degerliKaynak();
        m_kaynak = kaynak;
        m_degerler = degerler + m_degerler;
    }
    m_ds->close();
    m_sql = QStringLiteral("select ") + m_kolonlar + u' ' + m_kaynak + m_where
            + (m_siralama ? m_siralama() : QString());
    m_ds->setSelectSql(m_sql);
    m_ds->setPositionalParams(m_degerler);
    m_ds->open();
    sorguTamam();
}

template <class Base>
void ListeTabani<Base>::Listeyi_Yenile()
{
    if (!m_ds->isActive())
        return;
    // Stay on the row that was current, when it is still listed.
    const QVariant id = hasRows() ? m_ds->value(m_tanim.anahtar) : QVariant();
    m_ds->fullRefresh();
    if (id.isValid() && !id.isNull())
        m_ds->locate(m_tanim.anahtar, id);
    sorguTamam();
}

template <class Base>
void ListeTabani<Base>::sorguTamam()
{
    const int no = ++m_sorguNo;
    m_toplamOkuma.reset();
    m_toplamBekliyor = false;
    bool sonra = m_toplamSonra;
    if (!sonra && m_toplamUzunsaSonra && m_model) {
        // The first batch, which the grid reads for its first screen anyway.
        if (m_model->canFetchMore({}))
            m_model->fetchMore({});
        sonra = !m_ds->allFetched();
    }
    if (sonra && (m_sayiLabel || !m_toplamlar.isEmpty())) {
        m_dbToplamlar.clear();
        m_toplamBekliyor = true;
        // The aggregate of a long result takes as long as many screens: read
        // on an attachment of its own, the window going on meanwhile (the
        // filter's background among it).
        auto oku = [this, no] {
            if (no != m_sorguNo || !m_ds->isActive())
                return;
            m_toplamOkuma = std::make_unique<data::ArkaOkuma>(
                *m_ds->database(), toplamSorgusu(), m_degerler, this,
                [this, no](const QVariantList& degerler, std::exception_ptr hata) {
                    if (no != m_sorguNo || !m_ds->isActive())
                        return;
                    m_toplamOkuma.reset();
                    if (hata)
                        std::rethrow_exception(hata);
                    m_dbToplamlar = degerler;
                    m_toplamBekliyor = false;
                    updateFooter();
                });
        };
        // A turn posted now would run before the grid's paint, which the
        // event loop takes last: the rows would wait for the aggregate. On
        // screen, it waits for the paint that shows them.
        if (cxGrid1->isVisible())
            new BoyamadanSonra(cxGrid1->viewport(), this, std::move(oku));
        else
            QTimer::singleShot(0, this, std::move(oku));
    } else {
        toplamlariOku();
    }
    applyFilter();
    listeDegisti();
}

template <class Base>
QString ListeTabani<Base>::toplamSorgusu() const
{
    // One aggregate over the same criteria: the footer never waits for every
    // row to be fetched.
    QString sql = QStringLiteral("select count(*)");
    for (const Toplam& t : m_toplamlar)
        sql += QStringLiteral(", sum(") + t.ifade + u')';
    if (m_toplamSorgudan && m_toplamSonu)
        sql += QStringLiteral(" from (select ") + m_toplamKolonlar + u' '
               + (m_toplamKaynak.isEmpty() ? m_kaynak : m_toplamKaynak) + m_where + m_toplamSonu()
               + QStringLiteral(") liste");
    else if (m_toplamSorgudan)
        sql += QStringLiteral(" from (") + m_sql + QStringLiteral(") liste");
    else
        sql += u' ' + (m_toplamKaynak.isEmpty() ? m_kaynak : m_toplamKaynak) + m_where;
    return sql;
}

template <class Base>
void ListeTabani<Base>::toplamlariOku()
{
    m_dbToplamlar.clear();
    if (!m_sayiLabel && m_toplamlar.isEmpty())
        return;
    const QString sql = toplamSorgusu();
    // A list of kept figures sums them in a snapshot of their own too.
    std::optional<data::SnapshotRead> anlik;
    if (m_ds->readsInSnapshot())
        anlik.emplace(m_ds->database());
    data::Statement st(m_ds->database(), anlik ? anlik->transaction() : m_ds->transaction());
    st.setSql(sql, false);
    st.setParams(m_degerler);
    st.execute();
    for (int i = 0; i < st.fieldCount(); ++i)
        m_dbToplamlar << (st.eof() ? QVariant() : st.field(i).value());
    st.close();
}

template <class Base>
void ListeTabani<Base>::arkadaAl(bool sirada)
{
    m_arkadaAliyor = false;
    if (!m_model || !m_gorunen->isFiltering() || !(m_model->canFetchMore({}) || m_gorunen->hasPending()))
        return;
    if (!m_saat.isValid())
        m_saat.start();
    // What the window did between the last slice and this one (the footer
    // counted, the grid's new rows laid out and painted) counts against this
    // turn: the slice is what remains of the turn after it, so a turn stays
    // near its length however dear that is on a busy machine. A dearer
    // reaction is believed at once, a cheaper one by half.
    if (sirada && m_turSonuNs >= 0) {
        const double tepki = double(m_saat.nsecsElapsed() - m_turSonuNs);
        m_tepkiNs = tepki > m_tepkiNs ? tepki : (m_tepkiNs + tepki) / 2;
    }
    const qint64 dilimNs = std::min(std::max(kTurMs * 1000000 - qint64(m_tepkiNs), kEnAzDilimMs * 1000000),
                                    g_arkaPlanDilimiMs * 1000000);
    // Rows fetched before and not matched yet come first, then a slice of
    // the rest at a time, each batch meeting the filter as it arrives; the
    // footer is counted once a slice. A batch is as many rows as half the
    // time left in the slice holds at what a row has cost so far (fetched,
    // folded and matched: a list of long rows costs more), so a slice ends
    // near its time whatever the rows, a batch that costs more than it
    // should overrunning it by little; at least one batch a slice. A list
    // of a few screens is whole within the first slice.
    QElapsedTimer sure;
    sure.start();
    {
        const QScopedValueRollback<bool> aliyor(m_tumunuAliyor, true);
        if (m_gorunen->hasPending())
            m_gorunen->matchPending(QDeadlineTimer(std::chrono::nanoseconds(dilimNs)));
        bool ilk = true;
        while (!m_gorunen->hasPending() && m_model->canFetchMore({})
               && (ilk || sure.nsecsElapsed() < dilimNs)) {
            ilk = false;
            const qint64 kalanNs = dilimNs - sure.nsecsElapsed();
            const int parti = m_satirNs > 0 ? int(std::clamp<double>(double(kalanNs) / 2 / m_satirNs,
                                                                     kEnKucukParti, kEnBuyukParti))
                                            : kIlkParti;
            const int once = m_ds->fetchedCount();
            const qint64 basla = sure.nsecsElapsed();
            m_ds->fetchMore(parti);
            const int gelen = m_ds->fetchedCount() - once;
            if (gelen > 0) {
                // A dearer batch is believed at once, a cheaper one by half.
                const double ns = double(sure.nsecsElapsed() - basla) / gelen;
                m_satirNs = ns > m_satirNs ? ns : (m_satirNs + ns) / 2;
            }
        }
    }
    m_turSonuNs = m_saat.nsecsElapsed();
    updateFooter();
    arkadaDevam();
}

template <class Base>
void ListeTabani<Base>::arkadaDevam()
{
    if (m_arkadaAliyor || !m_model || !m_gorunen->isFiltering()
        || !(m_model->canFetchMore({}) || m_gorunen->hasPending()))
        return;
    m_arkadaAliyor = true;
    QTimer::singleShot(0, this, [this] {
        if (m_arkadaAliyor)
            arkadaAl(true);
    });
}

template <class Base>
void ListeTabani<Base>::applyFilter()
{
    const QString metin = m_filtre ? m_filtre->text() : QString();
    if (m_model) {
        QList<int> kolonlar;
        for (int col = 0; col < m_model->columnCount(); ++col)
            if (!cxGrid1->isColumnHidden(col) && col != m_bakiyeKolon)
                kolonlar << col;
        // A keystroke over many rows fetched without a text folds them for
        // so long; the rest are matched in the background.
        m_gorunen->setFoldBudget(g_tusDilimiMs);
        m_gorunen->setMatchedColumns(kolonlar);
        m_filtreToplamGecerli = false;
        m_gorunen->setFilterText(metin);
        // A filter looks at every row, but never waits for them all: the
        // rows fetched so far are filtered at once (as many as the keystroke
        // may fold) and the rest follow in the background, its first slice
        // of rows still to fetch within the keystroke when none wait.
        if (!metin.trimmed().isEmpty()) {
            if (!m_arkadaAliyor && !m_gorunen->hasPending()) {
                arkadaAl();
            } else {
                // A keystroke between slices is no reaction to the last one.
                m_turSonuNs = -1;
                arkadaDevam();
            }
        }
    }
    updateFooter();
}

template <class Base>
void ListeTabani<Base>::updateFooter()
{
    const bool filtreli = m_gorunen && m_gorunen->isFiltering();
    if (!filtreli && m_toplamBekliyor) {
        if (m_sayiLabel)
            m_sayiLabel->clear();
        for (const Toplam& t : m_toplamlar)
            t.label->clear();
        return;
    }
    if (!filtreli) {
        // The database's figures, or zero while the list was never run.
        if (m_sayiLabel)
            m_sayiLabel->setText(m_sayiBicim(sayi(m_ds->isActive() ? m_dbToplamlar.value(0) : QVariant())));
        for (int i = 0; i < m_toplamlar.size(); ++i) {
            const Toplam& t = m_toplamlar[i];
            t.label->setText(t.bicim(sayi(m_ds->isActive() ? m_dbToplamlar.value(i + 1) : QVariant())));
        }
        return;
    }
    // Filtered: the rows the grid shows, all of them fetched by the filter.
    const int rows = m_ds->isActive() ? m_gorunen->rowCount() : 0;
    if (m_sayiLabel)
        m_sayiLabel->setText(m_sayiBicim(data::Numeric::fromInteger(rows)));
    if (m_toplamlar.isEmpty())
        return;
    // Summed over the rows fetched since the last count alone while rows
    // only arrive at the end: the background fetch's slices would otherwise
    // each sum every row shown so far.
    if (!m_filtreToplamGecerli || m_filtreToplamlari.size() != std::size_t(m_toplamlar.size())) {
        m_filtreToplamlari.assign(std::size_t(m_toplamlar.size()), data::Numeric());
        m_toplananSatir = 0;
        m_filtreToplamGecerli = true;
    }
    // The rows matched so far: the others wait for the background.
    const int kaynak = m_ds->isActive() ? m_gorunen->decidedRows() : 0;
    satirTutarlariniOku(-1, kaynak);
    for (std::size_t i = 0; i < m_satirTutarlari.size(); ++i) {
        const SatirTutarlari& t = m_satirTutarlari[i];
        if (t.size() == 0)
            continue;
        // Summed in the wide units of one scale, then made a figure once.
        qint64 birim = 0;
        for (int row = m_toplananSatir; row < kaynak; ++row)
            if (m_gorunen->shows(row) && __builtin_add_overflow(birim, t[std::size_t(row)], &birim))
                throw std::overflow_error("Sayı çok büyük");
        m_filtreToplamlari[i] += data::Numeric(birim, t.olcek);
    }
    m_toplananSatir = qMax(m_toplananSatir, kaynak);
    for (qsizetype i = 0; i < m_toplamlar.size(); ++i)
        m_toplamlar[i].label->setText(m_toplamlar[i].bicim(m_filtreToplamlari[std::size_t(i)]));
}

template <class Base>
void ListeTabani<Base>::satirTutarlariniOku(int ilk, int son)
{
    if (m_satirTutarlari.size() != std::size_t(m_toplamlar.size()))
        m_satirTutarlari.assign(std::size_t(m_toplamlar.size()), SatirTutarlari{});
    for (qsizetype i = 0; i < m_toplamlar.size(); ++i) {
        SatirTutarlari& t = m_satirTutarlari[std::size_t(i)];
        const int alan = m_ds->isActive() ? m_ds->fieldIndex(m_toplamlar[i].alan) : -1;
        if (alan < 0) {
            t = SatirTutarlari{};
            continue;
        }
        // From where the figures end unless the rows are given (changed ones).
        const int bas = ilk < 0 ? int(t.size()) : ilk;
        const int bit = qMin(son, ilk < 0 ? son : int(t.size()));
        t.resize(std::max(t.size(), std::size_t(qMax(0, bit))));
        for (int row = bas; row < bit; ++row) {
            const data::Numeric n = sayi(m_ds->valueAt(row, alan));
            if (n.scale() > t.olcek) {
                // A finer figure: the ones read so far at its scale, exactly.
                for (std::size_t k = 0; k < t.size(); ++k)
                    t.set(k, data::Numeric(t[k], t.olcek).rescaled(n.scale()).units());
                t.olcek = n.scale();
            }
            t.set(std::size_t(row), n.rescaled(t.olcek).units());
        }
        // Every row read: the room kept for more is given back.
        if (m_ds->allFetched() && t.size() == std::size_t(m_ds->fetchedCount()))
            t.sikistir();
    }
}

template <class Base>
void ListeTabani<Base>::yuruyenBakiye(int kolon, std::function<data::Numeric(int)> deger)
{
    m_bakiyeKolon = kolon;
    m_bakiyeDeger = std::move(deger);
    // Rows added after the computed ones leave those as they are; anything
    // else the grid shows differently starts the sums again.
    auto bastan = [this] {
        m_bakiyeler.clear();
        cxGrid1->viewport()->update();
    };
    this->connect(m_gorunen, &QAbstractItemModel::rowsInserted, this, [this, bastan](const QModelIndex&, int first) {
        if (first < m_bakiyeler.size())
            bastan();
    });
    this->connect(m_gorunen, &QAbstractItemModel::modelReset, this, bastan);
    this->connect(m_gorunen, &QAbstractItemModel::layoutChanged, this, bastan);
    this->connect(m_gorunen, &QAbstractItemModel::rowsRemoved, this, bastan);
    this->connect(m_gorunen, &QAbstractItemModel::dataChanged, this, bastan);
}

template <class Base>
QVariant ListeTabani<Base>::yuruyenBakiyeAt(int dsRow) const
{
    if (!m_bakiyeDeger || !m_model || dsRow < 0 || dsRow >= m_model->rowCount())
        return {};
    const int satir = m_gorunen->mapFromSource(m_model->index(dsRow, 0)).row();
    if (satir < 0)
        return {};
    // Each shown row is added once: a row's figure is the one above it plus
    // its own, whatever order the rows are painted in.
    for (int i = int(m_bakiyeler.size()); i <= satir; ++i) {
        const data::Numeric onceki = i > 0 ? m_bakiyeler[i - 1] : data::Numeric();
        m_bakiyeler << onceki + m_bakiyeDeger(m_gorunen->dataSetRow(i));
    }
    return QVariant::fromValue(m_bakiyeler[satir]);
}

template <class Base>
void ListeTabani<Base>::Excel_Aktar()
{
    data::exportGridToXlsx(*cxGrid1, m_tanim.sayfa);
}

template <class Base>
void ListeTabani<Base>::Kolon_Gizle_Goster()
{
    Kolon_Kaynak = m_tanim.kolonKaynak;
    Kolon_Ayarla_Ac(this);
    applyFilter();
}

template <class Base>
void ListeTabani<Base>::FormShow()
{
    if (!m_tanim.ad.isEmpty() && !platform::shiftHeld())
        platform::restoreGridLayout(*cxGrid1, m_tanim.ad);
}

template <class Base>
void ListeTabani<Base>::FormClose()
{
    if (m_filtre)
        m_filtre->clear();
    if (!m_tanim.ad.isEmpty() && !platform::shiftHeld())
        platform::storeGridLayout(*cxGrid1, m_tanim.ad);
    const bool buyuk = m_ds->fetchedCount() >= kBuyukListe;
    m_toplamOkuma.reset();
    m_ds->close();
#ifdef __GLIBC__
    // The rows of a large list are many small blocks that the allocator keeps
    // for itself after they are freed: given back to the system here.
    if (buyuk)
        malloc_trim(0);
#else
    Q_UNUSED(buyuk);
#endif
}

template <class Base>
bool ListeTabani<Base>::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == cxGrid1 && m_enter && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            m_enter();
            return true;
        }
        if (auto* e = qobject_cast<QDateEdit*>(watched); e && key->key() == Qt::Key_Delete) {
            e->setDate(e->minimumDate());
            return true;
        }
    }
    return Base::eventFilter(watched, event);
}

void KodluModel::metin(const QString& field, Metin metin, Qt::Alignment hiza)
{
    m_metinler.insert(field.toUpper(), {std::move(metin), hiza});
}

QVariant KodluModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::ForegroundRole && m_renk) {
        const QColor renk = m_renk(index.row());
        if (renk.isValid())
            return QBrush(renk);
    }
    const auto it = m_metinler.constFind(columns().at(index.column()).field.toUpper());
    if (it == m_metinler.cend())
        return DataSetModel::data(index, role);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return it->metin(index.row(), DataSetModel::data(index, Qt::EditRole));
    case Qt::TextAlignmentRole:
        return QVariant(it->hiza | Qt::AlignVCenter);
    default:
        return {};
    }
}

template class ListeTabani<Pencere<QWidget>>;
template class ListeTabani<DialogPencere<QDialog>>;

ListePenceresi::ListePenceresi(QWidget* parent, data::DataSet* liste, Tanim tanim)
    : ListeTabani(parent, Qt::Window, liste, std::move(tanim))
{
}

ListePenceresi::~ListePenceresi() = default;

ListeDiyalogu::ListeDiyalogu(QWidget* parent, data::DataSet* liste, Tanim tanim)
    : ListeTabani(parent, Qt::WindowFlags(), liste, std::move(tanim))
{
}

ListeDiyalogu::~ListeDiyalogu() = default;

} // namespace qv::ui
