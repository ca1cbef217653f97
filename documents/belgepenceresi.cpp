#include "documents/belgepenceresi.h"

#include "accounts/accountsui.h"
#include "accounts/cari_kart.h"
#include "accounts/cari_sec.h"
#include "data/binder.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/keys.h"
#include "platform/widgets.h"
#include "shell/belgeaileleri.h"
#include "shell/datamodule.h"
#include "shell/numbering.h"
#include "shell/rights.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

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

    // Connected before the editors' binder: the dates a re-read shows are
    // known before the editors show them, so showing them is no change.
    if (m_baslik) {
        for (auto sinyal : {&DataSet::currentChanged, &DataSet::resetDone, &DataSet::afterCancel})
            connect(m_baslik, sinyal, this, &TBelgePenceresi::sonTarihleriAl);
        // A row re-read after a post; a value an editor is writing is the
        // change itself and must not count as already shown.
        connect(m_baslik, &DataSet::rowChanged, this, [this] {
            if (!m_baslik->isEditing())
                sonTarihleriAl();
        });
    }
    m_binder = new qv::data::Binder(m_baslik, this);
}

TBelgePenceresi::~TBelgePenceresi()
{
    // A window destroyed without passing through "Kaydet" or "İptal" still
    // gives back what its opener changed.
    kapanisiBitir();
    if (m_baslik)
        disconnect(m_baslik, nullptr, this, nullptr);
}

void TBelgePenceresi::sonTarihleriAl()
{
    DataSet* h = m_baslik;
    if (!h->isActive() || h->recNo() < 0) {
        for (QVariant& v : m_son)
            v = QVariant();
        return;
    }
    for (auto it = m_son.begin(); it != m_son.end(); ++it)
        it.value() = h->value(it.key());
}

void TBelgePenceresi::metinDegisince(QLineEdit* e, std::function<void()> f)
{
    // The binder, connected first, has stored the text by the time the
    // editor is left.
    auto degisti = std::make_shared<bool>(false);
    connect(e, &QLineEdit::textEdited, this, [degisti] { *degisti = true; });
    connect(e, &QLineEdit::editingFinished, this, [this, degisti, f = std::move(f)] {
        if (!*degisti || m_yukleniyor)
            return;
        *degisti = false;
        f();
    });
}

void TBelgePenceresi::tarihDegisince(QDateEdit* e, const QString& kolon, std::function<void()> f)
{
    m_son.insert(kolon, QVariant());
    connect(e, &QDateEdit::dateChanged, this, [this, kolon, f = std::move(f)] {
        if (m_yukleniyor)
            return;
        const QVariant v = m_baslik->value(kolon);
        QVariant& son = m_son[kolon];
        if (v == son)
            return;
        son = v;
        f();
    });
}

void TBelgePenceresi::ayrilincaKaydet(QPlainTextEdit* e)
{
    connect(e, &QPlainTextEdit::textChanged, this, [this, e] {
        if (!m_yukleniyor && e->hasFocus())
            m_degisenler.insert(e);
    });
    e->installEventFilter(this);
}

void TBelgePenceresi::odaktaKaydet(QWidget* e)
{
    m_odakKaydi.insert(e);
    e->installEventFilter(this);
}

bool TBelgePenceresi::eventFilter(QObject* watched, QEvent* event)
{
    const bool giris = event->type() == QEvent::FocusIn;
    const bool cikis = event->type() == QEvent::FocusOut;
    if (m_odakKaydi.contains(watched) && (giris || cikis)) {
        m_binder->flush();
        basligiKaydet();
    } else if (cikis && m_degisenler.remove(watched)) {
        m_binder->flush();
        basligiKaydet();
    }
    return qv::ui::Pencere<QDialog>::eventFilter(watched, event);
}

void TBelgePenceresi::cariKutusunuDoldur(QComboBox* kutu, bool yeniden)
{
    DataSet* cariler = Frm_DataModule->Tbl_Cari_Lkp;
    if (yeniden && cariler->isActive()) {
        cariler->fullRefresh();
    } else {
        cariler->close();
        cariler->open();
    }
    qv::accounts::fillLookup(kutu, cariler, QStringLiteral("UNVANI"));
}

bool TBelgePenceresi::cariyiSec(QComboBox* kutu)
{
    if (saltOkunur() || Frm_Cari_Sec)
        return false;
    if (!Cari_Sec_Ac(this) || Secilen_Cari_Id.isEmpty())
        return false;
    const qint64 id = Secilen_Cari_Id.toLongLong();
    // An account created inside the picker.
    if (kutu->findData(id) < 0)
        cariKutusunuDoldur(kutu, true);
    m_baslik->edit();
    m_baslik->fieldByName(QStringLiteral("CARI_ID")).setValue(id);
    return true;
}

void TBelgePenceresi::yeniCariEkle(QComboBox* kutu)
{
    if (saltOkunur())
        return;
    // The new account is not put into the document, only offered in the box.
    if (Cari_Kart_Yeni(this)) {
        cariKutusunuDoldur(kutu, true);
        m_binder->load();
    }
}

