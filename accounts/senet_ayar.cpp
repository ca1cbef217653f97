/*
 * Builds and runs the window that edits the single row of Tbl_Senet_Ayar. The constructor ties the
 * wording editors to columns through a Binder, FormShow opens the data set and fills the editors,
 * and the two buttons finish with a commit or a rollback. The logo takes its own path: it is
 * written to its field when it changes and loaded by hand when the window is shown. The data set
 * is reached through Frm_DataModule and not owned here, so both buttons end its edit and reread it
 * before closing the window.
 */
#include "accounts/senet_ayar.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "ui/resimedit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qv::data::DataSet;

TFrm_Senet_Ayar::TFrm_Senet_Ayar(QWidget* parent)
    : ButonlaKapanan(parent)
    , m_tek(Frm_Senet_Ayar, this)
{
    setObjectName(QStringLiteral("Frm_Senet_Ayar"));
    setWindowTitle(QStringLiteral("Senet Ayarları"));
    // Qt deletes the window once it has closed, so Senet_Ayar_Ac can create it with new and keep
    // no pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    DataSet* ds = Frm_DataModule->Tbl_Senet_Ayar;
    m_binder = new qv::data::Binder(ds, this);

    // The blank note: its fixed words with the editors of the row in place.
    auto* senet = new QFrame(this);
    senet->setObjectName(QStringLiteral("pnl_senet"));
    senet->setFrameShape(QFrame::Box);
    // Makes a combo box inside the frame, fills it in the order given and binds it to the column
    // its name carries.
    auto secim = [this, senet](const char* ad, std::initializer_list<const char*> secenekler) {
        QComboBox* c = qv::platform::namedComboBox(senet, ad);
        for (const char* s : secenekler)
            c->addItem(QString::fromUtf8(s));
        // Skips the three characters "DB_", so "DB_BEDEL" binds to column BEDEL. Renaming an
        // editor therefore changes its column, and a name must keep a prefix of exactly that
        // length.
        m_binder->bind(c, QString::fromLatin1(ad + 3));
        return c;
    };
    auto metin = [this, senet](const char* ad) {
        QLineEdit* e = qv::platform::namedLineEdit(senet, ad);
        m_binder->bind(e, QString::fromLatin1(ad + 3));
        return e;
    };
    // The choices here are word endings that complete the label beside the box: "in" gives
    // "senedimin", "izin" gives "senedimizin". DB_BEDEL below holds whole words instead.
    DB_SENEDIM = secim("DB_SENEDIM", {"in", "izin"});
    DB_FIRMA = metin("DB_FIRMA");
    DB_EMRUHAVALE = secim("DB_EMRUHAVALE", {"m", "miz", "sine"});
    DB_ODEYECEGIM = secim("DB_ODEYECEGIM", {"m", "miz", "z"});
    DB_BEDEL = secim("DB_BEDEL", {"nakden", "malen"});
    DB_MAHKEME = metin("DB_MAHKEME");
    DB_KABUL = secim("DB_KABUL", {"m", "z"});
    DB_LOGO = new ResimEdit(senet);
    DB_LOGO->setObjectName(QStringLiteral("DB_LOGO"));
    DB_LOGO->setToolTip(QStringLiteral("Logo Ekle"));
    DB_LOGO->setText(QStringLiteral("Logo Ekle"));
    // The logo is not bound, so the row is put into edit mode here before its field is set. Empty
    // bytes are stored as null, which makes a removed logo the same as none.
    connect(DB_LOGO, &ResimEdit::resimDegisti, this, [ds](const QByteArray& bytes) {
        if (!ds->isEditing())
            ds->edit();
        ds->fieldByName(QStringLiteral("LOGO")).setValue(bytes.isEmpty() ? QVariant() : QVariant(bytes));
    });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("İş bu emre muharrer senedim(...) :"), DB_SENEDIM);
    form->addRow(QStringLiteral("Firma :"), DB_FIRMA);
    form->addRow(QStringLiteral("veya emrühavalesine(...) :"), DB_EMRUHAVALE);
    form->addRow(QStringLiteral("ödeyeceğim(...) :"), DB_ODEYECEGIM);
    form->addRow(QStringLiteral("Bedeli :"), DB_BEDEL);
    form->addRow(QStringLiteral("İhtilaf vukuunda mahkemeleri :"), DB_MAHKEME);
    form->addRow(QStringLiteral("selahiyetini kabul ederi(...) :"), DB_KABUL);
    auto* senetDuzen = new QHBoxLayout(senet);
    senetDuzen->addWidget(DB_LOGO);
    senetDuzen->addLayout(form, 1);

    auto* yardim = new QLabel(QStringLiteral("Senet Ayarları Bölümü:\nBu bölümde senette basılacak olan sabit\n"
                                             "alanların tanımlarının yapıldığı bölümdür.\n"
                                             "Bu ayarlar senet basılırken  kullanılacaktır."),
                              this);
    auto* logoYardim = new QLabel(QStringLiteral("Logo eklemek için fare ile sağ tıklayıp yükle \nbutonuna tıklayınız.\n"
                                                 "Logo Ölçüleri  :\nYükseklik : 12.35 cm\nGenişlik : 2.80 cm"),
                                  this);
    auto* kayitYardim =
        new QLabel(QStringLiteral("Ayarları kaydetmek için :\n\"Kaydet\" butonuna tıklayınız."), this);

    QLayout* dugmeler = kaydetIptal(bt_kaydet, bt_iptal, [this] { bt_kaydetClick(); }, [this] { bt_iptalClick(); });
    auto* yan = new QVBoxLayout;
    yan->addWidget(yardim);
    yan->addWidget(logoYardim);
    yan->addWidget(kayitYardim);
    yan->addStretch();
    auto* orta = new QHBoxLayout;
    orta->addWidget(senet, 1);
    orta->addLayout(yan);
    govde(orta, dugmeler);
}

