/*
 * Runs the list window of a document family: it builds the criteria, queries the headers newest
 * first, draws them through BelgeModeli and acts on the current row. The constructor makes the
 * shared criteria and buttons and hands the base window its query. The family's window then adds
 * its own criteria, columns, footer and e-document buttons through the helper methods, and
 * yerlesim puts it all together at the end. FormShow sets the opening criteria and runs the first
 * query. The free functions below copy or convert a saved document into the shared header and line
 * datasets, where rows are posted inside Tr_Edit but not committed here.
 */
#include "documents/belgeliste.h"

#include "accounts/accountsui.h"
#include "accounts/cari_sec.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "edocs/ebelge_durum.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/formats.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/mainform.h"
#include "shell/commands.h"
#include "shell/rights.h"
#include "shell/yenibelge.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>
#include <QToolButton>
#include <QMenu>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

// Asked before toInt where null must be told apart from a real 0, because a null converts to 0 as
// well. An empty text that is not null counts as a value.
bool bos(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Null gives an empty text, and a code other than 1 and 3 is shown trimmed but otherwise as
// stored. The codes are compared as text, so " 1 " still reads as eFatura.
QString faturaTipiAdi(const QVariant& v)
{
    const QString t = bos(v) ? QString() : v.toString().trimmed();
    if (t == QStringLiteral("1"))
        return QStringLiteral("eFatura");
    if (t == QStringLiteral("3"))
        return QStringLiteral("eArşiv");
    return t;
}

// The list's grid: codes by name, e-document states in colour, and the
// rows of cancelled invoices in red.
class BelgeModeli : public qv::data::DataSetModel {
public:
    using DataSetModel::DataSetModel;

    // The entries must stand in the same order as the columns given to setColumns, because data()
    // finds the drawing rule of a cell by its column number alone.
    void setKolonlar(const QList<BelgeKolonu>& k, bool gonderim14000)
    {
        m_kolonlar = k;
        m_gonderim14000 = gonderim14000;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // An index past the current rows or columns, for example one kept from before a shorter
        // result, gets an empty answer and never reaches the dataset.
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
            return {};
        const BelgeKolonu* k = index.column() < m_kolonlar.size() ? &m_kolonlar[index.column()] : nullptr;
        // A column without an entry is drawn as Duz, so k can be null only together with Duz. That
        // is why the Kod case below uses k without testing it.
        const BelgeGorunum g = k ? k->gorunum : BelgeGorunum::Duz;
        // The stored value, not the shown text: ticks, colours and names are all decided from the
        // code itself.
        const QVariant ham = DataSetModel::data(index, Qt::EditRole);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // Names also for the export, which writes what the cell shows.
            switch (g) {
            case BelgeGorunum::Kod:
                // A code missing from the table shows its own number instead of a blank. With a
                // table holding only 1, the value 1 shows its name and 7 shows "7".
                return bos(ham) ? QString() : k->kodlar.value(ham.toInt(), ham.toString());
            case BelgeGorunum::GonderimDurumu: return qv::edocs::gonderimDurumuMetni(ham);
            case BelgeGorunum::BelgeDurumu: return qv::edocs::belgeDurumuMetni(ham);
            case BelgeGorunum::FaturaTipi: return faturaTipiAdi(ham);
            case BelgeGorunum::Onay:
            // The tick takes the place of the text on screen, while the edit role still hands out
            // the stored value.
            case BelgeGorunum::Iptal: return role == Qt::DisplayRole ? QVariant(QString()) : ham;
            case BelgeGorunum::Duz: break;
            }
            break;
        case Qt::CheckStateRole:
            // The two tick columns store their state differently: Iptal is ticked by the number 1,
            // Onay by the exact text "True". Null leaves both unticked.
            if (g == BelgeGorunum::Iptal)
                return !bos(ham) && ham.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
            if (g == BelgeGorunum::Onay)
                return ham.toString() == QStringLiteral("True") ? Qt::Checked : Qt::Unchecked;
            // An invalid answer means no tick box at all, which differs from an unticked one.
            return {};
        case Qt::TextAlignmentRole:
            // What these columns show is text or a tick even where the stored value is a number,
            // so they do not take the base model's alignment.
            if (g != BelgeGorunum::Duz)
                return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
            break;
        case Qt::BackgroundRole: {
            const QColor c = zemin(g, ham);
            return c.isValid() ? QVariant(QBrush(c)) : QVariant();
        }
        case Qt::ForegroundRole:
            // The coloured ground goes before the cancelled row. In a cancelled invoice with
            // sending state 0 the state cell stays white on its own colour, while the cells
            // without a ground turn red.
            if (zemin(g, ham).isValid())
                return QBrush(Qt::white);
            if (iptal(index.row()))
                return QBrush(Qt::red);
            return {};
        default:
            break;
        }
        return DataSetModel::data(index, role);
    }

private:
    // Returns an invalid colour for "no ground", which both colour roles test. A null sending
    // state counts as 0 and is coloured, but a null document state gets no colour. State 14000 is
    // coloured only when the list asked for it in setKolonlar.
    QColor zemin(BelgeGorunum g, const QVariant& v) const
    {
        if (g == BelgeGorunum::GonderimDurumu) {
            switch (bos(v) ? 0 : v.toInt()) {
            case 0: return QColor(182, 32, 0);
            case 14000: return m_gonderim14000 ? QColor(0, 166, 163) : QColor();
            case 1300: return QColor(74, 138, 244);
            case 1: return QColor(255, 160, 55);
            default: return {};
            }
        }
        if (g == BelgeGorunum::BelgeDurumu && !bos(v)) {
            switch (v.toInt()) {
            case 7: return QColor(0, 166, 90);
            case 5: return QColor(221, 75, 57);
            default: return QColor(243, 156, 18);
            }
        }
        return {};
    }

    // A cancelled invoice (IPTAL_DURUMU 1) or a closed order line (STATU
    // other than 1) reads in red.
    bool iptal(int row) const
    {
        // A query that does not select the column gives a negative index, and then no row is red.
        const int fi = dataSet()->fieldIndex(m_kirmiziKolon);
        if (fi < 0)
            return false;
        const QVariant v = dataSet()->valueAt(row, fi);
        // With m_birKirmizi true, 1 is red and 0 is not. With false, as for STATU, 1 gives true ==
        // false and stays plain, while 2 gives false == false and turns red. Null is never red.
        return !bos(v) && (v.toInt() == 1) == m_birKirmizi;
    }

public:
    QString m_kirmiziKolon = QStringLiteral("IPTAL_DURUMU");
    bool m_birKirmizi = true;

private:
    QList<BelgeKolonu> m_kolonlar;
    bool m_gonderim14000 = true;
};

} // namespace

