#pragma once

#include "stock/stoktanim.h"

class QAction;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFrm_Stok_Grup;
inline TFrm_Stok_Grup* Frm_Stok_Grup = nullptr;

// The product group tree (STOK_GRUP): a group sits under the group whose
// PR_ID is its PR_PARENT; -1 or a parent that does not exist puts it at the
// top. Names are edited in place; nothing is permanent before "Kaydet".
class TFrm_Stok_Grup : public TTanimPenceresi {
    Q_OBJECT
public:
    explicit TFrm_Stok_Grup(QWidget* parent = nullptr);
    ~TFrm_Stok_Grup() override;

    QTreeWidget* cxDBTreeList1;
    QMenu* PopupMenu1;
    QAction* GrupEkle1; // "Grup Ekle"
    QAction* GrupSil1; // "Grup Sil"
    QPushButton* cxButton3; // "&Grup İşlemler"
    QPushButton* cxButton1; // "Kaydet"
    QPushButton* cxButton2; // "İptal"

    // The tree item of a group, null when it is not shown.
    QTreeWidgetItem* grupItem(qint64 prId) const;

    void FormShow() override;
    void GrupEkle1Click();
    void GrupSil1Click();
    void cxButton1Click() { kaydet(); }
    void cxButton2Click() { iptal(); }

private:
    // Builds the tree from the dataset, keeping the focused group.
    void agaciKur();
    void adDegisti(QTreeWidgetItem* item, int column);

    bool m_building = false;
    qv::ui::TekOrnek<TFrm_Stok_Grup> m_tek{Frm_Stok_Grup, this};
};

// Creates the window and shows it modally; nothing when it is already open.
void Stok_Grup_Ac();
