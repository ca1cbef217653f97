#pragma once

#include "shell/belgeaileleri.h"
#include "ui/bildirimler.h"
#include "ui/pencere.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QAction;
class QComboBox;
class QGridLayout;
class QLabel;
class QMenu;
class QPushButton;

namespace qv::data {
class Binder;
class DataSet;
} // namespace qv::data
namespace qv::platform {
class WindowKeys;
}

// One kind of a single-record voucher as its window shows it.
struct FisTuru {
    int tipi = 0;
    QString baslik; // the header's upper-case caption
    QString menu;   // the "Yeni" menu's caption, also the main window's command
    QString sablon; // the print template in Rapor\, empty for none
    bool ayrac = false; // a separator follows it in the "Yeni" menu
};

// The item of that key becomes the box's current one (none: no item); a
// search box reads the key's row when it does not offer it yet.
void kutuyuGoster(QComboBox* kutu, const QVariant& anahtar);

// The menu caption of a kind among those, empty for another code.
QString fisTurAdi(const QList<FisTuru>& turler, int tipi);

// A "Yeni" menu of those kinds in their order: an entry named "act_" + the
// code each (in the submenu `altMenuler` names for its code, if any), a
// separator after those that ask for one; a chosen entry gives its code to
// `sec`.
QMenu* fisTurMenusu(QWidget* parent, const QList<FisTuru>& turler, const std::function<void(int tipi)>& sec,
                    const QHash<int, QString>& altMenuler = {});
// Pops the menu up under the button: never run in a loop of its own, the
// window goes on.
void menuyuAc(QPushButton* dugme, QMenu* menu);

// The frame of the single-record vouchers (account, cash and bank vouchers):
// one header row of the family's dataset that the opener has posted and put
// in edit, a form of fields bound to it, the buttons "Yeni" (a drop-down of
// the kinds), "Yazdır", "Çıktı Tasarla", "Kaydet" and "İptal" and, where the
// voucher names an account, its balance. Every change the window makes is
// posted at once, so the database keeps the voucher's movements current;
// "Kaydet" commits the family's transaction, "İptal" rolls it back, and the
// window is left only through those two (F2, F3). A voucher is its fields,
// its kinds and its save checks.
class TFisPenceresi : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    TFisPenceresi(const qv::shell::BelgeAilesi& aile, QString alan, QList<FisTuru> turler, QWidget* parent = nullptr);
    ~TFisPenceresi() override;

    qv::data::DataSet* baslik() const { return m_baslik; }
    int mod() const;
    bool saltOkunur() const;
    int tipi() const;
    // The kind of the current row, null for a kind the window does not know.
    const FisTuru* tur() const;
    const QList<FisTuru>& turler() const { return m_turler; }

    QPushButton* bt_yeni;
    QPushButton* bt_yazdir;
    QPushButton* bt_tasarla;
    QPushButton* bt_kaydet;
    QPushButton* bt_iptal;
    QMenu* pm_yeni;
    // The "Yeni" entries in menu order, named "act_" + the kind's code.
    QList<QAction*> yeniMenusu() const { return m_yeniler; }

    // The balance panel, where the window made one.
    QLabel* lbl_borc = nullptr;
    QLabel* lbl_alacak = nullptr;
    QLabel* lbl_bakiye = nullptr;
    QLabel* lbl_bakiye_txt = nullptr;

    // A new voucher of that kind in this window: the current one stays
    // posted in the transaction, and "Kaydet" or "İptal" acts on both. The
    // current one must first pass the checks of "Kaydet": a refused one
    // keeps the window on it, with its message.
    void yeniFis(const FisTuru& tur);
    void bt_yeniClick();
    void bt_yazdirClick();
    void bt_tasarlaClick();
    void bt_kaydetClick();
    void bt_iptalClick();

    // Posts the row and keeps it in edit: the database keeps the movements of
    // the unsaved voucher current.
    void basligiKaydet();
    // Reads the balance of an account (empty: none) in the voucher's own
    // transaction, the voucher's own movements included.
    void bakiyeyiAc(const QVariant& cariId);