// The one place where a BelgeModeli is put together, since the class itself is local to these
// sources. Callers get the base type and can no longer change the red rule or the column rules, so
// everything is decided by the arguments. The model is created with the given parent, which owns
// it.
qv::data::DataSetModel* Belge_Modeli(DataSet* ds, QObject* parent, const QList<BelgeKolonu>& kolonlar,
                                     bool gonderim14000, const QString& kirmiziKolon, bool birKirmizi)
{
    const qv::platform::DisplayFormat* money = Frm_DataModule->para_ondalik_format;
    using Column = qv::data::DataSetModel::Column;
    QList<Column> columns;
    // Field names are read as Latin-1, but headings carry Turkish letters and must be read as
    // UTF-8. The loop keeps the order of kolonlar, which setKolonlar relies on.
    for (const BelgeKolonu& k : kolonlar)
        columns << Column{QString::fromLatin1(k.alan), QString::fromUtf8(k.baslik), k.para ? money : nullptr, false};
    auto* model = new BelgeModeli(ds, parent);
    model->setKolonlar(kolonlar, gonderim14000);
    model->m_kirmiziKolon = kirmiziKolon;
    model->m_birKirmizi = birKirmizi;
    model->setColumns(columns);
    return model;
}

// ---------------------------------------------------------------------------

TBelgeListesi::TBelgeListesi(QWidget* parent, BelgeListeTanimi tanim)
    : ListePenceresi(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                     {tanim.duzen, tanim.kolonKaynak, tanim.pencereBasligi, {tanim.aile}})
    , Tbl_Rapor1(liste())
    , m_tanim(std::move(tanim))
{
    // The base class read its texts from the parameter first, and then the parameter was moved
    // into m_tanim. From here on only m_tanim holds the definition.
    setWindowTitle(m_tanim.pencereBasligi);
    TFrm_DataModule* dm = Frm_DataModule;
    const QString tablo = m_tanim.tablo;
    // The account title is added before the column text is used below, so the list query and the
    // single-row refresh select the same columns. Added later, a refreshed row would lack
    // CARI_UNVANI.
    m_tanim.kolonlar += QStringLiteral(", ") + cariKolonu("UNVANI") + QStringLiteral(" as CARI_UNVANI");
    const QString kaynak = QStringLiteral("from ") + tablo;

    Tbl_Rapor1->setParent(this);
    Tbl_Rapor1->setObjectName(QStringLiteral("Tbl_Rapor1"));
    Tbl_Rapor1->setUpdateTable(tablo.toUpper(), QStringLiteral("ID"), m_tanim.hesaplanan);
    Tbl_Rapor1->setRefreshSql(QStringLiteral("select ") + m_tanim.kolonlar + u' ' + kaynak
                              + QStringLiteral(" where %1.id = :ID").arg(tablo));

    lbl_baslik = Baslik_Etiketi(this, m_tanim.baslik);

    // Every typed text is a bound value under the Turkish contains-match;
    // codes and keys are bound as numbers, dates as dates.
    Sorgu_evrak_no = metinKriteri("Sorgu_evrak_no", 50, kolon("EVRAK_NO"));
    Sorgu_ftarih = tarihKriteri("Sorgu_ftarih");
    Sorgu_etarih = tarihKriteri("Sorgu_etarih");
    tarihAraligi(Sorgu_ftarih, Sorgu_etarih, kolon("TARIH"));
    // This filters by the title's text, not by the account's key. A title taken over from the
    // selection dialog therefore also finds other accounts whose title contains it.
    Sorgu_cari = metinKriteri("Sorgu_cari", 200, cariKolonu("UNVANI"));
    bt_cari_sec = qv::platform::namedButton(this, "bt_cari_sec", QStringLiteral("Seç"));
    connect(bt_cari_sec, &QPushButton::clicked, this, &TBelgeListesi::Cari_Sec);
    Sorgu_bolge_id = secimKriteri("Sorgu_bolge_id", cariKolonu("BOLGE_ID"), qv::accounts::lookupKey);
    qv::accounts::clearWithDelete(Sorgu_bolge_id);
    Sorgu_grup_id = secimKriteri("Sorgu_grup_id", cariKolonu("CARI_GRUP_ID"), qv::accounts::lookupKey);
    qv::accounts::clearWithDelete(Sorgu_grup_id);
    Sorgu_ozel_alan1 = metinKriteri("Sorgu_ozel_alan1", 150, kolon("OZEL_ALAN1"));
    Sorgu_ozel_alan2 = metinKriteri("Sorgu_ozel_alan2", 150, kolon("OZEL_ALAN2"));
    Sorgu_ozel_alan3 = metinKriteri("Sorgu_ozel_alan3", 150, kolon("OZEL_ALAN3"));
    cb_tipi = tipKriteri("cb_tipi", kolon("TIPI"), &Secilen_Tipler);
    cb_tipi->setMinimumContentsLength(20);

    // Kept as a member because teslimKriterleri adds to it later and yerlesim places it in the
    // window. The first two rows of the middle pair stay free here for the delivery criteria.
    m_kriterler = new QGridLayout;
    kriterEkle(m_kriterler, 0, 0, QStringLiteral("Evrak No "), Sorgu_evrak_no);
    kriterEkle(m_kriterler, 1, 0, QStringLiteral("Evrak Tarihi"), tarihSatiri());
    kriterEkle(m_kriterler, 2, 0, QStringLiteral("Cari Hesap"), cariSatiri());
    kriterEkle(m_kriterler, 3, 0, QStringLiteral("Tipi"), cb_tipi);
    kriterEkle(m_kriterler, 2, 1, QStringLiteral("Cari Bölge"), Sorgu_bolge_id);
    kriterEkle(m_kriterler, 3, 1, QStringLiteral("Cari Grup"), Sorgu_grup_id);
    kriterEkle(m_kriterler, 0, 2, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan1);
    kriterEkle(m_kriterler, 1, 2, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan2);
    kriterEkle(m_kriterler, 2, 2, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan3);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    bt_sorgula = button("bt_sorgula", QStringLiteral("Sorgula"));
    bt_duzenle = button("bt_duzenle", m_tanim.duzenleBasligi);
    bt_incele = button("bt_incele", m_tanim.inceleBasligi);
    bt_sil = button("bt_sil", m_tanim.silBasligi);
    bt_kopyala = button("bt_kopyala", m_tanim.kopyalaBasligi);
    bt_excel = button("bt_excel", m_tanim.excelBasligi);
    // Without a column source there is no bt_kolon, and yerlesim tests the pointer before it
    // places the button.
    if (m_tanim.kolonKaynak) {
        bt_kolon = button("bt_kolon", m_tanim.kolonBasligi);
        connect(bt_kolon, &QPushButton::clicked, this, &TBelgeListesi::Kolon_Gizle_Goster);
    }
    bt_kapat = button("bt_kapat", QStringLiteral("KAPAT"));
    connect(bt_sorgula, &QPushButton::clicked, this, &TBelgeListesi::Sorgula);
    sorguDugmesi(bt_sorgula);
    connect(bt_duzenle, &QPushButton::clicked, this, &TBelgeListesi::Duzenle);
    connect(bt_incele, &QPushButton::clicked, this, &TBelgeListesi::Incele);
    connect(bt_sil, &QPushButton::clicked, this, [this] { Sil(); });
    connect(bt_kopyala, &QPushButton::clicked, this, [this] { Kopyala(); });
    connect(bt_excel, &QPushButton::clicked, this, &TBelgeListesi::Excel_Aktar);
    connect(bt_kapat, &QPushButton::clicked, this, &QWidget::close);

    // The lookup datasets must be open before the boxes are filled from their rows.
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Grup);
    qv::accounts::fillLookup(Sorgu_grup_id, dm->Tbl_Cari_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Bolge);
    qv::accounts::fillLookup(Sorgu_bolge_id, dm->Tbl_Cari_Bolge, QStringLiteral("BOLGE"));
    // A QComboBox makes the first item it receives the current one. Without the reset the list
    // would open narrowed to the first region and the first group.
    Sorgu_bolge_id->setCurrentIndex(-1);
    Sorgu_grup_id->setCurrentIndex(-1);

    // The date range is bound, so the engine cannot tell that the index in
    // the list's order also bounds it, and sorts the whole range before the
    // first row: the plan walks that index, the range as its bounds. A
    // company made before the index came lists as before.
    const QString indeks = tablo.toUpper() + QStringLiteral("_TARIH_ID_DESC");
    // For the table "fatura" the name looked up is FATURA_TARIH_ID_DESC. The check is needed
    // because the engine refuses a query whose plan names an index that does not exist. It is made
    // once, and the answer is kept for the window's life.
    const bool sirali = qv::data::selectValue(dm->IBDatabase, dm->Tr_List,
                                              QStringLiteral("select 1 from RDB$INDICES where RDB$INDEX_NAME = ?"),
                                              {indeks})
                            .isValid();
    // The captures are copies because the function is called after the constructor has returned.
    // The plan has to stand before "order by" in the statement. The key as second sort column
    // gives documents of the same date a fixed order, the latest key first.
    setSorgu(m_tanim.kolonlar, kaynak, [sirali, tablo, indeks] {
        return (sirali ? QStringLiteral(" plan (%1 order %2)").arg(tablo, indeks) : QString())
               + QStringLiteral(" order by %1.TARIH desc, %1.ID desc").arg(tablo);
    });
    // The rows come in the date index's order without reading the range,
    // but the footer's sums read every document in it: a busy shop's year
    // of invoices costs many times the first screen.
    toplamlarUzunsaSonra();
}

