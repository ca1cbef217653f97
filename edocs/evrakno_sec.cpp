/*
 * Proposes the next number for an invoice or waybill and writes the accepted one into the open
 * document row. The caller puts the kind in the global EvrakNo_Turu and calls EvrakNo_Ver_Goster,
 * which runs FormShow before anything is visible, so a missing proposal keeps the dialog closed.
 * The kind returns to 0 on each way out. For kinds 1 to 4 the result goes back through the globals
 * EvrakNo_Verildi and Verilen_EvrakNo_Turu.
 */
#include "edocs/evrakno_sec.h"

#include "data/dataset.h"
#include "data/statement.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/numbering.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <stdexcept>

using qv::data::DataSet;

namespace {

// The service's document kind and the settings column of the series.
struct Seri {
    int appType;
    const char* kolon;
};

// Kinds 2 and 3 share service type 3 and differ only in their series column. A null column means
// that the kind has no series, and FormShow then proposes nothing.
Seri seriOf(int tur)
{
    switch (tur) {
    case 1: return {1, "EFATURA_NO"};
    case 2: return {3, "EARSIV_NO"};
    case 3: return {3, "EARSIV_INTERNET_NO"};
    case 5: return {5, "EIRSALIYE_NO"};
    default: return {0, nullptr};
    }
}

} // namespace

TFrm_EvrakNo_Sec::TFrm_EvrakNo_Sec(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_EvrakNo_Sec"));
    setWindowTitle(QStringLiteral("Evrak No Ver"));

    grup = new QGroupBox(QStringLiteral("Fatura Evrak No"), this);
    ed_evrakno = qv::platform::namedLineEdit(grup, "ed_evrakno");
    lbl_son = new QLabel(QStringLiteral("Son Belge Numarası: ( Örn : ABC2020000000000 )"), grup);
    lbl_son->setObjectName(QStringLiteral("lbl_son"));
    auto* g = new QVBoxLayout(grup);
    auto* satir = new QHBoxLayout;
    satir->addWidget(new QLabel(QStringLiteral("Evrak No :"), grup));
    satir->addWidget(ed_evrakno, 1);
    g->addLayout(satir);
    g->addWidget(lbl_son);

    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("&Kapat"));
    bt_ver = qv::platform::namedButton(this, "bt_ver", QStringLiteral("Evrak Numarası Ver"));
    QFont kalin = bt_ver->font();
    kalin.setBold(true);
    bt_ver->setFont(kalin);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(bt_kapat);
    dugmeler->addWidget(bt_ver);
    auto* kok = new QVBoxLayout(this);
    kok->addWidget(grup);
    kok->addLayout(dugmeler);

    connect(bt_ver, &QPushButton::clicked, this, &TFrm_EvrakNo_Sec::bt_verClick);
    connect(bt_kapat, &QPushButton::clicked, this, &TFrm_EvrakNo_Sec::bt_kapatClick);
}

TFrm_EvrakNo_Sec::~TFrm_EvrakNo_Sec() = default;

void TFrm_EvrakNo_Sec::FormShow()
{
    // Kind 4 takes its number from the data module, so it works without the integrator.
    if (EvrakNo_Turu == 4) {
        No_Turu = 1;
        ed_evrakno->setText(Frm_DataModule->Fis_No());
        return;
    }
    const Seri seri = seriOf(EvrakNo_Turu);
    if (!seri.kolon)
        return;
    // The hook may be unset; testing it here avoids calling an empty function. The exception
    // passes through EvrakNo_Ver_Goster to the opener.
    if (!EvrakNo_Son_Numara)
        throw std::runtime_error("E-belge servisine bağlanılamadı: entegratör ayarları bu sürümde yok.");
    DataSet* tanim = Frm_DataModule->Tbl_EfTanim;
    TFrm_DataModule::ensureOpen(tanim);
    // Without a settings row the service is asked with an empty series.
    const QString seriMetni = tanim->isEmpty() ? QString() : tanim->value(QString::fromLatin1(seri.kolon)).toString();
    const SonBelgeNo son = EvrakNo_Son_Numara(seri.appType, seriMetni);
    // Without the integrator's last number any proposal would be a guess,
    // and an empty one would send the document without a number.
    if (!son.hata.isEmpty()) {
        // Stored, not thrown: EvrakNo_Ver_Goster shows it as a warning and returns normally.
        m_oneriYok = son.hata;
        return;
    }
    ed_evrakno->setText(Sonraki_No(son.no));
    lbl_son->setText(QStringLiteral("Son Belge Numarası:") + son.no);
}

void TFrm_EvrakNo_Sec::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ed_evrakno->setFocus();
}

void TFrm_EvrakNo_Sec::bt_verClick()
{
    // Trimming serves only this test, so a number of blanks alone is refused.
    if (ed_evrakno->text().trimmed().isEmpty()) {
        qv::platform::dialogs().warning(QStringLiteral("Evrak numarası boş olamaz."), windowTitle());
        ed_evrakno->setFocus();
        return;
    }
    // Copied first, because accept() ends in done(), which clears the global.
    const int tur = EvrakNo_Turu;
    DataSet* belge = nullptr;
    if (tur >= 1 && tur <= 4)
        belge = Frm_DataModule->Tbl_Fatura;
    else if (tur == 5)
        belge = Frm_DataModule->Tbl_Irsaliye;
    if (belge && belge->isActive() && belge->recNo() >= 0) {
        // Written as typed, inside the document's own transaction: the
        // document's save keeps it, its cancel takes it back.
        belge->edit();
        belge->fieldByName(QStringLiteral("EVRAK_NO")).setValue(ed_evrakno->text());
        belge->post();
        // Posting leaves edit mode, so the row is reopened for the opener to go on editing.
        belge->edit();
        // Kind 5 writes its number to the waybill but leaves both result globals untouched.
        if (tur <= 4) {
            Verilen_EvrakNo_Turu = tur;
            EvrakNo_Verildi = 1;
        }
    }
    accept();
}

void TFrm_EvrakNo_Sec::bt_kapatClick()
{
    EvrakNo_Verildi = 0;
    reject();
}

void TFrm_EvrakNo_Sec::done(int result)
{
    // Accepting and rejecting both end here, so the kind is cleared however the dialog closes.
    EvrakNo_Turu = 0;
    QDialog::done(result);
}

void EvrakNo_Ver_Goster(QWidget* parent)
{
    TFrm_EvrakNo_Sec dialog(parent);
    try {
        // The proposal is read before the dialog shows: a failing service
        // call ends the opener's operation with nothing written.
        dialog.FormShow();
    } catch (...) {
        // done() does not run for a dialog that was never shown, so the kind is cleared by hand
        // before rethrowing.
        EvrakNo_Turu = 0;
        throw;
    }
    if (!dialog.oneriYok().isEmpty()) {
        EvrakNo_Turu = 0;
        EvrakNo_Verildi = 0;
        qv::platform::dialogs().warning(dialog.oneriYok(), dialog.windowTitle());
        return;
    }
    qv::platform::runModal(dialog);
    EvrakNo_Turu = 0;
}
