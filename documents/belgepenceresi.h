#pragma once

#include "documents/belgehostu.h"
#include "platform/modal.h"
#include "shell/belgeaileleri.h"
#include "ui/pencere.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QComboBox;
class QDateEdit;
class QFormLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimeEdit;
class QVBoxLayout;

namespace qv::data {
class Binder;
class DataSet;
} // namespace qv::data
namespace qv::platform {
class WindowKeys;
}

// The frame shared by the invoice, waybill, order and receipt windows: the
// opener has posted the header before the window exists, every edit is
// posted at once and the database's totals are read back, "Kaydet" commits
// the document transaction and "İptal" rolls it back. The window is left
// only through those two buttons (F2, F3). Its family (datasets, mode,
// counter) comes from the table of document families; the parts of the
// window reach it as their host.
class TBelgePenceresi : public qv::ui::Pencere<QDialog>, public BelgeHostu {
    Q_OBJECT
public:
    TBelgePenceresi(const qv::shell::BelgeAilesi& aile, QWidget* parent = nullptr);
    ~TBelgePenceresi() override;

    void setVisible(bool visible) override;

    // Viewing only (modes 3 and 4): nothing can be changed. "İptal" leaves
    // the transaction alone in the family's view mode, the one that another
    // document opens inside its own transaction.
    bool saltOkunur() const override;
    int mod() const;

    QWidget* pencere() override { return this; }
    const qv::shell::BelgeAilesi& aile() const override { return m_aile; }
    qv::data::DataSet* baslik() const override { return m_baslik; }
    qv::data::DataSet* satirlar() const override { return m_satirlar; }
    int tipi() const override;
    int girisCikis() const override;
    bool cariVar() override;
    // The account box of the frame, when the window built it.
    QWidget* cariEditoru() override;
    // Lines from other documents fix the account: the new-account button,
    // the account box and "Seç" are disabled.
    void cariKilitle(bool kilitli) override;
    // The balance only where the family shows one.
    void bakiyeyiAc() override;
    void kdvOzetiniAc() override;
    void basligiGoster() override;
    void ilkSekmeyiGoster() override;
    void satirlarYenilendi() override {}
    void bekleyenlerDegisti() override {}

    QPushButton* bt_kaydet;
    QPushButton* bt_iptal;

    // What every document window shows, built by cerceveyiKur and
    // detaySekmesiniKur; null in a window that builds none of it.
    QLabel* lbl_tipi = nullptr;  // the kind's name
    QTabWidget* sekmeler = nullptr;
    QWidget* tab_genel = nullptr; // "&Genel Bilgiler"
    QWidget* tab_detay = nullptr; // "&Detay Bilgiler"
    QLineEdit* ed_evrakno = nullptr;  // "Evrak No :"
    QDateEdit* ed_tarih = nullptr;    // "Evrak Tarihi :"
    QTimeEdit* ed_saat = nullptr;
    QComboBox* ed_cari = nullptr;     // "Cari Hesap :"
    QPushButton* bt_yeni_cari = nullptr;
    QPushButton* bt_cari_sec = nullptr;  // "Seç"
    QPushButton* bt_cari_kart = nullptr; // "Cari Kart"
    QLineEdit* ed_vade = nullptr;        // "Vade Tarihi :" days
    QDateEdit* ed_vade_tarihi = nullptr; // and date
    QLabel* lbl_borc = nullptr;
    QLabel* lbl_alacak = nullptr;
    QLabel* lbl_bakiye = nullptr;
    QLabel* lbl_bakiye_txt = nullptr;
    QPushButton* bt_yazdir = nullptr; // "Yazdır"
    // The totals of the first tab, as toplamlariEkle made them.
    QLineEdit* ed_toplam = nullptr;
    QLineEdit* ed_iskonto_toplam = nullptr;
    QLineEdit* ed_kdv_toplam = nullptr;
    QLineEdit* ed_genel_toplam = nullptr;
    // "&Detay Bilgiler".
    QLineEdit* ed_unvani = nullptr; // the account copy, where the window has it
    QLineEdit* ed_adres = nullptr;
    QLineEdit* ed_adres_devami = nullptr;
    QLineEdit* ed_vergi_dairesi = nullptr;
    QLineEdit* ed_vergi_no = nullptr;
    QLineEdit* ed_ozel_alan_1 = nullptr;
    QLineEdit* ed_ozel_alan_2 = nullptr;
    QDateEdit* ed_gonderim_tarihi = nullptr;
    QDateEdit* ed_teslim_tarihi = nullptr;
    QLineEdit* ed_teslim_sekli = nullptr;
    QPlainTextEdit* ed_teslim_yeri = nullptr;
    QPlainTextEdit* ed_notlar = nullptr;
    QLineEdit* ed_aciklama = nullptr;
    QLineEdit* ed_ozelalan1 = nullptr;
    QLineEdit* ed_ozelalan2 = nullptr;
    QLineEdit* ed_ozelalan3 = nullptr;
    QLineEdit* ed_teslim_eden = nullptr; // where the window has them
    QLineEdit* ed_teslim_alan = nullptr;
    QLineEdit* ed_alt_isk_oran = nullptr;  // "Alt İskonto :" rate
    QLineEdit* ed_alt_isk_tutar = nullptr; // and amount
    QLineEdit* ed_yuvarla = nullptr;       // "Toplam Yuvarla :"
    QTableView* grid_kdv = nullptr;        // the VAT summary, where the family has one

