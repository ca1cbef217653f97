#pragma once

#include "ui/listepenceresi.h"

class QMenu;
class QPushButton;
class QTreeWidget;

class TFrm_Cs_Liste;
inline TFrm_Cs_Liste* Frm_Cs_Liste = nullptr;

// "Çek/Senet Kartları": every cheque and note by kind (the tree at the
// left), ordered by due date; edits, views, deletes and traces them, and
// makes opening cards. Modeless, single, on top.
class TFrm_Cs_Liste : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Cs_Liste(QWidget* parent = nullptr);
    ~TFrm_Cs_Liste() override;

    qv::data::DataSet* Tbl_Cs_Liste;
    // "Çek/Senet Tümü" 0, "Müşteri Çeki" 1, "Müşteri Senedi" 2, "Kendi
    // Çekimiz" 3, "Borç Senedimiz" 4: the kind each node lists.
    QTreeWidget* cxTreeList1;
    QLineEdit* ed_filtre;
    QLabel* lbl_kayit_sayisi;
    QLabel* lbl_tutar;

    QPushButton* bt_devir; // "De&vir", its menu pm_devir
    QMenu* pm_devir;
    QPushButton* cxButton25; // "&Düzenle"
    QPushButton* cxButton3;  // "İ&ncele"
    QPushButton* cxButton4;  // "&Sil"
    QPushButton* cxButton26; // "Excel'e &Aktar >>"
    QPushButton* bt_filtre;  // "Kayıt &Ara/Filtrele"
    QPushButton* bt_filtre_iptal; // "&Filtre İptal"
    QPushButton* bt_tarihce; // "&Tarihçe"
    QPushButton* bt_kapat;   // "KAPAT"

    // The kind of the selected node.
    int secilenTip() const;

    void FormShow() override;
    void cxButton25Click();
    void cxButton3Click();
    void cxButton4Click();
    // A new opening card of that kind.
    void devirClick(int tip);
    void bt_tarihceClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list's row, or "Kayıt bulunumadı !".
    bool satirVar();
    // The row's card into Tbl_Cs_Kart; whether it is an opening card.
    bool kartiYukle();

    qv::ui::TekOrnek<TFrm_Cs_Liste> m_tek;
};

// The main window's "Çek ve Senetler": opens the list, or does nothing while
// it is open.
void Cs_Liste_Ac();
