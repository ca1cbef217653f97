/*
 * Fetches the central bank's daily USD and EUR selling rates and lets the user edit and store
 * them. KurIndirme downloads the bulletin over HTTPS and reports exactly one outcome through
 * bitti, and Kur_Bulteni_Oku turns the bytes into rates or throws KurHatasi. Kur_Bilgisi_Al chains
 * the two and blocks its caller, while TFrm_Kur runs the same steps beside its own events. In the
 * window, fetched rates are posted into a private transaction, so they last only if Tamam commits
 * it; Iptal rolls them back.
 */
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
    // The address already in the structure is passed as the default, so a missing key keeps it.
    // The certificate file has no default: left empty, it makes baslat() keep Qt's own list of
    // authorities.
    a.adres = ini.readString(QStringLiteral("TCMB"), QStringLiteral("Adres"), a.adres).trimmed();
    a.sertifikaDosyasi = ini.readString(QStringLiteral("TCMB"), QStringLiteral("Sertifika")).trimmed();
    return a;
}

namespace {

// The Part's sentence, the cause after it, the detail on a line of its own.
QString baglantiHatasi(const QString& neden, const QString& ayrinti)
{
    return kKurBaglantiHatasi + u' ' + neden + u'\n' + ayrinti;
}

const QString kTarihHatasi = QStringLiteral("Merkez bankasından kur tarihi bilgisi okunamadı!");

QString satisHatasi(const QString& kod, const QString& metin)
{
    return QStringLiteral("Merkez bankası Satış kur bilgisi hatalı (%1). Gelen bilgi içeriği\"%2\"").arg(kod, metin);
}

// "34.5678" as the bulletin writes it, or with a comma: the text alone
// decides, never the machine's locale.
Numeric oran(const QString& kod, const QString& metin)
{
    // Allows one to nine digits and, optionally, one separator with one to six decimals. "34,5678"
    // passes, while "1.234,56", "-5" and an empty text do not, so a thousands separator is never
    // mistaken for a decimal point.
    static const QRegularExpression bicim(QStringLiteral("^[0-9]{1,9}([.,][0-9]{1,6})?$"));
    const QString t = metin.trimmed();
    if (!bicim.match(t).hasMatch())
        throw KurHatasi(satisHatasi(kod, metin));
    const auto n = Numeric::parse(QString(t).replace(u',', u'.'));
    // "0" and "0.00" fit the pattern but are no rates, so they are refused here. This also
    // guarantees a non-zero divisor for the cross rate.
    if (!n || n->units() <= 0)
        throw KurHatasi(satisHatasi(kod, metin));
    // Brings each rate to six decimals: "34.5678" becomes 34.567800, the same scale the window's
    // editors use.
    return n->rescaled(6);
}

} // namespace

