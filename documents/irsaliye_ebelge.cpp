// The waybill's "eİRSALİYE Gönder" tab: receiver, delivery address,
// carrier, vehicle, drivers and trailer plates, and the e-waybill actions.

#include "documents/irsaliye.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "documents/irsaliye_sofor.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::platform::dialogs;
using qv::platform::namedButton;
using qv::platform::namedLineEdit;

namespace {

// Text form of a ticked flag as the header's EIRS_KULLANICISI column gives it; cxButton2Click
// writes the opposite, "False", to the same column.
const QString kTrue = QStringLiteral("True");

// VKN: 10 digits, a company; TCKN: 11 digits, a person.
enum class Kimlik { Diger, Sirket, Kisi };

// Decides by length alone, not by looking at the characters. "5555555555" has 10 and counts as
// Sirket, an 11-character number as Kisi; an empty or half-typed number of, say, 9 gives Diger,
// which the callers take as "not decided yet".
Kimlik kimlik(const QString& no)
{
    return no.size() == 10 ? Kimlik::Sirket : no.size() == 11 ? Kimlik::Kisi : Kimlik::Diger;
}

// One message text built from a list of lines: each empty QString becomes a blank line once the
// list is joined with line breaks, and cizgi is a rule of 60 dashes used under the headings.
QString tasimaYardimi()
{
    const QString cizgi(60, u'-');
    return QStringList{QStringLiteral("=== e-İRSALİYE TAŞIMA VE PLAKA MANTIĞI ==="),
                       QString(),
                       QStringLiteral("1. Senaryo: Malı Kendi/Alıcı Aracıyla Taşımak"),
                       cizgi,
                       QStringLiteral("• Taşıyıcı Kısmı: Boş bırakılabilir veya kendi şirketiniz girilir."),
                       QStringLiteral("• Plaka Bilgisi: ZORUNLUDUR! (Örn: 34ABC123 şeklinde boşluksuz)."),
                       QStringLiteral("• Şoför Bilgisi: ZORUNLUDUR! (Ad, Soyadı ve 11 hane TCKN şart)."),
                       QString(),
                       QStringLiteral("2. Senaryo: Malı Lojistik/Kargo ile Taşımak"),
                       cizgi,
                       QStringLiteral("• Taşıyıcı Kısmı: ZORUNLUDUR! (Firmanın VKN ve Unvanı girilir)."),
                       QStringLiteral("• Plaka: ZORUNLU ! (Boş bırakılmaz)."),
                       QString(),
                       QStringLiteral("=== KRİTİK ÖZET TABLO ==="),
                       cizgi,
                       QStringLiteral("Kendi Aracımızla -> Plaka: ZORUNLU | Şoför: ZORUNLU"),
                       QStringLiteral("Kargo/Lojistik ile -> Taşıyıcı VKN: ZORUNLU | Plaka: ZORUNLU")}
        .join(QStringLiteral("\r\n"));
}

// Joined the same way as tasimaYardimi. Its first paragraph explains the number and title that
// cxButton2Click fills in.
QString aliciYardimi()
{
    return QStringList{
        QStringLiteral(
            "Bu kapsamda alıcısının malın sevki sırasında bilinmediği durumlarda, matbu sevk irsaliyesinde olduğu "
            "gibi, muhtelif müşteriler adına olmak üzere “Muhtelif Müşteriler” tipinde e-İrsaliye düzenlenecek olup, "
            "VKN/TCKN alanına 5555555555 yazılmak, Ad-Soyad/unvan bölümüne “muhtelif müşteriler” yazılmak suretiyle "
            "e-İrsaliye düzenlenecektir."),
        QString(),
        QStringLiteral(
            "Ayrıca malın alıcısının biliniyor olmasıyla birlikte, alıcının e-İrsaliye uygulamasına kayıtlı olmadığı "
            "durumda da matbu kağıt sevk irsaliyesi yerine elektronik ortamda e-İrsaliye düzenlenecektir. Söz konusu "
            "e-İrsaliye doğrudan alıcının bilgilerine göre düzenlenecektir. Bu hallerde düzenlenen e-İrsaliyeler, "
            "kullanılan yöntem ya da özel entegratörün sunmuş olduğu sistem dahilinde “3900892152” VKN’li “Gelir "
            "İdaresi Başkanlığı e-İrsaliye Sanal Alıcı”sına gönderilecektir."),
        QString(),
        QStringLiteral(
            "Söz konusu alıcısının e-İrsaliye sistemine kayıtlı olmadığı durumlarda düzenlenen e-İrsaliyeler "
            "alıcısına sistem içinden iletilmeyecek olup, düzenleyicisi tarafından diğer elektronik ortamlar "
            "vasıtasıyla ya da kağıt çıktı verilmek suretiyle teslim edilecektir.")}
        .join(QStringLiteral("\r\n"));
}

} // namespace

