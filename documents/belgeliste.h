#pragma once

#include "ui/listepenceresi.h"
#include "ui/tipkutusu.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// What a list of documents of one family is: its table, its captions, the
// columns it reads, the index that walks its rows newest first.
struct BelgeListeTanimi {
    QString tablo;           // "fatura"
    QString pencereBasligi;  // "Fatura Listesi"
    QString baslik;          // "FATURA LİSTESİ"
    QString duzen;           // the grid layout's file; none kept when empty
    int kolonKaynak = 0;
    qv::ui::Aile aile = qv::ui::Aile::Fatura;
    // The header columns the grid, the footer and the row actions read, as
    // "fatura.ID, fatura.TARIH, ..." (the account's title comes on top).
    QString kolonlar;
    // Columns the database computes: read back, never written.
    QStringList hesaplanan;
};

// How a grid column shows its value.
enum class BelgeGorunum {
    Duz,
    Kod,            // a code shown by its name from the column's table
    GonderimDurumu, // the e-document sending state, coloured
    BelgeDurumu,    // the e-document state, coloured
    FaturaTipi,     // "1" eFatura, "3" eArşiv
    Onay,           // a "True"/"False" flag as a check box
    Iptal,          // 1 as a ticked check box
};

// The e-document actions of a list: the row's columns they read and the
// integrator's actions, each of which may be missing (its button then
// stays disabled).
struct EBelgeEylemleri {
    QString durumKolonu;        // the sending state, "EF_GONDERIM_DURUM"
    QString tipKolonu;          // set on e-documents, "EF_FATURA_TIPI"
    QList<int> gidenTurler;     // the kinds that are sent
    QList<int> dosyaDurumlari;  // the sending states that have files
    std::function<std::function<void()>()> durumGuncelle;
    std::function<std::function<void(const QString&)>()> goster;
    std::function<std::function<void(const QString&)>()> indir;
    std::function<std::function<void()>()> eposta;
};

// The current action of a hook of list `L` bound to that list, or none.
template <class L>
std::function<std::function<void()>()> listeKancasi(L* liste, const std::function<void(L&)>& kanca)
{
    return [liste, &kanca]() -> std::function<void()> {
        if (!kanca)
            return {};
        return [liste, &kanca] { kanca(*liste); };
    };
}
template <class L>
std::function<std::function<void(const QString&)>()> listeKancasi(L* liste,
                                                                   const std::function<void(L&, const QString&)>& kanca)
{
    return [liste, &kanca]() -> std::function<void(const QString&)> {
        if (!kanca)
            return {};
        return [liste, &kanca](const QString& tur) { kanca(*liste, tur); };
    };
}

struct BelgeKolonu {
    const char* alan;
    const char* baslik;
    bool para = false;
    BelgeGorunum gorunum = BelgeGorunum::Duz;
    QHash<int, QString> kodlar = {};
};

// Texts of the e-document states kept in the documents: the sending state
// (EF_GONDERIM_DURUM, EI_GONDERIM_DURUM; empty counts as 0) and the document
// state (EF_STATUS, EIRS_STATUS). A code without a text shows as its number.
QString Gonderim_Durumu_Metni(const QVariant& kod);
QString Belge_Durumu_Metni(const QVariant& kod);

// The lists of invoices, waybills, orders and receipts: one window design
// over the family's header table. The criteria the families share, the
// newest-first query bounded by the date range, the grid with its code
// names and state colours, the account picker, and the row actions' common
// checks live here; each list adds its own criteria, buttons and actions.
class TBelgeListesi : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    ~TBelgeListesi() override;

    QLabel* lbl_baslik;

    QLineEdit* Sorgu_evrak_no;   // "Evrak No "
    QDateEdit* Sorgu_ftarih;     // "Evrak Tarihi" from
    QDateEdit* Sorgu_etarih;     // and to
    QLineEdit* Sorgu_cari;       // "Cari Hesap"
    QPushButton* bt_cari_sec;    // "Seç"
    QComboBox* Sorgu_bolge_id;   // "Cari Bölge"
    QComboBox* Sorgu_grup_id;    // "Cari Grup"
    QLineEdit* Sorgu_ozel_alan1; // "Özel Alan :"
    QLineEdit* Sorgu_ozel_alan2;
    QLineEdit* Sorgu_ozel_alan3;
    TTipKutusu* cb_tipi;         // "Tipi"
    // The ticked kinds: " " for none, else a blank and the tags joined by
    // commas (" 70,74"); rebuilt whenever the kind drop-down closes.
    QString Secilen_Tipler = QStringLiteral(" ");

    QLineEdit* ed_filtre = nullptr; // the grid's filter

    // The e-document buttons of the invoice and waybill lists (null in the
    // others), each disabled while the action it needs is not there.
    QPushButton* bt_gib_durum = nullptr;    // "GİB Durum Güncelle"
    QPushButton* bt_gonderildi = nullptr;   // "Gönderildi"
    QPushButton* bt_gonderilmedi = nullptr; // "Gönderilmedi"
    QPushButton* bt_eposta = nullptr;       // "E-Posta"
    QPushButton* bt_xml_indir = nullptr;    // "XML" / "indir"
    QPushButton* bt_pdf_indir = nullptr;    // "PDF" / "indir"
    QPushButton* bt_html_goster = nullptr;  // "Göster" / "(HTML)"
    QPushButton* bt_pdf_goster = nullptr;   // "Göster" / "(PDF)"

    // The list, in the list transaction.
    qv::data::DataSet* Tbl_Rapor1;

    void FormShow() override;
    void Tipleri_Oku();
    void Cari_Sec();

    // The e-document actions on the current row (on every row for the
    // state refresh, which reads the list again afterwards).
    void Gib_Durum_Guncelle();
    // "Gönderildi" (1) and "Gönderilmedi" (0).
    void Gonderim_Durumu(int durum);
    void Dosya_Goster(const QString& tur);
    void Dosya_Indir(const QString& tur);
    void Eposta();