TBelgeListesi::~TBelgeListesi() = default;

QString TBelgeListesi::cariKolonu(const char* ad) const
{
    // The account is looked up per row rather than joined, so that the
    // engine walks the (date, key) index in the list's order and the first
    // screen comes without sorting the whole result. The account's current
    // title is shown, not the title kept in the document.
    return QStringLiteral("(select cari.%1 from cari where cari.ID = %2.CARI_ID)")
        .arg(QLatin1String(ad), m_tanim.tablo);
}

// The table name is put in front, as in "fatura.TARIH", so the column cannot be confused with one
// of the same name in the account lookups.
QString TBelgeListesi::kolon(const char* ad) const
{
    return m_tanim.tablo + u'.' + QLatin1String(ad);
}

// For families with delivery data. It needs the grid made by the constructor and fills the two
// cells left free there.
void TBelgeListesi::teslimKriterleri()
{
    Sorgu_giris_cikis =
        secimKriteri("Sorgu_giris_cikis", kolon("GIRIS_CIKIS"), [](const QComboBox* b) { return b->currentData(); });
    Sorgu_giris_cikis->addItem(QStringLiteral("Giriş"), 1);
    Sorgu_giris_cikis->addItem(QStringLiteral("Çıkış"), 2);
    // Added without data, so the box hands over an invalid value when this item is chosen. It has
    // to stay the last item, because the next line selects it by position.
    Sorgu_giris_cikis->addItem(QStringLiteral("Tümü"));
    Sorgu_giris_cikis->setCurrentIndex(Sorgu_giris_cikis->count() - 1);
    Sorgu_teslim_eden = metinKriteri("Sorgu_teslim_eden", 200, kolon("TESLIM_EDEN"));
    Sorgu_teslim_alan = metinKriteri("Sorgu_teslim_alan", 200, kolon("TESLIM_ALAN"));
    kriterEkle(m_kriterler, 0, 1, QStringLiteral("Teslim Eden"), Sorgu_teslim_eden);
    kriterEkle(m_kriterler, 1, 1, QStringLiteral("Teslim Alan"), Sorgu_teslim_alan);
    // Placed directly, without a caption: grid column 4 is where the third pair has its captions,
    // and row 3 of that pair is free.
    m_kriterler->addWidget(Sorgu_giris_cikis, 3, 4);
}