// Works in three steps: create the widgets, lay them out in group boxes, then bind them to header
// columns through m_binder. No signal is connected here. eIrsaliyeBagla does that and dereferences
// these editors, so it has to run after this method. ed_vergi_no, ed_unvani, ed_vergi_dairesi,
// ed_adres and ed_adres_devami are members of the frame that get their widgets here.
void TFrm_Irsaliye::eIrsaliyeSekmesiniKur()
{
    QWidget* s = cxTab_Eirsaliye = new QWidget(this);
    s->setObjectName(QStringLiteral("cxTab_Eirsaliye"));
    auto kutu = [s](const char* ad, int uzunluk = 0) { return namedLineEdit(s, ad, uzunluk); };

    ed_uuid = kutu("ed_uuid");
    // The ETTN is shown from the header but can't be typed, which is why eIrsaliyeBagla leaves
    // this editor out of its list.
    ed_uuid->setReadOnly(true);
    cb_eirs_kullanicisi = new QCheckBox(QStringLiteral("eİRSALİYE Kullanıcısı"), s);
    cb_eirs_kullanicisi->setObjectName(QStringLiteral("cb_eirs_kullanicisi"));
    // The user can't tick this box. Its state comes from the bound column, so a change of state
    // reaches eirsKullanicisiDegisti from code, not from a click.
    cb_eirs_kullanicisi->setEnabled(false);
    img_eirs = new QLabel(QStringLiteral("e-İrsaliye"), s);
    img_eirs->setObjectName(QStringLiteral("img_eirs"));
    img_eirs->setStyleSheet(QStringLiteral("color: white; background: green; padding: 2px"));
    cb_hatali = new QCheckBox(QStringLiteral("Hatalı İrsaliye Gönder"), s);
    cb_hatali->setObjectName(QStringLiteral("cb_hatali"));

    ed_vergi_no = kutu("ed_vergi_no");
    lbl_vergi_no_uzunluk = new QLabel(s);
    lbl_vergi_no_uzunluk->setObjectName(QStringLiteral("lbl_vergi_no_uzunluk"));
    ed_adi = kutu("ed_adi");
    ed_soyadi = kutu("ed_soyadi");
    ed_unvani = kutu("ed_unvani");
    ed_vergi_dairesi = kutu("ed_vergi_dairesi");
    ed_il = kutu("ed_il");
    ed_ilce = kutu("ed_ilce");
    ed_adres = kutu("ed_adres");
    ed_adres_devami = kutu("ed_adres_devami");
    ed_posta_kodu = kutu("ed_posta_kodu");
    ed_mahalle_koy = kutu("ed_mahalle_koy");
    ed_telefon = kutu("ed_telefon");
    ed_eposta = kutu("ed_eposta");
    lbl_etiket = new QLabel(QStringLiteral("P.Kutusu Etiketi:"), s);
    ed_etiket = kutu("ed_etiket");
    ed_notlar_e = new QPlainTextEdit(s);
    ed_notlar_e->setObjectName(QStringLiteral("ed_notlar_e"));
    ed_notlar_e->setMaximumHeight(50);
    ed_teslimat_il = kutu("ed_teslimat_il");
    ed_teslimat_ilce = kutu("ed_teslimat_ilce");
    ed_teslimat_posta_kodu = kutu("ed_teslimat_posta_kodu");
    ed_teslimat_blv = kutu("ed_teslimat_blv");
    ed_teslimat_bina_adi = kutu("ed_teslimat_bina_adi");
    ed_teslimat_bina_no = kutu("ed_teslimat_bina_no");
    ed_teslimat_kapi_no = kutu("ed_teslimat_kapi_no");
    ed_tasiyici_vkn = kutu("ed_tasiyici_vkn");
    lbl_tasiyici_uzunluk = new QLabel(s);
    lbl_tasiyici_uzunluk->setObjectName(QStringLiteral("lbl_tasiyici_uzunluk"));
    ed_tasiyici_unvan = kutu("ed_tasiyici_unvan");
    ed_tasiyici_adi = kutu("ed_tasiyici_adi");
    ed_tasiyici_soyadi = kutu("ed_tasiyici_soyadi");
    ed_plaka = kutu("ed_plaka");

    cxButton11 = namedButton(s, "cxButton11", QStringLiteral("GİB Kullanıcı Sorgula"));
    cxButton2 = namedButton(s, "cxButton2", QStringLiteral("Muhtelif Müşteriler Ekle"));
    cxButton15 = namedButton(s, "cxButton15", QStringLiteral("Alıcı Adresini Kopyala"));
    cxButton16 = namedButton(s, "cxButton16", QStringLiteral("Cari Kartı Güncelle"));
    cxButton17 = namedButton(s, "cxButton17", QStringLiteral("<< Taşıyıcı Seç"));
    cxButton6 = namedButton(s, "cxButton6", QStringLiteral("Sürücü Ekle"));
    cxButton7 = namedButton(s, "cxButton7", QStringLiteral("Dorse Plaka Ekle"));
    cxButton12 = namedButton(s, "cxButton12", QStringLiteral("GİB'e İrsaliyeyi\nGönder"));
    cxButton14 = namedButton(s, "cxButton14", QStringLiteral("İrsaliye\nÖnizleme"));
    cxButton10 = namedButton(s, "cxButton10", QStringLiteral("Yardım"));
    cxButton13 = namedButton(s, "cxButton13", QStringLiteral("Yardım"));

    // Makes a titled box with one form row per pair. The captions are UTF-8 literals with Turkish
    // letters, hence fromUtf8. The form layout gives each widget the group box as its parent.
    auto grup = [s](const QString& baslik, const QList<std::pair<const char*, QWidget*>>& satirlar) {
        auto* g = new QGroupBox(baslik, s);
        auto* f = new QFormLayout(g);
        for (const auto& [metin, w] : satirlar)
            f->addRow(QString::fromUtf8(metin), w);
        return g;
    };
    // Packs several widgets into one form field. The holder is made without a parent and gets one
    // when the row is added to a form. The zero margins keep it in line with the rows that hold a
    // single editor.
    auto yanyana = [](std::initializer_list<QWidget*> ws) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        for (QWidget* x : ws)
            h->addWidget(x);
        return w;
    };
    // The order of these rows matters, because the label row is inserted below by its index.
    auto* alici = grup(QStringLiteral("Alıcı Bilgileri"),
                       {{"VKN/TCKN * :", yanyana({ed_vergi_no, lbl_vergi_no_uzunluk, cxButton11})},
                        {"Adı * :", ed_adi},
                        {"Soyadı * :", ed_soyadi},
                        {"Ünvan * :", ed_unvani},
                        {"Vergi Dairesi *:", ed_vergi_dairesi},
                        {"Şehir * :", ed_il},
                        {"İlçe * :", ed_ilce},
                        {"Adres :", ed_adres},
                        {"Adres Devamı :", ed_adres_devami},
                        {"Posta Kodu * :", ed_posta_kodu},
                        {"Mahalle/Köy* :", ed_mahalle_koy},
                        {"Telefon  :", ed_telefon},
                        {"E-Posta  :", ed_eposta},
                        {"Notlar ", ed_notlar_e}});
    // Rows count from 0, so "VKN/TCKN" is 0, "Telefon" is 11 and "E-Posta" is 12. Inserting at 12
    // puts this row between those last two. It is added apart from the others because grup makes
    // its own captions, while this caption must stay reachable as lbl_etiket to be enabled and
    // disabled. The cast holds because grup always installs a QFormLayout. Adding or removing a
    // row above "E-Posta" means changing the 12.
    static_cast<QFormLayout*>(alici->layout())->insertRow(12, lbl_etiket, ed_etiket);
    static_cast<QFormLayout*>(alici->layout())->addRow(yanyana({cxButton2, cxButton16, cxButton13}));
    auto* teslimat = grup(QStringLiteral("Teslimat Adresi"), {{"İl * :", ed_teslimat_il},
                                                              {"İlçe * :", ed_teslimat_ilce},
                                                              {"Posta Kodu * :", ed_teslimat_posta_kodu},
                                                              {"Bulvar/Cadde/Sokak :", ed_teslimat_blv},
                                                              {"Bina Adı :", ed_teslimat_bina_adi},
                                                              {"Bina No :", ed_teslimat_bina_no},
                                                              {"Kapı No :", ed_teslimat_kapi_no}});
    static_cast<QFormLayout*>(teslimat->layout())->addRow(cxButton15);
    auto* tasiyici = grup(QStringLiteral("Taşıyıcı Bilgileri"),
                          {{"VKN/TCKN *", yanyana({ed_tasiyici_vkn, lbl_tasiyici_uzunluk, cxButton17})},
                           {"Ünvan * :", ed_tasiyici_unvan},
                           {"Adı * :", ed_tasiyici_adi},
                           {"Soyadı * :", ed_tasiyici_soyadi}});
    static_cast<QFormLayout*>(tasiyici->layout())->addRow(cxButton10);
    auto* arac = grup(QStringLiteral("Araç Plaka"), {{"PLAKA * :", ed_plaka}});
    static_cast<QFormLayout*>(arac->layout())->addRow(yanyana({cxButton6, cxButton7}));

    auto* ust = new QHBoxLayout;
    ust->addWidget(new QLabel(QStringLiteral("ETTN : "), s));
    ust->addWidget(ed_uuid, 1);
    // The list type is spelled out because check boxes, a label and buttons are different pointer
    // types, from which the loop could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{cb_eirs_kullanicisi, img_eirs, cb_hatali, cxButton14, cxButton12})
        ust->addWidget(w);
    auto* sag = new QVBoxLayout;
    for (QWidget* w : {teslimat, tasiyici, arac})
        sag->addWidget(w);
    sag->addStretch();
    auto* govde = new QHBoxLayout;
    govde->addWidget(alici, 1);
    govde->addLayout(sag, 1);
    auto* lay = new QVBoxLayout(s);
    lay->addLayout(ust);
    lay->addLayout(govde, 1);

    // Links each editor to its header column. The names don't always match: ed_plaka goes to
    // EIRS_PLAKA and ed_teslimat_blv to TESLIMAT_BLV_CD_SK. A new editable box needs an entry here
    // and also one in the list of eIrsaliyeBagla, or its edits would not reach a handler there.
    const std::pair<QLineEdit*, const char*> alanlar[] = {
        {ed_uuid, "EIRS_UUID"},
        {ed_vergi_no, "VERGI_NO"},
        {ed_adi, "ADI"},
        {ed_soyadi, "SOYADI"},
        {ed_unvani, "UNVANI"},
        {ed_vergi_dairesi, "VERGI_DAIRESI"},
        {ed_il, "IL"},
        {ed_ilce, "ILCE"},
        {ed_adres, "ADRES"},
        {ed_adres_devami, "ADRES_DEVAMI"},
        {ed_posta_kodu, "POSTA_KODU"},
        {ed_mahalle_koy, "MAHALLE_KOY"},
        {ed_telefon, "TELEFON"},
        {ed_eposta, "EPOSTA"},
        {ed_etiket, "EIRS_ETIKET"},
        {ed_teslimat_il, "TESLIMAT_IL"},
        {ed_teslimat_ilce, "TESLIMAT_ILCE"},
        {ed_teslimat_posta_kodu, "TESLIMAT_POSTA_KODU"},
        {ed_teslimat_blv, "TESLIMAT_BLV_CD_SK"},
        {ed_teslimat_bina_adi, "TESLIMAT_BINA_ADI"},
        {ed_teslimat_bina_no, "TESLIMAT_BINA_NO"},
        {ed_teslimat_kapi_no, "TESLIMAT_KAPI_NO"},
        {ed_tasiyici_vkn, "TASIYICI_VKN"},
        {ed_tasiyici_unvan, "TASIYICI_UNVAN"},
        {ed_tasiyici_adi, "TASIYICI_ADI"},
        {ed_tasiyici_soyadi, "TASIYICI_SOYADI"},
        {ed_plaka, "EIRS_PLAKA"}};
    for (const auto& [e, kolon] : alanlar)
        m_binder->bind(e, QString::fromLatin1(kolon));
    // The notes and the check box are not QLineEdit objects, so they can't stand in the table
    // above and are bound one by one.
    m_binder->bind(ed_notlar_e, QStringLiteral("NOTLAR"));
    m_binder->bind(cb_eirs_kullanicisi, QStringLiteral("EIRS_KULLANICISI"));
    // A tax or identity number has at most 11 characters (the binder sets
    // the column's length as the editors' limit).
    for (QLineEdit* e : {ed_vergi_no, ed_tasiyici_vkn})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,11}")), e));
}

