#include "documents/belgepenceresi.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/widgets.h"
#include "shell/belgeaileleri.h"
#include "shell/datamodule.h"
#include "shell/numbering.h"
#include "shell/rights.h"
#include "accounts/accountsui.h"
#include "accounts/cari_kart.h"
#include "accounts/cari_sec.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QPushButton>

using qv::data::DataSet;

namespace {

bool satirVar(DataSet* ds)
{
    return ds && ds->isActive() && !ds->isEmpty();
}

void iptalEt(DataSet* ds)
{
    if (ds && ds->isEditing())
        ds->cancel();
}

void kaydet(DataSet* ds)
{
    if (ds && ds->isEditing())
        ds->post();
}

} // namespace

void BelgeDetayAlanlari::kur(QWidget* sayfa, QFormLayout* form, qv::data::Binder* binder)
{
    auto metin = [sayfa](const char* ad) { return qv::platform::namedLineEdit(sayfa, ad); };
    auto tarih = [sayfa](const char* ad) {
        auto* e = new QDateEdit(sayfa);
        e->setObjectName(QString::fromLatin1(ad));
        e->setCalendarPopup(true);
        return e;
    };
    auto uzun = [sayfa](const char* ad) {
        auto* e = new QPlainTextEdit(sayfa);
        e->setObjectName(QString::fromLatin1(ad));
        e->setMaximumHeight(60);
        return e;
    };
    ed_ozel_alan_1 = metin("ed_ozel_alan_1");
    ed_ozel_alan_2 = metin("ed_ozel_alan_2");
    ed_gonderim_tarihi = tarih("ed_gonderim_tarihi");
    ed_teslim_tarihi = tarih("ed_teslim_tarihi");
    ed_teslim_sekli = metin("ed_teslim_sekli");
    ed_teslim_yeri = uzun("ed_teslim_yeri");
    ed_notlar = uzun("ed_notlar");
    ed_ozelalan1 = metin("ed_ozelalan1");
    ed_ozelalan2 = metin("ed_ozelalan2");
    ed_ozelalan3 = metin("ed_ozelalan3");
    ed_teslim_eden = metin("ed_teslim_eden");
    ed_teslim_alan = metin("ed_teslim_alan");

    auto* kodlar = new QHBoxLayout;
    kodlar->addWidget(ed_ozel_alan_1);
    kodlar->addWidget(ed_ozel_alan_2);
    form->addRow(QStringLiteral("Özel Kodlar :"), kodlar);
    const std::tuple<const char*, QWidget*, const char*> alanlar[] = {
        {"Gönderim Tarihi :", ed_gonderim_tarihi, "GONDERIM_TARIHI"},
        {"Teslim Tarihi :", ed_teslim_tarihi, "TESLIM_TARIHI"},
        {"Teslim Şekli :", ed_teslim_sekli, "TESLIM_SEKLI"},
        {"Teslim Yeri :", ed_teslim_yeri, "TESLIM_YERI"},
        {"Notlar :", ed_notlar, "NOTLAR"},
        {"Özel Alan 1:", ed_ozelalan1, "OZEL_ALAN1"},
        {"Özel Alan 2:", ed_ozelalan2, "OZEL_ALAN2"},
        {"Özel Alan 3:", ed_ozelalan3, "OZEL_ALAN3"},
        {"Teslim Eden :", ed_teslim_eden, "TESLIM_EDEN"},
        {"Teslim Alan :", ed_teslim_alan, "TESLIM_ALAN"}};
    for (const auto& [baslik, w, kolon] : alanlar) {
        form->addRow(QString::fromUtf8(baslik), w);
        const QString k = QString::fromLatin1(kolon);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            binder->bind(e, k);
        else if (auto* d = qobject_cast<QDateEdit*>(w))
            binder->bind(d, k);
        else
            binder->bind(static_cast<QPlainTextEdit*>(w), k);
    }
    binder->bind(ed_ozel_alan_1, QStringLiteral("OZEL_ALAN_1"));
    binder->bind(ed_ozel_alan_2, QStringLiteral("OZEL_ALAN_2"));
}

QList<QLineEdit*> BelgeDetayAlanlari::satirEditorleri() const
{
    return {ed_ozel_alan_1, ed_ozel_alan_2, ed_teslim_sekli, ed_ozelalan1,
            ed_ozelalan2,   ed_ozelalan3,   ed_teslim_eden,  ed_teslim_alan};
}

QList<QWidget*> BelgeDetayAlanlari::hepsi() const
{
    QList<QWidget*> w{ed_gonderim_tarihi, ed_teslim_tarihi, ed_teslim_yeri, ed_notlar};
    for (QLineEdit* e : satirEditorleri())
        w << e;
    return w;
}

