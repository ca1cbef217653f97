#pragma once

#include "stock/uretim_ortak.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace qv::data {
class Binder;
class DataSet;
} // namespace qv::data
namespace qv::platform {
class WindowKeys;
}

// The recipe window's mode: 3 view only, else 0; back to 0 when it closes.
inline int Recete_Modu = 0;

class TFrm_Recete;
inline TFrm_Recete* Frm_Recete = nullptr;

// "Reçete Bilgileri": one recipe of Tbl_Recete with its input ("GİRDİ") and
// output ("ÇIKTI") lines in Tbl_Recete_Satir, both in Tr_Edit. Lines come
// from the product picker and are posted at once; "Kaydet" commits Tr_Edit
// once the recipe has an input and an output, "İptal" rolls it back. Left
// only through those two (F2, F3).
class TFrm_Recete : public qv::stock::TUretimDiyalogu {
    Q_OBJECT
public:
    explicit TFrm_Recete(QWidget* parent = nullptr);
    ~TFrm_Recete() override;

    QLineEdit* ed_kodu;       // "Reçete Kodu :"
    QLineEdit* ed_aciklama;   // "Açıklama :"
    QLineEdit* ed_ozel_kod_1; // "Özel Kod 1 :"
    QLineEdit* ed_ozel_kod_2; // "Özel Kod 2 :"
    QTabWidget* sekmeler;
    QPlainTextEdit* ed_notlar; // tab "Notlar"
    QTableView* cxGrid1;       // the lines
    QPushButton* bt_girdi;     // "Girdi Ekle"
    QPushButton* bt_cikti;     // "Çıktı Ekle"
    QPushButton* bt_satir_sil; // "Satır Sil"

    void FormShow() override;
    void FormClose() override;
    void bt_girdiClick() { satirEkle(1); }
    void bt_ciktiClick() { satirEkle(2); }
    void bt_satir_silClick();
    void bt_kaydetClick();
    void bt_iptalClick();

private:
    void satirEkle(int tur);
    // Lines of that kind the recipe has in Tr_Edit, unsaved ones included.
    int satirSayisi(int tipi) const;

    qv::data::Binder* m_binder;
    qv::ui::TekOrnek<TFrm_Recete> m_tek{Frm_Recete, this};
};

class TFrm_Recete_Liste;
inline TFrm_Recete_Liste* Frm_Recete_Liste = nullptr;

// "Reçete Listesi": recipes by code or description, with the buttons that
// add, copy, edit, view and delete them. Modeless, single and on top.
class TFrm_Recete_Liste : public qv::ui::ListePenceresi, public qv::stock::KayitDugmeleri {
    Q_OBJECT
public:
    explicit TFrm_Recete_Liste(QWidget* parent = nullptr);
    ~TFrm_Recete_Liste() override;

    QLineEdit* Sorgu_KODU;
    QLineEdit* Sorgu_ACIKLAMA;
    QComboBox* Sorgu_SIRALA; // 1 "Koda Göre", 2 "Açıklamaya Göre"

    qv::data::DataSet* Tbl_Recete_Liste;

    void FormClose() override;

private:
    qv::ui::TekOrnek<TFrm_Recete_Liste> m_tek{Frm_Recete_Liste, this};
};

// The main window's "Reçeteler": opens the list, or does nothing while it is open.
void Recete_Liste_Ac();

namespace qv::stock {
// The recipe window over Tbl_Recete as the caller prepared it, modally.
void Recete_Goster(QWidget* parent);
// A new recipe: an empty row posted in Tr_Edit, shown in the recipe window.
void Recete_Yeni(QWidget* parent);
// A copy of recipe `id` with every line, posted in Tr_Edit and shown; its
// code stays the source's.
void Recete_Kopyala(QWidget* parent, qint64 id);
// Recipe `id` for editing, or for viewing only.
void Recete_Duzenle(QWidget* parent, qint64 id);
void Recete_Incele(QWidget* parent, qint64 id);
} // namespace qv::stock
