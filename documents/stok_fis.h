#pragma once

#include "documents/belgepenceresi.h"
#include "ui/pencere.h"

#include <QString>

class QComboBox;
class QPushButton;
class TFaturaSatirlari;

// The kind of a stock voucher as the windows and lists name it
// ("STOK GİRİŞ FİŞİ" ... "DEPO TRANSFER FİŞİ"); empty for another number.
QString Stok_Fis_Tip_Adi(int tipi);
// Its menu caption ("Stok Giriş Fişi" ...), the new-voucher command's name.
QString Stok_Fis_Menu_Adi(int tipi);

// What the stock voucher and the warehouse transfer share on the document
// frame: a header over Tbl_Stok_Fis with its warehouse, delivery and free
// fields, the lines of Tbl_Stok_Fis_Satir, "Yazdır" and "Çıktı Tasarla" of a
// template of their own. Every change of a repeated header value is posted
// and copied into the lines, whose movements the database books.
class TStokFisPenceresi : public TBelgePenceresi {
    Q_OBJECT
public:
    ~TStokFisPenceresi() override;

    // "Depo :" (the transfer's "Çıkış Depo :") and the button of the
    // warehouse definitions beside it.
    QComboBox* ed_depo;
    QPushButton* bt_depo;
    QPushButton* bt_tasarla; // "Çıktı Tasarla"
    TFaturaSatirlari* Satirlar;

    void satirlarYenilendi() override;
    void bt_yazdirClick() override;
    void bt_tasarlaClick();

protected:
    TStokFisPenceresi(qv::shell::BelgeAilesiTuru tur, const QString& sablon, QWidget* parent);

    // A warehouse box bound to its column; a change is copied into the lines.
    QComboBox* depoKutusu(const char* name, const QString& kolon);
    void bosaltilabilir(QComboBox* kutu, const QString& kolon);
    // The warehouse row of the header: `kolon` 0 on the left, 1 on the right.
    void depoSatiri(int kolon, const QString& baslik, QComboBox* kutu, QPushButton* dugme);
    void FormShow() override;
    void FormClose() override;
    // Edits the header and the current line, so the printout shows what is
    // typed, and binds the slots; false in a view.
    bool yazdirmayaHazirla();

private:
    void depolariDoldur();
    QString m_sablon;
    QList<QComboBox*> m_depolar;
};

class TFrm_Stok_Fis;
inline TFrm_Stok_Fis* Frm_Stok_Fis = nullptr;

// "Stok Fişi": stock entries and exits, counts, waste, consumption,
// production entries, openings and carry-overs (kinds 1-9). The opener posts
// the header; "Kaydet" commits Tr_Edit, "İptal" rolls it back.
class TFrm_Stok_Fis : public TStokFisPenceresi {
    Q_OBJECT
public:
    explicit TFrm_Stok_Fis(QWidget* parent = nullptr);
    ~TFrm_Stok_Fis() override;

    QPushButton* bt_barkod_yazdir;  // "Barkod Yazdır"
    QPushButton* bt_barkod_tasarla; // "Barkod Tasarla"

    // A voucher takes lines with or without an account.
    bool cariVar() override { return true; }
    void bt_barkod_yazdirClick();
    void bt_barkod_tasarlaClick();

private:
    qv::ui::TekOrnek<TFrm_Stok_Fis> m_tek{Frm_Stok_Fis, this};
};

class TFrm_Depo_Transfer;
inline TFrm_Depo_Transfer* Frm_Depo_Transfer = nullptr;

// "Depo Transfer Fişi" (kind 10): goods out of "Çıkış Depo" and into "Giriş
// Depo". Lines need a warehouse first; saving needs two different ones.
class TFrm_Depo_Transfer : public TStokFisPenceresi {
    Q_OBJECT
public:
    explicit TFrm_Depo_Transfer(QWidget* parent = nullptr);
    ~TFrm_Depo_Transfer() override;

    QComboBox* ed_transfer_depo; // "Giriş Depo :"
    QPushButton* bt_transfer_depo;

    // Lines are added once a warehouse is chosen: "Depo Seçiniz." otherwise.
    bool cariVar() override;

protected:
    void FormShow() override;
    // A transfer books out of one warehouse and into another.
    bool kaydetmeyeUygun() override;

private:
    qv::ui::TekOrnek<TFrm_Depo_Transfer> m_tek{Frm_Depo_Transfer, this};
};

// A saved voucher or transfer for editing (`DEGISTIR`) or viewing
// (`INCELE`), in the window of its kind; nothing while either window is open.
bool Stok_Fis_Duzenle(QWidget* parent, qint64 id);
bool Stok_Fis_Incele(QWidget* parent, qint64 id);
// The windows behind the main window's new-voucher commands and the list.
void registerStockVoucherWindows();
