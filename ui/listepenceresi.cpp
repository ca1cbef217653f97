#include "ui/listepenceresi.h"

#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/gridexport.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "platform/formats.h"
#include "platform/gridlayout.h"
#include "platform/keys.h"
#include "platform/widgets.h"
#include "ui/akislayout.h"
#include "ui/kolon_ayarla.h"
#include "ui/tipkutusu.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>

namespace qv::ui {

namespace {

data::Numeric sayi(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<data::Numeric>())
        return v.value<data::Numeric>();
    if (v.isValid() && !v.isNull())
        return data::Numeric::fromInteger(v.toLongLong());
    return {};
}

data::Numeric topla(const data::Numeric& a, const data::Numeric& b)
{
    const int scale = qMax(a.scale(), b.scale());
    qint64 sonuc = 0;
    if (qAddOverflow(a.rescaled(scale).units(), b.rescaled(scale).units(), &sonuc))
        throw std::overflow_error("sum out of range");
    return data::Numeric(sonuc, scale);
}

} // namespace

ListePenceresi::ListePenceresi(QWidget* parent, data::DataSet* liste, Tanim tanim)
    : Pencere<QWidget>(parent, Qt::Window)
    , m_ds(liste)
    , m_tanim(std::move(tanim))
{
    setAttribute(Qt::WA_DeleteOnClose);
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->installEventFilter(this);

    auto* keys = new platform::WindowKeys(this);
    keys->bind(QKeyCombination(Qt::Key_Escape), [this] { close(); });
    m_keys = keys;

    for (Aile aile : m_tanim.aileler)
        dinle(this, aile, [this](qint64) { Listeyi_Yenile(); });
    ekranaSigdir(this);
}

ListePenceresi::~ListePenceresi() = default;

void ListePenceresi::setModel(data::DataSetModel* model)
{
    m_model = model;
    m_model->showIn(cxGrid1);
    cxGrid1->horizontalHeader()->setSectionsMovable(true);
    Kolon_Kaynak_Kaydet(m_tanim.kolonKaynak, cxGrid1);
    // Rows fetched as the grid scrolls meet the filter too.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_filtre && !m_filtre->text().trimmed().isEmpty())
            applyFilter();
    });
}

void ListePenceresi::setSorgu(const QString& kolonlar, const QString& kaynak, std::function<QString()> siralama,
                              const QString& toplamKaynak)
{
    m_kolonlar = kolonlar;
    m_kaynak = kaynak;
    m_siralama = std::move(siralama);
    m_toplamKaynak = toplamKaynak;
}

QLineEdit* ListePenceresi::metinKriteri(const char* name, int length, const QString& column)
{
    QLineEdit* e = platform::namedLineEdit(this, name, length);
    m_metinler << e;
    kriter([e, column](data::Criteria& c) { c.contains(column, e->text()); });
    return e;
}