// Sets up two levels of reaction. The textEdited handlers run on each keystroke and, for the two
// numbers, touch only the screen; the handlers passed to metinDegisince write to the header.
// textEdited is not emitted by setText, so filling an editor from code doesn't set off the typing
// handlers.
void TFrm_Irsaliye::eIrsaliyeBagla()
{
    for (QLineEdit* e : {ed_vergi_no, ed_adi, ed_soyadi, ed_unvani, ed_vergi_dairesi, ed_il, ed_ilce, ed_adres,
                         ed_adres_devami, ed_posta_kodu, ed_mahalle_koy, ed_telefon, ed_eposta, ed_etiket,
                         ed_teslimat_il, ed_teslimat_ilce, ed_teslimat_posta_kodu, ed_teslimat_blv,
                         ed_teslimat_bina_adi, ed_teslimat_bina_no, ed_teslimat_kapi_no, ed_tasiyici_vkn,
                         ed_tasiyici_unvan, ed_tasiyici_adi, ed_tasiyici_soyadi, ed_plaka}) {
        // The two identity numbers need their own handlers, because a 10- or 11-character number
        // also empties the fields that don't suit it. The other editors just go through
        // baslikDegisti.
        metinDegisince(e, [this, e] {
            if (e == ed_vergi_no)
                vergiNoGirildi();
            else if (e == ed_tasiyici_vkn)
                tasiyiciVknGirildi();
            else
                baslikDegisti();
        });
    }
    ayrilincaKaydet(ed_notlar_e);
    // The e-mail address is typed in lower case.
    connect(ed_eposta, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText moves the cursor to the end, so the position is kept and put back. With "aBc"
        // and the cursor after the B, the text becomes "abc" and the cursor stays at 2. The
        // comparison leaves text that is already lower case alone, and setText doesn't emit
        // textEdited, so the handler doesn't call itself.
        if (t != t.toLower()) {
            const int at = ed_eposta->cursorPosition();
            ed_eposta->setText(t.toLower());
            ed_eposta->setCursorPosition(at);
        }
    });
    connect(ed_vergi_no, &QLineEdit::textEdited, this, &TFrm_Irsaliye::vergiNoYaziliyor);
    connect(ed_tasiyici_vkn, &QLineEdit::textEdited, this, &TFrm_Irsaliye::tasiyiciVknYaziliyor);
    // toggled fires on every change of state, also one made by code, which is what this disabled
    // box depends on.
    connect(cb_eirs_kullanicisi, &QCheckBox::toggled, this, &TFrm_Irsaliye::eirsKullanicisiDegisti);

    connect(cxButton11, &QPushButton::clicked, this, &TFrm_Irsaliye::cxButton11Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Irsaliye::cxButton2Click);
    connect(cxButton15, &QPushButton::clicked, this, &TFrm_Irsaliye::cxButton15Click);
    connect(cxButton16, &QPushButton::clicked, this, &TFrm_Irsaliye::cxButton16Click);
    connect(cxButton17, &QPushButton::clicked, this, &TFrm_Irsaliye::cxButton17Click);
    connect(cxButton6, &QPushButton::clicked, this, &TFrm_Irsaliye::cxButton6Click);
    connect(cxButton7, &QPushButton::clicked, this, &TFrm_Irsaliye::cxButton7Click);
    connect(cxButton12, &QPushButton::clicked, this, &TFrm_Irsaliye::cxButton12Click);
    connect(cxButton14, &QPushButton::clicked, this, &TFrm_Irsaliye::cxButton14Click);
    connect(cxButton10, &QPushButton::clicked, this, &TFrm_Irsaliye::cxButton10Click);
    connect(cxButton13, &QPushButton::clicked, this, &TFrm_Irsaliye::cxButton13Click);
}

