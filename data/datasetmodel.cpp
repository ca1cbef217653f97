#include "data/datasetmodel.h"

#include <QTableView>

#include "data/dataset.h"
#include "data/dberror.h"
#include "data/numeric.h"
#include "platform/collation.h"
#include "platform/displayformat.h"
#include "platform/formats.h"

#include <QItemSelectionModel>
#include <QLocale>

#include <algorithm>
#include <cstring>

namespace qv::data {

DataSetModel::DataSetModel(DataSet* ds, QObject* parent) : QAbstractTableModel(parent), m_ds(ds)
{
    // While the rows change, listeners that ask for more get nothing: rows
    // come one change at a time.
    connect(ds, &DataSet::aboutToReset, this, [this] {
        m_busy = true;
        beginResetModel();
    });
    connect(ds, &DataSet::resetDone, this, [this] {
        rebuildFieldMap();
        endResetModel();
        m_busy = false;
    });
    connect(ds, &DataSet::rowsAboutToBeInserted, this, [this](int first, int last) {
        m_busy = true;
        beginInsertRows({}, first, last);
    });
    connect(ds, &DataSet::rowsInserted, this, [this] {
        endInsertRows();
        m_busy = false;
    });
    connect(ds, &DataSet::rowsAboutToBeRemoved, this, [this](int first, int last) {
        m_busy = true;
        beginRemoveRows({}, first, last);
    });
    connect(ds, &DataSet::rowsRemoved, this, [this] {
        endRemoveRows();
        m_busy = false;
    });
    connect(ds, &DataSet::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    rebuildFieldMap();
}

void DataSetModel::setColumns(const QList<Column>& columns)
{
    beginResetModel();
    for (const auto& f : m_watched)
        if (f)
            disconnect(f, nullptr, this, nullptr);
    m_watched.clear();
    m_columns = columns;
    m_allFields = false;
    for (const Column& c : m_columns) {
        if (c.format && !m_watched.contains(c.format)) {
            m_watched << c.format;
            // A changed decimals setting repaints every amount.
            connect(c.format, &platform::DisplayFormat::changed, this, [this] {
                if (rowCount() > 0 && columnCount() > 0)
                    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
            });
        }
    }
    rebuildFieldMap();
    endResetModel();
}

void DataSetModel::rebuildFieldMap()
{
    if (m_allFields) {
        m_columns.clear();
        for (int i = 0; i < m_ds->fieldCount(); ++i)
            m_columns << Column{m_ds->fieldDef(i).name, m_ds->fieldDef(i).name, nullptr, false};
    }
    m_fieldIndex.clear();
    for (const Column& c : m_columns)
        m_fieldIndex << m_ds->fieldIndex(c.field);
}

int DataSetModel::columnOf(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DataSetModel::fieldOf(int column) const
{
    return column >= 0 && column < m_fieldIndex.size() ? m_fieldIndex[column] : -1;
}

void DataSetModel::showIn(QTableView* view, QAbstractProxyModel* through)
{
    view->setModel(through ? static_cast<QAbstractItemModel*>(through) : this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bindSelection(view->selectionModel());
}

void DataSetModel::bindSelection(QItemSelectionModel* selection)
{
    // Through a proxy the view numbers its rows its own way.
    QPointer<const QAbstractProxyModel> proxy = qobject_cast<const QAbstractProxyModel*>(selection->model());
    const bool throughProxy = proxy;
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this, proxy, throughProxy](const QModelIndex& current) {
        const QModelIndex row = !throughProxy ? current : proxy ? proxy->mapToSource(current) : QModelIndex();
        if (row.isValid() && m_ds->isActive() && m_ds->recNo() != row.row())
            m_ds->moveTo(row.row());
    });
    connect(m_ds, &DataSet::currentChanged, selection, [this, selection, proxy, throughProxy] {
        const int row = m_ds->recNo();
        if (row < 0 || row >= rowCount())
            return;
        QModelIndex target = index(row, qMax(0, selection->currentIndex().column()));
        if (throughProxy)
            target = proxy ? proxy->mapFromSource(target) : QModelIndex();
        // A row the filter hides stays current in the dataset alone.
        if (target.isValid() && selection->currentIndex().row() != target.row())
            selection->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_ds->isActive() ? 0 : m_ds->fetchedCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString DataSetModel::displayText(int row, int column) const
{
    const int fi = fieldOf(column);
    if (fi < 0)
        return {};
    const QVariant v = m_ds->valueAt(row, fi);
    if (!v.isValid() || v.isNull())
        return {};
    const platform::DisplayFormat* format = m_columns[column].format;
    if (v.metaType() == QMetaType::fromType<Numeric>()) {
        const Numeric n = v.value<Numeric>();
        return format ? format->format(n.units(), n.scale())
                      : platform::formatScaled(n.units(), n.scale(), n.scale(), false);
    }
    switch (v.metaType().id()) {
    case QMetaType::Double:
        return format ? format->format(v.toDouble()) : FieldValue(&m_ds->fieldDef(fi), v).asString();
    case QMetaType::LongLong:
        return format ? format->format(v.toLongLong(), 0) : QString::number(v.toLongLong());
    case QMetaType::QDate:
        return platform::formatDate(v.toDate());
    case QMetaType::QTime:
        return platform::formatTime(v.toTime());
    case QMetaType::QDateTime:
        return platform::formatDateTime(v.toDateTime());
    case QMetaType::QByteArray:
        return {};
    default:
        return v.toString();
    }
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole: {
        const int fi = fieldOf(index.column());
        return fi < 0 ? QVariant() : m_ds->valueAt(index.row(), fi);
    }
    case Qt::TextAlignmentRole: {
        const int fi = fieldOf(index.column());
        if (fi < 0)
            return {};
        const auto kind = m_ds->fieldDef(fi).kind;
        if (kind == FieldDef::Kind::Numeric || kind == FieldDef::Kind::Float || kind == FieldDef::Kind::Integer)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? m_columns[section].caption : QVariant();
    return section + 1;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() < m_columns.size() && m_columns[index.column()].editable
        && m_ds->canModify())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int fi = fieldOf(index.column());
    if (fi < 0 || !m_ds->moveTo(index.row()))
        return false;
    // A number typed into a cell is read as every typed number is, and a
    // text that is none is refused naming the column, before anything is
    // edited.
    QVariant deger = value;
    const auto kind = m_ds->fieldDef(fi).kind;
    if (value.typeId() == QMetaType::QString && !value.toString().trimmed().isEmpty()
        && (kind == FieldDef::Kind::Numeric || kind == FieldDef::Kind::Float || kind == FieldDef::Kind::Integer)) {
        const auto n = Numeric::typed(value.toString());
        if (!n)
            throw DbError(platform::typedNumberRefusal(m_columns[index.column()].caption, value.toString()),
                          DbError::kConversionError);
        deger = QVariant::fromValue(*n);
    }
    m_ds->edit();
    try {
        m_ds->field(fi).setValue(deger);
        m_ds->post();
    } catch (...) {
        // Bad input or a refused post: the row keeps what was saved.
        m_ds->cancel();
        throw;
    }
    return true;
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_busy && m_ds->isActive() && !m_ds->allFetched();
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        m_ds->fetchMore(m_batch);
}

// ---------------------------------------------------------------------------

namespace {

// A folded row, cell after cell in the matched columns' order: a text and
// kAyirac after it; a run of 1 to 27 empty cells as one byte of that count;
// or an entry of the column's dictionary: kSozlukte - 2 and one digit of 1 to
// 29, kSozlukte - 1 and two, or kSozlukte and three, as few as the entry's
// number needs (a state or a date in two or three bytes, not four). The
// row's length before it says in its top bit whether it holds an entry. A control character in a cell's text is kept as kKontrol, so
// a typed text, which holds none, is found in the texts alone: never across
// a cell's end, in a count or in a number.
constexpr QChar kAyirac = QChar(0x1F);
constexpr char kAyiracBayt = 0x1F;
constexpr char kSozlukte = 0x1E;
constexpr QChar kKontrol = QChar(0x7F);
constexpr std::uint32_t kHane = 29;
constexpr std::uint32_t kEnFazlaGiris = kHane * kHane * kHane;
constexpr char kSozlukteIlk = kSozlukte - 2;
constexpr std::size_t kEnFazlaBos = std::size_t(kSozlukteIlk) - 1;
constexpr std::uint32_t kGirisVar = 0x80000000u;
// Shorter texts take no more room than a reference; longer ones hardly repeat.
constexpr std::size_t kEnKisa = 4;
constexpr std::size_t kEnUzun = 256;
constexpr std::uint32_t kNotFolded = 0xFFFFFFFFu;
constexpr std::uint8_t kBilinmiyor = 0;
constexpr std::uint8_t kGorunur = 1;
constexpr std::uint8_t kGizli = 2;

bool kontrolKarakteri(QChar c)
{
    return c.unicode() < 0x20 || c == kKontrol;
}

// A folded text's place: its block in the high bits, where it starts in the
// block in the low ones. A text starts within a block's first kBlok bytes; a
// text longer than a block gets a block of its own of its size.
constexpr unsigned kBlokBit = 20;
constexpr std::size_t kBlok = std::size_t(1) << kBlokBit;
constexpr std::size_t kEnFazlaBlok = (std::size_t(kNotFolded) >> kBlokBit);

// The upper case the program's Turkish locale gives, without a call into
// the locale for the letters a list mostly holds: ASCII and the Turkish
// letters map one to one (i to İ, ı to I). A text with any other character
// goes to the locale whole.
QString buyukHarf(const QString& metin)
{
    QString out(metin.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (const QChar c : metin) {
        const char16_t u = c.unicode();
        char16_t b = u;
        if (u < 0x80) {
            if (u >= u'a' && u <= u'z')
                b = u == u'i' ? char16_t(0x130) : char16_t(u - 0x20);
        } else {
            switch (u) {
            case 0xE7: b = 0xC7; break;   // ç
            case 0xF6: b = 0xD6; break;   // ö
            case 0xFC: b = 0xDC; break;   // ü
            case 0x11F: b = 0x11E; break; // ğ
            case 0x15F: b = 0x15E; break; // ş
            case 0x131: b = u'I'; break;  // ı
            case 0xC7:
            case 0xD6:
            case 0xDC:
            case 0x11E:
            case 0x15E:
            case 0x130:
                break;
            default:
                return platform::forcedLocale().toUpper(metin);
            }
        }
        *o++ = QChar(b);
    }
    return out;
}

} // namespace

DataSetFilterModel::DataSetFilterModel(DataSetModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    // Kept in step before the proxy itself hears of a change, which may
    // match the changed rows at once.
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        forgetAll();
        bastanEslestir();
    });
    connect(source, &QAbstractItemModel::layoutChanged, this, [this] {
        forgetAll();
        bastanEslestir();
    });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // Rows that come where matching has reached (a batch at the end of
        // a list all matched) are matched as they come; after waiting ones,
        // they wait too.
        if (first <= m_ufuk)
            m_ufuk += last - first + 1;
        if (std::size_t(first) <= m_yer.size())
            m_yer.insert(m_yer.begin() + first, std::size_t(last - first + 1), kNotFolded);
        if (std::size_t(first) <= m_kabul.size())
            m_kabul.insert(m_kabul.begin() + first, std::size_t(last - first + 1), kBilinmiyor);
    });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        if (m_ufuk > first)
            m_ufuk -= std::min(m_ufuk - first, last - first + 1);
        if (std::size_t(first) < m_kabul.size())
            m_kabul.erase(m_kabul.begin() + first, m_kabul.begin() + qMin(std::size_t(last) + 1, m_kabul.size()));
        if (std::size_t(first) >= m_yer.size())
            return;
        const auto end = m_yer.begin() + qMin(std::size_t(last) + 1, m_yer.size());
        for (auto it = m_yer.begin() + first; it != end; ++it)
            if (*it != kNotFolded)
                m_artik += metinBoyu(*it);
        m_yer.erase(m_yer.begin() + first, end);
    });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { forget(from.row(), to.row()); });
    setSourceModel(source);
}

