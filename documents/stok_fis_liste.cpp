/*
 * Shows stock vouchers matching the chosen criteria, and starts new ones or edits, views, copies
 * and deletes the selected one. The constructor hands a list definition and a dataset to the base
 * class, registers each criterion with its column, then sets the model, query and layout. Showing
 * the window clears the kind filter and runs the query. Copying writes the new header and its
 * lines in the edit transaction and then opens the matching window, where the user keeps or
 * discards them.
 */
#include "documents/stok_fis_liste.h"

#include "accounts/accountsui.h"
#include "accounts/cari_sec.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "documents/stok_fis.h"
#include "platform/displayformat.h"
#include "platform/formats.h"
#include "platform/widgets.h"
#include "shell/belgeaileleri.h"
#include "shell/belgemodlari.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "shell/yenibelge.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

// What the grid shows and the row actions read, not the whole voucher.
const QString kKolonlar = QStringLiteral(
    "stok_fis.ID, stok_fis.EVRAK_NO, stok_fis.TARIH, stok_fis.TIPI, stok_fis.GIRIS_CIKIS, stok_fis.CARI_ID, "
    "stok_fis.DEPO_ID, stok_fis.TESLIM_EDEN, stok_fis.TESLIM_ALAN, stok_fis.TESLIM_TARIHI, stok_fis.TESLIM_SEKLI, "
    "stok_fis.TESLIM_YERI, stok_fis.OZEL_ALAN1, stok_fis.OZEL_ALAN2, stok_fis.OZEL_ALAN3, depo.DEPO_ADI, cari.UNVANI");
// Left joins keep vouchers that have no warehouse or no account in the list; their DEPO_ADI or
// UNVANI is simply null. Inner joins would drop every transfer saved without an account.
const QString kKaynak = QStringLiteral("from stok_fis "
                                       "left outer join depo on (stok_fis.depo_id = depo.id) "
                                       "left outer join cari on (stok_fis.cari_id = cari.id)");

// The kinds that bring goods in, and those that take them out, as the
// ledger books them: the direction a voucher stored is not asked.
const QString kGirisTurleri = QStringLiteral("stok_fis.TIPI in (1, 3, 7, 8, 9)");
// Kind 10 is in neither list, since a transfer both leaves and enters a warehouse. It therefore
// appears only when no direction is chosen.
const QString kCikisTurleri = QStringLiteral("stok_fis.TIPI in (2, 4, 5, 6)");

// The kind by name.
class ListeModeli : public qv::data::DataSetModel {
public:
    using DataSetModel::DataSetModel;

    // Replaces the number with its name for both the display and the edit role, so code that reads
    // either role from this column gets text. Anything that needs the number must take it from the
    // dataset.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.isValid() && (role == Qt::DisplayRole || role == Qt::EditRole)
            && columns().value(index.column()).field == QStringLiteral("TIPI")) {
            // The raw value is taken from the base class, as calling this override again would
            // recurse without end. A null kind shows as an empty cell instead of being looked up
            // as kind 0.
            const QVariant tipi = DataSetModel::data(index, Qt::EditRole);
            return tipi.isNull() ? QString() : Stok_Fis_Tip_Adi(tipi.toInt());
        }
        return DataSetModel::data(index, role);
    }
};

// Every column of the current row of `kaynak` but its key, into the row
// being inserted in `hedef`.
void satiriKopyala(DataSet* kaynak, DataSet* hedef)
{
    for (int i = 0; i < kaynak->fieldCount(); ++i) {
        const QString ad = kaynak->fieldDef(i).name;
        if (ad.compare(QStringLiteral("ID"), Qt::CaseInsensitive) != 0 && hedef->fieldIndex(ad) >= 0)
            hedef->fieldByName(ad).setValue(kaynak->value(i));
    }
}

