/*
 * Gives the account windows their shared pieces: lookup boxes filled from datasets, the account
 * list's SQL in parts, a card's row opened for editing or viewing, guarded deletion, and small
 * form helpers. Lookup boxes carry the row's key as item data, and the functions around them agree
 * that index -1 means nothing chosen. The card functions build on each other: kartSatiriIncele
 * reopens through kartSatiri and checks through kartBulundu, which tells the user when the row is
 * gone.
 */
#include "accounts/accountsui.h"

#include "accounts/cari_kart.h"
#include "data/dataset.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "shell/datamodule.h"
#include "shell/rights.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace qv::accounts {

void fillLookup(QComboBox* box, data::DataSet* lookup, const QString& textField, const QString& keyField)
{
    // The choice is remembered by key, not position, because clear() drops it. If its row has gone
    // after the refill, findData gives -1 and nothing is chosen. An inactive dataset leaves the
    // box empty.
    const QVariant chosen = lookupKey(box);
    box->clear();
    if (!lookup->isActive())
        return;
    const int text = lookup->fieldIndex(textField);
    const int key = lookup->fieldIndex(keyField);
    const int rows = lookup->recordCount();
    for (int row = 0; row < rows; ++row)
        box->addItem(lookup->valueAt(row, text).toString(), lookup->valueAt(row, key));
    box->setCurrentIndex(chosen.isValid() ? box->findData(chosen) : -1);
}

// Builds both callbacks of the box, text search and name by key, on one row walker that stops when
// its callback returns false. The dataset pointer is captured, so it must live as long as the box
// can search.
void lookupAramasi(ui::AramaKutusu* kutu, data::DataSet* lookup, const QString& textField, const QString& keyField)
{
    // The rows are read by position, so a shared dataset keeps its current row.
    auto satirlar = [lookup, textField, keyField](const std::function<bool(const QVariant&, const QString&)>& al) {
        if (!lookup->isActive())
            return;
        const int text = lookup->fieldIndex(textField);
        const int key = lookup->fieldIndex(keyField);
        const int rows = lookup->recordCount();
        for (int row = 0; row < rows; ++row) {
            const QString metin = lookup->valueAt(row, text).toString();
            // A null name becomes an empty but non-null string, so a found row without a name
            // differs from a key that matched nothing, for which the key search returns a null
            // string.
            if (!al(lookup->valueAt(row, key), metin.isNull() ? QStringLiteral("") : metin))
                return;
        }
    };
    kutu->kaynak(
        [satirlar](const QString& aranan) {
            QList<ui::AramaKutusu::Satir> bulunan;
            satirlar([&](const QVariant& anahtar, const QString& metin) {
                // Blank input trims to an empty string, which every text contains, so all rows are
                // offered.
                if (metin.contains(aranan.trimmed(), Qt::CaseInsensitive))
                    bulunan.append({anahtar, metin});
                return true;
            });
            return bulunan;
        },
        [satirlar](const QVariant& aranan) {
            QString bulunan;
            satirlar([&](const QVariant& anahtar, const QString& metin) {
                if (anahtar != aranan)
                    return true;
                bulunan = metin;
                return false;
            });
            return bulunan;
        });
}

void yeniCariyiSun(QComboBox* kutu)
{
    if (auto* arama = qobject_cast<ui::AramaKutusu*>(kutu); arama && Kaydedilen_Cari_Id > 0)
        arama->sun(Kaydedilen_Cari_Id);
}

QVariant lookupKey(const QComboBox* box)
{
    return box->currentIndex() < 0 ? QVariant() : box->currentData();
}

namespace {

class DeleteClears : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* box = static_cast<QComboBox*>(watched);
            // In a search box the keys edit what is being typed.
            const auto* arama = qobject_cast<const ui::AramaKutusu*>(box);
            const bool yaziliyor = arama && arama->yaziliyor();
            if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && !yaziliyor) {
                // As if the user chose "nothing": what listens to a choice
                // (a bound field, the window's own rules) learns of it too.
                box->setCurrentIndex(-1);
                // setCurrentIndex does not emit activated, the signal Qt keeps for user choices,
                // so it is sent by hand.
                emit box->activated(-1);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void clearWithDelete(QComboBox* box)
{
    // The filter is a child of the box and is destroyed with it.
    box->installEventFilter(new DeleteClears(box));
}

// The BAKIYE subquery aggregates without grouping, so it gives one row even where CARI_BAKIYE has
// none. Debits of 150 and credits of 50 give 100; 100 and 100 give 0 through the else branch; when
// both sums are 0 or absent, the inner select gives 0 if a movement exists and null if not.
QString cariListeKolonlar()
{
    // The kept balance rows of the account, one or a few, instead of its
    // whole ledger. Where they hold nothing the ledger decides between no
    // balance (no movement at all, also once its movements are deleted and
    // their rows are back at zero) and zero (movements of nothing).
    return QStringLiteral(
        "cari.ID, cari.KODU, cari.UNVANI, cari.CARI_GRUP_ID, cari.BOLGE_ID, cari.TELEFON_1, cari.TELEFON_2, "
        "cari.I_ISIM, cari.I_TELEFON_1, cari.I_TELEFON_2, cari.ACIKLAMA, cari.ADRES, cari.ADRES_DEVAMI, cari.SEHIR, "
        "cari.VERGI_DAIRESI, cari.VERGI_NO, cari.NOTLAR, cari.EF_KULLANICISI, cari_grup.pr_name, cari_bolge.bolge, "
        "(select case when coalesce(sum(b.BORC), 0) = 0 and coalesce(sum(b.ALACAK), 0) = 0 "
        "then (select first 1 cast(0 as numeric(18, 4)) from CARI_HAREKET h where h.CARI_ID = cari.ID) "
        "else sum(b.BORC) - sum(b.ALACAK) end from CARI_BAKIYE b where b.CARI_ID = cari.ID) as BAKIYE");
}

QString cariListeKaynak()
{
    return QStringLiteral("from CARI "
                          "left outer join cari_grup on (cari.cari_grup_id = cari_grup.pr_id) "
                          "left outer join cari_bolge on (cari.bolge_id = cari_bolge.id)");
}

// Balances are grouped to one row per account before the join, so it adds no duplicate rows; being
// outer, it keeps accounts without a balance row, with a null BAKIYE.
QString cariListeToplamKaynak()
{
    return cariListeKaynak()
        + QStringLiteral(" left outer join (select CARI_ID, sum(BORC)-sum(ALACAK) as BAKIYE from CARI_BAKIYE "
                         "group by CARI_ID) bakiyeler on (bakiyeler.CARI_ID = cari.ID)");
}

QString cariListeSiralama(int sirala)
{
    return sirala == 1 ? QStringLiteral(" order by kodu collate pxw_turk DESC")
                       : QStringLiteral(" order by UNVANI collate pxw_turk");
}

data::DataSet* kartSatiri(data::DataSet* kart, const QString& select, const QVariant& id)
{
    // Closed first, because the statement is replaced. ID is bound just when one is given, so a
    // select without that parameter works with no id.
    kart->close();
    kart->setSelectSql(select);
    if (id.isValid())
        kart->setParam(QStringLiteral("ID"), id);
    kart->open();
    return kart;
}

bool kartBulundu(data::DataSet* kart)
{
    if (!kart->isEmpty())
        return true;
    kart->close();
    platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), QStringLiteral("Bilgi"),
                             platform::MessageIcon::Information);
    return false;
}

