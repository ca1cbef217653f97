#pragma once

#include "shell/belgeaileleri.h"
#include "ui/listepenceresi.h"
#include "ui/tipkutusu.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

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
    // Captions of the row buttons, as each list spells them.
    QString duzenleBasligi = QStringLiteral("&Düzenle");
    QString inceleBasligi = QStringLiteral("İ&ncele");
    QString silBasligi = QStringLiteral("&Sil");
    QString kopyalaBasligi = QStringLiteral("&Kopyala");
    QString excelBasligi = QStringLiteral("Excel'e &Aktar");
    QString kolonBasligi = QStringLiteral("Kolon Gizle/&Göster");
    // The family's window: whether it is open, and its openers of a saved
    // document for editing and for viewing.
    std::function<bool()> pencereAcik;
    std::function<bool(QWidget*, qint64)> duzenle;
    std::function<bool(QWidget*, qint64)> incele;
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

// A grid model of document rows: codes by name, the e-document states in
// colour (14000 too where `gonderim14000`), and rows in red where the
// column `kirmiziKolon` is 1 (or, without `birKirmizi`, is not 1).
qv::data::DataSetModel* Belge_Modeli(qv::data::DataSet* ds, QObject* parent, const QList<BelgeKolonu>& kolonlar,
                                     bool gonderim14000 = true,
                                     const QString& kirmiziKolon = QStringLiteral("IPTAL_DURUMU"),
                                     bool birKirmizi = true);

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
    // The lists of delivered documents only (teslimKriterleri).
    QComboBox* Sorgu_giris_cikis = nullptr; // "Giriş" 1, "Çıkış" 2, "Tümü"
    QLineEdit* Sorgu_teslim_eden = nullptr; // "Teslim Eden"
    QLineEdit* Sorgu_teslim_alan = nullptr; // "Teslim Alan"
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

    QPushButton* bt_sorgula; // "Sorgula"
    QPushButton* bt_duzenle; // "&Düzenle"
    QPushButton* bt_incele;  // "İ&ncele"
    QPushButton* bt_sil;     // "&Sil"
    QPushButton* bt_kopyala; // "&Kopyala"
    QPushButton* bt_excel;   // "Excel'e &Aktar"
    QPushButton* bt_kolon = nullptr; // "Kolon Gizle/&Göster", where a column chooser is
    QPushButton* bt_kapat;   // "KAPAT"

    // The list, in the list transaction.
    qv::data::DataSet* Tbl_Rapor1;

    void FormShow() override;
    // The current row in the family's window, for editing or viewing;
    // nothing without the right, a row, or while that window is open.
    void Duzenle();
    void Incele();
    virtual void Sil() { belgeSil(); }
    virtual void Kopyala() {}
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

    // The direction box and "Teslim Eden", "Teslim Alan" in the criteria.
    void teslimKriterleri();
    // A further check-combo of codes kept as text like the kinds.
    TTipKutusu* kodKriteri(const char* name, const char* kolonAdi, QString* secim,
                           const QList<std::pair<QString, int>>& kodlar);

    // The grid's columns.
    void kolonlar(const QList<BelgeKolonu>& kolonlar, bool gonderim14000 = true);

    // The footer: the row count under `sayiBasligi` and the sums of the
    // money columns, each "<caption>:" and its label. The line they stand in.
    struct AltToplam {
        QLabel** label;
        const char* name;
        const char* kolon;
        const char* baslik;
    };
    QLayout* altSatir(QLabel** sayi, const QString& sayiBasligi, const QList<AltToplam>& toplamlar);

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

    // One column of the current row written and committed at once, alone,
    // whatever else is pending elsewhere; the row is read again.
    void satiraYaz(const QString& kolon, const QVariant& deger);

    // The "&Yeni" drop-down of the order and receipt lists: its face runs
    // the query, its items the main window's new-document commands of
    // `alan` (item caption, command caption) with `ekler` as presets.
    QToolButton* yeniDugmesi(const QString& alan, const QList<std::pair<QString, QString>>& ogeler,
                             const QVariantMap& ekler = {});

    // Creates the e-document buttons and ties them to the actions; `ekler`
    // go under "GİB Durum Güncelle". The column they stand in.
    QLayout* ebelgeDugmeleri(EBelgeEylemleri eylemler, const QList<QPushButton*>& ekler = {});
    // The file buttons follow the current row.
    void ebelgeDugmeleriniGuncelle();

    // The criteria editors in columns of caption and editor: the shared ones
    // stand in the first column, the account's region and group in rows 2
    // and 3 of the second, the special fields in the third.
    QGridLayout* kriterIzgarasi() const { return m_kriterler; }
    void kriterEkle(QGridLayout* grid, int row, int column, const QString& caption, QWidget* editor);
    void kriterEkle(QGridLayout* grid, int row, int column, const QString& caption, QLayout* editors);
    QLayout* tarihSatiri();
    QLayout* cariSatiri();

    // A list's own refusal of "Düzenle" (it says why).
    virtual bool duzenlenebilir() { return true; }
    // The window's layout: the heading, the criteria with "Sorgula", the
    // filter, the grid with the footer under it and `sag` beside it, and the
    // button row: `yeni`, the row buttons with `ekler` after "Kopyala", the
    // export and the column chooser, "KAPAT" at its right.
    void yerlesim(QWidget* yeni, const QList<QPushButton*>& ekler, QLayout* alt = nullptr, QLayout* sag = nullptr);

    void listeDegisti() override { satirDegisti(); }
    virtual void satirDegisti() {}

