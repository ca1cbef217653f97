#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QPixmap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace qv::data {
class DataSet;
}

// The product list's tools: the picture of the current product and the two
// bulk replaces over the product table.

// Which list the picture viewer follows: 1 the product list.
inline int Resim_Kaynak = 0;

class TFrm_Resim_Goster;
inline TFrm_Resim_Goster* Frm_Resim_Goster = nullptr;

// "Resim Göster": the picture of the list's current product, read by its key
// whenever the current row changes (the list itself never reads pictures).
// Shown in its own size or fitted to the window; it never writes.
class TFrm_Resim_Goster : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    TFrm_Resim_Goster(qv::data::DataSet* liste, QWidget* parent = nullptr);
    ~TFrm_Resim_Goster() override;

    QLabel* img_resim;
    QScrollArea* sb_resim;
    QPushButton* cxButton1; // "Orjinal &Boyut"
    QPushButton* cxButton2; // "&Sığdır"
    QPushButton* cxButton3; // "&Kapat"

    // The current product's picture as read; null without one.
    const QPixmap& resim() const { return m_resim; }
    bool sigdir() const { return m_sigdir; }
    void resmiOku();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void goster();
    qv::data::DataSet* m_liste;
    QPixmap m_resim;
    bool m_sigdir = false;
    qv::ui::TekOrnek<TFrm_Resim_Goster> m_tek{Frm_Resim_Goster, this};
};

// Opens the viewer over `liste` (its key column ID) modally.
void Resim_Goster_Ac(qv::data::DataSet* liste, QWidget* parent);

class TFrm_Kdv_Guncelle;
inline TFrm_Kdv_Guncelle* Frm_Kdv_Guncelle = nullptr;

// "Kdv Güncelleme": every product at the old VAT rate gets the new one.
class TFrm_Kdv_Guncelle : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Kdv_Guncelle(QWidget* parent = nullptr);
    ~TFrm_Kdv_Guncelle() override;

    QLineEdit* ed_eski_kdv; // "Eski KDV Oranı  :"
    QLineEdit* ed_yeni_kdv; // "Yeni KDV Oranı  :"
    QPushButton* cxButton1; // "Toplu KDV Güncelle"
    QPushButton* cxButton2; // "Kapat"

    void cxButton1Click();

private:
    qv::ui::TekOrnek<TFrm_Kdv_Guncelle> m_tek{Frm_Kdv_Guncelle, this};
};

void Kdv_Guncelle_Ac(QWidget* parent);

class TFrm_StokGrup_Guncelle;
inline TFrm_StokGrup_Guncelle* Frm_StokGrup_Guncelle = nullptr;

// "Stok Grup Değiştirme": every product of the source group moves to the
// target group; the source's sub-groups stay where they are.
class TFrm_StokGrup_Guncelle : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_StokGrup_Guncelle(QWidget* parent = nullptr);
    ~TFrm_StokGrup_Guncelle() override;

    QComboBox* ed_grup;      // "Kaynak Stok Grup :"
    QComboBox* ed_yeni_grup; // "Hedef Stok Grup :"
    QPushButton* cxButton1;  // "Stok Grup Güncelle"
    QPushButton* cxButton2;  // "Kapat"

    void FormShow() override;
    void cxButton1Click();

private:
    qv::ui::TekOrnek<TFrm_StokGrup_Guncelle> m_tek{Frm_StokGrup_Guncelle, this};
};

void StokGrup_Guncelle_Ac(QWidget* parent);
