#pragma once

#include "documents/belgehostu.h"
#include "ui/pencere.h"

#include <QDialog>
#include <QString>

class QPushButton;

namespace qv::data {
class DataSet;
}
namespace qv::platform {
class WindowKeys;
}
namespace qv::shell {
struct BelgeAilesi;
}

// The frame shared by the invoice, waybill, order and receipt windows: the
// opener has posted the header before the window exists, every edit is
// posted at once and the database's totals are read back, "Kaydet" commits
// the document transaction and "İptal" rolls it back. The window is left
// only through those two buttons (F2, F3). Its family (datasets, mode,
// counter) comes from the table of document families; the parts of the
// window reach it as their host.
class TBelgePenceresi : public qv::ui::Pencere<QDialog>, public BelgeHostu {
    Q_OBJECT
public:
    TBelgePenceresi(const qv::shell::BelgeAilesi& aile, QWidget* parent = nullptr);
    ~TBelgePenceresi() override;

    // Viewing only: nothing can be changed. "İptal" leaves the transaction
    // alone in the family's view mode that another document opens.
    bool saltOkunur() const override;
    int mod() const;

    QWidget* pencere() override { return this; }
    const qv::shell::BelgeAilesi& aile() const override { return m_aile; }
    qv::data::DataSet* baslik() const override { return m_baslik; }
    qv::data::DataSet* satirlar() const override { return m_satirlar; }
    int tipi() const override;
    int girisCikis() const override;
    bool cariVar() override;
    QWidget* cariEditoru() override { return nullptr; }
    void cariKilitle(bool) override {}
    // The balance only where the family shows one.
    void bakiyeyiAc() override;
    void kdvOzetiniAc() override;
    void basligiGoster() override {}
    void ilkSekmeyiGoster() override {}
    void satirlarYenilendi() override {}
    void bekleyenlerDegisti() override {}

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
    void satirDegisti() override;

    void bt_kaydetClick();
    void bt_iptalClick();

protected:
    // The window's own buttons for Insert, Shift+Delete and Ctrl+P, and
    // those that a view disables beside "Kaydet".
    void tuslariBagla(QPushButton* ekle, QPushButton* sil, QPushButton* yazdir);
    void incelemedeKapat(const QList<QWidget*>& kontroller);

    void FormShow() override;
    void FormClose() override;
    // Left only through "Kaydet" and "İptal".
    bool FormCloseQuery() override { return m_kapaniyor; }
    // Checked before anything of the save happens (the invoice's duplicate
    // number); false keeps the window open with nothing written.
    virtual bool kaydetmeyeUygun() { return true; }
    // Whether the counter may be written back beside mode 1, outgoing and
    // a number (the invoice asks for a paper number from the number dialog).
    virtual bool sayacYazilabilir();
    // Pending edits of the window's side datasets, posted before the
    // commit or cancelled before the rollback.
    virtual void yanTablolariKaydet() {}
    virtual void yanTablolariIptal() {}
    // After the commit: the open list windows are re-read.
    virtual void kaydedildi() {}

    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

    const qv::shell::BelgeAilesi& m_aile;
    qv::data::DataSet* m_baslik;
    qv::data::DataSet* m_satirlar;
    qv::data::DataSet* m_kdvOzet;
    qv::platform::WindowKeys* m_tuslar;

private:
    void bitir(int sonuc);
    bool m_kapaniyor = false;
};
