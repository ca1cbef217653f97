/*
 * Writes spreadsheet rows as cards into one table and runs the window that prepares this. A click
 * on cxButton1 copies the window's draft job, adds the match, the group, the filled columns and
 * the row range, and hands it to kartlariAktar with the opened sheet. There one insert and one
 * update statement are built, cells become column values, and the key text decides which statement
 * a row uses. The rows share one transaction, committed after the last of them, so an earlier
 * return stores nothing. The result feeds the closing message and, after a success, aktarildi.
 */
#include "shell/excelaktarim.h"

#include "data/dataset.h"
#include "data/dberror.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/sheetreader.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace qv::shell {

namespace {

// The sheet's own limits.
constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;
// Rows between two looks at the progress and the cancel button.
constexpr int kAdim = 250;

const QString kBitti = QStringLiteral("Aktarım İşlemi Tamamlandı.");

// A cell as the column takes it: a text as it reads, a number exactly; empty
// for an empty cell. Empty optional when the text is not a number.
std::optional<QVariant> hucreDegeri(const QString& text, const AktarimAlani& alan)
{
    // The null value stands for SQL NULL, and the caller's test for a blank row relies on it.
    if (text.isEmpty())
        return QVariant();
    if (alan.ondalik < 0)
        return QVariant(text);
    // The number comes back as units of the column's last decimal: 12.5 with two decimals is 1250
    // units, which Numeric(1250, 2) holds without a binary fraction.
    const std::optional<qint64> units = platform::sheetNumber(text, alan.ondalik);
    if (!units)
        return std::nullopt;
    if (alan.ondalik == 0)
        return QVariant(*units);
    return QVariant::fromValue(data::Numeric(*units, alan.ondalik));
}

// Every card's key by the matched column, read once; the oldest card wins a
// text more than one card has.
QHash<QString, qint64> mevcutKartlar(data::Database* db, data::Transaction* tr, const AktarimIsi& is)
{
    QHash<QString, qint64> kartlar;
    if (is.eslesmeAlani.isEmpty())
        return kartlar;
    data::Statement st(db, tr);
    st.setSql(QStringLiteral("select ID, %1 as ANAHTAR from %2 where %1 is not null order by ID")
                  .arg(is.eslesmeAlani, is.tablo));
    // Rows arrive in ID order and a text already present is not replaced, which is how the lowest
    // ID wins. The comparison is that of QHash, so case and spaces count.
    for (st.execute(); !st.eof(); st.next()) {
        const QString k = st.fieldByName(QStringLiteral("ANAHTAR")).asString();
        if (!kartlar.contains(k))
            kartlar.insert(k, st.value(QStringLiteral("ID")).toLongLong());
    }
    return kartlar;
}

// The longest text each text column of the table takes, in characters.
QHash<QString, int> metinSinirlari(data::Database* db, data::Transaction* tr, const QString& tablo)
{
    QHash<QString, int> sinirlar;
    data::Statement st(db, tr);
    // The system table pads its names with blanks; without trim they would not equal the column
    // names looked up later. Columns without a character length, such as numbers, get no entry.
    // The table name is compared as stored, so it has to be given in upper case for a table
    // created unquoted.
    st.setSql(QStringLiteral("select trim(rf.RDB$FIELD_NAME), f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf "
                             "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                             "where rf.RDB$RELATION_NAME = ? and f.RDB$CHARACTER_LENGTH is not null"),
              false);
    st.setParams({tablo});
    for (st.execute(); !st.eof(); st.next())
        sinirlar.insert(st.field(0).asString(), st.field(1).value().toInt());
    return sinirlar;
}

// The field's caption without the editor's " Kolon No :".
QString alanAdi(const AktarimAlani& alan)
{
    // Works on a copy because remove changes the string in place: "Marka Kolon No :" becomes
    // "Marka".
    return QString(alan.baslik).remove(QStringLiteral(" Kolon No :")).trimmed();
}

} // namespace

// Statements, known keys and text limits are prepared once, then each row is checked in full
// before it is written. The first bad cell, database error or cancel ends the run through an early
// return that skips the commit.
AktarimSonucu kartlariAktar(const platform::SheetReader& sheet, const AktarimIsi& is,
                            const std::function<bool(int, int)>& ilerleme)
{
    AktarimSonucu sonuc;
    TFrm_DataModule* dm = Frm_DataModule;
    data::Transaction tr(dm->IBDatabase);

    QStringList alanlar;
    QStringList atamalar;
    // The order of is.kolonlar fixes the order of the parameter marks, and the row loop below
    // collects its values in the same order. A quoted name is case-sensitive, so alan must match
    // the column's stored spelling.
    for (const auto& [alan, kolon] : is.kolonlar) {
        // Quoted: MINIMUM is a reserved word.
        alanlar << u'"' + alan.alan + u'"';
        atamalar << alanlar.back() + QStringLiteral(" = ?");
    }
    data::Statement ekle(dm->IBDatabase, &tr);
    // For STOK with group column STOK_GRUP_ID and the columns MARKA and KDV this gives: insert
    // into STOK (ID, STOK_GRUP_ID, "MARKA", "KDV") values (gen_id(GEN_STOK_ID, 1), ?, ?, ?)
    // returning ID. With no filled columns just the key and the group remain.
    ekle.setSql(QStringLiteral("insert into %1 (ID, %2%3) values (gen_id(%4, 1), ?%5) returning ID")
                    .arg(is.tablo, is.grupAlani,
                         alanlar.isEmpty() ? QString() : QStringLiteral(", ") + alanlar.join(QStringLiteral(", ")),
                         is.generator, QStringLiteral(", ?").repeated(alanlar.size())),
                false);
    data::Statement guncelle(dm->IBDatabase, &tr);
    // An update with an empty set list is not valid SQL, so the statement stays without text then;
    // the loop skips its execution under the same condition. The group is not in the list, so an
    // updated card keeps its own.
    if (!atamalar.isEmpty())
        guncelle.setSql(QStringLiteral("update %1 set %2 where ID = ?").arg(is.tablo, atamalar.join(QStringLiteral(", "))),
                        false);

    QHash<QString, qint64> kartlar = mevcutKartlar(dm->IBDatabase, &tr, is);
    // A text too long is refused here, naming its field; the engine would
    // not say which of the row's values it was.
    const QHash<QString, int> sinirlar = metinSinirlari(dm->IBDatabase, &tr, is.tablo);
    // Beyond the sheet's last row every cell is empty: nothing to read there
    // once any column is filled.
    const int son = is.kolonlar.isEmpty() ? is.sonSatir : std::min(is.sonSatir, sheet.lastRow());
    // Rows 2 to 500 of a sheet that ends at row 120 give son 120 and a total of 119. A start
    // beyond the end gives 0, and the loop does not run.
    const int toplam = std::max(0, son - is.ilkSatir + 1);
    for (int satir = is.ilkSatir; satir <= son; ++satir) {
        const int bitti = satir - is.ilkSatir;
        // Asked at 0, 250, 500 and so on, so a cancel takes effect at the next multiple of kAdim.
        if (ilerleme && bitti % kAdim == 0 && !ilerleme(bitti, toplam)) {
            sonuc.iptal = true;
            return sonuc;
        }
        QVariantList degerler;
        // Without filled columns no row counts as blank: the rows of the typed range then add
        // cards that have just a key and a group, unless they match a card.
        bool bos = !is.kolonlar.isEmpty();
        for (const auto& [alan, kolon] : is.kolonlar) {
            const QString text = sheet.cellText(satir, kolon);
            const std::optional<QVariant> deger = hucreDegeri(text, alan);
            if (!deger) {
                sonuc.hataSatiri = satir;
                // The cell text is put in last, so a percent sign followed by a digit inside it is
                // not taken for a marker.
                sonuc.hata =
                    QStringLiteral("%1 kolon %2: \"%3\" bir sayı değil.").arg(alanAdi(alan)).arg(kolon).arg(text);
                return sonuc;
            }
            // A column without a limit has to be told apart from one with a limit of 0; value()
            // would return 0 for both and refuse any text.
            const auto sinir = sinirlar.constFind(alan.alan);
            if (sinir != sinirlar.constEnd() && text.size() > *sinir) {
                sonuc.hataSatiri = satir;
                sonuc.hata = QStringLiteral("%1 kolon %2: en çok %3 karakter alır.")
                                 .arg(alanAdi(alan))
                                 .arg(kolon)
                                 .arg(*sinir);
                return sonuc;
            }
            // One filled cell is enough to keep the row. Its empty cells are then passed as NULL,
            // so on an update they clear the card's columns.
            bos = bos && deger->isNull();
            degerler << *deger;
        }
        // This comes before the key is read: a row whose key cell is filled but whose imported
        // columns are all empty is skipped too.
        if (bos) {
            ++sonuc.atlanan;
            continue;
        }
        const QString anahtar = is.eslesmeAlani.isEmpty() ? QString() : sheet.cellText(satir, is.eslesmeKolonu);
        try {
            // A blank key goes straight to the insert, so it cannot match a card whose column
            // holds an empty text.
            const auto kart = anahtar.isEmpty() ? kartlar.constEnd() : kartlar.constFind(anahtar);
            if (kart != kartlar.constEnd()) {
                // With nothing to write, a matched card is still counted as updated.
                if (!degerler.isEmpty()) {
                    // The key goes last, for the mark in "where ID = ?".
                    guncelle.setParams(degerler + QVariantList{*kart});
                    guncelle.execute();
                }
                ++sonuc.guncellenen;
            } else {
                // The group fills the first mark, ahead of the column values, as in the insert
                // text.
                ekle.setParams(QVariantList{is.grup} + degerler);
                ekle.execute();
                // A later row with the same new key updates this card.
                if (!anahtar.isEmpty())
                    kartlar.insert(anahtar, ekle.value(QStringLiteral("ID")).toLongLong());
                ++sonuc.eklenen;
            }
        } catch (const data::DbError& e) {
            sonuc.hataSatiri = satir;
            sonuc.hata = QString::fromUtf8(e.what());
            return sonuc;
        }
    }
    // The answer is not looked at here: the rows are already written, and the commit follows.
    if (ilerleme)
        ilerleme(toplam, toplam);
    tr.commit();
    return sonuc;
}

void aktarimSonucunuBildir(const AktarimSonucu& sonuc)
{
    // A cancel leaves hataSatiri at 0, so it has to be tested before the other two cases or it
    // would be reported as a success.
    if (sonuc.iptal) {
        platform::dialogs().info(QStringLiteral("Aktarım iptal edildi; hiçbir satır kaydedilmedi."),
                                 QStringLiteral("Bilgi"));
    } else if (sonuc.hataSatiri > 0) {
        platform::dialogs().error(QStringLiteral("Aktarım yapılamadı; hiçbir satır kaydedilmedi.\nSatır %1: %2")
                                      .arg(sonuc.hataSatiri)
                                      .arg(sonuc.hata),
                                  QStringLiteral("Uyarı"));
    } else {
        platform::dialogs().info(kBitti + QStringLiteral("\nEklenen: %1, Güncellenen: %2, Atlanan: %3")
                                              .arg(sonuc.eklenen)
                                              .arg(sonuc.guncellenen)
                                              .arg(sonuc.atlanan),
                                 QStringLiteral("Bilgi"));
    }
}

// --- the window ---------------------------------------------------------------

ExcelAktarimPenceresi::ExcelAktarimPenceresi(QWidget* parent, const Tanim& tanim, const QString& tablo,
                                             const QString& generator, const QString& grupAlani)
    // No title-bar buttons: left through "Kapat" or Esc.
    : DialogPencere(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // The draft keeps what is the same for each run of this window; a run works on a copy of it.
    m_taslak.tablo = tablo;
    m_taslak.generator = generator;
    m_taslak.grupAlani = grupAlani;
    setObjectName(QString::fromLatin1(tanim.nesneAdi));
    setWindowTitle(QStringLiteral("Excel'den Veri Al"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto spin = [this](const QString& name, int minimum, int maximum, int value) {
        auto* s = new QSpinBox(this);
        s->setObjectName(name);
        s->setRange(minimum, maximum);
        s->setValue(value);
        return s;
    };

    auto* kolonlar = new QHBoxLayout;
    for (qsizetype b = 0; b < tanim.bolumler.size(); ++b) {
        // value() gives an empty caption when there are fewer captions than sections.
        auto* kutu = new QGroupBox(tanim.bolumBasliklari.value(b), this);
        auto* izgara = new QGridLayout(kutu);
        const QList<AktarimAlani>& bolum = tanim.bolumler[b];
        // Two columns of editors where a section is long.
        const int yari = bolum.size() > 12 ? int((bolum.size() + 1) / 2) : int(bolum.size());
        for (int i = 0; i < bolum.size(); ++i) {
            const AktarimAlani& a = bolum[i];
            QSpinBox* s = spin(QStringLiteral("ed_") + a.alan, -1, kMaxColumn, -1);
            // The editors are found by column name, so a name may appear once across the sections;
            // a second one would replace the first editor here. m_alanlar keeps the order, which
            // the hash does not.
            m_kolonlar.insert(a.alan, s);
            m_alanlar << a;
            izgara->addWidget(new QLabel(a.baslik, kutu), i % yari, (i / yari) * 2);
            izgara->addWidget(s, i % yari, (i / yari) * 2 + 1);
        }
        kolonlar->addWidget(kutu);
    }

    // 0 can be entered here, but cxButton1Click refuses it.
    ed_baslangic = spin(QStringLiteral("ed_baslangic"), 0, kMaxRow, 1);
    ed_bitis = spin(QStringLiteral("ed_bitis"), 1, kMaxRow, 1);
    auto* satirlar = new QGridLayout;
    satirlar->addWidget(new QLabel(QStringLiteral("Aktarım Yapılacak \nBaşlanğıç Satır No :"), this), 0, 0);
    satirlar->addWidget(ed_baslangic, 0, 1);
    satirlar->addWidget(new QLabel(QStringLiteral("Aktarım Yapılacak\nBitiş Satır No :"), this), 1, 0);
    satirlar->addWidget(ed_bitis, 1, 1);

    cxDBTreeList1 = new QTreeWidget(this);
    cxDBTreeList1->setObjectName(QStringLiteral("cxDBTreeList1"));
    cxDBTreeList1->setHeaderLabels({tanim.grupBasligi});
    cxDBTreeList1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grupAgaciniKur(tanim.grupTablosu);

    cxButton1 = platform::namedButton(this, "cxButton1", tanim.aktarBasligi);
    cxButton2 = platform::namedButton(this, "cxButton2", QStringLiteral("&Kapat"));
    connect(cxButton1, &QPushButton::clicked, this, &ExcelAktarimPenceresi::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &ExcelAktarimPenceresi::cxButton2Click);

    auto* sol = new QVBoxLayout;
    sol->addWidget(new QLabel(QStringLiteral("Aktarım yapılacak alanların excel'deki kolon numaralarını giriniz."), this));
    sol->addLayout(kolonlar);
    sol->addWidget(new QLabel(QStringLiteral("Not : Aktarım yapılmayacak kolonları -1 olarak değiştiriniz."), this));
    sol->addLayout(satirlar);
    // Left empty for the editors of a derived window, whose constructor runs after this one.
    m_ekYeri = new QVBoxLayout;
    sol->addLayout(m_ekYeri);
    sol->addStretch();
    auto* ust = new QHBoxLayout;
    ust->addLayout(sol);
    ust->addWidget(cxDBTreeList1, 1);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(cxButton1);
    dugmeler->addWidget(cxButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ust, 1);
    layout->addLayout(dugmeler);

    auto* keys = new platform::WindowKeys(this);
    keys->setEnterMovesFocus(true);
    keys->bind(Qt::Key_Escape, [this] { cxButton2Click(); });
}

ExcelAktarimPenceresi::~ExcelAktarimPenceresi() = default;

// Reads the groups first and links them afterwards, because a parent may have a higher key than
// its child and so not exist yet while reading.
void ExcelAktarimPenceresi::grupAgaciniKur(const QString& tablo)
{
    TFrm_DataModule* dm = Frm_DataModule;
    data::Statement st(dm->IBDatabase, dm->Tr_Tanim);
    st.setSql(QStringLiteral("select PR_ID, PR_PARENT, PR_NAME from %1 order by PR_ID").arg(tablo));
    QHash<qint64, QTreeWidgetItem*> items;
    QList<QPair<QTreeWidgetItem*, QVariant>> ebeveynler;
    for (st.execute(); !st.eof(); st.next()) {
        auto* item = new QTreeWidgetItem(QStringList{st.fieldByName(QStringLiteral("PR_NAME")).asString()});
        const qint64 id = st.value(QStringLiteral("PR_ID")).toLongLong();
        item->setData(0, Qt::UserRole, id);
        items.insert(id, item);
        ebeveynler << qMakePair(item, st.value(QStringLiteral("PR_PARENT")));
    }
    // -1, none or a parent that does not exist: at the top.
    for (const auto& [item, parent] : ebeveynler) {
        // An unknown key yields a null pointer, which sends the item to the top level. An item
        // that names itself as parent is put there as well, since it cannot be its own child.
        QTreeWidgetItem* ust = parent.isNull() ? nullptr : items.value(parent.toLongLong());
        if (ust && ust != item)
            ust->addChild(item);
        else
            cxDBTreeList1->addTopLevelItem(item);
    }
    const QIcon kapali = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon acik = style()->standardIcon(QStyle::SP_DirOpenIcon);
    // The icons are captured by value because the connections below outlive this method. Groups
    // without children get no icon.
    auto simge = [kapali, acik](QTreeWidgetItem* item) {
        if (item->childCount() > 0)
            item->setIcon(0, item->isExpanded() ? acik : kapali);
    };
    for (QTreeWidgetItem* item : std::as_const(items))
        simge(item);
    connect(cxDBTreeList1, &QTreeWidget::itemExpanded, this, simge);
    connect(cxDBTreeList1, &QTreeWidget::itemCollapsed, this, simge);
    // A group is preselected, so new cards go into the first one unless another is chosen.
    if (cxDBTreeList1->topLevelItemCount() > 0)
        cxDBTreeList1->setCurrentItem(cxDBTreeList1->topLevelItem(0));
}

QVariant ExcelAktarimPenceresi::secilenGrup() const
{
    const QTreeWidgetItem* item = cxDBTreeList1->currentItem();
    return item ? item->data(0, Qt::UserRole) : QVariant();
}

// The base version matches on nothing: the empty column name makes kartlariAktar treat each row
// that is not blank as a new card.
bool ExcelAktarimPenceresi::eslesme(QString& alan, int& kolon) const
{
    alan.clear();
    kolon = -1;
    return true;
}

void ExcelAktarimPenceresi::cxButton1Click()
{
    if (ed_baslangic->value() <= 0) {
        platform::dialogs().warning(QStringLiteral("Aktarım Yapılacak Kayıt Sayısını Seçiniz !"), QString());
        return;
    }
    // Working on a copy keeps the columns of one run from piling up in the next.
    AktarimIsi is = m_taslak;
    if (!eslesme(is.eslesmeAlani, is.eslesmeKolonu))
        return;
    const QString file = platform::choosers().openFileName(
        QString(), QString(), QStringLiteral("Excel Dosyaları (*.xlsx;*.xls)|*.xlsx;*.xls"));
    if (file.isEmpty())
        return;
    is.grup = secilenGrup();
    for (const AktarimAlani& a : std::as_const(m_alanlar))
        if (const int k = m_kolonlar.value(a.alan)->value(); k >= 1)
            is.kolonlar << qMakePair(a, k);
    is.ilkSatir = ed_baslangic->value();
    is.sonSatir = ed_bitis->value();

    AktarimSonucu sonuc;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const platform::SheetReader sheet(file);
        QApplication::restoreOverrideCursor();
        QProgressDialog ilerleme(QStringLiteral("Excel'den aktarılıyor..."), QStringLiteral("İptal"), 0, 1, this);
        ilerleme.setObjectName(QStringLiteral("pr_ilerleme"));
        // Events are processed during the run; the modal dialog blocks this window meanwhile, so a
        // second run cannot be started from it.
        ilerleme.setWindowModality(Qt::WindowModal);
        ilerleme.setMinimumDuration(500);
        sonuc = kartlariAktar(sheet, is, [&ilerleme](int bitti, int toplam) {
            // A maximum of 0 would turn the bar into a busy indicator, so an empty range uses 1.
            ilerleme.setMaximum(std::max(toplam, 1));
            ilerleme.setValue(bitti);
            // The program answers while a large sheet goes in.
            QApplication::processEvents();
            return !ilerleme.wasCanceled();
        });
    } catch (const platform::SheetReadError& e) {
        // The reader can throw before the restore above is reached, which would leave the wait
        // cursor on.
        QApplication::restoreOverrideCursor();
        platform::dialogs().error(QString::fromUtf8(e.what()), QStringLiteral("Uyarı"));
        return;
    }
    aktarimSonucunuBildir(sonuc);
    // After a failure or a cancel the window stays open with its numbers, ready for another try.
    if (!sonuc.basarili())
        return;
    // Comes before close(), which sets off the deletion of this window.
    aktarildi(sonuc);
    close();
}

void ExcelAktarimPenceresi::cxButton2Click()
{
    close();
}

} // namespace qv::shell