void DataSetFilterModel::setFilterText(const QString& text)
{
    const QString aranan = buyukHarf(text.trimmed());
    if (aranan == m_aranan)
        return;
    m_aranan = aranan;
    m_arananUtf8 = aranan.toUtf8();
    ++m_arama;
    bastanEslestir();
    // One re-layout instead of a removal per hidden stretch of rows.
    invalidate();
}

void DataSetFilterModel::setMatchedColumns(const QList<int>& columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    forgetAll();
    bastanEslestir();
    if (isFiltering())
        invalidate();
}

void DataSetFilterModel::bastanEslestir()
{
    std::fill(m_kabul.begin(), m_kabul.end(), kBilinmiyor);
    m_ufuk = 0;
    m_butce = m_butceMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(m_butceMs);
}

int DataSetFilterModel::decidedRows() const
{
    // The proxy's rows made first: a text set matches what it can then.
    rowCount();
    const int satir = m_source->rowCount();
    return isFiltering() ? std::min(m_ufuk, satir) : satir;
}

bool DataSetFilterModel::hasPending() const
{
    return decidedRows() < m_source->rowCount();
}

void DataSetFilterModel::matchPending(const QDeadlineTimer& until)
{
    if (!hasPending())
        return;
    // What is left of a text's own budget is not spent by the proxy below.
    m_butce = QDeadlineTimer(0);
    const int satir = m_source->rowCount();
    if (m_kabul.size() < std::size_t(satir))
        m_kabul.resize(std::size_t(satir), kBilinmiyor);
    // The clock read every few rows: a folded row is matched in far less
    // time. Rows folded before are matched so fast that a call takes no
    // more than so many, which the footer reads and the grid lays out after.
    constexpr int kSaatArasi = 16;
    constexpr int kEnFazla = 4096;
    bool gorunen = false;
    int row = m_ufuk;
    for (int n = 0; row < satir && n < kEnFazla && (n % kSaatArasi != kSaatArasi - 1 || !until.hasExpired());
         ++row, ++n) {
        std::uint8_t& kabul = m_kabul[std::size_t(row)];
        if (kabul == kBilinmiyor)
            kabul = eslesir(row) ? kGorunur : kGizli;
        gorunen = gorunen || kabul == kGorunur;
    }
    m_ufuk = row;
    // Only rows that match change what the proxy shows: it hid them while
    // they waited.
    if (gorunen)
        invalidateRowsFilter();
}

