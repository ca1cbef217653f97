#pragma once

#include "documents/belgepenceresi.h"
#include "ui/pencere.h"

class QComboBox;
class QTableView;

class TFaturaSatirlari;

class TFrm_Siparis;
inline TFrm_Siparis* Frm_Siparis = nullptr;

// "Sipariş İşlemler": received (100) and placed (101) orders on the document
// frame over Tbl_Siparis and Tbl_Siparis_Satir. An order moves no stock and
// no account; its third tab shows what the documents made from it have
// delivered of each line.
class TFrm_Siparis : public TBelgePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Siparis(QWidget* parent = nullptr);
    ~TFrm_Siparis() override;

    void satirlarYenilendi() override;
    // A line the deliveries closed stays; a delivered order keeps its account.
    bool satirSilinebilir() override;
    bool cariBaslikKilidi() override;

    QWidget* tab_teslimat; // "&Teslimat Bilgileri"
    QComboBox* ed_statu;   // approval: "Bekliyor", "Onaylandı", "İptal"
    QComboBox* ed_kapandi; // delivery: "Bekliyor", "Teslim Edildi", "İade Edildi"
    // The lines with their delivery state.
    QTableView* grid_teslimat;

    TFaturaSatirlari* satirPaneli;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void teslimatSekmesiniKur();

    qv::ui::TekOrnek<TFrm_Siparis> m_tek{Frm_Siparis, this};
};

// Openers of saved orders (the lists): "Düzenle" needs DEGISTIR, "İncele"
// INCELE. Nothing happens while an order window is open.
bool Siparis_Duzenle(QWidget* parent, qint64 id);
bool Siparis_Incele(QWidget* parent, qint64 id);
// The main window's new-order commands and the documents' "Sipariş İncele"
// reach the window from here.
void registerOrderWindow();
