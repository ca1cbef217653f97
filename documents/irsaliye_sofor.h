#pragma once

#include "ui/pencere.h"
#include "ui/tanimpenceresi.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableView;
class TIrsaliyeBagDelegate;

namespace qv::data {
class DataSet;
class DataSetModel;
} // namespace qv::data

// Where a window of width `genislik` opens beside `yan`: at its right, or at
// its left when it would pass the desktop's width; never left of 0.
QPoint yanindaAc(const QRect& yan, int genislik, int masaustuGenisligi);

// The drivers (or trailer plates) attached to the open waybill. The rows
// live in the document transaction with the waybill: its "Kaydet" keeps
// them, its "İptal" drops them. A row names a definition by key, picked
// from a drop-down; "Kapat" refuses a row that is not complete.
class TIrsaliyeBagListesi : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    ~TIrsaliyeBagListesi() override;

    QTableView* cxGrid1;
    QPushButton* btn_ekle;   // "Şoför Ekle" / "Plaka Ekle"
    QPushButton* btn_sil;    // "Şoför Sil" / "Plaka Sil"
    QPushButton* btn_tanim;  // "Yeni Şoför Tanımla" / "Plaka Tanımla"
    QPushButton* btn_kapat;  // "Kapat"
    QLabel* lb_kayit_sayisi; // the footer: the number of rows

    void btn_ekleClick();
    void btn_silClick();
    void btn_tanimClick();
    void btn_kapatClick();

protected:
    struct Ayar {
        const char* nesne;
        QString baslik;
        qv::data::DataSet* baglar;  // the waybill's links (Tr_Edit)
        qv::data::DataSet* tanimlar; // the definitions (Tr_Edit2)
        QString bagKolonu;           // SOFOR_ID, PLAKA_ID
        QString kolonBasligi;        // "TC No", "Plaka"
        QString gosterilen;          // the definition's column in the drop-down
        QList<std::pair<QString, QString>> adKolonlari; // read-only columns of the join
        QStringList gerekenler;      // what a complete row has
        QString eksikMesaji;
        QString ekle, sil, tanim;
    };
    TIrsaliyeBagListesi(QWidget* parent, const Ayar& ayar);
    // The definitions window, shown modally beside this one.
    virtual QDialog* tanimPenceresi() = 0;

    void FormShow() override;
    bool FormCloseQuery() override { return m_kapaniyor; }
    // Esc and the title bar do nothing: "Kapat" decides.
    void reject() override;

private:
    void hucreDegisti();
    void tanimlariOku();
    void sayiGoster();

    Ayar m_ayar;
    qv::data::DataSetModel* m_model;
    TIrsaliyeBagDelegate* m_delegate;
    bool m_kapaniyor = false;
};

class TFrm_Irsaliye_Sofor;
inline TFrm_Irsaliye_Sofor* Frm_Irsaliye_Sofor = nullptr;
class TFrm_Irsaliye_Plaka;
inline TFrm_Irsaliye_Plaka* Frm_Irsaliye_Plaka = nullptr;
class TFrm_Sofor;
inline TFrm_Sofor* Frm_Sofor = nullptr;
class TFrm_Plaka;
inline TFrm_Plaka* Frm_Plaka = nullptr;

// "İrsaliye Şoför Bilgileri".
class TFrm_Irsaliye_Sofor : public TIrsaliyeBagListesi {
    Q_OBJECT
public:
    explicit TFrm_Irsaliye_Sofor(QWidget* parent = nullptr);

protected:
    QDialog* tanimPenceresi() override;

private:
    qv::ui::TekOrnek<TFrm_Irsaliye_Sofor> m_tek{Frm_Irsaliye_Sofor, this};
};

// "İrsaliye Dorse Plaka Bilgileri".
class TFrm_Irsaliye_Plaka : public TIrsaliyeBagListesi {
    Q_OBJECT
public:
    explicit TFrm_Irsaliye_Plaka(QWidget* parent = nullptr);

protected:
    QDialog* tanimPenceresi() override;

private:
    qv::ui::TekOrnek<TFrm_Irsaliye_Plaka> m_tek{Frm_Irsaliye_Plaka, this};
};

// "Şoför Tanımları": drivers, committed by their own "Kaydet".
class TFrm_Sofor : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Sofor(QWidget* parent = nullptr);

protected:
    // A driver a saved waybill names is not offered for deletion.
    bool kullaniliyor() override;

private:
    qv::ui::TekOrnek<TFrm_Sofor> m_tek{Frm_Sofor, this};
};

// "Plaka Tanımları".
class TFrm_Plaka : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Plaka(QWidget* parent = nullptr);

protected:
    bool kullaniliyor() override;

private:
    qv::ui::TekOrnek<TFrm_Plaka> m_tek{Frm_Plaka, this};
};

// "Sürücü Ekle" and "Dorse Plaka Ekle" of the waybill window.
void Irsaliye_Sofor_Goster(QWidget* parent);
void Irsaliye_Plaka_Goster(QWidget* parent);
