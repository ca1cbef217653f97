#pragma once

// Helpers of the account windows that the stock and document windows use
// too: lookups, exact column sums, the card's captions and buyer names.

#include "data/numeric.h"
#include "shell/carikutusu.h"
#include "ui/aramakutusu.h"
#include "ui/tanimpenceresi.h"

#include <QString>
#include <QTableView>
#include <QVariant>

class QComboBox;
class QLabel;
class QWidget;

namespace qv::data {
class DataSet;
}

namespace qv::accounts {

// Offers the rows of a lookup dataset by name, keyed by the given column. The
// rows are read by position, so a shared dataset keeps its current row.
void fillLookup(QComboBox* box, data::DataSet* lookup, const QString& textField,
                const QString& keyField = QStringLiteral("ID"));
// An account box searching the accounts (shared with the settings window).
using shell::cariKutusu;
// A search box offering the rows of a small lookup dataset that hold the
// typed text, keyed by the given column (the banks of a box that names an
// account or a bank by the record's kind).
void lookupAramasi(ui::AramaKutusu* kutu, data::DataSet* lookup, const QString& textField,
                   const QString& keyField = QStringLiteral("ID"));
// The account the card just saved (`Kaydedilen_Cari_Id`) offered in an
// account box, not chosen.
void yeniCariyiSun(QComboBox* kutu);
// The chosen key of a lookup box, invalid when nothing is chosen.
QVariant lookupKey(const QComboBox* box);
// Delete (or Backspace) in a lookup box clears the choice.
void clearWithDelete(QComboBox* box);

// The account list's statement (the list and the picker) in parts, for a
// list window: the columns of CARI the lists show and act on (no blob they do
// not show) with the group's name, the region's name and the balance, the
// debits minus the credits of the account's ledger rows (empty without any);
// the tables; the order; and the tables the footer's balance sum reads (the
// balance as the column `bakiyeler.BAKIYE`).
QString cariListeKolonlar();
QString cariListeKaynak();
QString cariListeSiralama(int sirala);
QString cariListeToplamKaynak();

// A card's dataset reopened on a statement (":ID" taken from `id` when given).
data::DataSet* kartSatiri(data::DataSet* kart, const QString& select, const QVariant& id = {});
// The card's row must still exist (another copy of the program may have
// deleted it); else "Kayıt bulunamadı !" and the dataset is closed.
bool kartBulundu(data::DataSet* kart);
// The card's row for viewing only: modification removed (given back by the
// card when it closes, or here when the row is gone). True when found.
bool kartSatiriIncele(data::DataSet* kart, const QString& select, qint64 id);

// Deletes a card that no ledger row names, in a short transaction of its own
// (committed alone, never with what other windows have pending in a shared
// one): refused with the movement message when `hareketSorgusu` finds a row
// for the key, else asked and, on yes, `silme` run with ":PR_ID". A foreign
// key that still holds it refuses with `kullanimda`. True when deleted.
bool hareketsizSil(qint64 id, const QString& hareketSorgusu, const QString& silme, const QString& kullanimda);

// A grid whose open in-place editor can be written back on demand: "Kaydet"
// by key keeps what is being typed in a cell.
class Grid : public QTableView {
public:
    using QTableView::QTableView;
    void commitEditing();
};

// The account definitions windows (groups, regions): adding and deleting ask
// their rights, and a close other than "Kaydet" drops what was not saved.
TTanimPenceresi::Ayar cariTanimi(const char* nesne, const QString& baslik, data::DataSet* ds);

// A caption as the card draws it: a starred (required) caption in red.
void setCaption(QLabel* label, const QString& text);

// The buyer's name editors by the length of the tax number: 10 is a company
// (title required, no names), 11 a person (names required, no title), any
// other length neither. Returns the length's kind: 10, 11 or 0.
int applyTaxNumberLayout(int length, QWidget* adi, QLabel* lblAdi, QWidget* soyadi, QLabel* lblSoyadi, QWidget* unvani,
                         QLabel* lblUnvani);

} // namespace qv::accounts
