#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QVBoxLayout;

namespace qv::platform {
class SheetReader;
}

namespace qv::shell {

// A card column a sheet column can fill.
struct AktarimAlani {
    AktarimAlani() = default;
    AktarimAlani(QString a, QString b, int o = -1) : alan(std::move(a)), baslik(std::move(b)), ondalik(o) {}

    QString alan;     // the column of the table
    QString baslik;   // its editor's caption
    int ondalik = -1; // -1 a text; 0 a whole number; else a number of that many decimals
};

// What one run of a card import is told.
struct AktarimIsi {
    QString tablo;      // STOK, CARI
    QString generator;  // the key's generator
    QString grupAlani;  // the column new cards take the group in
    QVariant grup;      // NULL for none
    // The filled columns and the sheet column (from 1) of each.
    QList<QPair<AktarimAlani, int>> kolonlar;
    // Existing cards are matched on this column (empty: every row is new)
    // by the text of sheet column `eslesmeKolonu`, exactly.
    QString eslesmeAlani;
    int eslesmeKolonu = -1;
    int ilkSatir = 1;
    int sonSatir = 1;
};

struct AktarimSonucu {
    int eklenen = 0;
    int guncellenen = 0;
    int atlanan = 0; // rows whose filled columns are all empty
    bool iptal = false;
    int hataSatiri = 0; // the sheet row that failed; 0 when none did
    QString hata;
    bool basarili() const { return !iptal && hataSatiri == 0; }
};

// Writes the rows of a sheet as cards in a transaction of its own, committed
// once when every row went in: a row that fails, or a cancel, leaves the
// database as it was. `ilerleme` is told how many rows are done of how many
// and answers false to cancel.
AktarimSonucu kartlariAktar(const platform::SheetReader& sheet, const AktarimIsi& is,
                            const std::function<bool(int bitti, int toplam)>& ilerleme = {});

// The closing message of a run, with its counts or the row that failed.
void aktarimSonucunuBildir(const AktarimSonucu& sonuc);

// The "Excel'den Veri Al" windows of cards: a sheet column number for each
// card column (-1 for none), the rows to read, the group new cards go into,
// and the run with its progress and cancel. A window gives its columns, its
// group table and what a run matches on.
class ExcelAktarimPenceresi : public ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    ~ExcelAktarimPenceresi() override;

    QSpinBox* kolon(const QString& alan) const { return m_kolonlar.value(alan); }
    QSpinBox* ed_baslangic; // "...Başlanğıç Satır No :"
    QSpinBox* ed_bitis;     // "...Bitiş Satır No :"
    QTreeWidget* cxDBTreeList1;
    QPushButton* cxButton1; // the run
    QPushButton* cxButton2; // "&Kapat"

    void cxButton1Click();
    void cxButton2Click();

    // The focused group's key; NULL with no group.
    QVariant secilenGrup() const;

protected:
    struct Tanim {
        const char* nesneAdi;
        QString aktarBasligi;
        QString grupTablosu; // a tree of PR_ID, PR_PARENT, PR_NAME
        QString grupBasligi;
        QList<QList<AktarimAlani>> bolumler; // column groups, each under its own caption
        QStringList bolumBasliklari;
    };
    // New cards go into `tablo`, keyed from `generator`, their group in `grupAlani`.
    ExcelAktarimPenceresi(QWidget* parent, const Tanim& tanim, const QString& tablo, const QString& generator,
                          const QString& grupAlani);

    // Where a window's own editors go, below the rows.
    QVBoxLayout* ekYeri() const { return m_ekYeri; }
    // The match of the run; false (after saying why) to refuse it.
    virtual bool eslesme(QString& alan, int& kolon) const;
    // After a committed run: the change notices of the window's cards.
    virtual void aktarildi(const AktarimSonucu& sonuc) = 0;

private:
    void grupAgaciniKur(const QString& tablo);

    AktarimIsi m_taslak;
    QList<AktarimAlani> m_alanlar;
    QHash<QString, QSpinBox*> m_kolonlar;
    QVBoxLayout* m_ekYeri;
};

} // namespace qv::shell
