/*
 * Builds the order window on the common document frame and connects it to the rest of the program.
 * The general tab holds the approval and delivery boxes, the line panel and the totals; the
 * delivery tab shows the lines through TeslimatModeli, whose edits go to the data set first and to
 * satirDegisti after that. A choice in either box goes to basligiKaydet. Saved orders open through
 * Siparis_Duzenle and Siparis_Incele, while registerOrderWindow installs the hooks for new orders
 * and for viewing from other documents.
 */
#include "documents/siparis.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "documents/fatura_aktar.h"
#include "documents/fatura_satir.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "shell/belgeaileleri.h"
#include "shell/datamodule.h"
#include "shell/yenibelge.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

const QString kStatu = QStringLiteral("STATU");

QComboBox* secenekler(QWidget* parent, const char* name, const QStringList& adlar)
{
    QComboBox* k = qv::platform::namedComboBox(parent, name);
    // The stored code is the position plus one, so the second name is saved as 2. Reordering the
    // names or inserting one in the middle would change the meaning of saved orders.
    for (int i = 0; i < adlar.size(); ++i)
        k->addItem(adlar[i], QVariant(qlonglong(i + 1)));
    return k;
}

// The delivery tab's lines: the state by name, lines no longer open in red,
// and every edited cell ends in the line handshake of the window.
class TeslimatModeli : public qv::data::DataSetModel {
public:
    TeslimatModeli(DataSet* ds, TBelgePenceresi* pencere) : DataSetModel(ds, pencere), m_pencere(pencere) {}

    QVariant data(const QModelIndex& index, int role) const override
    {
        // STATU is turned into a name for display only; the edit role still gives the number. A
        // line with 2 reads "Kapandı" in red, one with 1 reads "Bekliyor" in the normal colour,
        // and a null stays blank.
        if (role == Qt::DisplayRole && index.isValid() && columns().at(index.column()).field == kStatu) {
            const QVariant v = DataSetModel::data(index, Qt::EditRole);
            if (v.isNull() || !v.isValid())
                return QString();
            return v.toInt() == 2 ? QStringLiteral("Kapandı") : QStringLiteral("Bekliyor");
        }
        const int fi = dataSet()->fieldIndex(kStatu);
        // The view may ask about rows the data set has not fetched yet, so the row is checked
        // against fetchedCount before its value is read.
        if (role == Qt::ForegroundRole && index.isValid() && fi >= 0 && index.row() < dataSet()->fetchedCount()) {
            const QVariant v = dataSet()->valueAt(index.row(), fi);
            if (!v.isNull() && v.isValid() && v.toInt() != 1)
                return QColor(Qt::red);
        }
        return DataSetModel::data(index, role);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // A refused write returns false before satirDegisti, so the window is told only about
        // changes that reached the data set.
        if (m_pencere->saltOkunur() || !DataSetModel::setData(index, value, role))
            return false;
        m_pencere->satirDegisti();
        return true;
    }

private:
    TBelgePenceresi* m_pencere;
};

} // namespace

TFrm_Siparis::TFrm_Siparis(QWidget* parent)
    : TBelgePenceresi(qv::shell::belgeAilesi(qv::shell::BelgeAilesiTuru::Siparis), parent)
{
    setObjectName(QStringLiteral("Frm_Siparis"));
    setWindowTitle(QStringLiteral("Sipariş İşlemler"));
    // The frame comes before anything is placed on tab_genel or bound through m_binder, and
    // cerceveyiBagla waits until the three tabs are filled.
    cerceveyiKur();
    ed_statu = secenekler(tab_genel, "ed_statu",
                          {QStringLiteral("Bekliyor"), QStringLiteral("Onaylandı"), QStringLiteral("İptal")});
    ed_kapandi = secenekler(tab_genel, "ed_kapandi",
                            {QStringLiteral("Bekliyor"), QStringLiteral("Teslim Edildi"), QStringLiteral("İade Edildi")});
    auto* durum = new QHBoxLayout;
    durum->addWidget(new QLabel(QStringLiteral("Statü :"), tab_genel));
    durum->addWidget(ed_statu);
    durum->addWidget(new QLabel(QStringLiteral("Teslim Durumu :"), tab_genel));
    durum->addWidget(ed_kapandi);
    m_ust->addLayout(durum, 2, 2, 1, 2);
    m_binder->bind(ed_statu, QStringLiteral("STATU"));
    m_binder->bind(ed_kapandi, QStringLiteral("KAPANDI"));

    satirPaneli = new TFaturaSatirlari(this);
    // The invoice's line detail has no counterpart here.
    satirPaneli->bt_duzenle->hide();
    // The order keeps the price levels' captions as designed.
    disconnect(satirPaneli->pm_toplu_fiyat, &QMenu::aboutToShow, satirPaneli, nullptr);
    m_genel->addWidget(satirPaneli, 1);
    auto* toplamlar = new QFormLayout;
    toplamlariEkle(toplamlar, tab_genel, QString(), true);
    auto* alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addLayout(toplamlar);
    m_genel->addLayout(alt);

    detaySekmesiniKur(true, false);
    teslimatSekmesiniKur();
    sekmeler->addTab(tab_genel, QStringLiteral("&Genel Bilgiler"));
    sekmeler->addTab(tab_detay, QStringLiteral("&Detay Bilgiler"));
    sekmeler->addTab(tab_teslimat, QStringLiteral("&Teslimat Bilgileri"));

    cerceveyiBagla();
    // The activated signal comes only from a choice by the user, so filling the boxes from the
    // record does not trigger a save.
    connect(ed_statu, &QComboBox::activated, this, [this] { basligiKaydet(); });
    connect(ed_kapandi, &QComboBox::activated, this, [this] { basligiKaydet(); });
    tuslariBagla(satirPaneli->bt_ekle, satirPaneli->bt_sil, bt_yazdir);
}

