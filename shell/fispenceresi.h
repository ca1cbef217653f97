#pragma once

#include "shell/belgeaileleri.h"
#include "ui/pencere.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QAction;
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
    // posted in the transaction, and "Kaydet" or "İptal" acts on both.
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
    // `izgara` on.
    void bakiyePaneli(QGridLayout* izgara, int satir, int sutun = 0);
    // Editors disabled in a view.
    void incelemedeKapat(const QList<QWidget*>& kontroller) { m_kapatilacaklar += kontroller; }

    // The editors show the row again (after a new voucher, a re-read).
    virtual void goster();
    // Checked before the commit: false keeps the window open with the
    // voucher posted and nothing committed.
    virtual bool kaydetmeyeUygun() { return true; }
    // The slots a print binds besides "F1" and "R1" (the header).
    virtual void raporSlotlari() {}

    void FormShow() override;
    void FormClose() override;
    bool FormCloseQuery() override { return m_kapaniyor || saltOkunur(); }
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

    qv::data::Binder* m_binder;
    qv::platform::WindowKeys* m_tuslar;

private:
    void bakiyeyiGoster();
    void yazdirGorunumu();
    bool sablonuYukle();
    void bitir(int sonuc);

    const qv::shell::BelgeAilesi& m_aile;
    qv::data::DataSet* m_baslik;
    QString m_alan;
    QList<FisTuru> m_turler;
    QList<QAction*> m_yeniler;
    QList<QWidget*> m_kapatilacaklar;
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
