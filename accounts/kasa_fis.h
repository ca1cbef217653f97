#pragma once

#include "shell/fispenceresi.h"

#include <QString>
#include <QVariant>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QWidget;

// The kinds of the cash voucher, in the order of its "Yeni" menu.
const QList<FisTuru>& kasaFisTurleri();
// The mixed-case caption of a kind ("Cariden Tahsilat"), empty for another code.
QString kasaFisTurAdi(int tipi);

// What the cash and the bank voucher share: the kind, date and time, paper
// number, amount, description and free fields bound to the row, and the
// account with its "+" (a new card in its own transaction) and "Seç" (the
// picker, which answers by key: titles repeat).
class TParaFisi : public TFisPenceresi {
    Q_OBJECT
public:
    TParaFisi(const qv::shell::BelgeAilesi& aile, QString alan, QList<FisTuru> turler, QWidget* parent);

    QComboBox* ed_tipi;            // the kind, shown only
    QDateEdit* ed_tarih;           // "Tarih/Saat :"
    QTimeEdit* ed_saat;
    QLineEdit* ed_evrakno;         // "Evrak No :"
    QLineEdit* ed_tutar;           // "İşlem Tutarı :"
    QLineEdit* ed_aciklama;        // "Açıklama :"
    QPushButton* bt_mahsuben;      // "Açıklama : CARİ HESABA MAHSUBEN Ekle"
    QLineEdit* ed_ozel_alan1;      // "Özel Alan 1 :" .. 3
    QLineEdit* ed_ozel_alan2;
    QLineEdit* ed_ozel_alan3;
    QComboBox* ed_cari;            // "Cari Hesap :"
    QPushButton* bt_cari_yeni;     // "+" beside the account
    QPushButton* bt_cari_sec;      // "Seç"

    void FormShow() override;
    void bt_cari_secClick();
    void bt_cari_yeniClick();

protected:
    static bool bos(const QVariant& v) { return v.isNull() || !v.isValid(); }
    // The choices of the lookup boxes read again, each keeping its choice.
    virtual void lookuplariDoldur() = 0;
    // A transfer within one box or account, which the database refuses to
    // post: the message, and true.
    bool ayniHesap(const QString& kolon, const QString& karsiKolon, const QString& mesaj);
    // Editors of the shared fields for a view.
    QList<QWidget*> ortakAlanlar() const;
    // The kind above the window's own fields, the buttons below; the choices
    // read.
    void duzeniKur(QWidget* govde);
};

// The cash voucher: one movement through a cash box, from or to an account
// (90, 91), any other income or expense (92 to 97) or a transfer between two
// boxes (98). The database posts the cash and the account rows as the row is
// posted; the balance is read in the voucher's transaction (Tr_Edit1), so it
// holds the voucher being entered. Modal and single.
class TFrm_Kasa_Fis;
inline TFrm_Kasa_Fis* Frm_Kasa_Fis = nullptr;

class TFrm_Kasa_Fis : public TParaFisi {
    Q_OBJECT
public:
    // The page a kind shows.
    enum Sayfa { CariSayfasi, DigerSayfasi, VirmanSayfasi };

    explicit TFrm_Kasa_Fis(QWidget* parent = nullptr);
    ~TFrm_Kasa_Fis() override;

    QDateEdit* ed_vade_tarihi;     // "Vade Tarihi :"
    QLabel* lbl_kasa;              // "Kasa Seçiniz :", "Borçlu Kasa :" for a transfer
    QComboBox* ed_kasa;
    QPushButton* bt_kasa;
    QComboBox* ed_virman_kasa;     // "Alacaklı Kasa :"
    QPushButton* bt_virman_kasa;
    QComboBox* ed_islem_turu;      // "İşlem Türü :"
    QPushButton* bt_islem_turu;
    QComboBox* ed_islem_sekli;     // "İşlem Şekli :"
    QWidget* pnl_bakiye;           // "Borç :", "Alacak :", "Bakiye :"

    Sayfa sayfa() const;
    // Shows the fields of the kind's page and focuses its date.
    void Sayfa_Ayarla();
    void FormClose() override;
    void bt_kasaClick();
    void bt_islem_turuClick();
    void ed_tutarChanged();

protected:
    void goster() override;
    void anahtarDegisti(const QString& kolon) override;
    bool gonderilebilir() override;
    bool kaydetmeyeUygun() override;
    void raporSlotlari() override;

    void lookuplariDoldur() override;

private:
    void bakiyeyiYukle();

    QList<QWidget*> m_cariAlanlari;
    QList<QWidget*> m_virmanAlanlari;
    qv::ui::TekOrnek<TFrm_Kasa_Fis> m_tek;
};

// Openers. A new voucher of a kind (the main window, the list): nothing while
// the window is open; false when nothing was opened.
bool Kasa_Fis_Yeni(QWidget* parent, int tipi);
// An existing voucher by its ID: for editing (DEGISTIR), for viewing
// (INCELE) or as a new copy (EKLE).
bool Kasa_Fis_Duzenle(QWidget* parent, qint64 id);
bool Kasa_Fis_Incele(QWidget* parent, qint64 id);
bool Kasa_Fis_Kopyala(QWidget* parent, qint64 id);

// The voucher window of the main window's new cash-voucher commands.
void registerKasaFisWindow();
