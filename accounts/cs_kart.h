#pragma once

#include "ui/aramakutusu.h"
#include "ui/butonlakapanan.h"
#include "ui/tipkutusu.h"

#include <QDialog>
#include <QString>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace qv::platform {
class TarihKutusu;
}

namespace qv::data {
class Binder;
class DataSet;
} // namespace qv::data

// Set by the opener before the card shows; all reset when it closes.
// 0 new card from a payroll, 2 edit from a payroll, 3 view only, 4 edit from
// the portfolio list.
inline int Cs_Kart_Modu = 0;
// 1: a saved card is added to the open payroll as a line.
inline int Cs_Kart_Satir_Ekle = 0;
inline int Cs_Kart_Listeden = 0;
inline int Cs_Kart_Seri_Goster = 0;
// The next portfolio number, taken when the window opens.
inline QString Cs_Kart_Portfoy_No;

namespace qv::accounts {

// Captions of the card kinds (TIP 1..4) on the card, and of the states in
// every list; empty for an unknown code.
QString csTipBasligi(int tip);
QString csTipAdi(int tip);
QString csDurumAdi(int durum);
// The kinds and the states as lists and reports offer them, in code order.
const QList<TipTanimi>& csTipleri();
const QList<TipTanimi>& csDurumlari();

} // namespace qv::accounts

// What the two card windows share: the fields of a CEKSENET row of
// Tbl_Cs_Kart on the pages "&Genel Bilgiler", "&Notlar" and "&Detay
// Bilgiler", the groups each kind shows, the card checks, and "Kaydet" (F2)
// and "İptal" (F3) as the only ways out.
class TCs_Kart_Penceresi : public qv::ui::ButonlaKapanan<> {
    Q_OBJECT
public:
    ~TCs_Kart_Penceresi() override;

    QTabWidget* cxPageControl1;
    QLabel* lbl_tip;
    QLineEdit* DB_PORTFOYNO;
    qv::platform::TarihKutusu* DB_TANZIMTARIHI;
    qv::platform::TarihKutusu* DB_VADE;
    qv::platform::TarihKutusu* DB_ERTELEMETARIHI;
    QLineEdit* DB_SERINO;
    QLineEdit* DB_ODEMEYERI;
    QLineEdit* DB_MUHABIRSUBE;
    QLineEdit* DB_OZELKOD1;
    QLineEdit* DB_OZELKOD2;
    QLineEdit* DB_BORCLU;
    QLineEdit* DB_BORCLUADRES;
    QGroupBox* grp_banka;
    QComboBox* DB_BANKA_ID;
    QLineEdit* DB_BANKAADI;
    QLineEdit* DB_BANKASUBE;
    QLineEdit* DB_BANKAHESAPNO;
    QGroupBox* grp_kefil;
    QLineEdit* DB_KEFIL;
    QLineEdit* DB_KEFILADRES;
    QGroupBox* grp_tutar;
    QLineEdit* DB_TUTAR;
    QLabel* lbl_durum;
    QPlainTextEdit* DB_NOTLAR;
    QPushButton* bt_tarihce;    // "&Tarihçe"
    QPushButton* bt_senet_ayar; // "Senet &Ayarları"
    QPushButton* bt_kaydet;
    QPushButton* bt_iptal;

    virtual void bt_kaydetClick() = 0;
    virtual void bt_iptalClick() = 0;
    // The card checks of "Kaydet": the first failing one says so, focuses
    // its field and answers false.
    bool kartDenetle();

protected:
    TCs_Kart_Penceresi(QWidget* parent, const char* ad);

    // The card's kind: its caption (`baslik` of the kind) and groups.
    int kartiGoster(const QString& baslik);
    // Puts the row in edit and posts what the editors hold.
    // Posts what was typed; false, with a message, when the typed portfolio
    // number is another paper's.
    bool karti_Gonder();
    QVBoxLayout* genelSayfa() const { return m_genel; }
    // The row of buttons, for a window's own beside the shared ones.
    QHBoxLayout* dugmeSatiri() const { return m_dugmeler; }

    qv::data::DataSet* m_ds;
    qv::data::Binder* m_binder;

private:
    QVBoxLayout* m_genel;
    QHBoxLayout* m_dugmeler;
};