int DataSetFilterModel::dataSetRow(int row) const
{
    return mapToSource(index(row, 0)).row();
}

bool DataSetFilterModel::shows(int sourceRow) const
{
    if (!isFiltering())
        return true;
    if (std::size_t(sourceRow) < m_kabul.size() && m_kabul[std::size_t(sourceRow)] != kBilinmiyor)
        return m_kabul[std::size_t(sourceRow)] == kGorunur;
    // Not decided yet (the rows not mapped since the text changed): the
    // proxy decides it now.
    return mapFromSource(m_source->index(sourceRow, 0)).isValid();
}

void DataSetFilterModel::forgetAll()
{
    // Swapped out, not cleared (a vector keeps its storage then): a closed
    // list gives the memory back.
    bosalt();
    std::vector<std::uint32_t>().swap(m_yer);
    std::vector<std::uint8_t>().swap(m_kabul);
}

void DataSetFilterModel::bosalt() const
{
    std::vector<std::vector<char>>().swap(m_bloklar);
    std::vector<Sozluk>().swap(m_sozluk);
    m_toplam = 0;
    m_artik = 0;
    std::fill(m_yer.begin(), m_yer.end(), kNotFolded);
}

std::size_t DataSetFilterModel::metinBoyu(std::uint32_t yer) const
{
    std::uint32_t boy;
    std::memcpy(&boy, m_bloklar[yer >> kBlokBit].data() + (yer & (kBlok - 1)), 4);
    return 4 + std::size_t(boy & ~kGirisVar);
}