protected:
    // The button row at the bottom, with the window's own buttons first.
    QLayout* dugmeler(const QList<QPushButton*>& kendi = {});
    // "Borç :", "Alacak :", "Bakiye :" and the balance text, from `satir` of
    // `izgara` on, read from `kaynak` (Tbl_Bakiye when none): a voucher in
    // another transaction reads its balance in that one.
    void bakiyePaneli(QGridLayout* izgara, int satir, int sutun = 0, qv::data::DataSet* kaynak = nullptr);
    qv::data::DataSet* bakiyeTablosu() const { return m_bakiye; }
    // A lookup box of keys bound to a column: a choice is written into the
    // row at once (empty for none) and the box follows the row.
    void anahtarKutusu(QComboBox* kutu, const QString& kolon);
    void anahtarAta(const QString& kolon, const QVariant& id);
    // Puts the row in edit and writes a column, the editors showing it.
    void kolonaYaz(const QString& kolon, const QVariant& deger);
    // After a lookup box wrote its column into the row in edit.
    virtual void anahtarDegisti(const QString& kolon) { Q_UNUSED(kolon); }
    // Editors disabled in a view.
    void incelemedeKapat(const QList<QWidget*>& kontroller) { m_kapatilacaklar += kontroller; }

    // The editors show the row again (after a new voucher, a re-read).
    virtual void goster();
    // Checked before the commit: false keeps the window open with the
    // voucher posted and nothing committed.
    virtual bool kaydetmeyeUygun() { return true; }
    // Checked before "Kaydet" posts the row, for what the database would
    // refuse to post: false keeps the window open with nothing posted.
    virtual bool gonderilebilir() { return true; }
    // The slots a print binds besides "F1" and "R1" (the header).
    virtual void raporSlotlari() {}
    // A view shows "Yazdır" and "Çıktı Tasarla" and prints the voucher as
    // it was saved (nothing posted); elsewhere a view hides them.
    virtual bool incelemedeYazdirilir() const { return false; }

    void FormShow() override;
    void FormClose() override;
    bool FormCloseQuery() override { return m_kapaniyor || saltOkunur(); }
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

    qv::data::Binder* m_binder;
    qv::platform::WindowKeys* m_tuslar;

private:
    // What "Kaydet" checks before it commits, run before the voucher is
    // committed with another too: the row posted (unless the database would
    // refuse it) and the save checks; false when one stopped it.
    bool denetle();
    void bakiyeyiGoster();
    void yazdirGorunumu();
    bool sablonuYukle();
    void bitir(int sonuc);

    const qv::shell::BelgeAilesi& m_aile;
    qv::data::DataSet* m_baslik;
    qv::data::DataSet* m_bakiye = nullptr;
    QString m_alan;
    QList<FisTuru> m_turler;
    QList<QAction*> m_yeniler;
    QList<QWidget*> m_kapatilacaklar;
    QList<std::pair<QComboBox*, QString>> m_anahtarlar;
    bool m_kapaniyor = false;
};

// Openers of an existing voucher of a family (the lists, the movement list,
// the reminders): nothing while `acik`; the right of the use asked (DEGISTIR
// to edit, INCELE to view, EKLE to copy); the header dataset opened on that
// one voucher, put in edit (a copy: a new row with every column but the key,
// posted), or made read-only with the family's mode 3; then `goster` runs
// the window modally. False when nothing was opened.
bool Fisi_Duzenle(const qv::shell::BelgeAilesi& aile, qint64 id, bool acik, const std::function<void()>& goster);
bool Fisi_Incele(const qv::shell::BelgeAilesi& aile, qint64 id, bool acik, const std::function<void()>& goster);
bool Fisi_Kopyala(const qv::shell::BelgeAilesi& aile, qint64 id, bool acik, const std::function<void()>& goster);

// The openers of one voucher window: each runs the window modally over the
// parent given (the main window for none), nothing while it is open.
class FisAcici {
public:
    using Islem = bool (*)(const qv::shell::BelgeAilesi&, qint64, bool, const std::function<void()>&);

    FisAcici(const qv::shell::BelgeAilesi& aile, std::function<bool()> acik, std::function<QDialog*(QWidget*)> yarat);

    // A new voucher through the family's new-document command of that caption.
    bool yeni(QWidget* parent, const QString& alan, const QString& menu);
    // An existing voucher through Fisi_Duzenle, Fisi_Incele or Fisi_Kopyala.
    bool ac(QWidget* parent, qint64 id, Islem islem);
    // The window of the main window's new-document commands.
    void kaydet(const QString& pencere);

private:
    void goster();

    const qv::shell::BelgeAilesi& m_aile;
    std::function<bool()> m_acik;
    std::function<QDialog*(QWidget*)> m_yarat;
    QWidget* m_ust = nullptr;
};

// A list's "Sil" of a voucher: asks "Seçili kaydı silmek istiyor musunuz ?",
// then deletes row `id` of `tablo` in a transaction of its own (never with
// what other windows have pending; the database takes its lines and
// movements along) and tells the lists of `aileler`. False when the user
// said no.
bool Fisi_Sorup_Sil(const QString& tablo, qint64 id, const QList<qv::ui::Aile>& aileler);

// Runs a delete. A rule of the database that refuses it (a later document
// another copy committed since the window's own check) is told as that check
// tells it, with the caption "Bilgi"; false then, and nothing is deleted.
bool Kurala_Uyarak_Sil(const std::function<void()>& sil);