// A copy of voucher `kaynak` with its lines in the voucher or the transfer
// window, nothing while either is open.
bool kopyala(QWidget* parent, qint64 kaynak)
{
    // Both windows edit the shared header and line datasets, so appending here while one is open
    // would move its current row away.
    if (Frm_Stok_Fis || Frm_Depo_Transfer)
        return false;
    TFrm_DataModule* dm = Frm_DataModule;
    // The source is read through the list transaction while the copy is written in the edit
    // transaction, so undoing the copy does not touch the reading side.
    DataSet tbl_df(dm->IBDatabase, dm->Tr_List);
    tbl_df.setSelectSql(QStringLiteral("select * from stok_fis where id = ?"));
    tbl_df.setPositionalParams({kaynak});
    tbl_df.open();
    // The voucher may have been deleted since the list was read; the copy then ends before
    // anything is opened or appended.
    if (tbl_df.isEmpty())
        return false;
    const int tipi = tbl_df.value(QStringLiteral("TIPI")).toInt();
    DataSet* h = dm->Tbl_Stok_Fis;
    DataSet* l = dm->Tbl_Stok_Fis_Satir;
    TFrm_DataModule::ensureOpen(h);
    TFrm_DataModule::ensureOpen(l);
    try {
        // Everything of the source, its date and number too. The header is
        // posted first, so the copied lines have it to point at; both wait
        // in Tr_Edit for the window's "Kaydet" or "İptal".
        h->append();
        satiriKopyala(&tbl_df, h);
        h->post();
        // The new key is read once the header is posted, and every copied line is attached to it.
        const qint64 yeni = h->fieldByName(QStringLiteral("ID")).asInteger();
        DataSet tbl_df_satir(dm->IBDatabase, dm->Tr_List);
        // Reading the lines by ID keeps them in the order in which they were entered, so the copy
        // lists them the same way.
        tbl_df_satir.setSelectSql(QStringLiteral("select * from stok_fis_satir where fis_id = ? order by id"));
        tbl_df_satir.setPositionalParams({kaynak});
        tbl_df_satir.open();
        DataSet tbl_copy_satir(dm->IBDatabase, dm->Tr_Edit);
        // Selects by the new voucher's ID, not the source's, so this dataset works on the copy's
        // lines alone and the source lines are only ever read.
        tbl_copy_satir.setSelectSql(QStringLiteral("select * from stok_fis_satir where fis_id = :FIS_ID"));
        tbl_copy_satir.setUpdateTable(QStringLiteral("STOK_FIS_SATIR"), QStringLiteral("ID"), {QStringLiteral("TUTAR")});
        tbl_copy_satir.setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_STOK_FIS_SATIR_ID"));
        tbl_copy_satir.setParam(QStringLiteral("FIS_ID"), yeni);
        tbl_copy_satir.open();
        for (tbl_df_satir.first(); !tbl_df_satir.eof(); tbl_df_satir.next()) {
            tbl_copy_satir.append();
            satiriKopyala(&tbl_df_satir, &tbl_copy_satir);
            // The copy above also brought over the source's FIS_ID. If voucher 12 is copied to 40,
            // this line changes 12 to 40; without it the new lines would be added to the original
            // voucher. It must come before the post.
            tbl_copy_satir.fieldByName(QStringLiteral("FIS_ID")).setValue(yeni);
            tbl_copy_satir.post();
        }
        // The lines were written through a separate dataset, so the shared one that the window
        // displays has to read them again.
        l->fullRefresh();
        // Leaves the header in edit mode for the window that opens next.
        h->edit();
    } catch (...) {
        // Nothing of a half-made copy may reach a later save.
        h->cancel();
        // Undoes everything pending in the edit transaction, including a header already posted,
        // which cancel alone could not take back. The retaining form keeps the transaction usable
        // for the shared datasets. The header is then read again so it no longer shows the lost
        // row, and the error goes on to the caller.
        dm->Tr_Edit->rollbackRetaining();
        h->fullRefresh();
        throw;
    }
    // The kind read from the source decides the window, because a transfer needs its second
    // warehouse box. The mode variable is set before the window is opened, and each window has its
    // own.
    if (tipi == 10) {
        Depo_Transfer_Modu = 0;
        belgePenceresiniGoster(Frm_Depo_Transfer, parent);
    } else {
        Stok_Fis_Modu = 0;
        belgePenceresiniGoster(Frm_Stok_Fis, parent);
    }
    return true;
}