private:
    // An outgoing row the integrator has.
    bool gonderilmisSatir() const;

    BelgeListeTanimi m_tanim;
    EBelgeEylemleri m_ebelge;
    QGridLayout* m_kriterler;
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
    qv::shell::BelgeAilesiTuru aile = qv::shell::BelgeAilesiTuru::Fatura;
    std::function<void(qv::data::DataSet* baslik)> basligaYaz;
    std::function<void(qv::data::DataSet* satir)> satiraYaz;
    // The second post of a line (the price by default).
    std::function<void(qv::data::DataSet* satir, qv::data::DataSet* kaynak)> satiraSonraYaz;
};
// The copy's key, 0 when the source is gone.
qint64 Belge_Kopyala(qint64 kaynak, const BelgeKopyasi& kopya);

// A new document made of another one's lines, in the family's datasets of
// the document transaction: the header with its kind and what it takes from
// the source, posted, then a line for each source line taken, with the
// header's repeated columns, the settings' warehouse, the product, the
// description and the quantity, posted, and posted again with the columns
// the target takes over (the price, the discount, ...). Nothing is
// committed. The number of lines made; the new header is left in edit.
struct BelgeDonusumu {
    QString kaynakTablo;        // "SIPARIS"
    QString kaynakSatirTablosu; // "SIPARIS_SATIR"
    QString kaynakBaglanti;     // "SIPARIS_ID"
    qv::shell::BelgeAilesiTuru hedef = qv::shell::BelgeAilesiTuru::Fatura;
    // The target header before its first post (kind, direction, presets);
    // the source header is current in `kaynak`.
    std::function<void(qv::data::DataSet* baslik, qv::data::DataSet* kaynak)> basligaYaz;
    QStringList baslikKopyalanan;
    // Which source lines are taken (every one when empty).
    std::function<bool(qv::data::DataSet* kaynakSatir)> satirAlinir;
    QString miktarKolonu = QStringLiteral("MIKTAR");
    // Columns the first post of a target line takes from its source line
    // besides the product, quantity and description ("SIPARIS_SATIR_ID"
    // from the order line's "ID" is named "SIPARIS_SATIR_ID=ID").
    QStringList ilkKopyalanan;
    QStringList sonraKopyalanan;
    QVariantMap satiraYaz; // fixed values of every line
};
int Belge_Donustur(qint64 kaynak, const BelgeDonusumu& donusum);

// The next paper number of the kind (`No_Turu`: 3 order, 6 receipt).
QString Yeni_Numara(int tur);

// An outgoing invoice is an e-invoice of the commercial scenario for an
// account registered for e-invoices, else an e-archive invoice.
void EFatura_Turunu_Yaz(qv::data::DataSet* fatura);

// The list `L` opened modeless over the main window, once: nothing while it
// is open.
QWidget* Liste_Sahibi();
template <class L> void Liste_Ac(L* const& acik)
{
    if (!acik)
        (new L(Liste_Sahibi()))->show();
}
// The main window's command that opens the list.
void Liste_Komutu(const QString& alan, const QString& komut, std::function<void()> ac);

// The user's right is taken away explicitly (exactly "False"); an empty
// right leaves a button enabled, the action checks it when run.
bool Hak_Yasak(const QString& kolon);
// The bold heading of a list window ("lbl_baslik").
QLabel* Baslik_Etiketi(QWidget* pencere, const QString& metin);
// A list window's top: its criteria with the query button at their right.
QLayout* Kriter_Ustu(QLayout* kriterler, QPushButton* sorgula);
// Its bottom row: the new-document button, the others flowing, the closing one.
QLayout* Dugme_Alti(QWidget* yeni, QLayout* dugmeler);

// Today's date and time for a new or copied header.
void bugunSaat(qv::data::DataSet* baslik, bool sevk = false);