// Lets the receiver's number handlers hold back their work while another tab is in front.
bool TFrm_Irsaliye::eIrsaliyeSekmesiAcik() const
{
    return sekmeler->currentWidget() == cxTab_Eirsaliye;
}

// Shows the length while typing and opens the boxes that suit the number. The tenth character
// enables the title and closes both name boxes; the eleventh does the reverse. At any other length
// the boxes keep their last state, so deleting back to 9 changes only the count. The header's data
// is left to vergiNoGirildi.
void TFrm_Irsaliye::vergiNoYaziliyor()
{
    if (!eIrsaliyeSekmesiAcik())
        return;
    const QString no = ed_vergi_no->text();
    lbl_vergi_no_uzunluk->setText(QString::number(no.size()));
    const Kimlik k = kimlik(no);
    if (k == Kimlik::Diger)
        return;
    ed_unvani->setEnabled(k == Kimlik::Sirket);
    ed_adi->setEnabled(k == Kimlik::Kisi);
    ed_soyadi->setEnabled(k == Kimlik::Kisi);
}

// Saves the receiver's number and empties the fields that contradict it. With any other length
// nothing is emptied, but the header is still posted. In view mode, on another tab or without an
// open header only the query button is updated.
void TFrm_Irsaliye::vergiNoGirildi()
{
    DataSet* h = baslik();
    const Kimlik k = kimlik(ed_vergi_no->text());
    if (!saltOkunur() && eIrsaliyeSekmesiAcik() && h->isActive()) {
        // Typed text must be in the dataset before fields are cleared. If the flush came after,
        // the old title or names still in the editors would be written back over the cleared
        // fields.
        m_binder->flush();
        if (!h->isEditing())
            h->edit();
        // A person has no title, a company no first and last name.
        if (k == Kimlik::Kisi)
            h->fieldByName(QStringLiteral("UNVANI")).clear();
        // For a 10-character number the title stays and both names go, the mirror of the case
        // above.
        if (k == Kimlik::Sirket) {
            h->fieldByName(QStringLiteral("ADI")).clear();
            h->fieldByName(QStringLiteral("SOYADI")).clear();
        }
        // Posting saves the number and the cleared fields together. The header is then put back
        // into edit mode so that typing can go on, and load comes last so that the editors show
        // the record as it now stands, emptied boxes included.
        h->post();
        h->refresh();
        h->edit();
        m_binder->load();
        // Moves on to the field this kind of number calls for. While typing, vergiNoYaziliyor has
        // already enabled that box. An undecided number leaves the focus where it is.
        if (k == Kimlik::Kisi)
            ed_adi->setFocus();
        else if (k == Kimlik::Sirket)
            ed_unvani->setFocus();
    }
    // Stands outside the condition so that the button is set in every case. The query needs a
    // number of 10 or 11 characters, an editable waybill and a function assigned to
    // Irsaliye_Gib_Sorgu.
    cxButton11->setEnabled(k != Kimlik::Diger && !saltOkunur() && bool(Irsaliye_Gib_Sorgu));
}