TBelgePenceresi::TBelgePenceresi(const qv::shell::BelgeAilesi& aile, QWidget* parent)
    : qv::ui::Pencere<QDialog>(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_aile(aile)
    , m_baslik(aile.baslik())
    , m_satirlar(aile.satirlar())
    , m_kdvOzet(aile.kdvOzet())
{
    bt_kaydet = qv::platform::namedButton(this, "bt_kaydet", QStringLiteral("Kaydet"));
    bt_iptal = qv::platform::namedButton(this, "bt_iptal", QStringLiteral("İptal"));
    connect(bt_kaydet, &QPushButton::clicked, this, &TBelgePenceresi::bt_kaydetClick);
    connect(bt_iptal, &QPushButton::clicked, this, &TBelgePenceresi::bt_iptalClick);

    m_tuslar = new qv::platform::WindowKeys(this);
    m_tuslar->bind(QKeyCombination(Qt::Key_F2), bt_kaydet);
    m_tuslar->bind(QKeyCombination(Qt::Key_F3), bt_iptal);
    m_tuslar->setEnterMovesFocus(true);
}

TBelgePenceresi::~TBelgePenceresi()
{
    // A window destroyed without passing through "Kaydet" or "İptal" still
    // gives back what its opener changed.
    kapanisiBitir();
}

bool TBelgePenceresi::saltOkunur() const
{
    return mod() == 3 || mod() == 4;
}

int TBelgePenceresi::mod() const
{
    return m_aile.mod ? *m_aile.mod : 0;
}

int TBelgePenceresi::tipi() const
{
    return int(m_baslik->fieldByName(QStringLiteral("TIPI")).asInteger());
}

int TBelgePenceresi::girisCikis() const
{
    return int(m_baslik->fieldByName(QStringLiteral("GIRIS_CIKIS")).asInteger());
}

bool TBelgePenceresi::cariVar()
{
    if (!m_baslik->fieldByName(QStringLiteral("CARI_ID")).isNull())
        return true;
    qv::platform::dialogs().info(QStringLiteral("Cari Hesap Seçiniz."), QStringLiteral("Bilgi"));
    if (QWidget* w = cariEditoru())
        w->setFocus();
    return false;
}

bool TBelgePenceresi::sayacYazilabilir()
{
    return m_aile.sayacYazilir;
}

void TBelgePenceresi::tuslariBagla(QPushButton* ekle, QPushButton* sil, QPushButton* yazdir)
{
    if (ekle)
        m_tuslar->bind(QKeyCombination(Qt::Key_Insert), ekle);
    if (sil)
        m_tuslar->bind(QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), sil);
    if (yazdir)
        m_tuslar->bind(QKeyCombination(Qt::ControlModifier, Qt::Key_P), yazdir);
}

void TBelgePenceresi::incelemedeKapat(const QList<QWidget*>& kontroller)
{
    if (!saltOkunur())
        return;
    for (QWidget* w : kontroller)
        if (w)
            w->setEnabled(false);
}

void TBelgePenceresi::FormShow()
{
    if (saltOkunur())
        bt_kaydet->setEnabled(false);
    if (m_aile.bakiye)
        bakiyeyiAc();
    kdvOzetiniAc();
}

void TBelgePenceresi::bakiyeyiAc()
{
    DataSet* b = Frm_DataModule->Tbl_Bakiye;
    if (!m_aile.bakiye || !b || !m_baslik)
        return;
    b->close();
    b->setSelectSql(QStringLiteral("select * from sp_cari_bakiye where cari_kart_id =:p1"));
    b->setParam(QStringLiteral("p1"), m_baslik->value(QStringLiteral("CARI_ID")));
    b->open();
}

void TBelgePenceresi::kdvOzetiniAc()
{
    if (!m_kdvOzet)
        return;
    m_kdvOzet->close();
    m_kdvOzet->open();
}

void TBelgePenceresi::basligiKaydet()
{
    DataSet* h = m_baslik;
    if (saltOkunur() || !h || !h->isActive())
        return;
    h->edit();
    h->post();
    h->edit();
}

