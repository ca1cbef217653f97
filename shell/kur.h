#pragma once

#include "data/numeric.h"
#include "ui/pencere.h"

#include <QByteArray>
#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>
#include <stdexcept>

class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;

namespace qv::data {
class Binder;
class DataSet;
class Transaction;
} // namespace qv::data

// How the day's bulletin is reached: Ayarlar\Kur.ini, section TCMB.
struct KurAyarlari {
    QString adres = QStringLiteral("https://www.tcmb.gov.tr/kurlar/today.xml");
    // A certificate authority trusted instead of the system's (a private
    // mirror, the tests' own authority).
    QString sertifikaDosyasi;
    int sure = 20;                   // seconds for the whole download
    qint64 azamiBoy = 1024 * 1024;   // the bulletin is a few kilobytes

    static KurAyarlari oku();
};

inline const QString kKurIni = QStringLiteral("Ayarlar\\Kur.ini");
inline const QString kKurBaglantiHatasi =
    QStringLiteral("İnternet bağlantınızı kontrol edin. TCMB günlük kur bilgisine ulaşılamadı!");

// A bulletin that could not be read; what() is the sentence for the user.
class KurHatasi : public std::runtime_error {
public:
    explicit KurHatasi(const QString& metin) : std::runtime_error(metin.toStdString()) {}
    QString metin() const { return QString::fromUtf8(what()); }
};

// The day's selling rates as the bulletin gives them. Rates are kept exact,
// as the KUR columns keep them.
struct TKurBilgisi {
    QString BultenNo;
    QDate KurTarihi;
    qv::data::Numeric DolarKuru;
    qv::data::Numeric EuroKuru;
    // Euro over dollar, six decimals; 0 without a dollar rate.
    qv::data::Numeric CaprazKur;
};

// One download of the bulletin driven by the event loop, so a window that
// waits for it stays responsive and can cancel it. `bitti` comes once: the
// bulletin's bytes, or the message why there are none (the Part's sentence,
// the cause, and on a second line the detail).
class KurIndirme : public QObject {
    Q_OBJECT
public:
    explicit KurIndirme(KurAyarlari ayarlar, QObject* parent = nullptr);
    ~KurIndirme() override;

    void baslat();
    // Ends the download at once; `bitti` reports it as cancelled.
    void iptal();
    bool suruyor() const { return m_cevap != nullptr; }

signals:
    void bitti(const QByteArray& veri, const QString& hata, bool iptalEdildi);

private:
    void sonuclandir();
    void bitir(const QByteArray& veri, const QString& hata, bool iptalEdildi = false);

    KurAyarlari m_ayarlar;
    QNetworkAccessManager* m_nam;
    QNetworkReply* m_cevap = nullptr;
    QByteArray m_veri;
    QString m_sslNedeni;
    bool m_buyuk = false;
    bool m_sureDoldu = false;
    bool m_iptal = false;
};

// Reads a bulletin: no DTD, no entities. A missing, empty, unreadable or
// non-positive USD or EUR selling rate is an error naming the currency, so a
// bulletin never writes a 0 rate.
std::unique_ptr<TKurBilgisi> Kur_Bulteni_Oku(const QByteArray& xml);
// Downloads the bulletin over HTTPS (peer verified, time and size limited)
// and reads it. Throws KurHatasi.
QByteArray Kur_Bulteni_Indir(const KurAyarlari& ayarlar);
std::unique_ptr<TKurBilgisi> Kur_Bilgisi_Al();

class TFrm_Kur;
inline TFrm_Kur* Frm_Kur = nullptr;

// " Günlük Kur Girişi ": the dollar and euro selling rates of the one KUR
// row, typed or fetched with "Kur Al". The window works in a short
// transaction of its own: "Tamam" commits it, "İptal" drops it, and nothing
// else pending in the program is committed or lost with it.
class TFrm_Kur : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Kur(QWidget* parent = nullptr);
    ~TFrm_Kur() override;

    QLineEdit* ed_usd;   // "USD Kur :"
    QLineEdit* ed_euro;  // "EURO Kur :"
    QPushButton* bt_tamam;
    QPushButton* bt_iptal;
    QPushButton* bt_kur_al;
    qv::data::DataSet* Tbl_Kur;

    QLabel* lbl_durum; // shown while the bulletin is being fetched

    void Tamam();
    // While the bulletin is being fetched, cancels the fetch only.
    void Iptal();
    void Kur_Al();
    bool kurAliniyor() const { return m_indirme != nullptr; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void kurGeldi(const QByteArray& veri, const QString& hata, bool iptalEdildi);

    QPointer<KurIndirme> m_indirme;
    qv::data::Transaction* m_tr;
    qv::data::Binder* m_binder;
    qv::ui::TekOrnek<TFrm_Kur> m_tek;
};

// Opens a rates window, modeless; every call opens a further one.
TFrm_Kur* Kur_Ac(QWidget* parent = nullptr);