protected:
    TBelgeListesi(QWidget* parent, BelgeListeTanimi tanim);

    const BelgeListeTanimi& tanim() const { return m_tanim; }
    // "(select cari.X from cari where cari.ID = <tablo>.CARI_ID)".
    QString cariKolonu(const char* kolon) const;
    // "<tablo>.X".
    QString kolon(const char* ad) const;

    // The direction box ("Giriş" 1, "Çıkış" 2, "Tümü").
    QComboBox* yonKriteri(const char* name);
    // A further check-combo of codes kept as text like the kinds.
    TTipKutusu* kodKriteri(const char* name, const char* kolonAdi, QString* secim,
                           const QList<std::pair<QString, int>>& kodlar);

    // The grid's columns.
    void kolonlar(const QList<BelgeKolonu>& kolonlar, bool gonderim14000 = true);

    // An explicit "False" in EKLE (read at show) disables adding.
    bool ekleYasak() const { return m_ekleYasak; }
    virtual void ekleDurumu(bool yasak) { (void)yasak; }

    // The common checks of "Düzenle", "İncele", "Kopyala" and the
    // conversions: the right (when one is named), a row, no document window
    // of the family open.
    bool satirIslemi(const char* hak, bool pencereAcik);
    // "&Sil": the right, "Silinecek kayıt bulunumadı !" for an empty list,
    // the list's own refusals (a message each, or nothing), the question,
    // then the header deleted in a short transaction of its own (its lines
    // and every row derived from it go by the database's cascades).
    void belgeSil(const std::function<bool()>& reddet = {});

    // A new-document command of the main window by its caption, with its
    // rights checks and the list's own presets; nothing while adding is
    // taken away or the family's window is open.
    void yeniBelge(const QString& alan, const QString& komut, const QVariantMap& ekler = {});

    // Creates the e-document buttons and ties them to the actions; `ekler`
    // go under "GİB Durum Güncelle". The column they stand in.
    QLayout* ebelgeDugmeleri(EBelgeEylemleri eylemler, const QList<QPushButton*>& ekler = {});
    // The file buttons follow the current row.
    void ebelgeDugmeleriniGuncelle();

    // The criteria editors in columns of caption and editor.
    QGridLayout* kriterIzgarasi();
    void kriterEkle(QGridLayout* grid, int row, int column, const QString& caption, QWidget* editor);
    void kriterEkle(QGridLayout* grid, int row, int column, const QString& caption, QLayout* editors);
    QLayout* tarihSatiri();
    QLayout* cariSatiri();

    void listeDegisti() override { satirDegisti(); }
    virtual void satirDegisti() {}

private:
    // An outgoing row the integrator has.
    bool gonderilmisSatir() const;

    BelgeListeTanimi m_tanim;
    EBelgeEylemleri m_ebelge;
    bool m_ekleYasak = false;
};

// A new row of `hedef` with every column of the current row of `kaynak`
// that `hedef` has, its key excepted.
void Satiri_Kopyala(qv::data::DataSet* kaynak, qv::data::DataSet* hedef);

// A copy of a saved document into the family's datasets of the document
// transaction: the header first (every column but its key, then the copy's
// own values), posted, then each line in its stored order (every column but
// its key, linked to the new header, the copy's own values), posted, and
// posted again with the source line's price so that the database computes it
// from that price. Nothing is committed; a failure rolls the copy back.
struct BelgeKopyasi {
    qv::data::DataSet* baslik = nullptr;
    qv::data::DataSet* satirlar = nullptr;
    QString tablo;        // "FATURA"
    QString satirTablosu; // "FATURA_SATIR"
    QString baglanti;     // "FATURA_ID"
    std::function<void(qv::data::DataSet* baslik)> basligaYaz;
    std::function<void(qv::data::DataSet* satir)> satiraYaz;
    // The second post of a line (the price by default).
    std::function<void(qv::data::DataSet* satir, qv::data::DataSet* kaynak)> satiraSonraYaz;
};
// The copy's key, 0 when the source is gone.
qint64 Belge_Kopyala(qint64 kaynak, const BelgeKopyasi& kopya);

// Today's date and time for a new or copied header.
void bugunSaat(qv::data::DataSet* baslik, bool sevk = false);