// Reads the bulletin in one forward pass. The root is level 1, the currencies are level 2 and
// their values level 3; kod remembers which currency the values being read belong to. Returns a
// complete result or throws KurHatasi, so a caller never receives a half-filled one.
std::unique_ptr<TKurBilgisi> Kur_Bulteni_Oku(const QByteArray& xml)
{
    auto sonuc = std::make_unique<TKurBilgisi>();
    QXmlStreamReader r(xml);
    bool kok = false, dolar = false, euro = false;
    QString kod;
    int derinlik = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        // Stops at the first document type or unresolved entity reference, before any content that
        // depends on it is read.
        if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
            throw KurHatasi(baglantiHatasi(QStringLiteral("Gelen cevap tanınmayan bir XML biçiminde."),
                                           QStringLiteral("Bülten bir DTD ya da varlık tanımı taşıyor; okunmadı.")));
        if (t == QXmlStreamReader::EndElement) {
            --derinlik;
            continue;
        }
        if (t != QXmlStreamReader::StartElement)
            continue;
        ++derinlik;
        // The first element is taken as the root whatever its name. XML of another kind therefore
        // gets past this point and fails later, on the missing rates. A date not written as
        // dd.MM.yyyy becomes an invalid QDate, which is tested at the end.
        if (!kok) {
            kok = true;
            sonuc->BultenNo = r.attributes().value(QStringLiteral("Bulten_No")).toString();
            sonuc->KurTarihi =
                QDate::fromString(r.attributes().value(QStringLiteral("Tarih")).toString(), QStringLiteral("dd.MM.yyyy"));
            continue;
        }
        if (derinlik == 2) {
            // An element other than Currency empties kod, so a ForexSelling below it is not
            // credited to the previous currency.
            kod = r.name() == QStringLiteral("Currency")
                      ? r.attributes().value(QStringLiteral("CurrencyCode")).toString()
                      : QString();
            continue;
        }
        // Only a direct child of a currency counts; the same name deeper in the tree is ignored.
        if (derinlik == 3 && r.name() == QStringLiteral("ForexSelling")
            && (kod == QStringLiteral("USD") || kod == QStringLiteral("EUR"))) {
            // This call reads up to and including </ForexSelling>, so the loop never sees that end
            // tag. Without the decrement below, the level would stay at 3 after USD, the next
            // Currency would be counted as level 3, and EUR would be reported as missing.
            const QString metin = r.readElementText(QXmlStreamReader::IncludeChildElements);
            --derinlik; // readElementText consumed the end tag
            // Text cut off in the middle is a broken document, not a bad rate, so it goes to the
            // common XML error below.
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
    // An empty answer also arrives here, because the reader reports a premature end. It gets its
    // own sentence, while other failures give the row and column where reading stopped.
    if (r.hasError() || !kok)
        throw KurHatasi(baglantiHatasi(QStringLiteral("Gelen cevap bir kur bülteni (XML) değil."),
                                       xml.trimmed().isEmpty()
                                           ? QStringLiteral("Sunucu boş bir cevap verdi.")
                                           : QStringLiteral("XML satır %1, sütun %2 noktasında okunamadı.")
                                                 .arg(r.lineNumber())
                                                 .arg(r.columnNumber())));
    // A rate the bulletin does not carry is never stored as 0.
    for (const auto& [var, ad] : {std::pair{dolar, "USD"}, std::pair{euro, "EUR"}})
        if (!var)
            throw KurHatasi(QStringLiteral("Merkez bankası bülteninde %1 satış kuru bulunamadı!").arg(QLatin1String(ad)));
    // Dollars per euro: with EUR at 44 and USD at 40 this gives 1.100000.
    sonuc->CaprazKur = sonuc->EuroKuru.divided(sonuc->DolarKuru, 6);
    // Checked last, so a bulletin that lacks both a rate and a valid date is reported for the
    // rate.
    if (!sonuc->KurTarihi.isValid())
        throw KurHatasi(kTarihHatasi);
    return sonuc;
}

namespace {

// Turns Qt's certificate error into one sentence for the user. The several ways in which a chain
// can fail to reach a known authority share one sentence, and unlisted errors show Qt's numeric
// code.
QString sertifikaAyrintisi(const QSslError& e, const QString& host)
{
    switch (e.error()) {
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::CertificateUntrusted:
        return QStringLiteral("%1 sunucusunun sertifikasını imzalayan makam tanınmıyor.").arg(host);
    case QSslError::SelfSignedCertificate:
        return QStringLiteral("%1 sunucusunun sertifikası kendinden imzalı; hiçbir makam onaylamıyor.").arg(host);
    case QSslError::CertificateExpired:
        return QStringLiteral("%1 sunucusunun sertifikasının süresi dolmuş.").arg(host);
    case QSslError::CertificateNotYetValid:
        return QStringLiteral("%1 sunucusunun sertifikası henüz geçerli değil.").arg(host);
    case QSslError::HostNameMismatch:
        return QStringLiteral("Sertifika %1 adına verilmemiş.").arg(host);
    case QSslError::CertificateRevoked:
        return QStringLiteral("%1 sunucusunun sertifikası iptal edilmiş.").arg(host);
    default:
        return QStringLiteral("%1 sunucusunun sertifikası doğrulanamadı (doğrulama hatası %2).").arg(host).arg(int(e.error()));
    }
}

} // namespace

KurIndirme::KurIndirme(KurAyarlari ayarlar, QObject* parent)
    : QObject(parent)
    , m_ayarlar(std::move(ayarlar))
    , m_nam(new QNetworkAccessManager(this))
{
}

KurIndirme::~KurIndirme()
{
    // abort() emits finished, which would call sonuclandir on an object already being destroyed,
    // so the connections are cut first.
    if (m_cevap) {
        m_cevap->disconnect(this);
        m_cevap->abort();
        delete m_cevap;
    }
}

// Checks the settings, then starts the request and returns at once. Failures found here also go
// through bitir, so the caller handles them like network errors. The buffer and the flags are not
// reset, so each download takes a new object, as Kur_Al does.
void KurIndirme::baslat()
{
    const QUrl url(m_ayarlar.adres);
    const QString ayar = QStringLiteral("Adres: %1 (%2, [TCMB] Adres)").arg(m_ayarlar.adres, kKurIni);
    if (!url.isValid() || url.host().isEmpty())
        return bitir({}, baglantiHatasi(QStringLiteral("Bülten adresi geçersiz."), ayar));
    if (url.scheme() != QStringLiteral("https"))
        return bitir({}, baglantiHatasi(QStringLiteral("Bülten adresi HTTPS değil."),
                                        ayar + QStringLiteral(": yalnızca https:// ile başlayan adreslerden alınır.")));
    QNetworkRequest istek(url);
    // A redirect may only lead to another HTTPS address.
    istek.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    istek.setMaximumRedirectsAllowed(3);
    // The setting is in seconds and Qt expects milliseconds: 20 becomes 20000. This limit ends a
    // transfer in which no bytes move; the timer below limits the total time.
    istek.setTransferTimeout(m_ayarlar.sure * 1000);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_ayarlar.sertifikaDosyasi.isEmpty()) {
        const QList<QSslCertificate> yetkili = QSslCertificate::fromPath(m_ayarlar.sertifikaDosyasi);
        if (yetkili.isEmpty())
            return bitir({}, baglantiHatasi(QStringLiteral("Güvenilen sertifika makamı dosyası okunamadı."),
                                            QStringLiteral("Dosya: %1 (%2, [TCMB] Sertifika)")
                                                .arg(m_ayarlar.sertifikaDosyasi, kKurIni)));
        // Replaces the list of authorities instead of adding to it: with a file configured, only
        // the certificates in that file can vouch for the server.
        ssl.setCaCertificates(yetkili);
    }
    istek.setSslConfiguration(ssl);

    m_cevap = m_nam->get(istek);
    connect(m_cevap, &QNetworkReply::readyRead, this, [this] {
        m_veri += m_cevap->readAll();
        // Checked after each piece, so an endless answer is cut off early. Exactly azamiBoy bytes
        // are still accepted. The flag is set before abort() because sonuclandir, which runs on
        // the resulting finished signal, needs it to tell this stop from a cancel or a timeout.
        if (m_veri.size() > m_ayarlar.azamiBoy) {
            m_buyuk = true;
            m_cevap->abort();
        }
    });
    connect(m_cevap, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& hatalar) {
        // Keeps only the first error as the reason to show. The errors are not ignored here, so Qt
        // refuses the connection and finished follows.
        if (!hatalar.isEmpty() && m_sslNedeni.isEmpty())
            m_sslNedeni = sertifikaAyrintisi(hatalar.first(), m_cevap->url().host());
    });
    connect(m_cevap, &QNetworkReply::finished, this, &KurIndirme::sonuclandir);
    // The whole download, not only a silence between packets, is bounded.
    QTimer::singleShot(m_ayarlar.sure * 1000, m_cevap, [this] {
        m_sureDoldu = true;
        m_cevap->abort();
    });
}