void TBelgePenceresi::cariKartiniGoster()
{
    const QVariant cari = m_baslik->value(QStringLiteral("CARI_ID"));
    if (cari.isNull() || !cari.isValid()) {
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), QStringLiteral("Bilgi"));
        return;
    }
    Cari_Kart_Incele(this, cari.toLongLong());
}

void TBelgePenceresi::bakiyeyiYaz(QLabel* borc, QLabel* alacak, QLabel* bakiye, QLabel* yazi)
{
    DataSet* b = Frm_DataModule->Tbl_Bakiye;
    const bool var = b->isActive() && !b->isEmpty();
    const auto* para = Frm_DataModule->para_ondalik_format;
    auto yaz = [&](QLabel* l, const char* kolon) {
        const auto n = b->fieldByName(QString::fromLatin1(kolon)).asNumeric();
        l->setText(var ? para->format(n.units(), n.scale()) : QString());
    };
    yaz(borc, "BORC");
    yaz(alacak, "ALACAK");
    yaz(bakiye, "BAKIYE");
    yazi->setText(var ? b->value(QStringLiteral("BAKIYE_TXT")).toString() : QString());
}

QTableView* TBelgePenceresi::kdvOzetiGridi(QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("grid_kdv"));
    auto* model = new qv::data::DataSetModel(m_kdvOzet, grid);
    static qv::platform::DisplayFormat oranlar;
    oranlar.setFormats(2, QStringLiteral("0.##"), QStringLiteral("0.##"));
    const auto* para = Frm_DataModule->para_ondalik_format;
    model->setColumns({{QStringLiteral("KDV_ORANI"), QStringLiteral("Kdv"), &oranlar},
                       {QStringLiteral("MATRAH"), QStringLiteral("Matrah"), para},
                       {QStringLiteral("KDVTUTAR"), QStringLiteral("Kdv Tutarı"), para}});
    grid->setModel(model);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

QLineEdit* TBelgePenceresi::toplamEditoru(QWidget* parent, const QString& ad, const QString& kolon)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(ad);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    m_binder->bind(e, kolon, Frm_DataModule->para_ondalik_format);
    return e;
}

void TBelgePenceresi::isleDegisti(bool cari)
{
    if (saltOkunur())
        return;
    DataSet* h = m_baslik;
    if (cari) {
        basligiKaydet();
        bakiyeyiAc();
        return;
    }
    DataSet* l = m_satirlar;
    if (!satirVar(l))
        return;
    basligiKaydet();
    // Lines from waybills keep theirs: the waybill moved the stock.
    const QString irsaliye = QStringLiteral("IRSALIYE_ID");
    const bool irsaliyeli = l->fieldIndex(irsaliye) >= 0 && m_aile.baslikAnahtari != irsaliye;
    const QVariant deger = h->value(QStringLiteral("STOK_ISLE"));
    for (l->first(); !l->eof(); l->next()) {
        if (irsaliyeli && !l->fieldByName(irsaliye).isNull())
            continue;
        l->edit();
        l->fieldByName(QStringLiteral("STOK_ISLE")).setValue(deger);
        l->post();
    }
}

void TBelgePenceresi::kasaGorunumu()
{
    if (m_kasaKutusu)
        m_kasaKutusu->setVisible(m_baslik->value(m_kapaliKolonu).toString() == QStringLiteral("True"));
}

void TBelgePenceresi::kapaliDegisti()
{
    if (saltOkunur())
        return;
    DataSet* h = m_baslik;
    basligiKaydet();
    h->refresh();
    // Left empty, never 0: a cash box that is no row.
    if (h->value(m_kapaliKolonu).toString() != QStringLiteral("True")
        && !h->fieldByName(QStringLiteral("KASA_ID")).isNull()) {
        h->edit();
        h->fieldByName(QStringLiteral("KASA_ID")).setValue(QVariant());
        h->post();
    }
    h->edit();
    m_binder->load();
    kasaGorunumu();
}

void TBelgePenceresi::kasaDegisti()
{
    if (saltOkunur())
        return;
    DataSet* h = m_baslik;
    basligiKaydet();
    h->refresh();
    h->edit();
    bakiyeyiAc();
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
    // A view shares Tr_Edit with whatever document is open behind it.
    if (!saltOkunur()) {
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

bool Belge_Ac(const qv::shell::BelgeAilesi& aile, qint64 id, bool incele, bool acik,
              const std::function<void()>& goster)
{
    if (!qv::shell::checkRight(incele ? QStringLiteral("INCELE") : QStringLiteral("DEGISTIR")))
        return false;
    if (acik)
        return false;
    DataSet* h = aile.baslik();
    DataSet* l = aile.satirlar();
    TFrm_DataModule::ensureOpen(h);
    TFrm_DataModule::ensureOpen(l);
    if (!h->locate(QStringLiteral("ID"), id)) {
        h->fullRefresh();
        if (!h->locate(QStringLiteral("ID"), id)) {
            qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), QStringLiteral("Bilgi"));
            return false;
        }
    }
    if (incele) {
        h->setCanModify(false);
        l->setCanModify(false);
        *aile.mod = 3;
    } else {
        *aile.mod = 0;
        h->edit();
    }
    goster();
    return true;
}