FisListesiTanimi fisListesi()
{
    // Static because the definition keeps only a pointer to it; a local would be gone by the time
    // a button is pressed. The entries are positional: new, edit, view, copy.
    static const qv::shell::FisAcicilari acicilar{
        [](QWidget*, int tipi) { return qv::shell::Yeni_Belge(QStringLiteral("Stok"), Stok_Fis_Menu_Adi(tipi)); },
        Stok_Fis_Duzenle, Stok_Fis_Incele, kopyala};
    FisListesiTanimi t;
    // The menu offers one entry per kind, 1 to 10, and the caption is also the command name that
    // the first opener looks up.
    for (int tipi = 1; tipi <= 10; ++tipi)
        t.yeniler.append({tipi, {}, Stok_Fis_Menu_Adi(tipi), {}});
    t.menuDugmede = true;
    t.acicilar = &acicilar;
    t.tablo = QStringLiteral("STOK_FIS");
    t.silinince = {qv::ui::Aile::StokFis, qv::ui::Aile::Stok};
    // An empty list copies nothing, silently.
    t.kopyala.bosMesaji.clear();
    return t;
}

} // namespace

// The base class receives the dataset at construction, so the data module must exist before this
// window is created. Reading goes through the list transaction, apart from the one in which
// vouchers are edited.
TFrm_Stok_Fis_Liste::TFrm_Stok_Fis_Liste(QWidget* parent)
    : TFisListesi(fisListesi(), parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                  Tanim{QString(), 0, QStringLiteral("Ürün Fiş Listesi"), {qv::ui::Aile::StokFis}})
    , m_tek(Frm_Stok_Fis_Liste, this)
{
    setObjectName(QStringLiteral("Frm_Stok_Fis_Liste"));
    setWindowTitle(QStringLiteral("Ürün Fiş Listesi"));
    DataSet* ds = listeyiAdlandir(QStringLiteral("Tbl_Stok_Fis_Liste"));

    lbl_baslik = new QLabel(QStringLiteral("ÜRÜN FİŞ LİSTESİ"), this);
    lbl_baslik->setObjectName(QStringLiteral("lbl_baslik"));
    QFont heading = lbl_baslik->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    lbl_baslik->setFont(heading);

    // Typed texts are bound values under the Turkish contains-match; the
    // warehouse, the dates and the kinds are bound as what they are.
    Sorgu_evrak_no = metinKriteri("Sorgu_evrak_no", 50, QStringLiteral("stok_fis.EVRAK_NO"));
    Sorgu_cari = metinKriteri("Sorgu_cari", 200, QStringLiteral("cari.UNVANI"));
    bt_cari_sec = qv::platform::namedButton(this, "bt_cari_sec", QStringLiteral("Seç"));
    Sorgu_depo_id = secimKriteri("Sorgu_depo_id", QStringLiteral("stok_fis.DEPO_ID"), qv::accounts::lookupKey);
    // A warehouse box has no entry for "none", so Delete is the way to drop this criterion again.
    qv::accounts::clearWithDelete(Sorgu_depo_id);
    Sorgu_ozel_alan1 = metinKriteri("Sorgu_ozel_alan1", 150, QStringLiteral("stok_fis.OZEL_ALAN1"));
    Sorgu_ozel_alan2 = metinKriteri("Sorgu_ozel_alan2", 150, QStringLiteral("stok_fis.OZEL_ALAN2"));
    Sorgu_ozel_alan3 = metinKriteri("Sorgu_ozel_alan3", 150, QStringLiteral("stok_fis.OZEL_ALAN3"));
    Sorgu_ftarih = tarihKriteri("Sorgu_ftarih");
    Sorgu_etarih = tarihKriteri("Sorgu_etarih");
    tarihAraligi(Sorgu_ftarih, Sorgu_etarih, QStringLiteral("stok_fis.TARIH"));
    // The box keeps the chosen kinds in Secilen_Tipler as text, and FormShow must reset both
    // together.
    cb_tipi = tipKriteri("cb_tipi", QStringLiteral("stok_fis.TIPI"), &Secilen_Tipler);
    for (int tipi = 1; tipi <= 10; ++tipi)
        cb_tipi->addTip(Stok_Fis_Menu_Adi(tipi), tipi);
    cb_tipi->setMinimumContentsLength(20);
    // The first two entries carry 1 and 2 as data and "Tümü" carries none, which is how the
    // criterion below recognises that no restriction is wanted.
    Sorgu_giris_cikis = qv::platform::namedComboBox(this, "Sorgu_giris_cikis");
    Sorgu_giris_cikis->addItem(QStringLiteral("Ürün Giriş"), 1);
    Sorgu_giris_cikis->addItem(QStringLiteral("Ürün Çıkış"), 2);
    Sorgu_giris_cikis->addItem(QStringLiteral("Tümü"));
    kriter([this](qv::data::Criteria& c) {
        const QVariant yon = Sorgu_giris_cikis->currentData();
        // Adds a condition on the kinds rather than comparing GIRIS_CIKIS. With "Ürün Giriş" the
        // data is 1 and kinds 1, 3, 7, 8 and 9 are listed; with "Tümü" the data is invalid and
        // nothing is added.
        if (yon.isValid())
            c.add(yon.toInt() == 1 ? kGirisTurleri : kCikisTurleri);
    });
    Sorgu_teslim_eden = metinKriteri("Sorgu_teslim_eden", 200, QStringLiteral("stok_fis.TESLIM_EDEN"));
    Sorgu_teslim_alan = metinKriteri("Sorgu_teslim_alan", 200, QStringLiteral("stok_fis.TESLIM_ALAN"));

    auto* criteria = new QGridLayout;
    kriterYeri(criteria, 0, 0, QStringLiteral("Evrak No "), {Sorgu_evrak_no});
    kriterYeri(criteria, 1, 0, QStringLiteral("Evrak Tarihi"),
               {Sorgu_ftarih, new QLabel(QStringLiteral("/"), this), Sorgu_etarih});
    kriterYeri(criteria, 2, 0, QStringLiteral("Cari Hesap"), {Sorgu_cari, bt_cari_sec});
    kriterYeri(criteria, 3, 0, QStringLiteral("Depo"), {Sorgu_depo_id});
    kriterYeri(criteria, 0, 1, QStringLiteral("İşlem Tipi"), {cb_tipi});
    kriterYeri(criteria, 1, 1, QStringLiteral("Giriş/Çıkış"), {Sorgu_giris_cikis});
    kriterYeri(criteria, 2, 1, QStringLiteral("Teslim Eden"), {Sorgu_teslim_eden});
    kriterYeri(criteria, 3, 1, QStringLiteral("Teslim Alan"), {Sorgu_teslim_alan});
    kriterYeri(criteria, 0, 2, QStringLiteral("Özel Alan :"), {Sorgu_ozel_alan1});
    kriterYeri(criteria, 1, 2, QStringLiteral("Özel Alan :"), {Sorgu_ozel_alan2});
    kriterYeri(criteria, 2, 2, QStringLiteral("Özel Alan :"), {Sorgu_ozel_alan3});

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    bt_sorgula = button("bt_sorgula", QStringLiteral("Sorgula"));
    yeniDugmesi();
    bt_kopyala = button("bt_kopyala", QStringLiteral("&Kopyala"));
    bt_duzenle = button("bt_duzenle", QStringLiteral("&Düzenle"));
    bt_incele = button("bt_incele", QStringLiteral("İ&ncele"));
    bt_sil = button("bt_sil", QStringLiteral("&Sil"));
    bt_excel = button("bt_excel", QStringLiteral("Excel'e Aktar >>"));
    bt_kapat = button("bt_kapat", QStringLiteral("KAPAT"));
    connect(bt_sorgula, &QPushButton::clicked, this, &TFrm_Stok_Fis_Liste::Sorgula);
    connect(bt_cari_sec, &QPushButton::clicked, this, &TFrm_Stok_Fis_Liste::Cari_Sec);
    // The arguments go by role, edit, copy, view and delete, which is not the order in which the
    // buttons stand on the screen.
    satirDugmeleri(bt_duzenle, bt_kopyala, bt_incele, bt_sil);
    connect(bt_excel, &QPushButton::clicked, this, &TFrm_Stok_Fis_Liste::Excel_Aktar);
    connect(bt_kapat, &QPushButton::clicked, this, &QWidget::close);
    sorguDugmesi(bt_sorgula);

    // The query also selects ID, GIRIS_CIKIS, CARI_ID and DEPO_ID. They have no grid column but
    // stay readable in the dataset, and the row actions need the ID.
    auto* model = new ListeModeli(ds, this);
    model->setColumns({
        {QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No")},
        {QStringLiteral("TARIH"), QStringLiteral("Evrak Tarihi")},
        {QStringLiteral("TIPI"), QStringLiteral("İşlem Tipi")},
        {QStringLiteral("UNVANI"), QStringLiteral("Cari Hesap")},
        {QStringLiteral("DEPO_ADI"), QStringLiteral("Depo")},
        {QStringLiteral("TESLIM_EDEN"), QStringLiteral("Teslim Eden")},
        {QStringLiteral("TESLIM_ALAN"), QStringLiteral("Teslim Alan")},
        {QStringLiteral("TESLIM_TARIHI"), QStringLiteral("Teslim Tarihi")},
        {QStringLiteral("TESLIM_SEKLI"), QStringLiteral("Teslim Şekli")},
        {QStringLiteral("TESLIM_YERI"), QStringLiteral("Teslim Yeri")},
        {QStringLiteral("OZEL_ALAN1"), QStringLiteral("Özel Alan 1")},
        {QStringLiteral("OZEL_ALAN2"), QStringLiteral("Özel Alan 2")},
        {QStringLiteral("OZEL_ALAN3"), QStringLiteral("Özel Alan 3")},
    });
    setModel(model);
    // Newest first, through the descending key index.
    setSorgu(kKolonlar, kKaynak, [] { return QStringLiteral(" order by stok_fis.ID desc"); });
    ed_filtre = filtreKutusu("ed_filtre");
    lbl_kayit_sayisi = new QLabel(this);
    lbl_kayit_sayisi->setObjectName(QStringLiteral("lbl_kayit_sayisi"));
    // The count is formatted with a thousands separator and no decimals, so long lists stay
    // readable.
    kayitSayisi(lbl_kayit_sayisi, [](const qv::data::Numeric& n) {
        return qv::platform::formatPicture(QStringLiteral(" ,0"), n.units(), 0);
    });

    listeDuzeni({lbl_baslik}, criteria, {bt_sorgula}, {lbl_kayit_sayisi},
                dugmeSatiri({bt_yeni, bt_kopyala, bt_duzenle, bt_incele, bt_sil, bt_excel}, bt_kapat));

    // The warehouse lookup may not have been opened yet, and the box can only be filled from an
    // open dataset.
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Depo_Lkp);
    qv::accounts::fillLookup(Sorgu_depo_id, Frm_DataModule->Tbl_Depo_Lkp, QStringLiteral("DEPO_ADI"));
    // Selects the last entry, "Tümü", which is index 2 of the three. It relies on that entry
    // staying last; a direction added after it would become the default.
    Sorgu_giris_cikis->setCurrentIndex(Sorgu_giris_cikis->count() - 1);
}