// Does nothing before a request exists or after it has finished; an outcome already queued is then
// still delivered as it was. Otherwise the flag goes up first, so that sonuclandir reports a
// cancel.
void KurIndirme::iptal()
{
    if (!m_cevap)
        return;
    m_iptal = true;
    m_cevap->abort();
}

// Handles the end of every request, good or bad, and picks one message for it. Our own reasons are
// tested before Qt's error code, because a user's cancel, an oversized answer and the timer all
// end in the same abort(). A user's cancel outranks the rest.
void KurIndirme::sonuclandir()
{
    QNetworkReply* c = m_cevap;
    // Collects what arrived after the last readyRead; an oversized answer is not read any further.
    if (!m_buyuk)
        m_veri += c->readAll();
    const QString adres = c->url().toString();
    // Stays 0 when no HTTP answer came at all. The status branch below then steps aside for the
    // network errors.
    const int durum = c->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError hata = c->error();
    QString metin;
    if (m_iptal) {
        // reported below as a cancel
    } else if (m_buyuk) {
        metin = baglantiHatasi(QStringLiteral("Gelen cevap bir kur bülteni için fazla büyük."),
                               QStringLiteral("Adres: %1, en çok %2 bayt beklenir.").arg(adres).arg(m_ayarlar.azamiBoy));
    } else if (m_sureDoldu || hata == QNetworkReply::TimeoutError
               || (hata == QNetworkReply::OperationCanceledError && !m_iptal)) {
        // Qt's own transfer timeout also ends as a cancelled operation. With the user's cancel and
        // the size limit already ruled out, that code is read as a timeout here.
        metin = baglantiHatasi(QStringLiteral("Sunucu zamanında cevap vermedi."),
                               QStringLiteral("Adres: %1, %2 saniye beklendi.").arg(adres).arg(m_ayarlar.sure));
    } else if (!m_sslNedeni.isEmpty() || hata == QNetworkReply::SslHandshakeFailedError) {
        metin = baglantiHatasi(QStringLiteral("Sunucunun sertifikasına güvenilmiyor."),
                               m_sslNedeni.isEmpty() ? QStringLiteral("Adres: %1, güvenli bağlantı kurulamadı.").arg(adres)
                                                     : m_sslNedeni);
    } else if (durum != 0 && durum != 200) {
        // For a missing page this produces "HTTP 404 Not Found"; a server that sends no phrase
        // leaves just the number, without a stray space.
        const QString ifade = c->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
        const QString cevap = QStringLiteral("Sunucunun cevabı: HTTP %1%2 (%3)")
                                  .arg(durum)
                                  .arg(ifade.isEmpty() ? QString() : u' ' + ifade, adres);
        metin = baglantiHatasi(durum == 404 ? QStringLiteral("Bülten sayfası bulunamadı.")
                                            : QStringLiteral("Sunucu bülteni vermedi."),
                               cevap);
    } else if (hata == QNetworkReply::ConnectionRefusedError) {
        metin = baglantiHatasi(QStringLiteral("Sunucu bağlantıyı reddetti."), QStringLiteral("Adres: %1").arg(adres));
    } else if (hata == QNetworkReply::HostNotFoundError) {
        metin = baglantiHatasi(QStringLiteral("Sunucu bulunamadı."),
                               QStringLiteral("%1 adı çözülemedi: adresi ve ağ bağlantısını kontrol edin.").arg(c->url().host()));
    } else if (hata == QNetworkReply::RemoteHostClosedError) {
        metin = baglantiHatasi(QStringLiteral("Sunucu bağlantıyı beklenmedik biçimde kapattı."),
                               QStringLiteral("Adres: %1").arg(adres));
    } else if (hata != QNetworkReply::NoError) {
        metin = baglantiHatasi(QStringLiteral("Bağlantı kurulamadı."),
                               QStringLiteral("Adres: %1, ağ hata kodu %2.").arg(adres).arg(int(hata)));
    }
    // Cleared before the result goes out, so iptal() and the destructor no longer touch this
    // reply. It is freed with deleteLater because this code runs inside the reply's own signal.
    m_cevap = nullptr;
    c->deleteLater();
    if (m_iptal)
        return bitir({}, QStringLiteral("Kur bilgisi alınması iptal edildi; kurlar değiştirilmedi."), true);
    // Data and error exclude each other: any message drops the bytes received so far, so a partial
    // bulletin is never handed on.
    bitir(metin.isEmpty() ? m_veri : QByteArray(), metin);
}

