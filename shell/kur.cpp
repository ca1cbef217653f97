#include "shell/kur.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/inifile.h"
#include "platform/keys.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QXmlStreamReader>

using qv::data::DataSet;
using qv::data::Numeric;

KurAyarlari KurAyarlari::oku()
{
    KurAyarlari a;
    const qv::platform::IniFile ini(qv::platform::resolvePath(kKurIni));
    a.adres = ini.readString(QStringLiteral("TCMB"), QStringLiteral("Adres"), a.adres).trimmed();
    a.sertifikaDosyasi = ini.readString(QStringLiteral("TCMB"), QStringLiteral("Sertifika")).trimmed();
    return a;
}

namespace {

const QString kTarihHatasi = QStringLiteral("Merkez bankasından kur tarihi bilgisi okunamadı!");

QString satisHatasi(const QString& kod, const QString& metin)
{
    return QStringLiteral("Merkez bankası Satış kur bilgisi hatalı (%1). Gelen bilgi içeriği\"%2\"").arg(kod, metin);
}

// "34.5678" as the bulletin writes it, or with a comma: the text alone
// decides, never the machine's locale.
Numeric oran(const QString& kod, const QString& metin)
{
    static const QRegularExpression bicim(QStringLiteral("^[0-9]{1,9}([.,][0-9]{1,6})?$"));
    const QString t = metin.trimmed();
    if (!bicim.match(t).hasMatch())
        throw KurHatasi(satisHatasi(kod, metin));
    const auto n = Numeric::parse(QString(t).replace(u',', u'.'));
    if (!n || n->units() <= 0)
        throw KurHatasi(satisHatasi(kod, metin));
    return n->rescaled(6);
}

} // namespace

std::unique_ptr<TKurBilgisi> Kur_Bulteni_Oku(const QByteArray& xml)
{
    auto sonuc = std::make_unique<TKurBilgisi>();
    QXmlStreamReader r(xml);
    bool kok = false, dolar = false, euro = false;
    QString kod;
    int derinlik = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
            throw KurHatasi(kKurBaglantiHatasi);
        if (t == QXmlStreamReader::EndElement) {
            --derinlik;
            continue;
        }
        if (t != QXmlStreamReader::StartElement)
            continue;
        ++derinlik;
        if (!kok) {
            kok = true;
            sonuc->BultenNo = r.attributes().value(QStringLiteral("Bulten_No")).toString();
            sonuc->KurTarihi =
                QDate::fromString(r.attributes().value(QStringLiteral("Tarih")).toString(), QStringLiteral("dd.MM.yyyy"));
            continue;
        }
        if (derinlik == 2) {
            kod = r.name() == QStringLiteral("Currency")
                      ? r.attributes().value(QStringLiteral("CurrencyCode")).toString()
                      : QString();
            continue;
        }
        if (derinlik == 3 && r.name() == QStringLiteral("ForexSelling")
            && (kod == QStringLiteral("USD") || kod == QStringLiteral("EUR"))) {
            const QString metin = r.readElementText(QXmlStreamReader::IncludeChildElements);
            --derinlik; // readElementText consumed the end tag
            if (r.hasError())
                break;
            const Numeric deger = oran(kod, metin);
            if (kod == QStringLiteral("USD")) {
                sonuc->DolarKuru = deger;
                dolar = true;
            } else {
                sonuc->EuroKuru = deger;
                euro = true;
            }
        }
    }
    if (r.hasError() || !kok)
        throw KurHatasi(kKurBaglantiHatasi);
    // A rate the bulletin does not carry is never stored as 0.
    for (const auto& [var, ad] : {std::pair{dolar, "USD"}, std::pair{euro, "EUR"}})
        if (!var)
            throw KurHatasi(QStringLiteral("Merkez bankası bülteninde %1 satış kuru bulunamadı!").arg(QLatin1String(ad)));
    sonuc->CaprazKur = sonuc->EuroKuru.divided(sonuc->DolarKuru, 6);
    if (!sonuc->KurTarihi.isValid())
        throw KurHatasi(kTarihHatasi);
    return sonuc;
}