// The carrier's counterpart of vergiNoYaziliyor, with the same rule: 10 characters open the title,
// 11 the two names, and other lengths change only the count. It doesn't ask which tab is in front.
void TFrm_Irsaliye::tasiyiciVknYaziliyor()
{
    const QString no = ed_tasiyici_vkn->text();
    lbl_tasiyici_uzunluk->setText(QString::number(no.size()));
    const Kimlik k = kimlik(no);
    if (k == Kimlik::Diger)
        return;
    ed_tasiyici_unvan->setEnabled(k == Kimlik::Sirket);
    ed_tasiyici_adi->setEnabled(k == Kimlik::Kisi);
    ed_tasiyici_soyadi->setEnabled(k == Kimlik::Kisi);
}

// Follows the steps of vergiNoGirildi for the carrier's columns, but leaves at once in view mode
// or without an open header, and doesn't refresh the record between post and edit.
void TFrm_Irsaliye::tasiyiciVknGirildi()
{
    DataSet* h = baslik();
    if (saltOkunur() || !h->isActive())
        return;
    const Kimlik k = kimlik(ed_tasiyici_vkn->text());
    // Flush first, as for the receiver, so that editor text can't overwrite the columns cleared
    // next.
    m_binder->flush();
    if (!h->isEditing())
        h->edit();
    if (k == Kimlik::Kisi)
        h->fieldByName(QStringLiteral("TASIYICI_UNVAN")).clear();
    if (k == Kimlik::Sirket) {
        h->fieldByName(QStringLiteral("TASIYICI_ADI")).clear();
        h->fieldByName(QStringLiteral("TASIYICI_SOYADI")).clear();
    }
    // Post, back to edit mode, then load, so that the emptied columns also disappear from the
    // screen.
    h->post();
    h->edit();
    m_binder->load();
    if (k == Kimlik::Kisi)
        ed_tasiyici_adi->setFocus();
    else if (k == Kimlik::Sirket)
        ed_tasiyici_unvan->setFocus();
}

