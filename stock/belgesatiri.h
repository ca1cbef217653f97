#pragma once

#include "data/numeric.h"
#include "platform/numberfield.h"

#include <QString>
#include <QStyledItemDelegate>
#include <QStringList>

#include <optional>

class QLineEdit;
class QObject;

namespace qv::data {
class DataSet;
}
namespace qv::shell {
struct BelgeAilesi;
}

// Product lines put into the document open behind a window, and the small
// dataset steps the windows that add lines share.
namespace qv::stock {

// Copies the current values of the columns, NULLs included: an empty
// account or warehouse stays NULL on the line (the foreign keys refuse 0).
void copyColumns(qv::data::DataSet* from, qv::data::DataSet* to, const QStringList& columns);
// Closes and opens a dataset of the module that may not exist yet.
void reopen(qv::data::DataSet* ds);
// Re-reads an open dataset in full, keeping its current row.
void refreshAll(qv::data::DataSet* ds);
// After a document's line is posted, which read the line and its header
// back: the other lines too when the header spreads a discount amount or a
// rounding over them, as the post moved their shares. The rest of the
// document is not read again, however many lines it has.
void refreshAfterLinePost(qv::data::DataSet* header, qv::data::DataSet* line);

// The header's discount handshake: ISLEM 1 has the database spread the
// header's discount over the lines; the header and the current line are
// posted under it, ISLEM is 0 again before anyone else posts the header, and
// the lines are read again. The header is left in edit.
void spreadHeaderDiscount(qv::data::DataSet* header, qv::data::DataSet* lines);
// The short handshake of a rounding: ISLEM 1, the header read back, 0 again.
void applyHeaderRounding(qv::data::DataSet* header);

// A document that takes product lines: its header and line datasets, the
// line's column of the header's ID and the header columns a line copies, as
// its family has them.
struct BelgeHedefi {
    qv::data::DataSet* header = nullptr;
    qv::data::DataSet* line = nullptr;
    QString headerKey;
    QStringList headerColumns;
    const qv::shell::BelgeAilesi* aile = nullptr;
    // False while the datasets are missing or not open on a posted header.
    bool canTakeLines() const;
};

// The document of a line target (`Form_Giris`, `Okut_Turu`, `Stok_Sec_Hedef`)
// by its family; an empty one (which takes no lines) for any other number.
BelgeHedefi belgeHedefi(int hedef);

// The columns of STOK a product is read with for its lines and prices:
// every one but the pictures and the notes, which are the card's.
const QString& urunKolonlari();

// Opens `query` (a read-only dataset of the caller) on the product whose
// barcode is `barkod` (the first one when several share it), or when there
// is none on the first product by key whose barcode contains it (Turkish
// case-insensitive, the text bound), with the columns of urunKolonlari();
// true when a product matches. An empty text matches nothing and leaves
// the query closed.
bool Barkod_Ara(qv::data::DataSet& query, const QString& barkod);

// Adds the product (the current row of `urun`, a STOK row) with the quantity
// as a line of the document of a target: 1 stock voucher, 11 warehouse
// transfer, 2 waybill, 3 invoice, 4 order, 5 receipt. The line takes the
// header's columns and, for 2 to 5, the settings row's warehouse; only the
// stock voucher gets a price here (the card's, by direction, as stored).
// With `ayniStokArtir` an invoice line of the same product has its quantity
// raised instead. Posted in the document's transaction, never committed;
// the line is left current and posted. False (and nothing done) for any
// other target or a document whose datasets are missing or not open on a
// posted header.
bool Urun_Satiri_Ekle(int hedef, qv::data::DataSet& urun, const qv::data::Numeric& miktar, bool ayniStokArtir);

// A window's dataset of lookup rows in Tr_List (warehouses, groups,
// accounts to choose from), read only.
qv::data::DataSet* lookupDataSet(QObject* parent, const char* name, const QString& select);

// A quantity or value editor: a typed number (thousands dots, a decimal
// comma or a pasted decimal point) with up to four decimals, signed unless
// `signedValue` is false.
void setDecimalValidator(QLineEdit* e, bool signedValue = true);
// The editor's number read as every typed number is ("1.000" is a
// thousand); nullopt when the text is empty or no number.
std::optional<qv::data::Numeric> decimalOf(const QLineEdit* e);

// A grid cell of an amount or a quantity typed as the grid shows it, read
// as every typed number is (a text that is none is refused, naming the
// column); an unchanged cell writes nothing.
class SayiDelegate : public qv::platform::NumberCellDelegate {
public:
    explicit SayiDelegate(QObject* parent) : NumberCellDelegate(parent) {}

    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

protected:
    void writeNumber(QAbstractItemModel* model, const QModelIndex& index, const QString& text,
                     const std::optional<qv::platform::TypedNumber>& value) const override;
};


} // namespace qv::stock