// Queues the one bitti signal of this download. The values are copied into the call, and Qt
// discards it if this object is destroyed first.
void KurIndirme::bitir(const QByteArray& veri, const QString& hata, bool iptalEdildi)
{
    // Never from inside baslat(): the caller has connected first either way.
    QMetaObject::invokeMethod(
        this, [this, veri, hata, iptalEdildi] { emit bitti(veri, hata, iptalEdildi); }, Qt::QueuedConnection);
}

// Waits for the download in a local event loop and returns the bytes, or throws KurHatasi with the
// reason. This relies on bitti being queued: if it came from inside baslat(), quit() would run
// before exec() and the loop would not end.
QByteArray Kur_Bulteni_Indir(const KurAyarlari& ayarlar)
{
    KurIndirme indirme(ayarlar);
    QByteArray veri;
    QString hata;
    QEventLoop dongu;
    QObject::connect(&indirme, &KurIndirme::bitti, &dongu, [&](const QByteArray& v, const QString& h, bool) {
        veri = v;
        hata = h;
        dongu.quit();
    });
    indirme.baslat();
    // Clicks and keys are held back while waiting, but timers and network events run, so the time
    // limit still works.
    dongu.exec(QEventLoop::ExcludeUserInputEvents);
    if (!hata.isEmpty())
        throw KurHatasi(hata);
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
    // The window has its own transaction, so its commit or rollback does not touch work done
    // elsewhere on the same connection.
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
    lbl_durum = new QLabel(QStringLiteral("TCMB kur bilgisi alınıyor... Vazgeçmek için İptal (Esc)."), this);
    lbl_durum->setObjectName(QStringLiteral("lbl_durum"));
    lbl_durum->setWordWrap(true);
    lbl_durum->hide();
    // In a QDialog, Enter would otherwise press an auto-default button, whereas here it moves to
    // the next field.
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
    duzen->addWidget(lbl_durum);
    duzen->addLayout(dugmeler);

    auto* tuslar = new qv::platform::WindowKeys(this);
    tuslar->setEnterMovesFocus(true);
    tuslar->bind(QKeyCombination(Qt::Key_F2), bt_tamam);
    tuslar->bind(QKeyCombination(Qt::Key_F3), bt_iptal);
    ed_usd->setFocus();
}

