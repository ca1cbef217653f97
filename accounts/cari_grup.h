#pragma once

#include "ui/tanimpenceresi.h"

class QAction;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFrm_Cari_Grup;
inline TFrm_Cari_Grup* Frm_Cari_Grup = nullptr;

// 1 when the account card opened the group editor (it always does); the
// editor resets it when it closes.
inline int Cari_Grup_Modu = 0;

// The account groups as a tree (CARI_GRUP through Tbl_Cari_Grup, Tr_Tanim):
// groups are added and renamed in place, deleted when nothing hangs on them.
class TFrm_Cari_Grup : public TTanimPenceresi {
    Q_OBJECT
public:
    explicit TFrm_Cari_Grup(QWidget* parent = nullptr);
    ~TFrm_Cari_Grup() override;

    QTreeWidget* cxDBTreeList1;
    QToolButton* btn_grup_islemler; // "&Grup İşlemler"
    QMenu* pm_grup;
    QAction* mn_grup_ekle;
    QAction* mn_alt_grup_ekle; // hidden
    QAction* mn_grup_sil;
    QPushButton* btn_kaydet;
    QPushButton* btn_iptal;

    // The tree item of a group.
    QTreeWidgetItem* itemOf(qint64 prId) const;

    void FormShow() override;
    void FormClose() override;
    void GrupEkleClick();
    void AltGrupEkleClick();
    void GrupSilClick();
    void KaydetClick() { kaydet(); }
    void IptalClick() { iptal(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildTree();
    void addGroup(const QVariant& parent);
    qint64 currentGroup() const;

    qv::data::DataSet* m_ds;
    bool m_building = false;
    qv::ui::TekOrnek<TFrm_Cari_Grup> m_tek{Frm_Cari_Grup, this};
};

// Opens the group editor modally.
void Cari_Grup_Ac(QWidget* parent);
