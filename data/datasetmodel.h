#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QSortFilterProxyModel>

#include "data/internindex.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QItemSelectionModel;
class QTableView;

namespace qv::platform {
class DisplayFormat;
}

namespace qv::data {

class DataSet;

// Shows a dataset in a QTableView. Rows arrive in batches as the view scrolls;
// a refreshed row repaints alone, a reopened dataset resets the view.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption;
        // Money and quantity columns follow the shared formats.
        const platform::DisplayFormat* format = nullptr;
        bool editable = false;
    };

    explicit DataSetModel(DataSet* dataSet, QObject* parent = nullptr);

    DataSet* dataSet() const { return m_ds; }
    // The columns shown; without a call, every field of the dataset, read only.
    void setColumns(const QList<Column>& columns);
    const QList<Column>& columns() const { return m_columns; }
    int columnOf(const QString& field) const;
    void setBatchSize(int rows) { m_batch = rows; }

    // Keeps the view's current row and the dataset's current row together,
    // also when the view shows the rows through a proxy (a filter).
    void bindSelection(QItemSelectionModel* selection);
    // Shows the model in a list grid: whole rows, one at a time, read only,
    // the grid's current row kept in step with the dataset's. `through` is
    // a proxy over this model that the grid shows instead.
    void showIn(QTableView* view, QAbstractProxyModel* through = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Posts at once: a grid edit is a row posted to the dataset's transaction.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The text a cell shows (also used by exports).
    QString displayText(int row, int column) const;

private:
    int fieldOf(int column) const;
    void rebuildFieldMap();

    DataSet* m_ds;
    QList<Column> m_columns;
    bool m_allFields = true;
    QList<int> m_fieldIndex;
    int m_batch = 256;
    bool m_busy = false;
    QList<QPointer<const platform::DisplayFormat>> m_watched;
};

// The rows of a DataSetModel that show a text in any of the matched columns,
// compared as the lists' filter box compares: both sides upper-cased under
// the program's Turkish locale. A row's texts are folded once, when the row
// is first matched, and kept until the row changes; rows that arrive are
// matched alone, so a keystroke costs one pass over folded texts and a batch
// only its own rows. With a fold budget, a text folds rows not folded yet for
// that long only: the rows after them wait, hidden, for matchPending.
class DataSetFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit DataSetFilterModel(DataSetModel* source, QObject* parent = nullptr);

    // The text as typed; empty shows every row.
    void setFilterText(const QString& text);
    // The text upper-cased, as rows are compared with it; empty when unset.
    const QString& filterText() const { return m_aranan; }
    bool isFiltering() const { return !m_aranan.isEmpty(); }
    // The source columns the text is looked for in (the grid's visible ones).
    void setMatchedColumns(const QList<int>& columns);

    // How long a new text (or the rows after a reset) may fold rows not
    // folded yet, in ms: a list that fetched many rows without a text folds
    // each of them at the first one typed. Negative, as made: no bound.
    void setFoldBudget(qint64 ms) { m_butceMs = ms; }
    // The source rows before this one are matched against the text; the
    // others wait (none without a text).
    int decidedRows() const;
    bool hasPending() const;
    // Matches waiting rows in source order until the deadline (at least a
    // few); the ones that match are shown.
    void matchPending(const QDeadlineTimer& until);

    // The dataset row of a row shown, -1 for none.
    int dataSetRow(int row) const;
    // Whether a source row is shown: what the filter last decided for it,
    // without a lookup in the proxy's mapping.
    bool shows(int sourceRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // A grid sorted by a header click puts its texts in Turkish order.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    std::string_view folded(int sourceRow) const;
    void forget(int first, int last);
    void forgetAll();
    void bosalt() const;
    std::size_t metinBoyu(std::uint32_t yer) const;
    void hucreyiYaz(std::size_t kolon, std::string_view metin, std::size_t& bos) const;
    bool sozluktenEslesir(std::string_view kayit) const;
    bool eslesir(int sourceRow) const;
    void bayraklariHesapla() const;
    // Matching starts again from the first row, with a fresh budget.
    void bastanEslestir();
    bool ucuz(int sourceRow) const;

    DataSetModel* m_source;
    QString m_aranan;
    QByteArray m_arananUtf8;
    QList<int> m_columns;

    // The texts a column shows on many rows (a date, an account, a state),
    // folded once and referred to by number from each row that shows one.
    // A column whose texts hardly repeat stops taking new ones.
    struct Sozluk {
        std::string metinler;
        std::vector<std::uint32_t> baslar{0}; // entry n is [baslar[n], baslar[n + 1])
        InternIndex dizin;                    // entry + 1
        std::vector<char> eslesen;            // entry n holds the text looked for
        std::uint32_t adet() const { return std::uint32_t(baslar.size() - 1); }
        std::string_view metin(std::uint32_t n) const
        {
            return std::string_view(metinler).substr(baslar[n], baslar[n + 1] - baslar[n]);
        }
    };

    // Folded texts, one after the other (a length and the UTF-8 bytes) in
    // blocks of a fixed size, and where each source row's starts: its block
    // and its place there; kNotFolded for a row not folded yet. Blocks, not
    // one growing buffer: a buffer that doubles holds up to half again its
    // texts unused, and copies them all as it grows. A changed row's old
    // text stays until the blocks are mostly such leftovers.
    mutable std::vector<std::vector<char>> m_bloklar;
    mutable std::vector<std::uint32_t> m_yer;
    // The filter's last answer for each source row: kBilinmiyor, kGorunur or
    // kGizli; what the proxy is told again while the row and the text stay.
    mutable std::vector<std::uint8_t> m_kabul;
    // Rows from m_ufuk on wait to be matched; the budget a text may spend
    // folding rows before they start to wait.
    mutable int m_ufuk = 0;
    qint64 m_butceMs = -1;
    QDeadlineTimer m_butce{QDeadlineTimer::Forever};
    mutable std::size_t m_toplam = 0;
    mutable std::size_t m_artik = 0;
    mutable std::vector<Sozluk> m_sozluk; // one a matched column
    mutable std::string m_kayit;          // the row being folded
    mutable bool m_girisVar = false;      // and whether it refers to an entry
    // Which text the entries' flags are for: m_arama counts the texts set.
    std::uint64_t m_arama = 0;
    mutable std::uint64_t m_bayrak = 0;
};

} // namespace qv::data
