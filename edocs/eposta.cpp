/*
 * Runs the dialog that mails an e-document and edits the stored SMTP account. Showing it fills the
 * recipient and, through ayarlariOku, the settings tab from Tbl_Eposta; Ayarlari_Kaydet writes
 * that tab back. Gonder reads the widgets rather than the stored row, so unsaved edits count:
 * smtpAyarlari collects the connection, Ekleri_Hazirla builds the message with the ticked
 * attachments from the integrator service, and smtpGonder sends it. A failure on that path is
 * thrown and ends in Gonder's single handler. Loading and saving share m_sifreAcilamadi, which
 * keeps a password that could not be decrypted from being overwritten by an empty field.
 */
#include "edocs/eposta.h"

#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "edocs/ebelge_dosya.h"
#include "edocs/ef_tanim.h"
#include "edocs/entegrator.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/keyboard.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/saklisifre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::edocs::EpostaEki;
using qv::edocs::EpostaMesaji;
using qv::edocs::SmtpAyarlari;
using qv::edocs::SmtpGuvenlik;
using qv::edocs::SmtpHatasi;

namespace {

// The presets' submission hosts.
struct Saglayici {
    // Becomes the button's object name; baslik is the text on it.
    const char* ad;
    const char* baslik;
    const char* host;
    int port;
};
// Paired by index with hazirDugmeler in the constructor, whose loop runs to 3: a new row needs a
// button there and a higher bound.
constexpr Saglayici kSaglayicilar[] = {{"bt_gmail", "Gmail", "smtp.gmail.com", 587},
                                       {"bt_outlook", "Outlook", "smtp-mail.outlook.com", 587},
                                       {"bt_yandex", "Yandex", "smtp.yandex.com", 465}};

// An attachment form: tur is asked of the service and also goes into the file name, icerik is the
// content type in the mail.
struct EkTuru {
    const char* tur; // GetDocumentFile's Tur
    const char* icerik;
};
// Same order as the kutular array in Ekleri_Hazirla, which picks the row by the check box's index.
constexpr EkTuru kEkTurleri[] = {{"PDF", "application/pdf"}, {"XML", "application/xml"}, {"HTML", "application/html"}};

// The boxes are stored as text. ayarlariOku compares with exactly "True", so another spelling or
// an empty column loads as unticked.
QString kutuDegeri(const QCheckBox* k)
{
    return k->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// Wraps the message text in a complete HTML page. notlar goes in as it stands, not escaped, so
// tags typed in the settings such as <B> take effect; a plain line break shows only as a space.
QString epostaGovdesi(const QString& notlar)
{
    // The part is sent as UTF-8, so the page says so too.
    return QStringLiteral("<head><meta http-equiv=\"Content-Language\" content=\"tr\">"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                          "<title>Deneme postası</title></head><html><body><p>")
        + notlar + QStringLiteral("</p></body></html>");
}

// Builds both tabs and the log in code and connects the buttons. No stored data is read here;
// FormShow and ayarlariOku fill the fields later, so the values set here are what remains when
// there is no settings row.
TFrm_Eposta::TFrm_Eposta(const qv::edocs::EpostaGirdisi& girdi, QWidget* parent)
    : DialogPencere(parent)
    , m_girdi(girdi)
{
    setObjectName(QStringLiteral("Frm_Eposta"));
    setWindowTitle(QStringLiteral("Email Gönderim"));
    // close() also deletes the form, so it must live on the heap and no pointer to it may be used
    // after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    using qv::platform::namedButton;
    using qv::platform::namedLineEdit;

    pc_sayfalar = new QTabWidget(this);
    pc_sayfalar->setObjectName(QStringLiteral("pc_sayfalar"));
    ts_gonder = new QWidget(pc_sayfalar);
    ts_gonder->setObjectName(QStringLiteral("ts_gonder"));
    ts_ayarlar = new QWidget(pc_sayfalar);
    ts_ayarlar->setObjectName(QStringLiteral("ts_ayarlar"));
    pc_sayfalar->addTab(ts_gonder, QStringLiteral("E-Posta Gönder"));
    pc_sayfalar->addTab(ts_ayarlar, QStringLiteral("Ayarlar"));

    // The send tab.
    auto* gonder = new QFormLayout(ts_gonder);
    ed_kime = namedLineEdit(ts_gonder, "ed_kime", 150);
    ed_konu = namedLineEdit(ts_gonder, "ed_konu", 250);
    gonder->addRow(QStringLiteral("Kime :"), ed_kime);
    gonder->addRow(QStringLiteral("Konu :"), ed_konu);
    bt_gonder = namedButton(ts_gonder, "bt_gonder", QStringLiteral("E-Posta Gönder"));
    bt_kapat = namedButton(ts_gonder, "bt_kapat", QStringLiteral("Kapat"));
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(bt_gonder);
    dugmeler->addWidget(bt_kapat);
    gonder->addRow(dugmeler);

    // The settings tab.
    auto* ayar = new QFormLayout(ts_ayarlar);
    ed_host = namedLineEdit(ts_ayarlar, "ed_host", 150);
    ayar->addRow(QStringLiteral("SMTP Host"), ed_host);
    cb_sifreleme = qv::platform::namedComboBox(ts_ayarlar, "cb_sifreleme");
    // The index is stored in SIFRELEME and cast to SmtpGuvenlik, so the items must keep the order
    // of that enum's values.
    cb_sifreleme->addItems({QStringLiteral("<YOK>"), QStringLiteral("SSL"), QStringLiteral("SSL/TLS")});
    ayar->addRow(QStringLiteral("Şifreleme"), cb_sifreleme);
    cb_port = qv::platform::namedComboBox(ts_ayarlar, "cb_port");
    cb_port->setEditable(true);
    cb_port->addItems({QStringLiteral("25"), QStringLiteral("465"), QStringLiteral("587"), QStringLiteral("2525")});
    // Stays in force when Tbl_Eposta is empty, as ayarlariOku then leaves the port alone.
    cb_port->setEditText(QStringLiteral("587"));
    ayar->addRow(QStringLiteral("Port"), cb_port);
    ed_kullanici = namedLineEdit(ts_ayarlar, "ed_kullanici", 150);
    ayar->addRow(QStringLiteral("Kullanıcı (E-Posta)"), ed_kullanici);
    ed_sifre = namedLineEdit(ts_ayarlar, "ed_sifre", 150);
    // A secret: masked, shown in clear only while "Göster" is ticked.
    ed_sifre->setEchoMode(QLineEdit::Password);
    chk_goster = new QCheckBox(QStringLiteral("Göster"), ts_ayarlar);
    chk_goster->setObjectName(QStringLiteral("chk_goster"));
    connect(chk_goster, &QCheckBox::toggled, this, [this](bool goster) {
        ed_sifre->setEchoMode(goster ? QLineEdit::Normal : QLineEdit::Password);
    });
    auto* sifreSatiri = new QHBoxLayout;
    sifreSatiri->addWidget(ed_sifre, 1);
    sifreSatiri->addWidget(chk_goster);
    ayar->addRow(QStringLiteral("Şifre"), sifreSatiri);
    ed_varsayilan_konu = namedLineEdit(ts_ayarlar, "ed_varsayilan_konu", 250);
    ayar->addRow(QStringLiteral("Varsayılan Konu"), ed_varsayilan_konu);
    ed_gonderen = namedLineEdit(ts_ayarlar, "ed_gonderen", 150);
    ayar->addRow(QStringLiteral("Gönderen Adı"), ed_gonderen);
    ed_notlar = new QPlainTextEdit(ts_ayarlar);
    ed_notlar->setObjectName(QStringLiteral("ed_notlar"));
    ayar->addRow(QStringLiteral("E-Posta Mesaj Metni"), ed_notlar);
    ayar->addRow(QString(), new QLabel(QStringLiteral("<B>KALIN YAZI</B>   <U>ALTI ÇİZGİLİ YAZI</U>   <I>İTALİK YAZI </I>"),
                                       ts_ayarlar));
    // The object name is set apart from the caption because QCheckBox takes only the text in its
    // constructor.
    auto kutu = [this](const char* ad, const QString& metin) {
        auto* k = new QCheckBox(metin, ts_ayarlar);
        k->setObjectName(QString::fromLatin1(ad));
        return k;
    };
    chk_pdf = kutu("chk_pdf", QStringLiteral("PDF"));
    chk_xml = kutu("chk_xml", QStringLiteral("XML"));
    chk_html = kutu("chk_html", QStringLiteral("HTML"));
    auto* kutular = new QHBoxLayout;
    for (QCheckBox* k : {chk_pdf, chk_xml, chk_html})
        kutular->addWidget(k);
    kutular->addStretch();
    ayar->addRow(kutular);
    auto* hazir = new QHBoxLayout;
    // Pointers to the member pointers, so one loop can create each button and store it in its own
    // member.
    QPushButton** hazirDugmeler[] = {&bt_gmail, &bt_outlook, &bt_yandex};
    for (int i = 0; i < 3; ++i) {
        const Saglayici& s = kSaglayicilar[i];
        *hazirDugmeler[i] = namedButton(ts_ayarlar, s.ad, QString::fromLatin1(s.baslik));
        // s is captured as a copy; the loop's reference ends with each pass, while the strings it
        // points to are literals and live on.
        connect(*hazirDugmeler[i], &QPushButton::clicked, this,
                [this, s] { hazirAyar(QString::fromLatin1(s.host), s.port); });
        hazir->addWidget(*hazirDugmeler[i]);
    }
    hazir->addStretch();
    bt_ayar_kaydet = namedButton(ts_ayarlar, "bt_ayar_kaydet", QStringLiteral("Ayarları Kaydet"));
    hazir->addWidget(bt_ayar_kaydet);
    ayar->addRow(hazir);

    // A child of the form rather than of a tab, so it stays in view whichever tab is open. Hidden
    // until the first send.
    memo_log = new QPlainTextEdit(this);
    memo_log->setObjectName(QStringLiteral("memo_log"));
    memo_log->setReadOnly(true);
    memo_log->hide();

    auto* ana = new QVBoxLayout(this);
    ana->addWidget(pc_sayfalar);
    ana->addWidget(memo_log);

    connect(bt_gonder, &QPushButton::clicked, this, &TFrm_Eposta::Gonder);
    connect(bt_kapat, &QPushButton::clicked, this, &TFrm_Eposta::Kapat);
    connect(bt_ayar_kaydet, &QPushButton::clicked, this, &TFrm_Eposta::Ayarlari_Kaydet);
    // activated fires only on the user's choice, not on setCurrentIndex. Loading the settings or
    // pressing a preset therefore does not replace the port through Sifreleme_Degisti.
    connect(cb_sifreleme, &QComboBox::activated, this, &TFrm_Eposta::Sifreleme_Degisti);
    connect(pc_sayfalar, &QTabWidget::currentChanged, this, [this](int i) {
        if (pc_sayfalar->widget(i) == ts_gonder)
            ed_kime->setFocus();
    });
}

TFrm_Eposta::~TFrm_Eposta() = default;

// Prepares the form for one document: recipient, then settings, then subject.
void TFrm_Eposta::FormShow()
{
    // Typed addresses and passwords are lower case as a rule.
    qv::platform::KeyboardLocks& klavye = qv::platform::keyboardLocks();
    if (klavye.capsLock())
        klavye.setCapsLock(false);
    pc_sayfalar->setCurrentWidget(ts_gonder);
    TFrm_DataModule* dm = Frm_DataModule;
    TFrm_DataModule::ensureOpen(dm->Tbl_EfTanim);
    // With kaynak 0 the address is looked up in CARI by tax number; for other sources the caller's
    // alici is used. With kaynak 0 and a blank vkn, or no match, the field is left as it is, and
    // an empty one makes Ekleri_Hazirla mail the sender.
    if (m_girdi.kaynak == 0 && !m_girdi.vkn.trimmed().isEmpty()) {
        const QVariant adres =
            qv::data::selectValue(dm->IBDatabase, dm->Tr_List,
                                  QStringLiteral("SELECT I_EPOSTA,VERGI_NO FROM CARI WHERE 1=1 AND VERGI_NO=?"),
                                  {m_girdi.vkn});
        if (adres.isValid())
            ed_kime->setText(adres.toString());
    } else if (m_girdi.kaynak != 0) {
        ed_kime->setText(m_girdi.alici);
    }
    // Must come before the subject is set, since it fills ed_varsayilan_konu, from which the
    // subject is copied.
    ayarlariOku();
    ed_konu->setText(ed_varsayilan_konu->text());
    ed_kime->setFocus();
}

// Leaves Caps Lock on after the dialog, whatever it was before FormShow switched it off.
void TFrm_Eposta::FormClose()
{
    qv::platform::KeyboardLocks& klavye = qv::platform::keyboardLocks();
    if (!klavye.capsLock())
        klavye.setCapsLock(true);
}

// Copies the stored row into the settings tab. Without a row only the encryption is reset, and the
// other fields keep what they hold.
void TFrm_Eposta::ayarlariOku()
{
    DataSet* ds = Frm_DataModule->Tbl_Eposta;
    TFrm_DataModule::ensureOpen(ds);
    if (ds->isEmpty()) {
        cb_sifreleme->setCurrentIndex(0);
        return;
    }
    auto metin = [ds](const char* kolon) { return ds->fieldByName(QString::fromLatin1(kolon)).asString(); };
    ed_host->setText(metin("HOST"));
    const int sifreleme = ds->fieldByName(QStringLiteral("SIFRELEME")).asInt();
    // A stored value outside the list falls back to the first item: with three items, 3 or -1
    // gives 0.
    cb_sifreleme->setCurrentIndex(sifreleme >= 0 && sifreleme < cb_sifreleme->count() ? sifreleme : 0);
    cb_port->setEditText(metin("PORT"));
    ed_kullanici->setText(metin("KULLANICI"));
    const std::optional<QString> sifre = qv::shell::sifreyiAc(metin("SIFRE"));
    // Remembered for Ayarlari_Kaydet: the field is about to be emptied, and without the flag that
    // would look like a password the user had cleared.
    m_sifreAcilamadi = !sifre;
    ed_sifre->setText(sifre.value_or(QString()));
    if (m_sifreAcilamadi)
        qv::platform::dialogs().warning(
            QStringLiteral("Kayıtlı e-posta şifresi bu bilgisayarda açılamadı: şifre anahtarı (%1) yok ya da "
                           "şifreyi kaydeden bilgisayarınkinden farklı.\nAnahtar dosyasını o bilgisayardan kopyalayın "
                           "ya da şifreyi yeniden yazıp \"Ayarları Kaydet\" ile kaydedin.")
                .arg(qv::platform::resolvePath(qv::shell::kSifreAnahtari)),
            QStringLiteral("Uyarı"));
    ed_varsayilan_konu->setText(metin("KONU"));
    ed_gonderen->setText(metin("GONDEREN"));
    ed_notlar->setPlainText(metin("NOTLAR"));
    chk_pdf->setChecked(metin("PDF") == QStringLiteral("True"));
    chk_xml->setChecked(metin("XML") == QStringLiteral("True"));
    chk_html->setChecked(metin("HTML") == QStringLiteral("True"));
}

// Proposes the usual port for the chosen mode: 465 for SSL from the first byte, 587 for the other
// two. It replaces a port typed earlier, so a special port has to be entered after the mode.
void TFrm_Eposta::Sifreleme_Degisti()
{
    cb_port->setEditText(cb_sifreleme->currentIndex() == int(SmtpGuvenlik::Ssl) ? QStringLiteral("465")
                                                                               : QStringLiteral("587"));
}

// Only fills the fields; user name and password stay, and nothing is stored until Ayarlari_Kaydet.
// The Gmail button, for one, gives smtp.gmail.com, StartTls and 587.
void TFrm_Eposta::hazirAyar(const QString& host, int port)
{
    ed_host->setText(host);
    cb_sifreleme->setCurrentIndex(int(SmtpGuvenlik::StartTls));
    cb_port->setEditText(QString::number(port));
}

// Writes the settings tab to the single row of Tbl_Eposta, creating it on the first save, and
// commits. The password is encrypted first, so a key error returns before the dataset is touched.
void TFrm_Eposta::Ayarlari_Kaydet()
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* ds = dm->Tbl_Eposta;
    // A password this machine could not open stays as stored until one is typed.
    const bool sifreYaz = !(m_sifreAcilamadi && ed_sifre->text().isEmpty());
    // Filled only when sifreYaz holds. An empty field skips the password only if the stored one
    // failed to open; if it had opened, emptying the field stores an empty password.
    QString saklanacak;
    try {
        if (sifreYaz)
            saklanacak = qv::shell::sifrele(ed_sifre->text());
    } catch (const qv::shell::SifreAnahtariHatasi& e) {
        qv::platform::dialogs().error(e.metin() + QStringLiteral("\nAyarlar kaydedilmedi."), QStringLiteral("Hata"));
        return;
    }
    TFrm_DataModule::ensureOpen(ds);
    // A dataset already in edit or insert state is carried on with; starting again is needed only
    // from browsing.
    if (!ds->isEditing()) {
        if (ds->isEmpty())
            ds->append();
        else
            ds->edit();
    }
    auto yaz = [ds](const char* kolon, const QVariant& deger) {
        ds->fieldByName(QString::fromLatin1(kolon)).setValue(deger);
    };
    yaz("HOST", ed_host->text().trimmed());
    yaz("SIFRELEME", cb_sifreleme->currentIndex());
    yaz("PORT", cb_port->currentText().trimmed());
    yaz("KULLANICI", ed_kullanici->text().trimmed());
    if (sifreYaz)
        yaz("SIFRE", saklanacak);
    yaz("KONU", ed_varsayilan_konu->text());
    yaz("GONDEREN", ed_gonderen->text());
    yaz("NOTLAR", ed_notlar->toPlainText());
    yaz("PDF", kutuDegeri(chk_pdf));
    yaz("XML", kutuDegeri(chk_xml));
    yaz("HTML", kutuDegeri(chk_html));
    ds->post();
    // Commits but keeps the transaction's context open, so the dataset stays usable for the
    // refresh that follows.
    dm->Tr_Edit2->commitRetaining();
    ds->refresh();
    // Cleared once a new password is written. After a save that skipped it the flag stays true, so
    // the next save with an empty field spares the stored value too.
    m_sifreAcilamadi = m_sifreAcilamadi && !sifreYaz;
    qv::platform::dialogs().info(QStringLiteral("Ayarlar Kaydedildi. "), QStringLiteral("Bilgi"));
}

// Starts from SmtpAyarlari::oku() and overrides what the form can edit, so settings without a
// field here keep the values read there. The password is not trimmed, as spaces may belong to it.
SmtpAyarlari TFrm_Eposta::smtpAyarlari() const
{
    SmtpAyarlari a = SmtpAyarlari::oku();
    a.host = ed_host->text().trimmed();
    a.kullanici = ed_kullanici->text().trimmed();
    a.sifre = ed_sifre->text();
    bool ok = false;
    const int port = cb_port->currentText().trimmed().toInt(&ok);
    // Text that is not a number, zero or a negative falls back to 25: "abc" and "0" both give 25,
    // "2525" stays.
    a.port = ok && port > 0 ? port : 25;
    // The bound keeps the cast within the three modes; an index of -1, meaning no selection,
    // becomes 0.
    a.guvenlik = SmtpGuvenlik(qBound(0, cb_sifreleme->currentIndex(), 2));
    // Milliseconds: 3 seconds for a plain connection, 10 when encryption has to be negotiated as
    // well.
    a.baglantiMs = a.guvenlik == SmtpGuvenlik::Yok ? 3000 : 10000;
    return a;
}

// Builds the whole message from the widgets, or throws with a sentence for the user. Cheap checks
// come first, then the folder, then the service. Each attachment is also saved in the e-invoice
// folder, and those already written stay there if a later one fails and the mail is not sent.
EpostaMesaji TFrm_Eposta::Ekleri_Hazirla()
{
    EpostaMesaji m;
    m.gonderenAdres = ed_kullanici->text().trimmed();
    m.gonderenAd = ed_gonderen->text();
    const QString kime = ed_kime->text().trimmed();
    // An empty recipient sends the mail to the sender's own address, which serves as a test of the
    // settings.
    m.aliciAdres = kime.isEmpty() ? m.gonderenAdres : kime;
    // An empty subject takes the default, whether or not the settings row
    // was there when the window was shown.
    if (ed_konu->text().trimmed().isEmpty())
        ed_konu->setText(ed_varsayilan_konu->text());
    m.konu = ed_konu->text();
    m.htmlGovde = epostaGovdesi(ed_notlar->toPlainText());
    // Refused before anything is fetched or written.
    if (const QString neden = qv::edocs::epostaGecersiz(m); !neden.isEmpty())
        throw SmtpHatasi(neden);

    const QCheckBox* kutular[] = {chk_pdf, chk_xml, chk_html};
    bool biri = false;
    for (const QCheckBox* k : kutular)
        biri = biri || k->isChecked();
    // Without a ticked box the mail goes out with no attachment, and neither the document's
    // identity, the folder nor the service is needed.
    if (!biri)
        return m;
    if (m_girdi.belgeTuru <= 0 || m_girdi.uuid.trimmed().isEmpty())
        throw SmtpHatasi(QStringLiteral("Belgenin e-belge bilgisi (ETTN, tür) eksik; ekler alınamadı."));
    // Shared by the helpers below, which get its address; its text becomes the message of the
    // exception when one returns nothing.
    QString hata;
    const QString klasor = qv::edocs::eFaturaKlasoru(&hata);
    if (klasor.isEmpty())
        throw SmtpHatasi(hata);
    const std::unique_ptr<qv::edocs::IntegratorClient> servis = Servis_Baglan();
    // i selects both the box and its kEkTurleri row. With PDF and HTML ticked, passes 0 and 2 run
    // and the attachments keep that order.
    for (int i = 0; i < 3; ++i) {
        if (!kutular[i]->isChecked())
            continue;
        const QString tur = QString::fromLatin1(kEkTurleri[i].tur);
        // Named after the document number, in the folder and in the mail.
        const QString ad = qv::edocs::belgeDosyaAdi(QString(), m_girdi.belgeNo, tur);
        if (ad.isEmpty())
            throw SmtpHatasi(QStringLiteral("Belge numarası dosya adı olamıyor: \"%1\"").arg(m_girdi.belgeNo));
        const QByteArray veri = qv::edocs::belgeIcerigi(*servis, m_girdi.belgeTuru, m_girdi.uuid, tur, &hata);
        // Empty content counts as a failure, so a mail never leaves with a ticked attachment
        // missing or blank.
        if (veri.isEmpty())
            throw SmtpHatasi(QStringLiteral("Belge dosyası (%1) alınamadı: %2").arg(tur, hata));
        if (qv::edocs::klasoreYaz(klasor, ad, veri, &hata).isEmpty())
            throw SmtpHatasi(hata);
        // The mail carries the bytes in memory, not the saved file, so a later change to the file
        // does not affect it.
        m.ekler.append(EpostaEki{ad, QByteArray(kEkTurleri[i].icerik), veri});
    }
    return m;
}

void TFrm_Eposta::gunluk(const QString& satir)
{
    memo_log->appendPlainText(satir);
}

// Runs one send from start to end on the calling thread, reporting each step in the log. Errors
// from the checks, the service and the mail server meet in the one handler, so the success lines
// are reached only when nothing threw.
void TFrm_Eposta::Gonder()
{
    memo_log->show();
    memo_log->clear();
    // Paints at once, because the work below does not return to the event loop and the newly shown
    // log would otherwise stay undrawn.
    repaint();
    gunluk(QStringLiteral("SMTP"));
    try {
        const SmtpAyarlari ayarlar = smtpAyarlari();
        if (ayarlar.guvenlik != SmtpGuvenlik::Yok)
            gunluk(QStringLiteral("SMTP SSL ayarları yapılıyor..."));
        const EpostaMesaji mesaj = Ekleri_Hazirla();
        gunluk(QStringLiteral("SMTP Bağlanılıyor..."));
        // Lets the log lines so far appear before the call that waits on the server.
        QCoreApplication::processEvents();
        qv::edocs::smtpGonder(ayarlar, mesaj,
                              {[this](const QString& s) { gunluk(s); },
                               [this] { gunluk(QStringLiteral("SMTP E-Posta gönderiliyor...")); }});
        gunluk(QStringLiteral("Bağlantı başarılı. \"") + ed_kime->text() + QStringLiteral("\" adresine E-Posta gönderilmiştir."));
    } catch (const std::exception& e) {
        // The closing line is logged on both paths, here before the error is shown and below
        // before the success message.
        gunluk(QStringLiteral("SMTP Test - Bağlantı sonlandırılıyor."));
        qv::platform::showException(e);
        return;
    }
    gunluk(QStringLiteral("SMTP Test - Bağlantı sonlandırılıyor."));
    qv::platform::dialogs().info(QStringLiteral("E-Posta gönderildi."), qv::platform::applicationTitle(),
                                 qv::platform::MessageIcon::None);
}

void TFrm_Eposta::Kapat()
{
    close();
}

// The entry point for callers. Frm_Eposta is handed over together with the constructor's
// arguments; the form itself goes away on close, so callers should not hold on to it.
void Eposta_Goster(QWidget* parent, const qv::edocs::EpostaGirdisi& girdi)
{
    qv::ui::tekModalAc<TFrm_Eposta>(Frm_Eposta, girdi, parent);
}