void DataSetFilterModel::forget(int first, int last)
{
    for (int row = qMax(0, first); row <= last && std::size_t(row) < m_kabul.size(); ++row)
        m_kabul[std::size_t(row)] = kBilinmiyor;
    for (int row = qMax(0, first); row <= last && std::size_t(row) < m_yer.size(); ++row) {
        if (m_yer[std::size_t(row)] != kNotFolded)
            m_artik += metinBoyu(m_yer[std::size_t(row)]);
        m_yer[std::size_t(row)] = kNotFolded;
    }
}

std::string_view DataSetFilterModel::folded(int sourceRow) const
{
    if (m_yer.size() < std::size_t(m_source->rowCount()))
        m_yer.resize(std::size_t(m_source->rowCount()), kNotFolded);
    std::uint32_t& yer = m_yer[std::size_t(sourceRow)];
    if (yer == kNotFolded) {
        // Mostly texts of rows that changed since (or full): folded again as
        // asked. Never once the row is written: it refers to the dictionaries.
        if ((m_artik > m_toplam / 2 && m_artik > kBlok) || m_bloklar.size() + 1 >= kEnFazlaBlok)
            bosalt();
        if (m_sozluk.size() != std::size_t(m_columns.size()))
            m_sozluk.assign(std::size_t(m_columns.size()), Sozluk{});
        QString metin;
        for (int col : m_columns) {
            QString hucre = m_source->index(sourceRow, col).data(Qt::DisplayRole).toString();
            if (std::any_of(hucre.cbegin(), hucre.cend(), kontrolKarakteri))
                std::replace_if(hucre.begin(), hucre.end(), kontrolKarakteri, kKontrol);
            metin += hucre;
            metin += kAyirac;
        }
        // Upper-casing has no context across the separators: folding the row
        // in one call gives what folding each cell gives. Kept as UTF-8, half
        // the size of the mostly Latin text, where a UTF-8 needle is found
        // exactly where the text holds it.
        const QByteArray utf8 = buyukHarf(metin).toUtf8();
        m_kayit.clear();
        m_girisVar = false;
        std::size_t bos = 0; // empty cells not written yet; none after the last text
        const char* p = utf8.constData();
        const char* const son = p + utf8.size();
        for (std::size_t kolon = 0; p < son; ++kolon) {
            const auto* e = static_cast<const char*>(std::memchr(p, kAyiracBayt, std::size_t(son - p)));
            hucreyiYaz(kolon, std::string_view(p, std::size_t(e - p)), bos);
            p = e + 1;
        }
        const std::size_t gerek = 4 + m_kayit.size();
        if (m_bloklar.empty() || m_bloklar.back().size() >= kBlok
            || m_bloklar.back().size() + gerek > m_bloklar.back().capacity()) {
            m_bloklar.emplace_back().reserve(std::max(kBlok, gerek));
        }
        std::vector<char>& blok = m_bloklar.back();
        yer = std::uint32_t(((m_bloklar.size() - 1) << kBlokBit) | blok.size());
        const auto boy = std::uint32_t(m_kayit.size()) | (m_girisVar ? kGirisVar : 0);
        blok.insert(blok.end(), reinterpret_cast<const char*>(&boy), reinterpret_cast<const char*>(&boy) + 4);
        blok.insert(blok.end(), m_kayit.begin(), m_kayit.end());
        m_toplam += gerek;
    }
    const char* bas = m_bloklar[yer >> kBlokBit].data() + (yer & (kBlok - 1));
    return std::string_view(bas + 4, metinBoyu(yer) - 4);
}

