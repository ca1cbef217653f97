#pragma once

// GİB's registry of e-document users, looked up for a tax number; the entry
// chosen is written into the record being edited (the account card, the open
// invoice or the open waybill), left uncommitted for its owner.

#include "edocs/edocmodes.h"
#include "ui/pencere.h"

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace qv::data {
class DataSet;
}

// 1: the invoice (waybill) query writes the chosen entry into the open
// document; set back to 0 when the window closes, as is the tax number.
inline int FaturaSorgu_Modu = 0;
inline QString FaturaSorgu_Vkn;
inline int IrsaliyeSorgu_Modu = 0;
inline QString IrsaliyeSorgu_Vkn;

// A registry title split into the columns of a person or a company: an
// 11-character identifier is a person, named by the words before the title's
// last blank and the last word; anything else is a company with empty names.
struct GibAdSoyad {
    QString adi;
    QString soyadi;
    QString unvani;
};
GibAdSoyad gibAdSoyad(const QString& title, const QString& identifier);

// The one design of the three query windows; the kind decides what is
// searched and which record is written.
class TGibSorgu : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    enum class Tur { Cari, Fatura, Irsaliye };

    ~TGibSorgu() override;

    QLineEdit* ed_vkn;        // "TCKN/VKN :"
    QPushButton* bt_ara;      // "Kayıt Ara"
    QPushButton* bt_sec;      // "<< Kayıt Seç"
    QPushButton* bt_kapat;    // "Kapat"
    QTableView* cxGrid1;      // the e-invoice users (the waybill query: e-waybill users)
    QTableView* cxGrid2;      // the card query's e-waybill users; null otherwise
    QLabel* lb_not;

    void FormShow() override;
    void FormClose() override;
    void bt_araClick();
    void bt_secClick();
    void bt_kapatClick();

protected:
    TGibSorgu(QWidget* parent, Tur tur);

private:
    struct Arama {
        int appType;
        QTableView* grid;
        QStandardItemModel* model;
        QString bosMesaji;
        // The last answer for this kind listed nobody: only then does the
        // close mark the record as not registered for it.
        bool bosCevap = false;
    };
    // Returns false when the service failed (the rest is not searched).
    bool ara(Arama& a);
    void yaz(const Arama& a, bool efatura);
    void kapanisYaz();
    qv::data::DataSet* hedef() const;
    bool yazar() const;

    Tur m_tur;
    std::vector<Arama> m_aramalar;
    bool m_secildi = false;
};

class TFrm_GibvnkSorgu;
inline TFrm_GibvnkSorgu* Frm_GibvnkSorgu = nullptr;
class TFrm_FaturavnkSorgu;
inline TFrm_FaturavnkSorgu* Frm_FaturavnkSorgu = nullptr;
class TFrm_IrsaliyevnkSorgu;
inline TFrm_IrsaliyevnkSorgu* Frm_IrsaliyevnkSorgu = nullptr;

// The account card's query: writes into the current row of Tbl_Cari_Kart.
class TFrm_GibvnkSorgu : public TGibSorgu {
    Q_OBJECT
public:
    explicit TFrm_GibvnkSorgu(QWidget* parent = nullptr);

private:
    qv::ui::TekOrnek<TFrm_GibvnkSorgu> m_tek{Frm_GibvnkSorgu, this};
};

// The open invoice's (or till sale's) query: writes into Tbl_Fatura.
class TFrm_FaturavnkSorgu : public TGibSorgu {
    Q_OBJECT
public:
    explicit TFrm_FaturavnkSorgu(QWidget* parent = nullptr);

private:
    qv::ui::TekOrnek<TFrm_FaturavnkSorgu> m_tek{Frm_FaturavnkSorgu, this};
};

// The open waybill's query: writes into Tbl_Irsaliye.
class TFrm_IrsaliyevnkSorgu : public TGibSorgu {
    Q_OBJECT
public:
    explicit TFrm_IrsaliyevnkSorgu(QWidget* parent = nullptr);

private:
    qv::ui::TekOrnek<TFrm_IrsaliyevnkSorgu> m_tek{Frm_IrsaliyevnkSorgu, this};
};

// The openers run the window modally, centred on the main window; the
// caller sets the mode and the tax number first (FaturaSorgu_Modu,
// FaturaSorgu_Vkn; IrsaliyeSorgu_Modu, IrsaliyeSorgu_Vkn).
void FaturavnkSorgu_Goster(QWidget* parent);
void IrsaliyevnkSorgu_Goster(QWidget* parent);
