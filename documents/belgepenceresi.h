#pragma once

#include "documents/belgehostu.h"
#include "ui/pencere.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv::data {
class Binder;
class DataSet;
} // namespace qv::data
namespace qv::platform {
class WindowKeys;
}
namespace qv::shell {
struct BelgeAilesi;
}

// The delivery and free-text editors of the "Detay Bilgiler" tab that the
// document families share, each bound to the header column of its name.
struct BelgeDetayAlanlari {
    QLineEdit* ed_ozel_alan_1;  // "Özel Kodlar :"
    QLineEdit* ed_ozel_alan_2;
    QDateEdit* ed_gonderim_tarihi;
    QDateEdit* ed_teslim_tarihi;
    QLineEdit* ed_teslim_sekli;
    QPlainTextEdit* ed_teslim_yeri;
    QPlainTextEdit* ed_notlar;
    QLineEdit* ed_ozelalan1;    // "Özel Alan 1:"
    QLineEdit* ed_ozelalan2;
    QLineEdit* ed_ozelalan3;
    QLineEdit* ed_teslim_eden;
    QLineEdit* ed_teslim_alan;

    // Creates the editors on `sayfa`, lays them out in `form` and binds them.
    void kur(QWidget* sayfa, QFormLayout* form, qv::data::Binder* binder);
    QList<QLineEdit*> satirEditorleri() const;
    QList<QWidget*> hepsi() const;
};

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

    // An existing document of the family made ready for its window, as the
    // lists' openers ask: "Düzenle" (right DEGISTIR) puts the header into
    // edit, "İncele" (right INCELE) takes the modify right away and sets the
    // view mode 3. False when refused or not found.
    static bool mevcutBelgeyiHazirla(const qv::shell::BelgeAilesi& aile, qint64 id, bool incele);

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

    // The account of the header, through the window's account box: "Seç"
    // puts the picked account into the header, then cariSecildi() runs; the
    // new-account button offers the new card's account in the box; "Cari
    // Kart" shows the header's account, or `yokMesaji` when it has none.
    void cariSecimi(QComboBox* kutu);
    virtual void cariSecildi() { basligiKaydet(); }
    void yeniCariKarti(QComboBox* kutu);
    void cariKartiniGoster(const QString& yokMesaji);
    // "Cari Kartı Güncelle": header columns written into the account's card
    // (pairs of header column and card column), committed at once whatever
    // the document does.
    void cariKartinaYaz(const QList<std::pair<QString, QString>>& kolonlar);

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