TFrm_Siparis::~TFrm_Siparis()
{
    // Called here and not left to the base destructor, because virtual calls still reach this
    // class's overrides only while this destructor runs.
    kapanisiBitir();
}

void TFrm_Siparis::teslimatSekmesiniKur()
{
    tab_teslimat = new QWidget(this);
    tab_teslimat->setObjectName(QStringLiteral("tab_teslimat"));
    auto* lay = new QVBoxLayout(tab_teslimat);
    grid_teslimat = new QTableView(tab_teslimat);
    grid_teslimat->setObjectName(QStringLiteral("grid_teslimat"));
    auto* model = new TeslimatModeli(satirlar(), this);
    const auto* miktar = Frm_DataModule->miktar_ondalik_format;
    model->setColumns({{QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
                       {QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), miktar},
                       {QStringLiteral("BIRIM"), QStringLiteral("Birim")},
                       {kStatu, QStringLiteral("Statü"), nullptr, true},
                       {QStringLiteral("TESLIM_TARIHI"), QStringLiteral("Teslim Tarihi"), nullptr, true},
                       {QStringLiteral("TESLIM_MIKTARI"), QStringLiteral("Teslim Miktarı"), miktar},
                       {QStringLiteral("BEKLEYEN_MIKTAR"), QStringLiteral("Bekleyen Miktar"), miktar}});
    grid_teslimat->setModel(model);
    grid_teslimat->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_teslimat->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_teslimat->verticalHeader()->hide();
    grid_teslimat->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // setModel gives the view a new selection model, so the binding has to follow it.
    model->bindSelection(grid_teslimat->selectionModel());
    lay->addWidget(grid_teslimat);
}

void TFrm_Siparis::satirlarYenilendi()
{
    satirPaneli->satirlariYenile();
}

bool TFrm_Siparis::satirSilinebilir()
{
    // Only state 2 blocks deletion; a line with no state yet reads as 0 and can be deleted.
    if (satirlar()->value(kStatu).toInt() != 2)
        return true;
    qv::platform::dialogs().info(QStringLiteral("İşlem gören kayıt silinemez !"), QStringLiteral("Bilgi"));
    return false;
}

bool TFrm_Siparis::cariBaslikKilidi()
{
    // As the database keeps it now, not as the header was last read.
    const QVariant id = baslik()->value(QStringLiteral("ID"));
    // Reading inside Tr_Edit includes what this window has written but not yet committed. A null
    // result converts to 0, which leaves the account unlocked.
    return qv::data::selectValue(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit,
                                 QStringLiteral("select statu_satir from siparis where id = ?"), {id})
               .toInt()
           == 2;
}

void TFrm_Siparis::FormShow()
{
    // The flag covers both the frame and the line panel while they load, and is cleared before the
    // last dates and the balance are fetched.
    m_yukleniyor = true;
    cerceveyiGoster(tipi() == 100 ? QStringLiteral("ALINAN SİPARİŞ (SATIŞ SİPARİŞLERİ)")
                                  : QStringLiteral("VERİLEN SİPARİŞ (SATINALMA SİPARİŞLERİ)"));
    // Viewing also has to shut the controls this class added itself. The grid stops opening
    // editors, and TeslimatModeli refuses writes as a second barrier.
    if (saltOkunur()) {
        ed_statu->setEnabled(false);
        ed_kapandi->setEnabled(false);
        grid_teslimat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    satirPaneli->FormShow();
    m_yukleniyor = false;
    sonTarihleriAl();
    bakiyeyiGoster();
}

void TFrm_Siparis::FormClose()
{
    // The line panel closes first, while the frame it belongs to is still open.
    satirPaneli->FormClose();
    TBelgePenceresi::FormClose();
}

bool Siparis_Duzenle(QWidget* parent, qint64 id)
{
    return belgeyiAc(qv::shell::BelgeAilesiTuru::Siparis, Frm_Siparis, parent, id, false);
}

bool Siparis_Incele(QWidget* parent, qint64 id)
{
    return belgeyiAc(qv::shell::BelgeAilesiTuru::Siparis, Frm_Siparis, parent, id, true);
}

void registerOrderWindow()
{
    // The lambdas capture nothing and read Frm_Siparis when called, since the window comes and
    // goes after this registration.
    qv::shell::setDocumentWindow(QStringLiteral("Siparis"),
                                 {[] { return Frm_Siparis != nullptr; },
                                  [] { belgePenceresiniGoster(Frm_Siparis, QApplication::activeWindow()); }});
    // The documents that deliver orders show the order read-only inside
    // their own transaction.
    Siparis_Incele_Ac = [](QWidget* parent) { belgePenceresiniGoster(Frm_Siparis, parent); };
}