    // "Seç" beside the account, "Yazdır" for the family's template kind.
    void bt_cari_secClick();
    virtual void bt_yazdirClick();

    // A header editor changed: post the header and keep it in edit.
    void basligiKaydet();
    // A repeated header column (TARIH, CARI_ID, EVRAK_NO, OZEL_ALAN1..3,
    // TESLIM_TARIHI) changed: post the header and copy it into every line.
    void baslikKolonuDegisti(const QString& kolon);
    // ALT_ISK_ORAN or ALT_ISK_TUTAR changed: the full ISLEM handshake.
    void ed38PropertiesEditValueChanged();
    // YUVARLA changed: the short handshake.
    void ed40PropertiesEditValueChanged();
    // TEVKIFAT_PAY or TEVKIFAT_PAYDA changed.
    void tevkifatDegisti();
    // A cell of a line changed: the line is posted twice.
    void satirDegisti() override;

    void bt_kaydetClick();
    void bt_iptalClick();

    // "Carilere İşle" (true) posts the header and re-reads the balance;
    // "Stoklara İşle" copies the header's flag into every line not taken
    // from a waybill (whose stock the waybill moved).
    void isleDegisti(bool cari);
    // The closed-document box (`KAPALI_FATURA`, `KAPALI_FIS`) or the printed
    // box changed: an open document has no cash box.
    void kapaliDegisti();
    void kasaDegisti();

protected:
    // The frame of the window: the kind's name, the tabs with the first
    // tab's header (number, date and time, account, due date, balance) and
    // the buttons at the bottom. The window adds its own rows to the header
    // grid (row 2 from column 2, rows from 4) and its widgets to the first
    // tab's layout. Without `vade` (a document that is never paid) the due
    // date and balance rows are not made and the window's rows start at 2.
    void cerceveyiKur(bool vade = true);
    QGridLayout* m_ust = nullptr;
    QVBoxLayout* m_genel = nullptr;
    // The detail tab: codes, dates, delivery, notes and special fields on
    // the left (with the account copy and the deliverer and receiver when
    // asked), the document discount, rounding and totals on the right
    // (unless `toplamlar` is false). "Açıklama :" only when the window has
    // not put its own on another tab.
    void detaySekmesiniKur(bool cariKopyasi, bool teslimKisileri, bool toplamlar = true);
    QFormLayout* m_detaySol = nullptr;
    QFormLayout* m_detayToplamlar = nullptr;
    // Read-only totals bound to the header, with or without the VAT total.
    void toplamlariEkle(QFormLayout* form, QWidget* parent, const QString& sonek, bool kdv);
    // The frame's editors act as the frame says (posts, line rewrites,
    // handshakes); a window connects only its own.
    void cerceveyiBagla();
    // The account changed in the box or through "Seç"; the number typed.
    virtual void cariDegisti();
    virtual void numaraDegisti();
    // Shown: lookups opened, editors filled, first tab; in a view every
    // editor of the frame is disabled. After it the window's own.
    void cerceveyiGoster(const QString& tipAdi);
    // The balance written under the header.
    void bakiyeyiGoster();
    // The dates as the row now holds them count as shown.
    void sonTarihleriAl();