// Works out the whole state of the tab from the current record. This is needed because the typing
// handlers react only to the user's keys, so numbers that came with a loaded waybill have not yet
// set the counters or the enabled boxes.
void TFrm_Irsaliye::cxTab_EirsaliyeShow()
{
    const bool goruntu = saltOkunur();
    // Sending and previewing share one rule: at least one line, an editable waybill and an
    // assigned Irsaliye_EIrsaliye_Gonder. The click handlers test the enabled state again, so this
    // decides for them too.
    const bool gonderilebilir = satirVar() && !goruntu && bool(Irsaliye_EIrsaliye_Gonder);
    cxButton12->setEnabled(gonderilebilir);
    cxButton14->setEnabled(gonderilebilir);
    // Read from the header's column as text, while eirsKullanicisiDegisti sets the same picture
    // from the check box.
    img_eirs->setVisible(baslik()->value(QStringLiteral("EIRS_KULLANICISI")).toString() == kTrue);
    const Kimlik alici = kimlik(ed_vergi_no->text());
    cxButton11->setEnabled(alici != Kimlik::Diger && !goruntu && bool(Irsaliye_Gib_Sorgu));
    lbl_vergi_no_uzunluk->setText(QString::number(ed_vergi_no->text().size()));
    lbl_tasiyici_uzunluk->setText(QString::number(ed_tasiyici_vkn->text().size()));
    // An empty or incomplete number gives no ground to choose between company and person, so the
    // three boxes stay as they are.
    if (alici != Kimlik::Diger) {
        ed_unvani->setEnabled(alici == Kimlik::Sirket);
        ed_adi->setEnabled(alici == Kimlik::Kisi);
        ed_soyadi->setEnabled(alici == Kimlik::Kisi);
    }
    const Kimlik tasiyici = kimlik(ed_tasiyici_vkn->text());
    // The carrier's title waits for a company's ten-digit number.
    ed_tasiyici_unvan->setEnabled(tasiyici == Kimlik::Sirket);
    // Unlike the title, the carrier's name boxes keep their state when the number is neither 10
    // nor 11 characters long.
    if (tasiyici != Kimlik::Diger) {
        ed_tasiyici_adi->setEnabled(tasiyici == Kimlik::Kisi);
        ed_tasiyici_soyadi->setEnabled(tasiyici == Kimlik::Kisi);
    }
    const bool etiket = cb_eirs_kullanicisi->isChecked();
    // In view mode the editor stays disabled even for an e-waybill user; its caption follows the
    // flag alone.
    ed_etiket->setEnabled(etiket && !goruntu);
    lbl_etiket->setEnabled(etiket);
    ed_vergi_no->setFocus();
}