// Makes a tick box criterion for a column of numeric codes. Each pair gives the text shown and the
// code it stands for, and secim is the text variable that goes with the box.
TTipKutusu* TBelgeListesi::kodKriteri(const char* name, const char* kolonAdi, QString* secim,
                                      const QList<std::pair<QString, int>>& kodlar)
{
    TTipKutusu* box = tipKriteri(name, kolon(kolonAdi), secim);
    for (const auto& [metin, kod] : kodlar)
        box->addTip(metin, kod);
    return box;
}

// Has to run before yerlesim, which places the filter box created here.
void TBelgeListesi::kolonlar(const QList<BelgeKolonu>& kolonlar, bool gonderim14000)
{
    setModel(Belge_Modeli(Tbl_Rapor1, this, kolonlar, gonderim14000));
    adKolonlari({QStringLiteral("CARI_UNVANI")});
    ed_filtre = filtreKutusu("ed_filtre");
}

void TBelgeListesi::FormShow()
{
    // Only an explicit "False" takes adding away here; the buttons that
    // add check the right themselves.
    m_ekleYasak = Hak_Yasak(QStringLiteral("EKLE"));
    // m_ekleYasak is read once per showing and then kept: yeniBelge tests the stored answer, not
    // the user's record.
    ekleDurumu(m_ekleYasak);
    ListePenceresi::FormShow();
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    // The range is the whole current month. On 15 February 2024 it runs from 1 February to 29
    // February: one month forward from the first, then one day back, which holds for months of
    // every length.
    Sorgu_ftarih->setDate(first);
    Sorgu_etarih->setDate(first.addMonths(1).addDays(-1));
    // Ticks left from an earlier showing are taken away, and the text of the chosen kinds is reset
    // with them. Both must happen before Sorgula so that the first query runs with the opening
    // criteria.
    for (int tag : cb_tipi->tickedTags())
        cb_tipi->setTicked(tag, false);
    Secilen_Tipler = QStringLiteral(" ");
    Sorgula();
}

void TBelgeListesi::Tipleri_Oku()
{
    Secilen_Tipler = cb_tipi->tickedCodes();
}

void TBelgeListesi::Cari_Sec()
{
    // A selection dialog that is already open is left alone; a second one is not started.
    if (Frm_Cari_Sec)
        return;
    // The dialog leaves its result in the shared Secilen_Cari_Unvan, which is read only when a
    // choice was made. After a cancel the typed text stays.
    if (Cari_Sec_Ac(this))
        Sorgu_cari->setText(Secilen_Cari_Unvan);
}

// The common gate of the row commands. The right is checked first, and a null hak skips that
// check. Then there must be a current row and no document window open. The callers work out
// pencereAcik before the call, so it is asked even when the right is missing.
bool TBelgeListesi::satirIslemi(const char* hak, bool pencereAcik)
{
    if (hak && !qv::shell::checkRight(QString::fromLatin1(hak)))
        return false;
    return hasRows() && !pencereAcik;
}

// Deletes the current document after all checks have passed, in this order: right, open query,
// current row, the family's own refusal, the user's answer. reddet returns true to stop the
// delete. It may be empty, which means the family has no rule of its own.
void TBelgeListesi::belgeSil(const std::function<bool()>& reddet)
{
    if (!qv::shell::checkRight(QStringLiteral("SIL")) || !Tbl_Rapor1->isActive())
        return;
    if (!hasRows()) {
        qv::platform::dialogs().info(QStringLiteral("Silinecek kayıt bulunumadı !"), QStringLiteral("Bilgi"));
        return;
    }
    if (reddet && reddet())
        return;
    if (!qv::platform::dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                                          QStringLiteral("Dikkat"), qv::platform::MessageIcon::Warning))
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    // A short transaction of its own: the delete is committed alone, never
    // with what other windows have pending.
    const qint64 id = currentId();
    // The key was read before the delete, because the notices below still need it when the row is
    // gone. If the delete throws, neither the commit nor the notices are reached.
    qv::data::Transaction tr(dm->IBDatabase);
    qv::data::Statement del(dm->IBDatabase, &tr);
    del.setSql(QStringLiteral("delete from %1 where ID = :ID").arg(m_tanim.tablo.toUpper()));
    del.setParam(QStringLiteral("ID"), id);
    del.execute();
    tr.commit();
    // Sent only after the commit: a window that re-reads on the notice would otherwise still find
    // the document.
    for (qv::ui::Aile a : qv::shell::bildirilecekler(m_tanim.aile))
        qv::ui::bildir(a, id);
}

// Writes one column of the current document in a transaction of its own. The column name becomes
// part of the SQL text, because a parameter can only stand for a value, so it must be a name fixed
// in the program. The caller has to make sure of a current row and of the right, since neither is
// checked here.
void TBelgeListesi::satiraYaz(const QString& kolon, const QVariant& deger)
{
    TFrm_DataModule* dm = Frm_DataModule;
    qv::data::Transaction tr(dm->IBDatabase);
    qv::data::Statement st(dm->IBDatabase, &tr);
    st.setSql(QStringLiteral("update %1 set %2 = :DEGER where ID = :ID").arg(m_tanim.tablo.toUpper(), kolon));
    st.setParam(QStringLiteral("DEGER"), deger);
    st.setParam(QStringLiteral("ID"), currentId());
    st.execute();
    tr.commit();
    // After the commit the changed row is read again. The current row has not moved, so
    // satirDegisti is called by hand to let what depends on the row follow the new value.
    Tbl_Rapor1->refresh();
    satirDegisti();
}

// Marks the current document by hand: the buttons pass 1 for sent and 0 for not sent. It only
// updates the state column and does not send or recall anything.
void TBelgeListesi::Gonderim_Durumu(int durum)
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")) || !hasRows())
        return;
    // Only e-documents have a sending state.
    if (Tbl_Rapor1->value(m_ebelge.tipKolonu).toString().trimmed().isEmpty())
        return;
    satiraYaz(m_ebelge.durumKolonu, durum);
    qv::platform::dialogs().info(QStringLiteral("Güncelleme Tamamlandı."), QStringLiteral("Bilgi"));
}