void TBelgePenceresi::baslikKolonuDegisti(const QString& kolon)
{
    DataSet* h = m_baslik;
    DataSet* l = m_satirlar;
    if (saltOkunur() || !h || !h->isActive())
        return;
    const bool numara = kolon.compare(QStringLiteral("EVRAK_NO"), Qt::CaseInsensitive) == 0;
    // A number typed into a document without lines waits for the next post.
    if (numara && !satirVar(l))
        return;
    basligiKaydet();
    if (!m_aile.satirlariYenile)
        return;
    if (kolon.compare(QStringLiteral("CARI_ID"), Qt::CaseInsensitive) == 0 && m_aile.bakiye)
        bakiyeyiAc();
    if (!satirVar(l))
        return;
    const QVariant deger = h->value(kolon);
    kaydet(l);
    for (l->first(); !l->eof(); l->next()) {
        l->edit();
        l->fieldByName(kolon).setValue(deger);
        l->post();
    }
}

void TBelgePenceresi::ed38PropertiesEditValueChanged()
{
    DataSet* h = m_baslik;
    DataSet* l = m_satirlar;
    if (saltOkunur() || !h || !l || !h->isActive() || !l->isActive())
        return;
    h->edit();
    h->fieldByName(QStringLiteral("ISLEM")).setValue(1);
    h->post();
    h->edit();
    h->refresh();
    h->post();
    if (satirVar(l)) {
        l->refresh();
        l->edit();
        l->post();
    }
    h->edit();
    h->fieldByName(QStringLiteral("ISLEM")).setValue(0);
    h->post();
    h->edit();
    l->fullRefresh();
    kdvOzetiniAc();
    if (m_aile.bakiye)
        bakiyeyiAc();
}

void TBelgePenceresi::ed40PropertiesEditValueChanged()
{
    DataSet* h = m_baslik;
    if (saltOkunur() || !h || !h->isActive() || !satirVar(m_satirlar))
        return;
    h->edit();
    h->fieldByName(QStringLiteral("ISLEM")).setValue(1);
    h->post();
    h->edit();
    h->refresh();
    h->fieldByName(QStringLiteral("ISLEM")).setValue(0);
    h->post();
    h->edit();
    if (m_aile.bakiye)
        bakiyeyiAc();
}

void TBelgePenceresi::tevkifatDegisti()
{
    DataSet* h = m_baslik;
    DataSet* l = m_satirlar;
    if (saltOkunur() || !h || !h->isActive() || !satirVar(l))
        return;
    basligiKaydet();
    h->refresh();
    l->refresh();
    l->edit();
    l->post();
    if (m_aile.bakiye)
        bakiyeyiAc();
}

void TBelgePenceresi::satirDegisti()
{
    DataSet* l = m_satirlar;
    if (saltOkunur() || !satirVar(l))
        return;
    l->edit();
    l->post();
    l->edit();
    l->post();
    l->edit();
    kdvOzetiniAc();
    if (m_aile.bakiye)
        bakiyeyiAc();
}

void TBelgePenceresi::bt_kaydetClick()
{
    if (saltOkunur() || !bt_kaydet->isEnabled())
        return;
    DataSet* h = m_baslik;
    if (!kaydetmeyeUygun())
        return;

    // What decides the counter, read before the rows are posted and committed.
    const bool sayac = m_aile.sayacTuru > 0 && mod() == 1 && h
                       && h->value(QStringLiteral("GIRIS_CIKIS")).toInt() == 2
                       && !h->value(QStringLiteral("EVRAK_NO")).toString().trimmed().isEmpty()
                       && !Yeni_No.at(size_t(m_aile.sayacTuru)).isEmpty() && sayacYazilabilir();

    yanTablolariKaydet();
    kaydet(m_satirlar);
    kaydet(h);
    Frm_DataModule->Tr_Edit->commitRetaining();

    // The counter moves only once the document itself is saved.
    if (sayac) {
        DataSet* t = Frm_DataModule->Tbl_Tanimlar;
        Sayac_Yaz(t, m_aile.sayacKolonu, Yeni_No.at(size_t(m_aile.sayacTuru)));
        Frm_DataModule->Tr_Edit1->commitRetaining();
        t->refresh();
    }

    kaydedildi();
    bitir(QDialog::Accepted);
}

void TBelgePenceresi::bt_iptalClick()
{
    // A view opened inside another document shares Tr_Edit with it; any
    // other window gives back whatever it left in the transaction.
    if (mod() != m_aile.incelemeModu) {
        yanTablolariIptal();
        iptalEt(m_satirlar);
        iptalEt(m_baslik);
        if (Frm_DataModule->Tr_Edit->isActive())
            Frm_DataModule->Tr_Edit->rollbackRetaining();
        DataSet* t = Frm_DataModule->Tbl_Tanimlar;
        iptalEt(t);
        if (Frm_DataModule->Tr_Edit1->isActive())
            Frm_DataModule->Tr_Edit1->rollbackRetaining();
        if (t && t->isActive())
            t->refresh();
    }
    bitir(QDialog::Rejected);
}

