#pragma once

#include "shell/datamodule_rapor.h"
#include "ui/pencere.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QDateEdit;
class QFormLayout;
class QHBoxLayout;
class QPushButton;
class TTipKutusu;
struct TipTanimi;

namespace qv::data {
class Criteria;
class DataSet;
class Numeric;
} // namespace qv::data

// What one report launcher is: its caption, its entry among the windows the
// report variables read, its open flag and kind variable, and the template
// of each kind. A launcher the report variables do not read has the entry
// Rapor_Penceresi_Sayisi and no open flag.
struct RaporPenceresiTanimi {
    QString baslik;
    RaporPenceresi pencere;
    int* acik;
    int* tur;
    // From kind 1 on: the template file in "Rapor".
    QStringList sablonlar;
    QString raporla = QStringLiteral("&Raporla");
    QString tasarla = QStringLiteral("Çıktı &Tasarla");
    QString kapat = QStringLiteral("&Kapat");
    // "Raporla" closes the window once done, whether a report ran or not.
    bool raporlaKapatir = false;
    // "Çıktı Tasarla" runs the kind's statement first, as "Raporla" does.
    bool tasarlaCalistirir = false;
    // "Raporla" previews an empty result too, with no "Kayıt bulunamadı.".
    bool bosOnizler = false;
    // Enter moves on to the next criterion, as Tab does.
    bool enterIleri = false;
};

// A report launcher ("Cari Sorgula", "Fatura Sorgula", ...): the criteria
// page of its kind, the kind's statement built with bound values, "Raporla"
// (run, "Kayıt bulunamadı." when empty, else the template previewed with
// "R1", the kind's other slots and "F1"), "Çıktı Tasarla" (the template in
// the designer over the datasets as they stand, nothing run) and "Kapat" or
// Esc. While it is open the report variables read its dates and its
// page-break box. A launcher is its criteria and its statements.
class TRaporPenceresi : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    ~TRaporPenceresi() override;

    QDateEdit* Sorgu_ftarih;  // "Evrak Tarihi" from
    QDateEdit* Sorgu_etarih;  // and to
    QCheckBox* Sorgu_sayfa_atla = nullptr; // where the kind has one
    QLineEdit* Sorgu_ozel_alan1;  // "Özel Alan 1" .. 3, where the kind has them
    QLineEdit* Sorgu_ozel_alan2;
    QLineEdit* Sorgu_ozel_alan3;
    // The ticked kinds: " " for none, else a blank and the codes joined by
    // commas; rebuilt whenever a kind box's drop-down closes.
    QString Secilen_Tipler = QStringLiteral(" ");

    QPushButton* bt_raporla;
    QPushButton* bt_tasarla;
    QPushButton* bt_kapat;

    qv::data::DataSet* Tbl_Rapor1; // "R1"

    int tur() const { return m_tur; }

    void FormShow() override;
    void FormClose() override;
    void Raporla();
    void Cikti_Tasarla();
    // Runs the kind's statement with the criteria as they stand: "R1" and
    // the kind's other datasets open.
    void sorguyuAc();

protected:
    TRaporPenceresi(QWidget* parent, const RaporPenceresiTanimi& tanim, int tur);

    // The kind's page: the subclass adds its criteria rows.
    QFormLayout* kriterler() const { return m_kriterler; }
    // The two dates side by side, for a row of the page.
    QHBoxLayout* tarihAraligi();
    // Any two ends of a range side by side.
    QHBoxLayout* aralik(QWidget* ilk, QWidget* son);
    // A kind box whose ticks go to Secilen_Tipler.
    TTipKutusu* tipKutusu(const char* name, const QList<TipTanimi>& tipler);
    QCheckBox* sayfaAtla(const QString& baslik);
    // A criterion for an amount, a rate, a quantity or a threshold: a number
    // field (named in a refusal by its row's caption) whose text is checked
    // before "Raporla" or "Çıktı Tasarla" runs anything.
    QLineEdit* sayiKriteri(const char* name, bool eksiOlabilir = true, int uzunluk = 20);
    // A number criterion's value; nothing when it is empty.
    static std::optional<qv::data::Numeric> sayi(QLineEdit* e);
    // "Bakiye": "Borç Bakiye" 2, "Alacak Bakiye" 1, "Sıfır Bakiye" 3 and
    // "Tümü" with `tumu`.
    QComboBox* bakiyeKutusu(const QVariant& tumu = {});
    // Contains-matches of the three free fields on the table's columns.
    void ozelAlanKosullari(qv::data::Criteria& c, const QString& tablo) const;
    // Hides the window's editors that the kind's page did not place.
    void yerlesmeyenleriGizle();
    // A further result dataset of the window, in Tr_List, read-only.
    qv::data::DataSet* veriSeti(const char* name);

    // Builds the kind's statement into Tbl_Rapor1 (closed) and the other
    // datasets the kind prints.
    virtual void sorguyuKur() = 0;
    // Before "Raporla" runs anything: false (after telling the user why)
    // keeps the window as it is.
    virtual bool kriterlerGecerli() { return true; }
    // The slots besides "R1" the kind prints, opened with it and closed once
    // the preview is gone.
    virtual QList<std::pair<QString, qv::data::DataSet*>> ekSlotlar() const { return {}; }

    // Closes the dataset and gives it the statement and its values.
    static void sorguyaKoy(qv::data::DataSet* ds, const QString& sql, const QVariantList& values);