TFrm_Stok_Fis_Liste::~TFrm_Stok_Fis_Liste() = default;

void TFrm_Stok_Fis_Liste::FormShow()
{
    TFisListesi::FormShow();
    // Clears the ticks left in the kind box, so each opening starts with all kinds.
    for (int tag : cb_tipi->tickedTags())
        cb_tipi->setTicked(tag, false);
    // A single space stands for no kind chosen, and it is set after the ticks are cleared so that
    // it is the final value. The query must run last, since it reads this text.
    Secilen_Tipler = QStringLiteral(" ");
    Sorgula();
}

void TFrm_Stok_Fis_Liste::Cari_Sec()
{
    // The account picker exists only once; if it is already open elsewhere, the click does
    // nothing.
    if (Frm_Cari_Sec)
        return;
    // Only the account's title is taken over, as text in the search box. The match is therefore by
    // title, so other accounts whose title contains it are listed too, and the user still has to
    // start the query.
    if (Cari_Sec_Ac(this))
        Sorgu_cari->setText(Secilen_Cari_Unvan);
}

// A second call while the list is open leaves the existing window as it is. The pointer tested
// here is tied to the window through its m_tek member, and the main form is the parent that owns
// the window.
void Stok_Fis_Liste_Ac()
{
    if (Frm_Stok_Fis_Liste)
        return;
    auto* window = new TFrm_Stok_Fis_Liste(Frm_Ana_Form);
    window->show();
}