// Has a screen part and a data part. The label box and the picture are set in every case, so they
// are right in view mode as well. The header is changed only when it can be edited, is open and
// stands on a record.
void TFrm_Irsaliye::eirsKullanicisiDegisti()
{
    DataSet* h = baslik();
    const bool kullanici = cb_eirs_kullanicisi->isChecked();
    ed_etiket->setEnabled(kullanici && !saltOkunur());
    lbl_etiket->setEnabled(kullanici);
    img_eirs->setVisible(kullanici);
    if (saltOkunur() || !h->isActive() || h->recNo() < 0)
        return;
    DataSet* ef = Frm_DataModule->Tbl_EfTanim;
    // The definitions table has to be open before it is read. When it has no row, xslt stays a
    // null value and the header's EIRS_XSLT_ADI is emptied instead of keeping an older name.
    TFrm_DataModule::ensureOpen(ef);
    const QVariant xslt = ef->isEmpty() ? QVariant() : ef->value(QStringLiteral("EIRS_XSLT"));
    if (!h->isEditing())
        h->edit();
    // A receiver who is not an e-waybill user keeps no mailbox label. The style sheet name below
    // is written for either state of the flag.
    if (!kullanici)
        h->fieldByName(QStringLiteral("EIRS_ETIKET")).clear();
    h->fieldByName(QStringLiteral("EIRS_XSLT_ADI")).setValue(xslt);
    h->post();
    h->edit();
}

// Shared frame for buttons that fill header columns. It calls yaz with the header already in edit
// mode, then posts, reopens the edit and reloads the editors, so yaz should only set fields. In
// view mode or without an open header yaz is not called at all. The flush beforehand lets yaz read
// what was just typed and keeps other unsaved entries from being lost in the reload.
void TFrm_Irsaliye::alicidanBaslikYaz(const std::function<void(DataSet*)>& yaz)
{
    DataSet* h = baslik();
    if (saltOkunur() || !h->isActive())
        return;
    m_binder->flush();
    if (!h->isEditing())
        h->edit();
    yaz(h);
    h->post();
    h->edit();
    m_binder->load();
}

// Fills in the receiver for goods whose buyer is not known at dispatch. The number has 10
// characters, so the tab's rules treat it as a company, and the name therefore goes into UNVANI.
void TFrm_Irsaliye::cxButton2Click()
{
    alicidanBaslikYaz([](DataSet* h) {
        h->fieldByName(QStringLiteral("VERGI_NO")).setValue(QStringLiteral("5555555555"));
        h->fieldByName(QStringLiteral("UNVANI")).setValue(QStringLiteral("MUHTELİF MÜŞTERİLER"));
        h->fieldByName(QStringLiteral("EIRS_KULLANICISI")).setValue(QStringLiteral("False"));
    });
}

// Copies the receiver's place into the delivery columns, reading from the dataset, which
// alicidanBaslikYaz has just brought up to date with the editors. The building name, building
// number and door number are not touched.
void TFrm_Irsaliye::cxButton15Click()
{
    alicidanBaslikYaz([](DataSet* h) {
        h->fieldByName(QStringLiteral("TESLIMAT_IL")).setValue(h->value(QStringLiteral("IL")));
        h->fieldByName(QStringLiteral("TESLIMAT_ILCE")).setValue(h->value(QStringLiteral("ILCE")));
        h->fieldByName(QStringLiteral("TESLIMAT_POSTA_KODU")).setValue(h->value(QStringLiteral("POSTA_KODU")));
        // No address leaves the street empty, not a lone blank.
        const QString sokak = (h->value(QStringLiteral("ADRES")).toString() + QStringLiteral(" ")
                               + h->value(QStringLiteral("ADRES_DEVAMI")).toString())
                                  .trimmed();
        // The two address columns become one street text: "Cad. 1" and "Kat 2" give "Cad. 1 Kat
        // 2", and trimming drops the joining blank when either one is empty. With both empty a
        // null is written.
        h->fieldByName(QStringLiteral("TESLIMAT_BLV_CD_SK")).setValue(sokak.isEmpty() ? QVariant() : QVariant(sokak));
    });
}

