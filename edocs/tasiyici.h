#pragma once

// The carriers that transport the goods of a waybill (TASIYICI), kept in
// place in a definitions grid, and the one chosen copied into the open
// waybill's carrier columns.

#include "ui/tanimpenceresi.h"

#include <QString>

class QLabel;
class QPushButton;

// The kind of identity a carrier's number gives: 10 a company (VKN), 11 a
// person (TCKN), 0 anything else. Blanks around the number do not count.
int tasiyiciKimlik(const QString& tc);

// Label1's words for a number of `n` characters being typed, and its colour.
struct KarakterSayisi {
    QString metin;
    QString renk;
};
KarakterSayisi karakterSayisi(int n);

class TFrm_Irsaliye_Tasiyici;
inline TFrm_Irsaliye_Tasiyici* Frm_Irsaliye_Tasiyici = nullptr;

// "İrsaliye Taşıyıcı Bilgileri". The name columns a row may take follow the
// length of its number; the others are greyed and read only.
class TFrm_Irsaliye_Tasiyici : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    enum Kolon { kId, kTc, kUnvani, kAdi, kSoyadi, kPlaka };

    explicit TFrm_Irsaliye_Tasiyici(QWidget* parent = nullptr);
    ~TFrm_Irsaliye_Tasiyici() override;

    QLabel* Label1;          // the typed number's length
    QPushButton* cxButton5;  // "<< Taşıyıcı Seç"

    // The kind of the current row's number; 0 without a row.
    int Kimlik_Turu();

    // Label1 for the number as it is being typed.
    void tcYaziliyor(const QString& metin);
    // After the number of a row was set: the name columns it rules out are
    // already cleared; the focus goes where the kind asks.
    void tcDegisti(int satir);
    void cxButton5Click();

protected:
    QString silinecekYokMesaji() const override;
    void kaydetmedenOnce() override;
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    void hucreDegisti(const QModelIndex& simdiki, const QModelIndex& onceki);
    void odakla(int satir, int kolon, bool duzenle = false);

    bool m_odakTasiniyor = false;
    qv::ui::TekOrnek<TFrm_Irsaliye_Tasiyici> m_tek{Frm_Irsaliye_Tasiyici, this};
};
