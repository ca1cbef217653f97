/*
 * Lists the payrolls one card has passed through, as the procedure SP_CS returns them, with an
 * export button. The constructor sets up columns, source, condition and order and then runs the
 * query, so Cs_Tarihce_Ac() can ask for rows before showing anything. A card without history gets
 * a message instead of an empty window.
 */
#include "accounts/cs_tarihce.h"

#include "accounts/cs_bordro.h"
#include "accounts/cs_kart.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

// The base is built first and takes the new DataSet, so liste() can already hand it back for
// Tbl_Cs_Tarihce.
TFrm_Cs_Tarihce::TFrm_Cs_Tarihce(QWidget* parent, qint64 kart)
    : ListeDiyalogu(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                    {QString(), 0, QStringLiteral("Çek-Senet Tarihçe"), {}, QStringLiteral("BORDRO_ID"), false})
    , Tbl_Cs_Tarihce(liste())
    , m_kart(kart)
    , m_tek(Frm_Cs_Tarihce, this)
{
    setObjectName(QStringLiteral("Frm_Cs_Tarihce"));
    setWindowTitle(QStringLiteral("Çek/Senet Tarihçe"));
    setAttribute(Qt::WA_DeleteOnClose);
    listeyiAdlandir(QStringLiteral("Tbl_Cs_Tarihce"));

    auto* model = new qv::ui::KodluModel(Tbl_Cs_Tarihce, this);
    model->setColumns({
        {QStringLiteral("DURUM"), QStringLiteral("Durum")},
        {QStringLiteral("BORDRO_NO"), QStringLiteral("Evrak No")},
        {QStringLiteral("BORDRO_TARIHI"), QStringLiteral("Tarih")},
        {QStringLiteral("BORDRO_TUR"), QStringLiteral("Bordro Türü")},
        {QStringLiteral("CIKISTARIHI"), QStringLiteral("Çıkış Tarihi")},
        {QStringLiteral("CIKISYERI"), QStringLiteral("Çıkış Yeri")},
    });
    // Codes become captions for display; the dataset keeps the numbers.
    model->metin(QStringLiteral("DURUM"), [](int, const QVariant& v) { return qv::accounts::csDurumAdi(v.toInt()); });
    model->metin(QStringLiteral("BORDRO_TUR"), [](int, const QVariant& v) {
        const auto* t = qv::accounts::csBordroTuru(v.toInt());
        // A payroll kind that is not in the list shows its bare code.
        return t ? QString::fromUtf8(t->baslik) : v.toString();
    });
    setModel(model);
    // The card is handed to the procedure, which finds its lines by key; a
    // condition on its output alone would run it over every card.
    degerliKaynak([this] { return std::pair{QStringLiteral("from SP_CS(?)"), QVariantList{m_kart}}; });
    // The same key also filters the procedure's output, beside being its argument.
    kriter([this](qv::data::Criteria& c) { c.equals(QStringLiteral("CS_KART_ID"), m_kart); });
    setSorgu(QStringLiteral("*"), QStringLiteral("from SP_CS(?)"), [] { return QStringLiteral(" ORDER BY BORDRO_ID"); });

    cxButton26 = qv::platform::namedButton(this, "cxButton26", QStringLiteral("Excel'e &Aktar >>"));
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("&KAPAT"));
    connect(cxButton26, &QPushButton::clicked, this, [this] { Excel_Aktar(); });
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::reject);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(cxButton26);
    dugmeler->addStretch();
    dugmeler->addWidget(bt_kapat);
    auto* duzen = new QVBoxLayout(this);
    duzen->addWidget(cxGrid1, 1);
    duzen->addLayout(dugmeler);
    resize(760, 360);
    // Must stay last, since the query needs the source, condition and order set above.
    Sorgula();
}

TFrm_Cs_Tarihce::~TFrm_Cs_Tarihce() = default;

// Does nothing while a history window is open. A key of 0 or less names no stored card and gets
// the same message as a card without rows, but without a query.
void Cs_Tarihce_Ac(QWidget* parent, qint64 kart)
{
    auto yok = [] { qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), QStringLiteral("Bilgi")); };
    if (Frm_Cs_Tarihce)
        return;
    if (kart <= 0) {
        yok();
        return;
    }
    auto* w = new TFrm_Cs_Tarihce(parent, kart);
    if (!w->hasRows()) {
        // Deleted by hand because the window was never shown, so the delete on close does not come
        // into play.
        delete w;
        yok();
        return;
    }
    qv::platform::runModal(*w);
}