void DataSetFilterModel::hucreyiYaz(std::size_t kolon, std::string_view metin, std::size_t& bos) const
{
    if (metin.empty()) {
        ++bos;
        return;
    }
    for (; bos > 0; bos -= std::min<std::size_t>(bos, kEnFazlaBos))
        m_kayit += char(std::min<std::size_t>(bos, kEnFazlaBos));
    Sozluk& s = m_sozluk[kolon];
    const bool paylasilir = metin.size() >= kEnKisa && metin.size() <= kEnUzun;
    if (paylasilir)
        s.dizin.count();
    if (paylasilir && s.dizin.trying()) {
        std::uint32_t n = s.dizin.find(metin, [&s](std::uint32_t k) { return s.metin(k - 1); });
        if (n == 0) {
            n = s.adet() + 1;
            s.metinler.append(metin);
            s.baslar.push_back(std::uint32_t(s.metinler.size()));
            s.dizin.add(n);
            s.eslesen.push_back(
                metin.find(std::string_view(m_arananUtf8.constData(), std::size_t(m_arananUtf8.size())))
                != std::string_view::npos);
            if (s.adet() == kEnFazlaGiris)
                s.dizin.stop();
        }
        --n;
        const int hane = n < kHane ? 1 : n < kHane * kHane ? 2 : 3;
        m_kayit += char(kSozlukteIlk + hane - 1);
        if (hane == 3)
            m_kayit += char(1 + n / (kHane * kHane));
        if (hane >= 2)
            m_kayit += char(1 + n / kHane % kHane);
        m_kayit += char(1 + n % kHane);
        m_girisVar = true;
        return;
    }
    m_kayit.append(metin);
    m_kayit += kAyiracBayt;
}