TFrm_Kur::~TFrm_Kur()
{
    // A fetch still under way ends with the window, reporting nothing.
    if (m_indirme) {
        // Cut before deleting, so no result can reach a window that is being torn down.
        m_indirme->disconnect(this);
        delete m_indirme;
    }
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

// Writes the typed rates and commits them together with any fetched ones that kurGeldi has posted.
// A row opened but not changed is cancelled instead of posted, so pressing Tamam on an empty table
// does not store a blank row.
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

// Works in two steps. While a fetch runs, it ends only the fetch and the window stays open;
// pressed again after that, it undoes everything, including fetched rates already posted, and
// closes.
void TFrm_Kur::Iptal()
{
    if (m_indirme) {
        m_indirme->iptal();
        return;
    }
    if (Tbl_Kur->isEditing())
        Tbl_Kur->cancel();
    m_tr->rollback();
    close();
}

void TFrm_Kur::Kur_Al()
{
    if (m_indirme)
        return;
    // The fetch runs beside the window's events: typing, İptal and Esc
    // still work while a slow server is waited for.
    m_indirme = new KurIndirme(KurAyarlari::oku(), this);
    connect(m_indirme, &KurIndirme::bitti, this, &TFrm_Kur::kurGeldi);
    bt_kur_al->setEnabled(false);
    // Tamam stays off until kurGeldi runs, so the window cannot commit and close with rates still
    // on their way.
    bt_tamam->setEnabled(false);
    lbl_durum->show();
    m_indirme->baslat();
}

void TFrm_Kur::kurGeldi(const QByteArray& veri, const QString& hata, bool iptalEdildi)
{
    // Freed later because this slot is running from its signal. The pointer is cleared before any
    // message box opens, so Iptal and Kur_Al already see that the fetch is over.
    m_indirme->deleteLater();
    m_indirme = nullptr;
    lbl_durum->hide();
    bt_kur_al->setEnabled(true);
    bt_tamam->setEnabled(true);
    if (iptalEdildi) {
        qv::platform::dialogs().info(hata, QStringLiteral("Bilgi"));
        return;
    }
    std::unique_ptr<TKurBilgisi> kur;
    try {
        // A download error is thrown into the same catch as a bulletin error, so both show one
        // kind of message and leave before the row is touched.
        if (!hata.isEmpty())
            throw KurHatasi(hata);
        kur = Kur_Bulteni_Oku(veri);
    } catch (const KurHatasi& e) {
        // The row stays as it was.
        qv::platform::dialogs().error(e.metin(), QStringLiteral("Hata"));
        return;
    }
    if (!Tbl_Kur->isEditing())
        Tbl_Kur->edit();
    Tbl_Kur->fieldByName(QStringLiteral("USD")).setValue(QVariant::fromValue(kur->DolarKuru));
    Tbl_Kur->fieldByName(QStringLiteral("EURO")).setValue(QVariant::fromValue(kur->EuroKuru));
    // Posted but not committed: the user can still correct the figures, keep them with Tamam or
    // drop them with Iptal. load() then puts the new values into the editors.
    Tbl_Kur->post();
    m_binder->load();
    qv::platform::dialogs().info(QStringLiteral("Kur bilgileri aktarıldı."), QStringLiteral("Bilgi"));
}

// Shows the window without waiting for it. It deletes itself on close, so the returned pointer
// must not be used after that.
TFrm_Kur* Kur_Ac(QWidget* parent)
{
    auto* w = new TFrm_Kur(parent ? parent : static_cast<QWidget*>(Frm_Ana_Form));
    w->show();
    return w;
}