QByteArray Kur_Bulteni_Indir(const KurAyarlari& ayarlar)
{
    const QUrl url(ayarlar.adres);
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty())
        throw KurHatasi(kKurBaglantiHatasi);
    QNetworkAccessManager nam;
    QNetworkRequest istek(url);
    // A redirect may only lead to another HTTPS address.
    istek.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    istek.setMaximumRedirectsAllowed(3);
    istek.setTransferTimeout(ayarlar.sure * 1000);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!ayarlar.sertifikaDosyasi.isEmpty()) {
        const QList<QSslCertificate> yetkili = QSslCertificate::fromPath(ayarlar.sertifikaDosyasi);
        if (yetkili.isEmpty())
            throw KurHatasi(kKurBaglantiHatasi);
        ssl.setCaCertificates(yetkili);
    }
    istek.setSslConfiguration(ssl);

    QNetworkReply* cevap = nam.get(istek);
    QByteArray veri;
    bool buyuk = false;
    QEventLoop dongu;
    QObject::connect(cevap, &QNetworkReply::readyRead, &dongu, [&] {
        veri += cevap->readAll();
        if (veri.size() > ayarlar.azamiBoy) {
            buyuk = true;
            cevap->abort();
        }
    });
    QObject::connect(cevap, &QNetworkReply::finished, &dongu, &QEventLoop::quit);
    // The whole download, not only a silence between packets, is bounded.
    QTimer::singleShot(ayarlar.sure * 1000, cevap, &QNetworkReply::abort);
    if (!cevap->isFinished())
        dongu.exec(QEventLoop::ExcludeUserInputEvents);
    if (!buyuk)
        veri += cevap->readAll();
    const int durum = cevap->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool tamam = cevap->error() == QNetworkReply::NoError && durum == 200 && !buyuk;
    cevap->deleteLater();
    if (!tamam)
        throw KurHatasi(kKurBaglantiHatasi);
    return veri;
}

std::unique_ptr<TKurBilgisi> Kur_Bilgisi_Al()
{
    return Kur_Bulteni_Oku(Kur_Bulteni_Indir(KurAyarlari::oku()));
}

// ---- window ---------------------------------------------------------------

