#pragma once

#include "shell/fispenceresi.h"
#include "ui/aramakutusu.h"
#include "ui/butonlakapanan.h"
#include "ui/pencere.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace qv::data {
class Binder;
class DataSet;
class DataSetModel;
class Database;
class Transaction;
} // namespace qv::data

// 1 a new payroll, 3 view only, 0 otherwise.
inline int Cs_Bordro_Modu = 0;
// The picker's mode, set before it shows.
inline int Cs_Sec_Turu = 0;

namespace qv::accounts {

// One payroll kind (`TUR`) as the windows and lists show it.
struct CsBordroTuru {
    int tur;
    const char* baslik; // the payroll window's and the lists' caption
    const char* menu;   // the "&Yeni" menu's caption
    int tip;
    int tip2;           // 0: none
    int parti;          // 1 account, 2 bank account, 0 none
    int secim;          // the picker's mode; 0: lines are new cards
    int sablon;         // `Sablon_Turu` of "Yazdır"
};

const QList<CsBordroTuru>& csBordroTurleri();
// Null for a code that is no payroll kind.
const CsBordroTuru* csBordroTuru(int tur);
// The "&Yeni" menu of the payroll list: 141..148, then the four groups,
// whose submenus the second gives by code.
QList<FisTuru> csBordroMenusu();
QHash<int, QString> csBordroAltMenuleri();
// The picker's condition of a mode (the program's own text), empty for none.
QString csSecimKosulu(int mod);
// Whether a later line of another payroll names the paper of payroll line
// `satir` (in the payroll's transaction), or a paper of payroll `bordro` (as
// `tr` sees them): the database's own rule, the one its delete triggers hold.
bool csSatirSonrasiVar(const QVariant& satir);
bool csBordroSonrasiVar(data::Transaction* tr, const QVariant& bordro);
// Every debtor of the papers once (a paper without one as an empty text), in
// the database's order, as `tr` sees the papers: the picker's debtor box.
QStringList csBorclular(data::Database* db, data::Transaction* tr);

} // namespace qv::accounts

class TFrm_Cs_Sec;
inline TFrm_Cs_Sec* Frm_Cs_Sec = nullptr;

// "Çek/Senet Seçim": the papers a payroll kind may take, found in the
// payroll's own transaction; each pick adds a line to the open payroll and
// reads the result again, so the picked paper leaves it.
class TFrm_Cs_Sec : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Cs_Sec(QWidget* parent = nullptr);
    ~TFrm_Cs_Sec() override;

    QDateEdit* ed_fvade;
    QDateEdit* ed_evade;
    QComboBox* cb_borclu;
    QPushButton* bt_bul;    // "Kayıt &Bul"
    QPushButton* bt_aktar;  // "<< Kayıt &Aktar"
    QPushButton* bt_kapat;  // "&Kapat"
    QTableView* Grid;
    qv::data::DataSet* Tbl_Sec;

    void FormShow() override;
    void bt_bulClick();
    void bt_aktarClick();

private:
    qv::data::DataSetModel* m_model;
    qv::ui::TekOrnek<TFrm_Cs_Sec> m_tek{Frm_Cs_Sec};
};

class TFrm_Cs_Bordro;
inline TFrm_Cs_Bordro* Frm_Cs_Bordro = nullptr;

// "Çek/Senet Bordrosu": the payroll row of Tbl_Cs_Bordro that its opener
// positioned and put in edit, with its lines. Every change is posted at
// once, so the database keeps the cards' states, the totals and the
// movements current; "Kaydet" commits, "İptal" rolls back (the header, its
// lines and the cards made in it go). It closes only through those two.
class TFrm_Cs_Bordro : public qv::ui::ButonlaKapanan<> {
    Q_OBJECT
public:
    explicit TFrm_Cs_Bordro(QWidget* parent = nullptr);
    ~TFrm_Cs_Bordro() override;

    QLabel* lbl_tur;
    QLineEdit* DB_BORDRONO;
    QDateEdit* DB_TARIH;
    QLineEdit* DB_OZELKOD;
    QLineEdit* DB_ACIKLAMA;
    QLabel* lbl_parti;
    qv::ui::AramaKutusu* cb_parti;
    QPushButton* bt_sec;    // "Seç"
    QPushButton* bt_yeni_kayit; // new account or bank card
    QLineEdit* DB_VADE_ORANI;
    QLineEdit* DB_OZEL_ALAN1;
    QLineEdit* DB_OZEL_ALAN2;
    QLineEdit* DB_OZEL_ALAN3;
    QLabel* lbl_tutar;
    QLabel* lbl_satir;
    QLabel* lbl_ort_vade;
    QLabel* lbl_ort_gun;
    QLabel* lbl_vade_farki;
    QTableView* Grid_Satir;
    // The lines' footer: "Toplam Satır: N" and the sum of "Tutar".
    QLabel* lbl_satir_sayisi;
    QLabel* lbl_satir_toplam;
    QPushButton* bt_ekle;   // "Kayıt &Ekle"
    QMenu* pm_ekle = nullptr;
    QPushButton* bt_sil;    // "Kayıt &Sil"
    QPushButton* bt_duzenle;
    QPushButton* bt_kopya;
    QPushButton* bt_kaydet;
    QPushButton* bt_iptal;
    QPushButton* bt_yazdir;

    void FormShow() override;
    void FormClose() override;
    void bt_ekleClick();
    void pm_ciroClick();
    void pm_kendiClick();
    void bt_silClick();
    void bt_duzenleClick();
    void bt_kopyaClick();
    void bt_kaydetClick();
    void bt_iptalClick();
    void bt_yazdirClick();
    void bt_secClick();

private:
    int tur() const;
    const qv::accounts::CsBordroTuru* turu() const;
    void basligiGonder();
    void goster();
    void partiKilidi();
    void satirAltBilgisi();
    bool partiVar(const QString& mesaj);
    // A new card of that kind in the payroll's transaction, then its window
    // with the add-as-line flag; a copy takes every column of `kaynak`.
    void yeniKart(int tip, qv::data::DataSet* kaynak = nullptr);
    void secimAc(int mod);

    qv::data::DataSet* m_baslik;
    qv::data::DataSet* m_satir;
    qv::data::Binder* m_binder;
    qv::data::DataSetModel* m_model;
    qv::ui::TekOrnek<TFrm_Cs_Bordro> m_tek{Frm_Cs_Bordro};
};

// A new payroll of that kind (`bordro_ekle`): nothing while one is open.
bool Cs_Bordro_Yeni(QWidget* parent, int tur);
// Payroll `id` for editing or viewing (rights are the caller's).
bool Cs_Bordro_Duzenle(QWidget* parent, qint64 id);
bool Cs_Bordro_Incele(QWidget* parent, qint64 id);