QComboBox* ListePenceresi::secimKriteri(const char* name, const QString& column,
                                        std::function<QVariant(const QComboBox*)> anahtar)
{
    QComboBox* box = platform::namedComboBox(this, name);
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

QDateEdit* ListePenceresi::tarihKriteri(const char* name)
{
    QDateEdit* e = platform::optionalDateEdit(this, name);
    // Delete empties a date criterion.
    e->installEventFilter(this);
    return e;
}

void ListePenceresi::tarihAraligi(QDateEdit* from, QDateEdit* to, const QString& column)
{
    kriter([from, to, column](data::Criteria& c) {
        c.between(column, platform::optionalDate(from), platform::optionalDate(to));
    });
}

TTipKutusu* ListePenceresi::tipKriteri(const char* name, const QString& column, QString* secim)
{
    auto* box = new TTipKutusu(this);
    box->setObjectName(QString::fromLatin1(name));
    connect(box, &TTipKutusu::closed, this, [box, secim] { *secim = box->tickedCodes(); });
    kriter([column, secim](data::Criteria& c) { c.inCodes(column, *secim); });
    return box;
}

void ListePenceresi::kriter(std::function<void(data::Criteria&)> ekle)
{
    m_kriterler << std::move(ekle);
}

void ListePenceresi::kriterleriTemizle()
{
    for (QLineEdit* e : m_metinler)
        e->clear();
    for (QComboBox* c : m_secimler)
        c->setCurrentIndex(c->count() > 0 && c->itemText(0).isEmpty() ? 0 : -1);
}

QLineEdit* ListePenceresi::filtreKutusu(const char* name)
{
    m_filtre = platform::namedLineEdit(this, name, 200);
    m_filtre->setPlaceholderText(QStringLiteral("Arama ve filtre tanımlamak için buraya tıklayın."));
    m_filtre->setClearButtonEnabled(true);
    connect(m_filtre, &QLineEdit::textChanged, this, &ListePenceresi::applyFilter);
    return m_filtre;
}

void ListePenceresi::sorguDugmesi(QPushButton* button)
{
    m_keys->bind(QKeyCombination(Qt::Key_F5), button);
}

void ListePenceresi::kayitSayisi(QLabel* label, Bicim bicim)
{
    m_sayiLabel = label;
    m_sayiBicim = std::move(bicim);
}

void ListePenceresi::toplam(const QString& ifade, const QString& alan, QLabel* label, Bicim bicim)
{
    m_toplamlar << Toplam{ifade, alan, label, std::move(bicim)};
}

QLayout* ListePenceresi::dugmeSatiri(const QList<QPushButton*>& dugmeler, QPushButton* kapat)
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

bool ListePenceresi::hasRows() const
{
    return m_ds->isActive() && m_ds->recNo() >= 0;
}

qint64 ListePenceresi::currentId() const
{
    return m_ds->fieldByName(m_tanim.anahtar).asInteger();
}

void ListePenceresi::Sorgula()
{
    data::Criteria c;
    for (const auto& ekle : m_kriterler)
        ekle(c);
    m_where = c.where();
    m_degerler = c.values();
    m_ds->close();
    m_ds->setSelectSql(QStringLiteral("select ") + m_kolonlar + u' ' + m_kaynak + m_where
                       + (m_siralama ? m_siralama() : QString()));
    m_ds->setPositionalParams(m_degerler);
    m_ds->open();
    sorguTamam();
}

void ListePenceresi::Listeyi_Yenile()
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

void ListePenceresi::sorguTamam()
{
    toplamlariOku();
    applyFilter();
    listeDegisti();
}

void ListePenceresi::toplamlariOku()
{
    m_dbToplamlar.clear();
    if (!m_sayiLabel && m_toplamlar.isEmpty())
        return;
    // One aggregate over the same criteria: the footer never waits for every
    // row to be fetched.
    QString sql = QStringLiteral("select count(*)");
    for (const Toplam& t : m_toplamlar)
        sql += QStringLiteral(", sum(") + t.ifade + u')';
    sql += u' ' + (m_toplamKaynak.isEmpty() ? m_kaynak : m_toplamKaynak) + m_where;
    data::Statement st(m_ds->database(), m_ds->transaction());
    st.setSql(sql, false);
    st.setParams(m_degerler);
    st.execute();
    for (int i = 0; i < st.fieldCount(); ++i)
        m_dbToplamlar << (st.eof() ? QVariant() : st.field(i).value());
    st.close();
}

void ListePenceresi::applyFilter()
{
    const QString aranan = m_filtre ? platform::forcedLocale().toUpper(m_filtre->text().trimmed()) : QString();
    if (m_model && !aranan.isEmpty()) {
        // A filter looks at every row: they are all fetched first.
        if (m_ds->isActive())
            m_ds->recordCount();
        while (m_model->canFetchMore({}))
            m_model->fetchMore({});
    }
    const int rows = m_model ? m_model->rowCount() : 0;
    const QLocale tr = platform::forcedLocale();
    for (int row = 0; row < rows; ++row) {
        bool goster = aranan.isEmpty();
        for (int col = 0; !goster && col < m_model->columnCount(); ++col) {
            if (cxGrid1->isColumnHidden(col))
                continue;
            goster = tr.toUpper(m_model->index(row, col).data(Qt::DisplayRole).toString()).contains(aranan);
        }
        if (cxGrid1->isRowHidden(row) == goster)
            cxGrid1->setRowHidden(row, !goster);
    }
    updateFooter();
}

void ListePenceresi::updateFooter()
{
    const bool filtreli = m_filtre && !m_filtre->text().trimmed().isEmpty();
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
    const int rows = m_ds->isActive() ? m_ds->fetchedCount() : 0;
    qint64 gorunen = 0;
    for (int row = 0; row < rows; ++row)
        if (!cxGrid1->isRowHidden(row))
            ++gorunen;
    if (m_sayiLabel)
        m_sayiLabel->setText(m_sayiBicim(data::Numeric::fromInteger(gorunen)));
    for (const Toplam& t : m_toplamlar) {
        data::Numeric sum;
        const int fi = m_ds->isActive() ? m_ds->fieldIndex(t.alan) : -1;
        for (int row = 0; fi >= 0 && row < rows; ++row)
            if (!cxGrid1->isRowHidden(row))
                sum = topla(sum, sayi(m_ds->valueAt(row, fi)));
        t.label->setText(t.bicim(sum));
    }
}

void ListePenceresi::Excel_Aktar()
{
    data::exportGridToXlsx(*cxGrid1, m_tanim.sayfa);
}

void ListePenceresi::Kolon_Gizle_Goster()
{
    Kolon_Kaynak = m_tanim.kolonKaynak;
    Kolon_Ayarla_Ac(this);
    applyFilter();
}

void ListePenceresi::FormShow()
{
    if (!platform::shiftHeld())
        platform::restoreGridLayout(*cxGrid1, m_tanim.ad);
}

void ListePenceresi::FormClose()
{
    if (m_filtre)
        m_filtre->clear();
    if (!platform::shiftHeld())
        platform::storeGridLayout(*cxGrid1, m_tanim.ad);
    m_ds->close();
}

bool ListePenceresi::eventFilter(QObject* watched, QEvent* event)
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
    return Pencere<QWidget>::eventFilter(watched, event);
}

} // namespace qv::ui