TFrm_Kur::TFrm_Kur(QWidget* parent)
    : DialogPencere<QDialog>(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_tek(Frm_Kur, this)
{
    setObjectName(QStringLiteral("Frm_Kur"));
    setWindowTitle(QStringLiteral("Günlük Kur Girişi"));
    setAttribute(Qt::WA_DeleteOnClose);

    TFrm_DataModule* dm = Frm_DataModule;
    m_tr = new qv::data::Transaction(dm->IBDatabase, {}, this);
    Tbl_Kur = new DataSet(dm->IBDatabase, m_tr, this);
    Tbl_Kur->setObjectName(QStringLiteral("Tbl_Kur"));
    Tbl_Kur->setSelectSql(QStringLiteral("select * from kur order by id"));
    Tbl_Kur->setUpdateTable(QStringLiteral("KUR"));
    Tbl_Kur->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_KUR_ID"));
    Tbl_Kur->open();
    // An empty table gets its first row from this window.
    if (Tbl_Kur->isEmpty())
        Tbl_Kur->append();

    auto* format = new qv::platform::DisplayFormat(6, this);
    ed_usd = qv::platform::namedLineEdit(this, "ed_usd");
    ed_euro = qv::platform::namedLineEdit(this, "ed_euro");
    m_binder = new qv::data::Binder(Tbl_Kur, this);
    m_binder->bind(ed_usd, QStringLiteral("USD"), format);
    m_binder->bind(ed_euro, QStringLiteral("EURO"), format);
    m_binder->load();

    bt_tamam = qv::platform::namedButton(this, "bt_tamam", QStringLiteral("Tamam\n(F2)"));
    bt_iptal = qv::platform::namedButton(this, "bt_iptal", QStringLiteral("İptal\n(F3)"));
    bt_kur_al = qv::platform::namedButton(this, "bt_kur_al", QStringLiteral("Kur Al"));
    for (QPushButton* b : {bt_tamam, bt_iptal, bt_kur_al})
        b->setAutoDefault(false);
    connect(bt_tamam, &QPushButton::clicked, this, &TFrm_Kur::Tamam);
    connect(bt_iptal, &QPushButton::clicked, this, &TFrm_Kur::Iptal);
    connect(bt_kur_al, &QPushButton::clicked, this, &TFrm_Kur::Kur_Al);

    auto* grup = new QGroupBox(QStringLiteral(" Günlük Kur Girişi "), this);
    auto* izgara = new QGridLayout(grup);
    izgara->addWidget(new QLabel(QStringLiteral("USD Kur :"), grup), 0, 0);
    izgara->addWidget(ed_usd, 0, 1);
    izgara->addWidget(new QLabel(QStringLiteral("EURO Kur :"), grup), 1, 0);
    izgara->addWidget(ed_euro, 1, 1);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(bt_tamam);
    dugmeler->addWidget(bt_iptal);
    dugmeler->addWidget(bt_kur_al);
    auto* duzen = new QVBoxLayout(this);
    duzen->addWidget(grup);
    duzen->addLayout(dugmeler);

    auto* tuslar = new qv::platform::WindowKeys(this);
    tuslar->setEnterMovesFocus(true);
    tuslar->bind(QKeyCombination(Qt::Key_F2), bt_tamam);
    tuslar->bind(QKeyCombination(Qt::Key_F3), bt_iptal);
    ed_usd->setFocus();
}

TFrm_Kur::~TFrm_Kur()
{
    // A window closed any other way keeps nothing it did not commit.
    if (m_tr->isActive())
        m_tr->rollback();
}

void TFrm_Kur::keyPressEvent(QKeyEvent* e)
{
    // Esc is "İptal": the transaction goes back as with the button.
    if (e->key() == Qt::Key_Escape) {
        Iptal();
        return;
    }
    DialogPencere<QDialog>::keyPressEvent(e);
}

void TFrm_Kur::Tamam()
{
    m_binder->flush();
    if (Tbl_Kur->isEditing()) {
        if (Tbl_Kur->isModified())
            Tbl_Kur->post();
        else
            Tbl_Kur->cancel();
    }
    m_tr->commit();
    close();
}

void TFrm_Kur::Iptal()
{
    if (Tbl_Kur->isEditing())
        Tbl_Kur->cancel();
    m_tr->rollback();
    close();
}

void TFrm_Kur::Kur_Al()
{
    std::unique_ptr<TKurBilgisi> kur;
    try {
        kur = Kur_Bilgisi_Al();
    } catch (const KurHatasi& e) {
        // The row stays as it was.
        qv::platform::dialogs().error(e.metin(), QStringLiteral("Hata"));
        return;
    }
    if (!Tbl_Kur->isEditing())
        Tbl_Kur->edit();
    Tbl_Kur->fieldByName(QStringLiteral("USD")).setValue(QVariant::fromValue(kur->DolarKuru));
    Tbl_Kur->fieldByName(QStringLiteral("EURO")).setValue(QVariant::fromValue(kur->EuroKuru));
    Tbl_Kur->post();
    m_binder->load();
    qv::platform::dialogs().info(QStringLiteral("Kur bilgileri aktarıldı."), QStringLiteral("Bilgi"));
}

TFrm_Kur* Kur_Ac(QWidget* parent)
{
    auto* w = new TFrm_Kur(parent ? parent : static_cast<QWidget*>(Frm_Ana_Form));
    w->show();
    return w;
}