private:
    QString sablon() const;
    // False (after the refusal naming the field) while a shown number
    // criterion holds a text that is no number.
    bool sayilarOkunur();
    void ekleriKapat();
    bool kriterleriOkunur() const { return m_tanim.pencere < Rapor_Penceresi_Sayisi; }
    void raporuGoster();

    const RaporPenceresiTanimi& m_tanim;
    int m_tur;
    QFormLayout* m_kriterler;
    QList<QLineEdit*> m_sayilar;
};

// A statement with its carry-over: the carry-over part (one "DEVİR" row per
// key, dated the start date) and the period's rows as one result, each
// row with the running balance `BAKIYE` of its key, ordered by `siralama`
// (name, then key, so two keys sharing a name never interleave), then date,
// the carry-over first, then `sonra`. Both parts give the same columns, with
// `SIRA` 0 for the carry-over and 1 for a row, and `ID`. `devir` is empty
// when there is none.
struct Ekstre {
    QString devir;
    QString donem;
    QString anahtar;  // "CARI_ID" (the others name the columns as "e.X")
    QString siralama; // "e.UNVANI, e.CARI_ID"
    QString tutar;    // "e.BORC - e.ALACAK"
    QString sonra = QStringLiteral("e.ID");
};
QString ekstreSorgusu(const Ekstre& e);

// A statement written in PSQL ("execute block") whose parts bring their '?'
// values: each value becomes a parameter of the block, typed after it, and
// the part names it instead. A name is written ": P1", with a blank, so that
// a dataset finds no named parameter of its own in the block.
class PsqlBlogu {
public:
    // `sql` with each of its '?' markers (outside quotes) naming the
    // parameter of the value of `degerler` in the same place.
    QString parca(const QString& sql, const QVariantList& degerler);
    // "execute block (the parameters) returns (`donus`) as `govde`".
    QString metin(const QString& donus, const QString& govde) const;
    // The values to bind, in the order of the block's parameters.
    const QVariantList& degerler() const { return m_degerler; }

private:
    QStringList m_bildirimler;
    QVariantList m_degerler;
};

// The caption of a code column among `tipler` as an SQL expression ("case
// COL when 1 then '...' ... end"): for templates, which print the caption.
QString tipAdiSql(const QString& kolon, const QList<TipTanimi>& tipler);

// The balance filter on an expression: 1 below zero, 2 above, 3 zero, else
// none.
void bakiyeSarti(qv::data::Criteria& c, const QString& bakiye, const QVariant& secim);

// A launcher's opener: the window run modally over the active window.
template <class D>
void raporPenceresiAc()
{
    D d(QApplication::activeWindow());
    qv::platform::runModal(d);
}

// The report menu's commands of an area: each sets the kind and opens.
struct RaporKomutu {
    const char* komut;
    int tur;
};
void raporKomutlari(const QString& alan, const QList<RaporKomutu>& komutlar, int* turu, void (*ac)());

// The debit and credit totals per key as a derived table "(select KEY,
// TBORC, TALACAK ...)": from the kept balance rows while `kosullar` (the
// conditions on the movements, as " and ...") is empty, else from the
// ledger's rows under them.
QString toplamKaynagi(const QString& kept, const QString& defter, const QString& anahtar, const QString& borc,
                      const QString& alacak, const QString& kosullar);