// Copies by field name, so the two datasets may differ in column order and in columns; a field the
// target lacks is left out. ID is skipped because the new row needs its own key. The target is
// left in the appended, unposted row, so the caller can overwrite values and must post it.
void Satiri_Kopyala(DataSet* kaynak, DataSet* hedef)
{
    hedef->append();
    for (int i = 0; i < kaynak->fieldCount(); ++i) {
        const QString ad = kaynak->fieldDef(i).name;
        if (ad.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0 || hedef->fieldIndex(ad) < 0)
            continue;
        hedef->fieldByName(ad).setValue(kaynak->value(i));
    }
}

void TBelgeListesi::yeniBelge(const QString& alan, const QString& komut, const QVariantMap& ekler)
{
    if (m_ekleYasak)
        return;
    // Works on a copy of the registered command, so the table keeps its own handler, while the
    // command still goes through run like any other. The handler captures by reference and
    // therefore has to run before this method returns.
    qv::shell::Command c = qv::shell::commands().command(alan, komut);
    c.handler = [&] { qv::shell::Yeni_Belge(alan, komut, ekler); };
    qv::shell::commands().run(c);
}

QToolButton* TBelgeListesi::yeniDugmesi(const QString& alan, const QList<std::pair<QString, QString>>& ogeler,
                                        const QVariantMap& ekler)
{
    auto* dugme = new QToolButton(this);
    dugme->setObjectName(QStringLiteral("bt_yeni"));
    dugme->setText(QStringLiteral("&Yeni"));
    // In this mode the arrow opens the menu, while a click on the button itself raises clicked
    // without opening it.
    dugme->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pm_yeni"));
    // Each menu entry keeps copies of its texts and extras, because it is triggered long after
    // this method has returned.
    for (const auto& [oge, komut] : ogeler)
        connect(menu->addAction(oge), &QAction::triggered, this,
                [this, alan, komut, ekler] { yeniBelge(alan, komut, ekler); });
    dugme->setMenu(menu);
    connect(dugme, &QToolButton::clicked, this, &TBelgeListesi::Sorgula);
    return dugme;
}

// Stores the family's e-document actions and returns the button column, which is meant for the
// right side of yerlesim. Until it has been called, the e-document buttons do not exist and
// m_ebelge has no actions to offer.
QLayout* TBelgeListesi::ebelgeDugmeleri(EBelgeEylemleri eylemler, const QList<QPushButton*>& ekler)
{
    m_ebelge = std::move(eylemler);
    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    bt_gib_durum = button("bt_gib_durum", QStringLiteral("GİB Durum Güncelle"));
    bt_gonderildi = button("bt_gonderildi", QStringLiteral("Gönderildi"));
    bt_gonderilmedi = button("bt_gonderilmedi", QStringLiteral("Gönderilmedi"));
    bt_eposta = button("bt_eposta", QStringLiteral("E-Posta"));
    bt_xml_indir = button("bt_xml_indir", QStringLiteral("XML\nindir"));
    bt_pdf_indir = button("bt_pdf_indir", QStringLiteral("PDF\nindir"));
    bt_html_goster = button("bt_html_goster", QStringLiteral("Göster\n(HTML)"));
    bt_pdf_goster = button("bt_pdf_goster", QStringLiteral("Göster\n(PDF)"));
    connect(bt_gib_durum, &QPushButton::clicked, this, &TBelgeListesi::Gib_Durum_Guncelle);
    connect(bt_gonderildi, &QPushButton::clicked, this, [this] { Gonderim_Durumu(1); });
    connect(bt_gonderilmedi, &QPushButton::clicked, this, [this] { Gonderim_Durumu(0); });
    connect(bt_eposta, &QPushButton::clicked, this, &TBelgeListesi::Eposta);
    connect(bt_xml_indir, &QPushButton::clicked, this, [this] { Dosya_Indir(QStringLiteral("XML")); });
    connect(bt_pdf_indir, &QPushButton::clicked, this, [this] { Dosya_Indir(QStringLiteral("PDF")); });
    connect(bt_html_goster, &QPushButton::clicked, this, [this] { Dosya_Goster(QStringLiteral("HTML")); });
    connect(bt_pdf_goster, &QPushButton::clicked, this, [this] { Dosya_Goster(QStringLiteral("PDF")); });
    // The state can differ from row to row, so each move of the current row has to reach
    // satirDegisti.
    connect(Tbl_Rapor1, &DataSet::currentChanged, this, &TBelgeListesi::satirDegisti);
    auto* sutun = new QVBoxLayout;
    sutun->addWidget(bt_gib_durum);
    for (QPushButton* b : ekler)
        sutun->addWidget(b);
    for (QPushButton* b : {bt_gonderildi, bt_gonderilmedi, bt_eposta, bt_xml_indir, bt_pdf_indir, bt_html_goster,
                           bt_pdf_goster})
        sutun->addWidget(b);
    sutun->addStretch();
    return sutun;
}

void TBelgeListesi::ebelgeDugmeleriniGuncelle()
{
    // This button is created together with the other e-document buttons, so its absence means that
    // the list has none of them.
    if (!bt_gib_durum)
        return;
    // The rendered files exist once the integrator has the document.
    const bool dosyaVar =
        hasRows() && m_ebelge.dosyaDurumlari.contains(Tbl_Rapor1->fieldByName(m_ebelge.durumKolonu).asInt());
    // Calling m_ebelge.eposta() does not send a mail: it returns the action, which is empty when
    // there is none at the moment. It is asked again at each update, so the buttons follow a
    // change. The download and view actions work the same way.
    bt_eposta->setEnabled(dosyaVar && bool(m_ebelge.eposta()));
    for (QPushButton* b : {bt_xml_indir, bt_pdf_indir})
        b->setEnabled(dosyaVar && bool(m_ebelge.indir()));
    for (QPushButton* b : {bt_html_goster, bt_pdf_goster})
        b->setEnabled(dosyaVar && bool(m_ebelge.goster()));
    // The status update gets no row, so its button does not depend on the current one.
    bt_gib_durum->setEnabled(bool(m_ebelge.durumGuncelle()));
}