TFrm_Senet_Ayar::~TFrm_Senet_Ayar() = default;

// The order matters: the data set must be open before it can be tested for a row, and a row must
// exist and be current before the editors load from it.
void TFrm_Senet_Ayar::FormShow()
{
    DataSet* ds = Frm_DataModule->Tbl_Senet_Ayar;
    TFrm_DataModule::ensureOpen(ds);
    // The template database has the row; a company that lost it gets a
    // fresh one here rather than a window that saves nothing.
    if (ds->isEmpty()) {
        // Posted but not committed here: bt_kaydetClick commits the data set's transaction, while
        // bt_iptalClick rolls it back.
        ds->append();
        ds->post();
    }
    ds->first();
    m_binder->load();
    // The binder does not know the logo editor, so m_binder->load() leaves it out.
    DB_LOGO->setResim(ds->fieldByName(QStringLiteral("LOGO")).asBytes());
}

// Flushing comes first so that what is still in the editors reaches the row before the edit state
// is tested. With no edit open the post is skipped and the commit still runs. An exception on the
// way leaves before kapat(), so the window stays open.
void TFrm_Senet_Ayar::bt_kaydetClick()
{
    DataSet* ds = Frm_DataModule->Tbl_Senet_Ayar;
    m_binder->flush();
    if (ds->isEditing())
        ds->post();
    // The retaining form keeps the transaction going after the commit, so the data set can be
    // reread at once.
    ds->transaction()->commitRetaining();
    ds->fullRefresh();
    kapat();
}

// Two levels are undone: cancel drops the edit not yet posted, and the rollback takes back what
// was posted but not committed. The refresh then brings the data set in line with the database
// again.
void TFrm_Senet_Ayar::bt_iptalClick()
{
    DataSet* ds = Frm_DataModule->Tbl_Senet_Ayar;
    if (ds->isEditing())
        ds->cancel();
    ds->transaction()->rollbackRetaining();
    ds->fullRefresh();
    kapat();
}

void Senet_Ayar_Ac(QWidget* parent)
{
    if (Frm_Senet_Ayar)
        return;
    qv::platform::runModal(*new TFrm_Senet_Ayar(parent));
}