void DataSetFilterModel::bayraklariHesapla() const
{
    const std::string_view aranan(m_arananUtf8.constData(), std::size_t(m_arananUtf8.size()));
    for (Sozluk& s : m_sozluk)
        for (std::uint32_t n = 0; n < s.adet(); ++n)
            s.eslesen[n] = s.metin(n).find(aranan) != std::string_view::npos;
    m_bayrak = m_arama;
}

bool DataSetFilterModel::sozluktenEslesir(std::string_view kayit) const
{
    // The row's length just before it.
    std::uint32_t boy;
    std::memcpy(&boy, kayit.data() - 4, 4);
    if (!(boy & kGirisVar))
        return false;
    std::size_t kolon = 0;
    for (std::size_t i = 0; i < kayit.size();) {
        const auto b = std::uint32_t(static_cast<unsigned char>(kayit[i]));
        if (b >= std::uint32_t(kSozlukteIlk) && b <= std::uint32_t(kSozlukte)) {
            std::uint32_t n = 0;
            const std::size_t son = i + 2 + (b - std::uint32_t(kSozlukteIlk));
            for (++i; i < son; ++i)
                n = n * kHane + std::uint32_t(static_cast<unsigned char>(kayit[i])) - 1;
            if (m_sozluk[kolon].eslesen[n])
                return true;
            ++kolon;
        } else if (b < std::uint32_t(kSozlukteIlk)) {
            kolon += b;
            ++i;
        } else {
            i = kayit.find(kAyiracBayt, i) + 1;
            ++kolon;
        }
    }
    return false;
}

bool DataSetFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant a = left.data(Qt::EditRole);
    const QVariant b = right.data(Qt::EditRole);
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return platform::turkishCompare(a.toString(), b.toString()) < 0;
    return QSortFilterProxyModel::lessThan(left, right);
}

bool DataSetFilterModel::ucuz(int sourceRow) const
{
    return std::size_t(sourceRow) < m_yer.size() && m_yer[std::size_t(sourceRow)] != kNotFolded
           && std::none_of(m_aranan.cbegin(), m_aranan.cend(), kontrolKarakteri);
}

bool DataSetFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_aranan.isEmpty() || sourceParent.isValid())
        return true;
    if (m_kabul.size() < std::size_t(m_source->rowCount()))
        m_kabul.resize(std::size_t(m_source->rowCount()), kBilinmiyor);
    if (std::size_t(sourceRow) >= m_kabul.size())
        return false;
    std::uint8_t& kabul = m_kabul[std::size_t(sourceRow)];
    if (kabul != kBilinmiyor)
        return kabul == kGorunur;
    // The proxy asks in source order: the next row is matched while the
    // budget lasts or it costs hardly anything; the rows after the first
    // that waits wait too, hidden.
    if (sourceRow > m_ufuk || (sourceRow == m_ufuk && !ucuz(sourceRow) && m_butce.hasExpired()))
        return false;
    kabul = eslesir(sourceRow) ? kGorunur : kGizli;
    if (sourceRow == m_ufuk)
        ++m_ufuk;
    return kabul == kGorunur;
}

bool DataSetFilterModel::eslesir(int sourceRow) const
{
    if (std::any_of(m_aranan.cbegin(), m_aranan.cend(), kontrolKarakteri)) {
        // Not typed, but pasted: compared cell by cell.
        for (int col : m_columns)
            if (buyukHarf(m_source->index(sourceRow, col).data(Qt::DisplayRole).toString()).contains(m_aranan))
                return true;
        return false;
    }
    if (m_bayrak != m_arama)
        bayraklariHesapla();
    const std::string_view kayit = folded(sourceRow);
    return kayit.find(std::string_view(m_arananUtf8.constData(), std::size_t(m_arananUtf8.size())))
               != std::string_view::npos
           || sozluktenEslesir(kayit);
}

} // namespace qv::data