    // The header's editors, bound to the header.
    qv::data::Binder* m_binder;
    // The editors are being filled from the row: no change of the user's.
    bool m_yukleniyor = false;
    // Closed documents: the flag column, the cash-box lookup shown only
    // while it is ticked.
    QString m_kapaliKolonu;
    QComboBox* m_kasaKutusu = nullptr;
    void kasaGorunumu();

    // A typed editor acts when it is left with a changed text.
    void metinDegisince(QLineEdit* e, std::function<void()> f);
    // A date editor acts when the user set another date than the one shown.
    void tarihDegisince(QDateEdit* e, const QString& kolon, std::function<void()> f);
    // A multi-line editor posts the header when it is left changed; the due
    // days and date post whenever they are entered or left.
    void ayrilincaKaydet(QPlainTextEdit* e);
    void odaktaKaydet(QWidget* e);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The account box (a search box, never every account): an account of
    // the picker put into the header, a new account offered, the
    // document's account shown on its card (`yokMesaji` when it has none:
    // the waybill words it its own way).
    bool cariyiSec(QComboBox* kutu);
    void yeniCariEkle(QComboBox* kutu);
    void cariKartiniGoster(const QString& yokMesaji = QStringLiteral("Kayıt bulunamadı !"));

    // The window's own buttons for Insert, Shift+Delete and Ctrl+P, and
    // those that a view disables beside "Kaydet".
    void tuslariBagla(QPushButton* ekle, QPushButton* sil, QPushButton* yazdir);
    void incelemedeKapat(const QList<QWidget*>& kontroller);

    void FormShow() override;
    void FormClose() override;
    // Left only through "Kaydet" and "İptal".
    bool FormCloseQuery() override { return m_kapaniyor; }
    // Checked before anything of the save happens (the invoice's duplicate
    // number); false keeps the window open with nothing written.
    virtual bool kaydetmeyeUygun() { return true; }
    // Whether the counter may be written back beside mode 1, outgoing and
    // a number (the invoice asks for a paper number from the number dialog).
    virtual bool sayacYazilabilir();
    // Pending edits of the window's side datasets, posted before the
    // commit or cancelled before the rollback.
    virtual void yanTablolariKaydet() {}
    virtual void yanTablolariIptal() {}
    // After the commit: the open list windows are re-read.
    virtual void kaydedildi() {}

    // "Cari Kartı Güncelle": what is typed and the header columns written
    // into the account's card (`ayni` under the same names, `farkli` as
    // pairs of header column and card column), committed at once whatever
    // the document does.
    void cariKartinaYaz(const QStringList& ayni, const QList<std::pair<QString, QString>>& farkli);

    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

    const qv::shell::BelgeAilesi& m_aile;
    qv::data::DataSet* m_baslik;
    qv::data::DataSet* m_satirlar;
    qv::data::DataSet* m_kdvOzet;
    qv::platform::WindowKeys* m_tuslar;

private:
    void bitir(int sonuc);
    bool m_kapaniyor = false;
    // Date columns as last shown, and the multi-line editors changed.
    QHash<QString, QVariant> m_son;
    QSet<QObject*> m_degisenler;
    QSet<QObject*> m_odakKaydi;
};

// Opens a saved document of the family for editing (`DEGISTIR`, the header
// put into edit) or viewing (`INCELE`, mode 3, nothing may be modified), as
// the lists, movements and reminders do; nothing happens while the family's
// window is open. `goster` shows the window. False when refused or not found.
bool Belge_Ac(const qv::shell::BelgeAilesi& aile, qint64 id, bool incele, bool acik,
              const std::function<void()>& goster);

// The family's window `W` shown modally; nothing while one is open (`acik`
// is the window's own global).
template <class W> void belgePenceresiniGoster(W* const& acik, QWidget* parent)
{
    if (acik)
        return;
    W w(parent);
    qv::platform::runModal(w);
}

// Belge_Ac with the family's window `W`.
template <class W>
bool belgeyiAc(qv::shell::BelgeAilesiTuru tur, W* const& acik, QWidget* parent, qint64 id, bool incele)
{
    return Belge_Ac(qv::shell::belgeAilesi(tur), id, incele, acik != nullptr,
                    [&acik, parent] { belgePenceresiniGoster(acik, parent); });
}