// True for a document of an outgoing kind whose sending state is not 0. This is asked at the click
// and is a separate rule from the one that enables the buttons, which goes by dosyaDurumlari.
bool TBelgeListesi::gonderilmisSatir() const
{
    if (!hasRows())
        return false;
    return m_ebelge.gidenTurler.contains(Tbl_Rapor1->fieldByName(QStringLiteral("TIPI")).asInt())
        && Tbl_Rapor1->fieldByName(m_ebelge.durumKolonu).asInt() != 0;
}

void TBelgeListesi::Gib_Durum_Guncelle()
{
    const auto eylem = m_ebelge.durumGuncelle();
    if (!eylem || !qv::shell::checkRight(QStringLiteral("DEGISTIR")))
        return;
    if (!Tbl_Rapor1->isActive())
        return;
    // The action is given no row and may change others than the current one, so the whole list is
    // read again afterwards.
    eylem();
    Listeyi_Yenile();
}

void TBelgeListesi::Dosya_Goster(const QString& tur)
{
    // The action is fetched first and the row is tested only if there is one. If either is
    // missing, the click has no effect and gives no message.
    if (const auto eylem = m_ebelge.goster(); eylem && gonderilmisSatir())
        eylem(tur);
}

void TBelgeListesi::Dosya_Indir(const QString& tur)
{
    if (const auto eylem = m_ebelge.indir(); eylem && gonderilmisSatir())
        eylem(tur);
}

void TBelgeListesi::Eposta()
{
    if (const auto eylem = m_ebelge.eposta(); eylem && gonderilmisSatir())
        eylem();
}

// Builds the footer. The labels are handed back through sayi and through the label pointer of each
// AltToplam, so the window can reach them later. The numbers are not worked out here: kayitSayisi
// and toplam only receive the label and the function that formats its value.
QLayout* TBelgeListesi::altSatir(QLabel** sayi, const QString& sayiBasligi, const QList<AltToplam>& toplamlar)
{
    auto etiket = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto* satir = new QHBoxLayout;
    auto ekle = [&](const QString& caption, QLabel* value) {
        satir->addWidget(new QLabel(caption, this));
        satir->addWidget(value);
        satir->addSpacing(12);
    };
    *sayi = etiket("lbl_kayit_sayisi");
    kayitSayisi(*sayi, [](const qv::data::Numeric& n) {
        return qv::platform::formatPicture(QStringLiteral(" ,0"), n.units(), 0);
    });
    ekle(sayiBasligi, *sayi);
    satir->addStretch();
    // The amount is passed as whole units with their scale, not as a floating-point number, so
    // nothing is rounded on the way to the format.
    auto tutar = [](const qv::data::Numeric& n) {
        return qv::platform::formatPicture(QStringLiteral(",0.00"), n.units(), n.scale());
    };
    // The label must be created before toplam receives it. toplam gets the column twice, once with
    // its table name and once bare.
    for (const AltToplam& t : toplamlar) {
        *t.label = etiket(t.name);
        toplam(kolon(t.kolon), QString::fromLatin1(t.kolon), *t.label, tutar);
        ekle(QString::fromUtf8(t.baslik) + u':', *t.label);
    }
    return satir;
}

// The last step of building a window, called once, because a widget takes only one layout. The
// filter box and the criteria must exist by then. yeni, alt and sag may be null and then leave no
// gap; the layouts passed in become part of the window's layout, which owns them.
void TBelgeListesi::yerlesim(QWidget* yeni, const QList<QPushButton*>& ekler, QLayout* alt, QLayout* sag)
{
    QLayout* top = Kriter_Ustu(m_kriterler, bt_sorgula);
    auto* gridColumn = new QVBoxLayout;
    gridColumn->addWidget(ed_filtre);
    gridColumn->addWidget(cxGrid1, 1);
    if (alt)
        gridColumn->addLayout(alt);
    auto* middle = new QHBoxLayout;
    middle->addLayout(gridColumn, 1);
    if (sag)
        middle->addLayout(sag);
    // The family's extra buttons come after the common row commands and before the export.
    QList<QPushButton*> dugmeler{bt_duzenle, bt_incele, bt_sil, bt_kopyala};
    dugmeler << ekler << bt_excel;
    if (bt_kolon)
        dugmeler << bt_kolon;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_baslik);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(Dugme_Alti(yeni, dugmeSatiri(dugmeler, bt_kapat)));
}

void TBelgeListesi::Duzenle()
{
    // The family's duzenlenebilir is asked last, only when the right, the row and the free window
    // are given, so it can count on a current row.
    if (satirIslemi("DEGISTIR", m_tanim.pencereAcik()) && duzenlenebilir())
        m_tanim.duzenle(this, currentId());
}

void TBelgeListesi::Incele()
{
    if (satirIslemi("INCELE", m_tanim.pencereAcik()))
        m_tanim.incele(this, currentId());
}

// Each criterion takes a pair of grid columns, the caption and then the editor. Column 2 means the
// grid columns 4 and 5.
void TBelgeListesi::kriterEkle(QGridLayout* grid, int row, int column, const QString& caption, QWidget* editor)
{
    grid->addWidget(new QLabel(caption, this), row, column * 2);
    grid->addWidget(editor, row, column * 2 + 1);
}

// The same pairs for a row of several editors that share one cell, such as the two dates.
void TBelgeListesi::kriterEkle(QGridLayout* grid, int row, int column, const QString& caption, QLayout* editors)
{
    grid->addWidget(new QLabel(caption, this), row, column * 2);
    grid->addLayout(editors, row, column * 2 + 1);
}

QLayout* TBelgeListesi::tarihSatiri()
{
    auto* tarihler = new QHBoxLayout;
    tarihler->addWidget(Sorgu_ftarih);
    tarihler->addWidget(new QLabel(QStringLiteral("/"), this));
    tarihler->addWidget(Sorgu_etarih);
    return tarihler;
}