// The first list holds columns named once; the second pairs the header's column with a differently
// named one on the account card, such as IL with SEHIR.
void TFrm_Irsaliye::cxButton16Click()
{
    cariKartinaYaz({QStringLiteral("VERGI_NO"), QStringLiteral("ADI"), QStringLiteral("SOYADI"),
                    QStringLiteral("UNVANI"), QStringLiteral("VERGI_DAIRESI"), QStringLiteral("ILCE"),
                    QStringLiteral("ADRES"), QStringLiteral("ADRES_DEVAMI"), QStringLiteral("POSTA_KODU"),
                    QStringLiteral("MAHALLE_KOY"), QStringLiteral("EIRS_ETIKET"), QStringLiteral("EIRS_KULLANICISI")},
                   {{QStringLiteral("IL"), QStringLiteral("SEHIR")},
                    {QStringLiteral("TELEFON"), QStringLiteral("TELEFON_1")},
                    {QStringLiteral("EPOSTA"), QStringLiteral("I_EPOSTA")}});
}

// An empty std::function throws when called, so it is tested first. The chooser writes into the
// header and not into the editors, hence the load afterwards.
void TFrm_Irsaliye::cxButton17Click()
{
    if (Irsaliye_Tasiyici_Sec) {
        Irsaliye_Tasiyici_Sec(this);
        m_binder->load();
    }
}

// The flush puts the tab's typed values into the header before the driver window opens on this
// waybill. View mode stops here, so no drivers are added to a waybill that is only being looked
// at.
void TFrm_Irsaliye::cxButton6Click()
{
    if (saltOkunur())
        return;
    m_binder->flush();
    Irsaliye_Sofor_Goster(this);
}

// Same order as for the drivers: leave in view mode, flush, then open the plate window.
void TFrm_Irsaliye::cxButton7Click()
{
    if (saltOkunur())
        return;
    m_binder->flush();
    Irsaliye_Plaka_Goster(this);
}

// The number is taken from the dataset, so the flush must come first or a number just typed would
// be missed. The load then shows whatever the query changed in the header.
void TFrm_Irsaliye::cxButton11Click()
{
    if (saltOkunur() || !Irsaliye_Gib_Sorgu)
        return;
    m_binder->flush();
    Irsaliye_Gib_Sorgu(this, baslik()->value(QStringLiteral("VERGI_NO")).toString());
    m_binder->load();
}

// The method is public and can be called without a click, so the button's enabled state is tested
// again; it carries the rules set in cxTab_EirsaliyeShow.
void TFrm_Irsaliye::cxButton12Click()
{
    if (!cxButton12->isEnabled() || !Irsaliye_EIrsaliye_Gonder)
        return;
    m_binder->flush();
    // Sending is meant for a waybill without a document number. With a number in place it goes
    // ahead only if cb_hatali is ticked; otherwise the user gets the message and is taken to the
    // number. The load picks up header changes made during sending.
    if (baslik()->value(QStringLiteral("EVRAK_NO")).toString().isEmpty() || cb_hatali->isChecked()) {
        Irsaliye_EIrsaliye_Gonder(this, 0);
        m_binder->load();
        return;
    }
    dialogs().info(QStringLiteral("\"Evrak No\" mevcut !\r\neİRSALİYE gönderim için \"Evrak No\" boş olması gerekli."),
                   QStringLiteral("Bilgi"));
    // The first tab is brought forward before the focus is set, so that the user sees the number
    // that has to be emptied.
    ilkSekmeyiGoster();
    ed_evrakno->setFocus();
}

// Passes 1 for a preview where sending passes 0. An existing document number doesn't stop a
// preview, and the editors are not reloaded after it.
void TFrm_Irsaliye::cxButton14Click()
{
    if (!cxButton14->isEnabled() || !Irsaliye_EIrsaliye_Gonder)
        return;
    m_binder->flush();
    Irsaliye_EIrsaliye_Gonder(this, 1);
}

void TFrm_Irsaliye::cxButton10Click()
{
    dialogs().info(tasimaYardimi(), QStringLiteral("Bilgi"));
}

// Like the carrier's help, this only shows a text and so works in view mode too.
void TFrm_Irsaliye::cxButton13Click()
{
    dialogs().info(aliciYardimi(), QStringLiteral("Bilgi"));
}