class TFrm_Cs_Kart;
inline TFrm_Cs_Kart* Frm_Cs_Kart = nullptr;

// "Çek Senet Bilgileri": the card as its opener prepared it, in a payroll's
// transaction or edited from the portfolio list.
class TFrm_Cs_Kart : public TCs_Kart_Penceresi {
    Q_OBJECT
public:
    explicit TFrm_Cs_Kart(QWidget* parent = nullptr);
    ~TFrm_Cs_Kart() override;

    QPushButton* bt_seri; // "&Seri Çek/Senet Oluştur", shown by Cs_Kart_Seri_Goster

    void FormShow() override;
    void FormClose() override;
    void bt_kaydetClick() override;
    void bt_iptalClick() override;
    // The card checks, then the series with this card as its model; a made
    // series closes the card window too.
    void bt_seriClick();

private:
    qv::ui::TekOrnek<TFrm_Cs_Kart> m_tek{Frm_Cs_Kart};
};

// Runs the card window over `Tbl_Cs_Kart` as positioned, modally.
void Cs_Kart_Goster(QWidget* parent);

// The company as the debtor of an own cheque or note (kinds 3, 4).
void Cs_Kart_Firma_Borclu(qv::data::DataSet* kart);

// Adds the card as a line of the open payroll (nothing while none is open);
// the database answers the posted line.
void Cs_Bordro_Satiri_Ekle(qint64 kartId);

// The next portfolio number (kind 4 of Fis_No, kept in its Yeni_No) that no
// card but `kart` holds, as the payroll's transaction sees them: a counter
// left behind a number in use never hands that number out again.
QString Cs_Portfoy_No(const QVariant& kart = {});

// In the payroll's transaction: removes a card that nothing keeps, no payroll
// line naming it and no opening card, as one given up before the payroll is
// saved. True when it went.
bool Cs_Kart_Artigi_Sil(const QVariant& kart);

// The opening card: 0 new or freely editable, 2 named by a payroll line, 3
// view only; 1 in Devir_Cs_Odak while a state group has the focus; the next
// portfolio number taken when it opens. Devir_Cs_Yeni is 1 for a card the
// "De&vir" menu just made: only such a card takes a number from the counter.
inline int Devir_Cs_Modu = 0;
inline int Devir_Cs_Odak = 0;
inline int Devir_Cs_Yeni = 0;
inline QString Devir_Portfoy_No;

class TFrm_Devir_Cs_Kart;
inline TFrm_Devir_Cs_Kart* Frm_Devir_Cs_Kart = nullptr;

// "Çek Senet Bilgileri" of a paper the company already had: its state chosen
// by hand and the parties that state needs, committed by its own "Kaydet".
class TFrm_Devir_Cs_Kart : public TCs_Kart_Penceresi {
    Q_OBJECT
public:
    explicit TFrm_Devir_Cs_Kart(QWidget* parent = nullptr);
    ~TFrm_Devir_Cs_Kart() override;

    // One state group per kind, bound to DEVIRDURUM.
    QGroupBox* rg_durum[5] = {};
    QButtonGroup* bg_durum[5] = {};
    QGroupBox* grp_taraf;
    qv::ui::AramaKutusu* DB_DEVIR_B_CARI_ID; // "Borçlu Cari"
    QLabel* lbl_ilgili;            // "İlgili Cari" / "İlgili Banka"
    qv::ui::AramaKutusu* DB_DEVIR_ILGILI;    // DEVIR_I_CARI_ID or DEVIR_I_BANKA_ID by the state
    QPushButton* bt_yeni_cari;     // "..." beside the debtor account: a new account card
    QPushButton* bt_yeni_ilgili;   // "..." beside the related party: a new account or bank card

    void FormShow() override;
    void FormClose() override;
    void bt_kaydetClick() override;
    void bt_iptalClick() override;
    // Binds and enables the party fields by the state, clearing nothing.
    void cs_durum_acilis();
    // A state the user chose: the card posted, its three links cleared, then bound.
    void cs_durum(int durum);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int durum() const;
    QString ilgiliKolon() const;

    qv::ui::TekOrnek<TFrm_Devir_Cs_Kart> m_tek{Frm_Devir_Cs_Kart};
};

// Runs the opening card over `Tbl_Cs_Kart` as positioned, modally.
void Devir_Cs_Kart_Goster(QWidget* parent);
