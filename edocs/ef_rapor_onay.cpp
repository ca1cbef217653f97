/*
 * Sends the user's answer about one e-invoice list row to the integrator: in mode 1 it cancels an
 * e-archive invoice, in mode 2 it accepts or rejects an incoming one. Onay_Turu holds the mode and
 * has to be set before "Gönder" is pressed. The click handler copies the document's identity from
 * the list's current row, gonder() makes the service call and shows its outcome, and then the list
 * is refreshed and the window closes. Only a successful cancellation goes on to the program's own
 * invoice.
 */
#include "edocs/ef_rapor_onay.h"

#include "data/dataset.h"
#include "edocs/ef_tanim.h"
#include "edocs/efatura_liste.h"
#include "edocs/entegrator.h"
#include "edocs/sozlesmeler.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qv::edocs::Sozlesme;

TFrm_ef_rapor_onay::TFrm_ef_rapor_onay(TEBelge_Liste* liste)
    : DialogPencere(liste)
    , m_liste(liste)
{
    setObjectName(QStringLiteral("Frm_ef_rapor_onay"));
    setWindowTitle(QStringLiteral("Fatura Durum Güncelleme"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cb_cevap = qv::platform::namedComboBox(this, "cb_cevap");
    // The caption is for the user, the item data goes out as ResponseCode: "FATURA KABUL" sends
    // KABUL. Rejection is added first, so it is the current item until another is chosen.
    cb_cevap->addItem(QStringLiteral("FATURA RED"), QStringLiteral("RED"));
    cb_cevap->addItem(QStringLiteral("FATURA KABUL"), QStringLiteral("KABUL"));
    lbl_not = new QLabel(QStringLiteral("İptal Sebebi :"), this);
    lbl_not->setObjectName(QStringLiteral("lbl_not"));
    ed_aciklama = qv::platform::namedLineEdit(this, "ed_aciklama");
    ed_aciklama->setPlaceholderText(QStringLiteral("Açıklama ekleyebilirsiniz."));
    bt_gonder = qv::platform::namedButton(this, "bt_gonder", QStringLiteral("Gönder >>"));
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("Kapat"));

    auto* duzen = new QVBoxLayout(this);
    duzen->addWidget(Label1);
    duzen->addWidget(Label2);
    duzen->addWidget(cb_cevap);
    auto* not_ = new QHBoxLayout;
    not_->addWidget(lbl_not);
    not_->addWidget(ed_aciklama, 1);
    duzen->addLayout(not_);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(bt_gonder);
    dugmeler->addWidget(bt_kapat);
    duzen->addLayout(dugmeler);

    connect(bt_gonder, &QPushButton::clicked, this, &TFrm_ef_rapor_onay::bt_gonderClick);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::reject);
    // Here F2 closes and F3 sends, unlike the document windows.
    auto* tuslar = new qv::platform::WindowKeys(this);
    tuslar->bind(QKeyCombination(Qt::Key_F2), bt_kapat);
    tuslar->bind(QKeyCombination(Qt::Key_F3), bt_gonder);
}

TFrm_ef_rapor_onay::~TFrm_ef_rapor_onay()
{
    // The mode is global and outlives the window, so it goes back to 0 here; gonder() makes no
    // call in that state.
    Onay_Turu = 0;
}

void TFrm_ef_rapor_onay::bt_gonderClick()
{
    // Identity and text are copied before the call, because Kayit_Listele() refreshes the list
    // these values come from.
    qv::data::DataSet* satir = m_liste->Tbl_EFRapor;
    const QString uuid = satir->fieldByName(QStringLiteral("UUID")).asString();
    const QString belgeNo = satir->fieldByName(QStringLiteral("DOCUMENTID")).asString();
    const QString metin = ed_aciklama->text();
    try {
        // A refusal by the integrator is no exception: gonder() shows it and returns, so the list
        // is still refreshed and the window still closes with accept().
        gonder(uuid, belgeNo, metin);
        m_liste->Kayit_Listele();
    } catch (...) {
        // A fault or an answer that could not be read: nothing was recorded
        // here, and the window does not stay behind the message that follows.
        reject();
        throw;
    }
    accept();
}

void TFrm_ef_rapor_onay::gonder(const QString& uuid, const QString& belgeNo, const QString& metin)
{
    qv::data::DataSet* satir = m_liste->Tbl_EFRapor;
    if (Onay_Turu == 1) {
        const std::unique_ptr<Sozlesme> cevap = Servis_Baglan()->CancelEArsivInvoice(uuid, metin);
        if (cevap->mantiksal("IsSucceeded")) {
            qv::platform::dialogs().info(QStringLiteral("İptal gönderim başarılı şeklide gerçekleşti. "),
                                         QStringLiteral("Bilgi"));
            // Cancelled at the integrator: the program's own invoice follows.
            Yerel_Iptal_Mesaji(Yerel_Iptal(uuid, belgeNo, metin));
        } else {
            // The local invoice stays untouched when the integrator refuses the cancellation.
            Entegrator_Reddi(*cevap);
        }
    } else if (Onay_Turu == 2) {
        auto yanit = std::make_unique<Sozlesme>(qv::edocs::tur::SendApplicationResponse());
        yanit->set("AppType", 1)
            .set("ResponseCode", cb_cevap->currentData().toString())
            .set("ResponseDescription", metin);
        yanit->ekle("Documents")
            .set("DocumentDate", satir->fieldByName(QStringLiteral("ISSUEDATE")).asDateTime())
            // The answer names the document by its UUID in both fields.
            .set("DocumentId", uuid)
            .set("DocumentUUID", uuid);
        // The request is handed over with std::move, so `yanit` must not be used after this call.
        const std::unique_ptr<Sozlesme> cevap = Servis_Baglan()->SendApplicationResponse(std::move(yanit));
        if (cevap->mantiksal("IsSucceeded"))
            qv::platform::dialogs().info(cevap->metin("Message_"), QStringLiteral("Bilgi"));
        else
            Entegrator_Reddi(*cevap);
    }
}
