#pragma once

#include <QDialog>
#include <QString>

class QPushButton;

namespace qv::data {
class DataSet;
}
namespace qv::platform {
class WindowKeys;
}

// The frame shared by the invoice, waybill, order and receipt windows: the
// opener has posted the header before the window exists, every edit is
// posted at once and the database's totals are read back, "Kaydet" commits
// the document transaction and "İptal" rolls it back. The window is left
// only through those two buttons (F2, F3).
class TBelgePenceresi : public QDialog {
    Q_OBJECT
public:
    struct Ayarlar {
        qv::data::DataSet* baslik = nullptr;    // header, the document is its current row
        qv::data::DataSet* satirlar = nullptr;  // lines, detail of the header
        qv::data::DataSet* kdvOzet = nullptr;   // VAT summary, none for waybill and receipt
        bool bakiye = false;                    // shows the account balance (Tbl_Bakiye)
        int* mod = nullptr;                     // Fatura_Modu, Irsaliye_Modu, ...
        int incelemeModu = 3;                   // 3 invoice and receipt, 4 waybill and order
        int sayacTuru = 0;                      // Fis_No kind written back on save, 0 none
        QString sayacKolonu;                    // its TANIMLAR column
        bool satirlariYenile = true;            // header changes are copied into the lines
    };

    TBelgePenceresi(const Ayarlar& ayarlar, QWidget* parent = nullptr);
    ~TBelgePenceresi() override;

    // Viewing only: nothing can be changed and "İptal" leaves the
    // transaction alone.
    bool saltOkunur() const;
    int mod() const { return m_ayar.mod ? *m_ayar.mod : 0; }

    QPushButton* bt_kaydet;
    QPushButton* bt_iptal;

    // A header editor changed: post the header and keep it in edit.
    void basligiKaydet();
    // A repeated header column (TARIH, CARI_ID, EVRAK_NO, OZEL_ALAN1..3,
    // TESLIM_TARIHI) changed: post the header and copy it into every line.
    void baslikKolonuDegisti(const QString& kolon);
    // ALT_ISK_ORAN or ALT_ISK_TUTAR changed: the full ISLEM handshake.
    void ed38PropertiesEditValueChanged();
    // YUVARLA changed: the short handshake.
    void ed40PropertiesEditValueChanged();
    // TEVKIFAT_PAY or TEVKIFAT_PAYDA changed.
    void tevkifatDegisti();
    // A cell of a line changed: the line is posted twice.
    void satirDegisti();

    void bt_kaydetClick();
    void bt_iptalClick();

protected:
    // The window's own buttons for Insert, Shift+Delete and Ctrl+P, and
    // those that a view disables beside "Kaydet".
    void tuslariBagla(QPushButton* ekle, QPushButton* sil, QPushButton* yazdir);
    void incelemedeKapat(const QList<QWidget*>& kontroller);

    virtual void FormShow();
    virtual void FormClose();
    // Checked before anything of the save happens (the invoice's duplicate
    // number); false keeps the window open with nothing written.
    virtual bool kaydetmeyeUygun() { return true; }
    // Whether the counter may be written back beside mode 1, outgoing and
    // a number (the invoice asks for a paper number from the number dialog).
    virtual bool sayacYazilabilir() { return true; }
    // Pending edits of the window's side datasets, posted before the
    // commit or cancelled before the rollback.
    virtual void yanTablolariKaydet() {}
    virtual void yanTablolariIptal() {}
    // After the commit: the open list windows are re-read.
    virtual void kaydedildi() {}

    void bakiyeyiAc();
    void kdvOzetiniAc();
    // Already through FormClose (a derived window's destructor asks).
    bool kapandi() const { return m_kapandi; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

    Ayarlar m_ayar;
    qv::platform::WindowKeys* m_tuslar;

private:
    void bitir(int sonuc);
    bool m_gosterildi = false;
    bool m_kapaniyor = false;
    bool m_kapandi = false;
};