QLayout* TBelgeListesi::cariSatiri()
{
    auto* cari = new QHBoxLayout;
    cari->addWidget(Sorgu_cari, 1);
    cari->addWidget(bt_cari_sec);
    return cari;
}

// Sets the values without posting them, so the header must already be in insert or edit state.
// With sevk the dispatch date and time are set too.
void bugunSaat(DataSet* baslik, bool sevk)
{
    baslik->fieldByName(QStringLiteral("TARIH")).setValue(QDate::currentDate());
    baslik->fieldByName(QStringLiteral("SAAT")).setValue(QTime::currentTime());
    if (sevk) {
        baslik->fieldByName(QStringLiteral("EIRS_SEVK_TARIH")).setValue(QDate::currentDate());
        baslik->fieldByName(QStringLiteral("EIRS_SEVK_SAAT")).setValue(QTime::currentTime());
    }
}

namespace {

// A saved document read as its header and its lines in their stored order.
struct KaynakBelge {
    // Uses two datasets of its own, because the family's shared header and lines may be the target
    // of the copy, and reading the source through them would move their current row.
    KaynakBelge(qint64 id, const QString& tablo, const QString& satirTablosu, const QString& baglanti)
        : baslik(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List)
        , satirlar(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List)
    {
        baslik.setSelectSql(QStringLiteral("select * from %1 where ID = :ID").arg(tablo));
        baslik.setParam(QStringLiteral("ID"), id);
        baslik.open();
        satirlar.setSelectSql(QStringLiteral("select * from %1 where %2 = :ID order by ID").arg(satirTablosu, baglanti));
        satirlar.setParam(QStringLiteral("ID"), id);
        satirlar.open();
    }
    DataSet baslik;
    DataSet satirlar;
};

// What a failed copy or conversion had posted goes again.
void geriAl(DataSet* h, DataSet* l)
{
    // Rows still being edited are cancelled first, since they are not in the database yet and the
    // rollback would not clear them from the datasets.
    if (l->isEditing())
        l->cancel();
    if (h->isEditing())
        h->cancel();
    // Takes back what was posted in Tr_Edit since its last commit, not just the rows of this copy,
    // and keeps the transaction going. The header dataset still holds the undone rows, so it is
    // read again.
    Frm_DataModule->Tr_Edit->rollbackRetaining();
    h->fullRefresh();
}

} // namespace

// Copies a saved document into the family's shared datasets and returns the key of the new header,
// or 0 when the source no longer exists. The new rows are posted but not committed, so saving or
// dropping them is up to the caller.
qint64 Belge_Kopyala(qint64 kaynak, const BelgeKopyasi& k)
{
    const qv::shell::BelgeAilesi& aile = qv::shell::belgeAilesi(k.aile);
    const QString satirTablosu = aile.satirTabloAdi.toUpper();
    // The header's table name is the lines' name without its last six characters: FATURA_DETAY
    // would give FATURA. A family whose tables do not follow this pattern cannot be copied this
    // way.
    KaynakBelge kaynakBelge(kaynak, satirTablosu.chopped(6), satirTablosu, aile.baslikAnahtari);
    DataSet& kb = kaynakBelge.baslik;
    DataSet& ks = kaynakBelge.satirlar;
    if (kb.isEmpty())
        return 0;

    DataSet* h = aile.baslik();
    DataSet* l = aile.satirlar();
    TFrm_DataModule::ensureOpen(h);
    TFrm_DataModule::ensureOpen(l);
    try {
        Satiri_Kopyala(&kb, h);
        // Runs after the copying, so that it can replace values taken from the source, such as a
        // number that must not occur twice.
        if (k.basligaYaz)
            k.basligaYaz(h);
        // The header is posted before its lines: they point at it.
        h->post();
        const qint64 yeni = h->fieldByName(QStringLiteral("ID")).asInteger();
        for (ks.first(); !ks.eof(); ks.next()) {
            Satiri_Kopyala(&ks, l);
            // The copied line still carries the key of the source header. Without this it would be
            // attached to the old document.
            l->fieldByName(aile.baslikAnahtari).setValue(yeni);
            if (k.satiraYaz)
                k.satiraYaz(l);
            l->post();
            // The line is written a second time, after the insert, so the price of the source wins
            // over whatever posting the new line may have set. A family that gives satiraSonraYaz
            // replaces this step entirely, so its function has to write FIYAT itself if the price
            // is to be kept.
            l->edit();
            if (k.satiraSonraYaz)
                k.satiraSonraYaz(l, &ks);
            else
                l->fieldByName(QStringLiteral("FIYAT")).setValue(ks.value(QStringLiteral("FIYAT")));
            l->post();
        }
        // The totals the lines gave the header, and the lines themselves.
        h->refresh();
        l->fullRefresh();
        return yeni;
    } catch (...) {
        // Nothing of a half-made copy may reach a later save.
        geriAl(h, l);
        // The error is passed on after the clean-up, so the caller does not take the copy for
        // done.
        throw;
    }
}