bool TBelgePenceresi::mevcutBelgeyiHazirla(const qv::shell::BelgeAilesi& aile, qint64 id, bool incele)
{
    if (!qv::shell::checkRight(incele ? QStringLiteral("INCELE") : QStringLiteral("DEGISTIR")))
        return false;
    DataSet* h = aile.baslik();
    DataSet* l = aile.satirlar();
    TFrm_DataModule::ensureOpen(h);
    TFrm_DataModule::ensureOpen(l);
    if (!h->locate(QStringLiteral("ID"), id)) {
        // Saved by another window since the header was read.
        h->fullRefresh();
        if (!h->locate(QStringLiteral("ID"), id)) {
            qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), QStringLiteral("Bilgi"));
            return false;
        }
    }
    if (incele) {
        h->setCanModify(false);
        l->setCanModify(false);
    } else {
        h->edit();
    }
    if (aile.mod)
        *aile.mod = incele ? 3 : 0;
    return true;
}

void TBelgePenceresi::cariSecimi(QComboBox* kutu)
{
    if (saltOkunur() || Frm_Cari_Sec)
        return;
    if (!Cari_Sec_Ac(this) || Secilen_Cari_Unvan.isEmpty() || Secilen_Cari_Id.isEmpty())
        return;
    const qint64 id = Secilen_Cari_Id.toLongLong();
    if (kutu->findData(id) < 0) {
        // An account created inside the picker.
        Frm_DataModule->Tbl_Cari_Lkp->fullRefresh();
        qv::accounts::fillLookup(kutu, Frm_DataModule->Tbl_Cari_Lkp, QStringLiteral("UNVANI"));
    }
    m_baslik->edit();
    m_baslik->fieldByName(QStringLiteral("CARI_ID")).setValue(id);
    cariSecildi();
}

void TBelgePenceresi::yeniCariKarti(QComboBox* kutu)
{
    if (saltOkunur() || !Cari_Kart_Yeni(this))
        return;
    // Offered in the box, not put into the document.
    Frm_DataModule->Tbl_Cari_Lkp->fullRefresh();
    qv::accounts::fillLookup(kutu, Frm_DataModule->Tbl_Cari_Lkp, QStringLiteral("UNVANI"));
    basligiGoster();
}

void TBelgePenceresi::cariKartiniGoster(const QString& yokMesaji)
{
    const QVariant cari = m_baslik->value(QStringLiteral("CARI_ID"));
    if (cari.isNull() || !cari.isValid()) {
        qv::platform::dialogs().info(yokMesaji, QStringLiteral("Bilgi"));
        return;
    }
    Cari_Kart_Incele(this, cari.toLongLong());
}

void TBelgePenceresi::cariKartinaYaz(const QList<std::pair<QString, QString>>& kolonlar)
{
    const QVariant cari = m_baslik->value(QStringLiteral("CARI_ID"));
    if (saltOkunur() || cari.isNull() || !cari.isValid())
        return;
    DataSet* c = Frm_DataModule->Tbl_CariGuncel;
    c->close();
    c->open();
    if (!c->locate(QStringLiteral("ID"), cari)) {
        c->close();
        return;
    }
    c->edit();
    for (const auto& [baslikKolonu, kartKolonu] : kolonlar)
        c->fieldByName(kartKolonu).setValue(m_baslik->value(baslikKolonu));
    c->post();
    c->transaction()->commitRetaining();
    c->close();
    qv::platform::dialogs().info(QStringLiteral("Cari Kart Bilgileri Güncellendi."), QStringLiteral("Bilgi"));
}

void TBelgePenceresi::FormClose()
{
    const bool goruntu = saltOkunur();
    if (m_kdvOzet)
        m_kdvOzet->close();
    // The document behind a mode 4 view still shows its balance.
    if (m_aile.bakiye && mod() != 4 && Frm_DataModule && Frm_DataModule->Tbl_Bakiye)
        Frm_DataModule->Tbl_Bakiye->close();
    for (DataSet* ds : {m_satirlar, m_baslik}) {
        if (!ds)
            continue;
        iptalEt(ds);
        ds->close();
        if (goruntu)
            ds->setCanModify(true);
    }
    if (m_aile.mod)
        *m_aile.mod = 0;
}

void TBelgePenceresi::bitir(int sonuc)
{
    m_kapaniyor = true;
    kapanisiYap();
    done(sonuc);
}

void TBelgePenceresi::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TBelgePenceresi::reject()
{
    if (m_kapaniyor)
        QDialog::reject();
}