bool kartSatiriIncele(data::DataSet* kart, const QString& select, qint64 id)
{
    kart->close();
    kart->setCanModify(false);
    if (kartBulundu(kartSatiri(kart, select, id)))
        return true;
    kart->setCanModify(true);
    return false;
}

bool hareketsizSil(qint64 id, const QString& hareketSorgusu, const QString& silme, const QString& kullanimda)
{
    const QString bilgi = QStringLiteral("Bilgi");
    data::Database* db = Frm_DataModule->IBDatabase;
    data::Transaction tr(db);
    // Check and delete share one transaction. The movement check precedes the question, so the
    // user is not asked about a card that cannot go.
    if (data::selectValue(db, &tr, hareketSorgusu, {id}).isValid()) {
        platform::dialogs().info(QStringLiteral("Hareket gören kayıt silinemez !\nÖncelikle hareketleri siliniz."),
                                 bilgi, platform::MessageIcon::Information);
        return false;
    }
    if (!platform::dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"), QStringLiteral("Dikkat"),
                                      platform::MessageIcon::Warning))
        return false;
    try {
        data::Statement del(db, &tr);
        del.setSql(silme);
        del.setParam(QStringLiteral("PR_ID"), id);
        del.execute();
        tr.commit();
    } catch (const data::DbError& e) {
        // A foreign key outside the movement query can still refuse the delete. That case becomes
        // a message; other database errors go on to the caller.
        if (!e.isConstraintViolation())
            throw;
        platform::dialogs().info(kullanimda, bilgi, platform::MessageIcon::Information);
        return false;
    }
    return true;
}

void Grid::commitEditing()
{
    // Focus may sit in a child of the editor, such as a combo box's line edit, so the walk goes up
    // to the widget directly under the viewport. With the focus outside the grid it ends at null
    // and nothing is written.
    QWidget* editor = QApplication::focusWidget();
    while (editor && editor->parentWidget() != viewport())
        editor = editor->parentWidget();
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

TTanimPenceresi::Ayar cariTanimi(const char* nesne, const QString& baslik, data::DataSet* ds)
{
    TTanimPenceresi::Ayar ayar{nesne, baslik, ds};
    ayar.yalnizDugmeler = false;
    ayar.hak = shell::checkRightUsual;
    return ayar;
}

void setCaption(QLabel* label, const QString& text)
{
    label->setText(text);
    // A text without a star gets an empty style sheet, which also removes the red of an earlier
    // starred one.
    label->setStyleSheet(text.contains(u'*') ? QStringLiteral("color: red;") : QString());
}

int applyTaxNumberLayout(int length, QWidget* adi, QLabel* lblAdi, QWidget* soyadi, QLabel* lblSoyadi, QWidget* unvani,
                         QLabel* lblUnvani)
{
    // A length of 10 enables the title and stars it; 11 enables both names and stars them; with 9,
    // say, all six widgets are disabled, no caption is starred and the result is 0.
    const bool company = length == 10;
    const bool person = length == 11;
    for (QWidget* w : std::initializer_list<QWidget*>{adi, lblAdi, soyadi, lblSoyadi})
        w->setEnabled(person);
    unvani->setEnabled(company);
    lblUnvani->setEnabled(company);
    setCaption(lblAdi, person ? QStringLiteral("Adı * :") : QStringLiteral("Adı :"));
    setCaption(lblSoyadi, person ? QStringLiteral("Soyadı *:") : QStringLiteral("Soyadı :"));
    setCaption(lblUnvani, company  ? QStringLiteral("Ünvan *:")
                          : person ? QStringLiteral("Ünvan :")
                                   : QStringLiteral("Ünvan:"));
    return company || person ? length : 0;
}

} // namespace qv::accounts