// Makes a new document of another family from a saved one and returns the number of lines taken
// over. 0 has two meanings: the source was not found and nothing was made, or the header was made
// but no line was accepted.
int Belge_Donustur(qint64 kaynak, const BelgeDonusumu& d)
{
    TFrm_DataModule* dm = Frm_DataModule;
    KaynakBelge kaynakBelge(kaynak, d.kaynakTablo, d.kaynakSatirTablosu, d.kaynakBaglanti);
    DataSet& kb = kaynakBelge.baslik;
    DataSet& ks = kaynakBelge.satirlar;
    if (kb.isEmpty())
        return 0;

    const qv::shell::BelgeAilesi& aile = qv::shell::belgeAilesi(d.hedef);
    DataSet* h = aile.baslik();
    DataSet* l = aile.satirlar();
    TFrm_DataModule::ensureOpen(h);
    TFrm_DataModule::ensureOpen(l);
    TFrm_DataModule::ensureOpen(dm->Tbl_Tanimlar);
    const QVariant depo = dm->Tbl_Tanimlar->value(QStringLiteral("DEPO_ID"));
    // An entry is either one name for both sides or "target=source". For "A=B" the sign is at
    // position 1, so the source's B is written to the target's A.
    auto kopyala = [](DataSet* hedef, DataSet* kaynak, const QStringList& kolonlar) {
        for (const QString& k : kolonlar) {
            const int esit = k.indexOf(u'=');
            hedef->fieldByName(esit < 0 ? k : k.left(esit)).setValue(kaynak->value(esit < 0 ? k : k.mid(esit + 1)));
        }
    };
    int satir = 0;
    try {
        h->append();
        // Later steps win: today's date and time come first, then the values of basligaYaz, then
        // the copied columns. If TARIH is among the copied ones, the new document takes the
        // source's date.
        bugunSaat(h);
        if (d.basligaYaz)
            d.basligaYaz(h, &kb);
        kopyala(h, &kb, d.baslikKopyalanan);
        // The header is posted before its lines: they point at it.
        h->post();
        const qint64 yeni = h->fieldByName(QStringLiteral("ID")).asInteger();
        for (ks.first(); !ks.eof(); ks.next()) {
            // A line that is refused is neither copied nor counted.
            if (d.satirAlinir && !d.satirAlinir(&ks))
                continue;
            l->append();
            l->fieldByName(aile.baslikAnahtari).setValue(yeni);
            // These columns exist in the header and in each line. They are read from the new
            // header after its post, not from the source, so header and lines agree.
            for (const char* k : {"GIRIS_CIKIS", "TARIH", "TIPI", "CARI_ID", "EVRAK_NO", "OZEL_ALAN1", "OZEL_ALAN2",
                                  "OZEL_ALAN3"})
                l->fieldByName(QString::fromLatin1(k)).setValue(h->value(QString::fromLatin1(k)));
            l->fieldByName(QStringLiteral("DEPO_ID")).setValue(depo.isNull() ? QVariant() : depo);
            l->fieldByName(QStringLiteral("STOK_ID")).setValue(ks.value(QStringLiteral("STOK_ID")));
            l->fieldByName(QStringLiteral("MIKTAR")).setValue(ks.value(d.miktarKolonu));
            l->fieldByName(QStringLiteral("ACIKLAMA")).setValue(ks.value(QStringLiteral("ACIKLAMA")));
            kopyala(l, &ks, d.ilkKopyalanan);
            // Fixed values come after the copied columns and replace them where both name the same
            // field.
            for (auto it = d.satiraYaz.cbegin(); it != d.satiraYaz.cend(); ++it)
                l->fieldByName(it.key()).setValue(it.value());
            l->post();
            // These columns are written in a second step on the inserted line, so they prevail
            // over what the first post may have set. Without such columns one post is enough.
            if (!d.sonraKopyalanan.isEmpty()) {
                l->edit();
                kopyala(l, &ks, d.sonraKopyalanan);
                l->post();
            }
            ++satir;
        }
        h->refresh();
        l->fullRefresh();
        // Not every family has a VAT summary, hence the null test. It is closed and opened again
        // because its figures come from a query made before the new lines were there.
        if (DataSet* kdv = aile.kdvOzet(); kdv && satir) {
            kdv->close();
            kdv->open();
        }
        // The header is left in edit state, unlike after Belge_Kopyala, so the caller can go on
        // changing it and has to post or cancel it.
        h->edit();
        return satir;
    } catch (...) {
        geriAl(h, l);
        throw;
    }
}

// Needs a header in insert or edit state with EF_KULLANICISI already filled. Only the exact text
// "True" gives type 1, which the list shows as eFatura; anything else, null included, gives type
// 3, eArşiv. In that second case EF_SENARYO keeps its value.
void EFatura_Turunu_Yaz(DataSet* h)
{
    if (h->value(QStringLiteral("EF_KULLANICISI")).toString() == QStringLiteral("True")) {
        h->fieldByName(QStringLiteral("EF_SENARYO")).setValue(QStringLiteral("TICARIFATURA"));
        h->fieldByName(QStringLiteral("EF_FATURA_TIPI")).setValue(QStringLiteral("1"));
    } else {
        h->fieldByName(QStringLiteral("EF_FATURA_TIPI")).setValue(QStringLiteral("3"));
    }
}

QWidget* Liste_Sahibi()
{
    return Frm_Ana_Form;
}

void Liste_Komutu(const QString& alan, const QString& komut, std::function<void()> ac)
{
    // The command table checks the module right before the handler runs.
    qv::shell::commands().setHandler(alan, komut, std::move(ac));
}

// Fis_No takes no argument, so the kind goes through the shared No_Turu, which must be set before
// the call and stays set after it.
QString Yeni_Numara(int tur)
{
    No_Turu = tur;
    return Frm_DataModule->Fis_No();
}

// Answers false, meaning not forbidden, when the company module is missing, its user table is
// closed or has no current row, or the column is null. The order of the tests matters, since each
// one makes the next possible.
bool Hak_Yasak(const QString& kolon)
{
    return Frm_DataModule_Firma && Frm_DataModule_Firma->Tbl_Kullanicilar->isActive()
        && Frm_DataModule_Firma->Tbl_Kullanicilar->recNo() >= 0
        && Frm_DataModule_Firma->Tbl_Kullanicilar->value(kolon).toString() == QStringLiteral("False");
}

QLayout* Kriter_Ustu(QLayout* kriterler, QPushButton* sorgula)
{
    auto* side = new QVBoxLayout;
    side->addWidget(sorgula);
    // The stretch keeps the query button at the top, however many rows the criteria have.
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(kriterler, 1);
    top->addLayout(side);
    return top;
}

QLayout* Dugme_Alti(QWidget* yeni, QLayout* dugmeler)
{
    auto* satir = new QHBoxLayout;
    // A list without a "new" button passes null, and the other buttons then take the whole width.
    if (yeni)
        satir->addWidget(yeni);
    satir->addLayout(dugmeler, 1);
    return satir;
}

QLabel* Baslik_Etiketi(QWidget* pencere, const QString& metin)
{
    auto* l = new QLabel(metin, pencere);
    l->setObjectName(QStringLiteral("lbl_baslik"));
    QFont heading = l->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    l->setFont(heading);
    return l;
}

