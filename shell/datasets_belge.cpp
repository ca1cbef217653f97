/*
 * Defines the datasets behind invoices, waybills, orders and receipts, together with the small
 * tables those documents refer to. Each document kind follows one pattern: a header read by its
 * key, a line dataset that has it as master, and for most kinds further details such as VAT sums
 * or the account's balance. Amounts are computed by the database, so posting a line re-reads the
 * line through its refresh statement and then the header through setRefreshMasterOnPost. The
 * helpers at the top build the statements the kinds share, and createBelgeDataSets puts them
 * together, creating each header before its details.
 */
#include "shell/datamodule.h"

#include "data/dataset.h"
#include "data/transaction.h"
#include "shell/bakiyeokuma.h"

using namespace qv::data;

namespace {

// Columns of the document tables that the database computes: never written
// by a dataset, only read back.
const QStringList kFaturaHesap = {QStringLiteral("TOPLAM"), QStringLiteral("ISKONTO_TOPLAM"), QStringLiteral("MATRAH"),
                                  QStringLiteral("KDV_TOPLAM"), QStringLiteral("TEVKIFAT"), QStringLiteral("GENEL_TOPLAM")};
// The same rule for invoice lines: the window writes the inputs and the database derives these
// amounts. A column left out of the list would be written back with the value last read, over the
// one just computed.
const QStringList kFaturaSatirHesap = {
    QStringLiteral("ISK_TUTAR"), QStringLiteral("ALT_ISK_TUTAR"), QStringLiteral("TUTAR"),
    QStringLiteral("KDV_TUTARI"), QStringLiteral("INDIRIM_TUTARI"), QStringLiteral("MATRAH"),
    QStringLiteral("KDVLI_MATRAH"), QStringLiteral("SATIR_FIYAT"), QStringLiteral("SATIR_TUTAR"),
    QStringLiteral("NET_FIYAT"), QStringLiteral("TEVKIFAT_TUTAR")};
// Orders have no TEVKIFAT among their totals, unlike invoices.
const QStringList kSiparisHesap = {QStringLiteral("TOPLAM"), QStringLiteral("ISKONTO_TOPLAM"), QStringLiteral("MATRAH"),
                                   QStringLiteral("KDV_TOPLAM"), QStringLiteral("GENEL_TOPLAM")};
// Used by both Tbl_Siparis_Satir and Tbl_Siparis_Aktar, which write the same table, so one entry
// here covers both. TESLIM_MIKTARI and BEKLEYEN_MIKTAR are in it too: a conversion that edits
// order lines does not set them itself.
const QStringList kSiparisSatirHesap = {
    QStringLiteral("TUTAR"), QStringLiteral("ISK_TUTAR"), QStringLiteral("ALT_ISK_TUTAR"),
    QStringLiteral("KDV_TUTARI"), QStringLiteral("INDIRIM_TUTARI"), QStringLiteral("MATRAH"),
    QStringLiteral("KDVLI_MATRAH"), QStringLiteral("SATIR_FIYAT"), QStringLiteral("SATIR_TUTAR"),
    QStringLiteral("TESLIM_MIKTARI"), QStringLiteral("BEKLEYEN_MIKTAR")};
// Receipts carry no VAT, so neither this list nor the one for their lines names a KDV column, and
// no VAT summary is created for them.
const QStringList kFisHesap = {QStringLiteral("TOPLAM"), QStringLiteral("ISKONTO_TOPLAM"), QStringLiteral("GENEL_TOPLAM")};
const QStringList kFisSatirHesap = {QStringLiteral("ISK_TUTAR"), QStringLiteral("ALT_ISK_TUTAR"), QStringLiteral("TUTAR"),
                                    QStringLiteral("INDIRIM_TUTARI"), QStringLiteral("MATRAH"), QStringLiteral("NET_FIYAT")};

QString balanceSelect()
{
    // The stored sums are topped up by the two KENDI_ parameters. With stored borc 1000 and alacak
    // 400, and KENDI_BORC 50 and KENDI_ALACAK 0, the row shows tborc 1050, talacak 400 and bakiye
    // 650. Each coalesce turns the missing sum of an account without cari_bakiye rows into 0,
    // since NULL plus anything is NULL. The casts give the parameters a definite type with four
    // decimals. An account without a group still gives its row; an unknown or NULL account gives
    // none.
    return QStringLiteral(
        "select cari_grup.pr_name, cari.kodu, cari.unvani, cari.telefon_1, "
        "coalesce((select sum(borc) from cari_bakiye where cari_id = cari.id), 0) "
        "+ cast(:KENDI_BORC as numeric(18, 4)) as tborc, "
        "coalesce((select sum(alacak) from cari_bakiye where cari_id = cari.id), 0) "
        "+ cast(:KENDI_ALACAK as numeric(18, 4)) as talacak, "
        "coalesce((select sum(borc) - sum(alacak) from cari_bakiye where cari_id = cari.id), 0) "
        "+ cast(:KENDI_BORC as numeric(18, 4)) - cast(:KENDI_ALACAK as numeric(18, 4)) as bakiye "
        "from cari left outer join cari_grup on cari_grup.pr_id = cari.cari_grup_id where cari.id = :cari_id");
}

// The balance of the document's account: its header names it.
void documentBalance(DataSet* ds)
{
    // The master is looked up when the function runs and not captured here, because
    // createBelgeDataSets calls this before setMaster. With no master, or a closed one, it returns
    // an invalid QVariant, meaning no account.
    qv::shell::kendiPayiyla(ds, [ds] {
        DataSet* h = ds->master();
        return h && h->isActive() ? h->value(QStringLiteral("CARI_ID")) : QVariant();
    });
}

// The balance of the account a caller names in :p1.
void namedBalance(DataSet* ds)
{
    // Reads the parameter at each call, so it follows the account the caller set last.
    qv::shell::kendiPayiyla(ds, [ds] { return ds->param(QStringLiteral("p1")); });
}

// The sums per VAT rate of the document's lines, as the line posts keep them
// ('F' invoice, 'S' order): grouping the lines would cost more the longer the
// document, at every line post.
QString vatSummary(const QString& aile)
{
    // AILE is needed beside BELGE_ID because invoices and orders take their keys from separate
    // generators: an invoice 12 and an order 12 can both exist, and without the letter their sums
    // would mix.
    return QStringLiteral("select MATRAH, KDV_ORANI, KDV_TUTARI as KDVTUTAR from BELGE_KDV "
                          "where AILE = '%1' and BELGE_ID = :id order by KDV_ORANI")
        .arg(aile);
}

} // namespace

// The product columns every line dataset shows beside its own.
QString lineSelect(const QString& table, const QString& headerColumn, const QString& extra)
{
    // The product stores a unit code, shown as EFKODU, and the join to birim turns it into the
    // unit's name, shown as BIRIM. The outer joins keep a line whose product or unit is not found.
    // The extra text goes straight after the last column, so it must start with a comma. For
    // "fis_satir" and "fis_id" the statement ends in "where fis_satir.fis_id = :id order by
    // fis_satir.id", and lineRefresh depends on exactly that ending.
    return QStringLiteral(
               "select %1.*, stok.stok_kodu, stok.barkod, stok.birim as EFKODU, stok.OZELKOD1, stok.OZELKOD2, "
               "stok.OZELKOD3, stok.NOTLAR as STOK_NOTLAR, stok.MARKA, stok.MODEL, stok.URETICI, stok.URETICI_KODU, "
               "stok.STOK_TIPI, stok.stok_adi, birim.birim as BIRIM%3 "
               "from %1 left outer join stok on stok.id = %1.stok_id "
               "left outer join birim on stok.birim = birim.efkodu "
               "where %1.%2 = :id order by %1.id")
        .arg(table, headerColumn, extra);
}

// The same row re-read after a post: a new line shows its product at once.
QString lineRefresh(const QString& select, const QString& table, const QString& headerColumn)
{
    QString sql = select;
    // Swaps the header condition for the line's own key: "where fis_satir.fis_id = :id order by
    // fis_satir.id" becomes "where fis_satir.id = :ID", while columns and joins stay the same. The
    // searched text must equal the end of lineSelect's statement to the letter. If the two drift
    // apart nothing is replaced, and the refresh would read all the lines of a header instead of
    // one.
    sql.replace(QStringLiteral("where %1.%2 = :id order by %1.id").arg(table, headerColumn),
                QStringLiteral("where %1.id = :ID").arg(table));
    return sql;
}

// Called once the transactions exist, as each dataset is tied to one. Headers come before their
// details because setMaster is given the member's present value, which is null until the header is
// created. A dataset's transaction also decides what is saved together: documents and their lines
// share Tr_Edit, so they are committed or rolled back as one.
void TFrm_DataModule::createBelgeDataSets()
{
    // Cash boxes to choose from (the definitions' own dataset: datasets_kasa.cpp).
    Tbl_Kasa_Lkp = makeDataSet("Tbl_Kasa_Lkp", Tr_Edit, QStringLiteral("select * from kasa order by kasa collate pxw_turk"));
    // The waybills' carriers, edited in their own window on the list transaction.
    Tbl_Tasiyici = makeDataSet("Tbl_Tasiyici", Tr_List, QStringLiteral("select * from tasiyici order by ID"));
    Tbl_Tasiyici->setUpdateTable(QStringLiteral("TASIYICI"));
    // New carriers take their ID from this generator.
    Tbl_Tasiyici->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_TASIYICI_ID"));

    // Invoices (and the till's quick sales). A document header is read by
    // its key: a window works on one, and a company holds a hundred thousand.
    Tbl_Fatura = makeDataSet("Tbl_Fatura", Tr_Edit,
                             QStringLiteral("select fatura.*, cari.unvani as CARI_UNVANI, cari_grup.pr_name, "
                                            "cari_bolge.bolge, kasa.kasa from fatura "
                                            "left outer join cari on cari.id = fatura.cari_id "
                                            "left outer join cari_grup on cari_grup.pr_id = cari.cari_grup_id "
                                            "left outer join cari_bolge on cari_bolge.id = cari.bolge_id "
                                            "left outer join kasa on kasa.id = fatura.kasa_id "
                                            "where fatura.id = :ID"));
    // The list names the totals to leave out of the writes. The joined columns, such as
    // CARI_UNVANI and the cash box's name, are for display and belong to other tables.
    Tbl_Fatura->setUpdateTable(QStringLiteral("FATURA"), QStringLiteral("ID"), kFaturaHesap);
    Tbl_Fatura->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_FATURA_ID"));
    // Relies on the ":ID" in the select above; a header statement without it could not be re-read
    // by key.
    anahtarlaOkunur(Tbl_Fatura);

    // The order number of a line comes from siparis_satir, which lineSelect does not join. Its
    // column is passed as the extra text and its join is slipped in just before the "where". The
    // condition itself is left intact, so lineRefresh still finds the ending it replaces. A line
    // that came from no order has an empty siparis_no.
    Tbl_Fatura_Satir = makeDataSet(
        "Tbl_Fatura_Satir", Tr_Edit,
        lineSelect(QStringLiteral("fatura_satir"), QStringLiteral("fatura_id"), QStringLiteral(", siparis_satir.evrak_no as siparis_no"))
            .replace(QStringLiteral("where fatura_satir.fatura_id"),
                     QStringLiteral("left outer join siparis_satir on siparis_satir.id = fatura_satir.siparis_satir_id "
                                    "where fatura_satir.fatura_id")));
    Tbl_Fatura_Satir->setUpdateTable(QStringLiteral("FATURA_SATIR"), QStringLiteral("ID"), kFaturaSatirHesap);
    // Built from the finished select, so the re-read line keeps the order number along with the
    // product columns.
    Tbl_Fatura_Satir->setRefreshSql(lineRefresh(Tbl_Fatura_Satir->selectSql(), QStringLiteral("fatura_satir"), QStringLiteral("fatura_id")));
    Tbl_Fatura_Satir->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_FATURA_SATIR_ID"));
    // The lines shown are those of the invoice's current row, whose ID fills :id.
    Tbl_Fatura_Satir->setMaster(Tbl_Fatura);
    // A line post changes the totals the database keeps on the invoice, so the header is read
    // again to show them.
    Tbl_Fatura_Satir->setRefreshMasterOnPost(true);

    Tbl_Kdv_Toplam = makeDataSet("Tbl_Kdv_Toplam", Tr_Edit, vatSummary(QStringLiteral("F")));
    // Has no write statements: the rows are the database's own sums and are only shown.
    Tbl_Kdv_Toplam->setMaster(Tbl_Fatura);
    Tbl_Bagli_Irsaliyeler = makeDataSet("Tbl_Bagli_Irsaliyeler", Tr_Edit,
                                        QStringLiteral("select * from irsaliye where fatura_id = :id order by id"));
    // These waybills are rows of the table Tbl_Irsaliye also writes. No key generator is set here,
    // so new waybills are left to that dataset.
    Tbl_Bagli_Irsaliyeler->setUpdateTable(QStringLiteral("IRSALIYE"), QStringLiteral("ID"), {QStringLiteral("TOPLAM_TUTAR")});
    Tbl_Bagli_Irsaliyeler->setMaster(Tbl_Fatura);
    Tbl_Fatura_Bakiye = makeDataSet("Tbl_Fatura_Bakiye", Tr_Edit, balanceSelect());
    // Comes before setMaster, which is fine because the account is looked up only when it is asked
    // for.
    documentBalance(Tbl_Fatura_Bakiye);
    Tbl_Fatura_Bakiye->setMaster(Tbl_Fatura);
    Tbl_Fatura_iade = makeDataSet("Tbl_Fatura_iade", Tr_Edit,
                                  QStringLiteral("select * from iade_fatura where fatura_id = :id order by id"));
    Tbl_Fatura_iade->setUpdateTable(QStringLiteral("IADE_FATURA"));
    Tbl_Fatura_iade->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_IADE_FATURA_ID"));
    Tbl_Fatura_iade->setMaster(Tbl_Fatura);
    // The return rows are posted under the invoice like its lines, and the header is re-read after
    // them too.
    Tbl_Fatura_iade->setRefreshMasterOnPost(true);
    Tbl_KapaliFatura = makeDataSet("Tbl_KapaliFatura", Tr_Edit,
                                   QStringLiteral("select * from kapali_fatura where fatura_id = :id order by id"));
    Tbl_KapaliFatura->setUpdateTable(QStringLiteral("KAPALI_FATURA"));
    Tbl_KapaliFatura->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_KAPALI_FATURA_ID"));
    Tbl_KapaliFatura->setMaster(Tbl_Fatura);
    // Also re-reads the invoice, so what a closing row changes on it shows at once.
    Tbl_KapaliFatura->setRefreshMasterOnPost(true);

    // Waybills with their drivers and trailer plates.
    Tbl_Irsaliye = makeDataSet("Tbl_Irsaliye", Tr_Edit,
                               QStringLiteral("select irsaliye.* from irsaliye "
                                              "left outer join cari on cari.id = irsaliye.cari_id "
                                              "where irsaliye.id = :ID"));
    // TOPLAM_TUTAR is the waybill's one computed total, where invoices have six. The same
    // exclusion is repeated at each dataset that writes IRSALIYE, so a change to it has to be made
    // at all of them.
    Tbl_Irsaliye->setUpdateTable(QStringLiteral("IRSALIYE"), QStringLiteral("ID"), {QStringLiteral("TOPLAM_TUTAR")});
    Tbl_Irsaliye->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_IRSALIYE_ID"));
    anahtarlaOkunur(Tbl_Irsaliye);
    Tbl_Irsaliye_Satir = makeDataSet("Tbl_Irsaliye_Satir", Tr_Edit,
                                     lineSelect(QStringLiteral("irsaliye_satir"), QStringLiteral("irsaliye_id")));
    Tbl_Irsaliye_Satir->setUpdateTable(QStringLiteral("IRSALIYE_SATIR"), QStringLiteral("ID"), {QStringLiteral("TUTAR")});
    // Uses the same table and column names as the select; a different pair would leave the
    // statement unchanged.
    Tbl_Irsaliye_Satir->setRefreshSql(
        lineRefresh(Tbl_Irsaliye_Satir->selectSql(), QStringLiteral("irsaliye_satir"), QStringLiteral("irsaliye_id")));
    Tbl_Irsaliye_Satir->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_IRSALIYE_SATIR_ID"));
    Tbl_Irsaliye_Satir->setMaster(Tbl_Irsaliye);
    Tbl_Irsaliye_Satir->setRefreshMasterOnPost(true);
    Tbl_Irsaliye_Plaka = makeDataSet("Tbl_Irsaliye_Plaka", Tr_Edit,
                                     QStringLiteral("select irsaliye_plaka.*, plaka.plaka from irsaliye_plaka "
                                                    "left outer join plaka on plaka.id = irsaliye_plaka.plaka_id "
                                                    "where irsaliye_plaka.irsaliye_id = :id ORDER BY plaka"));
    Tbl_Irsaliye_Plaka->setUpdateTable(QStringLiteral("IRSALIYE_PLAKA"));
    // Repeats the join to plaka, so a plate just added shows its text after the post and not only
    // its plaka_id. It is written out because the select did not come from lineSelect.
    Tbl_Irsaliye_Plaka->setRefreshSql(QStringLiteral("select irsaliye_plaka.*, plaka.plaka from irsaliye_plaka "
                                                     "left outer join plaka on plaka.id = irsaliye_plaka.plaka_id "
                                                     "where irsaliye_plaka.id = :ID"));
    Tbl_Irsaliye_Plaka->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_IRSALIYE_PLAKA_ID"));
    Tbl_Irsaliye_Plaka->setMaster(Tbl_Irsaliye);
    Tbl_Irsaliye_Plaka->setRefreshMasterOnPost(true);
    Tbl_Irsaliye_Sofor = makeDataSet("Tbl_Irsaliye_Sofor", Tr_Edit,
                                     QStringLiteral("select irsaliye_sofor.*, sofor.tc, sofor.adi, sofor.soyadi "
                                                    "from irsaliye_sofor left outer join sofor on sofor.id = irsaliye_sofor.sofor_id "
                                                    "where irsaliye_sofor.irsaliye_id = :id ORDER BY tc"));
    Tbl_Irsaliye_Sofor->setUpdateTable(QStringLiteral("IRSALIYE_SOFOR"));
    // As with the plates, the join is repeated so that a new row shows the driver's name and
    // number at once. Columns added to the select above belong here as well, or they would be
    // missing from a re-read row.
    Tbl_Irsaliye_Sofor->setRefreshSql(QStringLiteral("select irsaliye_sofor.*, sofor.tc, sofor.adi, sofor.soyadi "
                                                     "from irsaliye_sofor left outer join sofor on sofor.id = irsaliye_sofor.sofor_id "
                                                     "where irsaliye_sofor.id = :ID"));
    Tbl_Irsaliye_Sofor->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_IRSALIYE_SOFOR_ID"));
    Tbl_Irsaliye_Sofor->setMaster(Tbl_Irsaliye);
    Tbl_Irsaliye_Sofor->setRefreshMasterOnPost(true);
    // The waybill an invoice or a conversion takes lines from.
    Tbl_Irsaliye_Aktar = makeDataSet("Tbl_Irsaliye_Aktar", Tr_Edit, QStringLiteral("select * from irsaliye"));
    // Takes the same exclusion as Tbl_Irsaliye, since both write IRSALIYE. It is a separate
    // dataset so that the source waybill can be open while another one is being edited.
    Tbl_Irsaliye_Aktar->setUpdateTable(QStringLiteral("IRSALIYE"), QStringLiteral("ID"), {QStringLiteral("TOPLAM_TUTAR")});
    Tbl_Irsaliye_Aktar_Satir = makeDataSet("Tbl_Irsaliye_Aktar_Satir", Tr_Edit,
                                           QStringLiteral("select * from irsaliye_satir where irsaliye_id = :id order by id"));
    // Only the line's own columns are read, with no product join.
    Tbl_Irsaliye_Aktar_Satir->setUpdateTable(QStringLiteral("IRSALIYE_SATIR"), QStringLiteral("ID"), {QStringLiteral("TUTAR")});
    Tbl_Irsaliye_Aktar_Satir->setMaster(Tbl_Irsaliye_Aktar);
    // Writing to a source line can move that waybill's total, so its header is re-read too.
    Tbl_Irsaliye_Aktar_Satir->setRefreshMasterOnPost(true);

    // Orders.
    Tbl_Siparis = makeDataSet("Tbl_Siparis", Tr_Edit,
                              QStringLiteral("select siparis.*, cari.unvani as CARI_UNVANI, cari.TELEFON_1, cari.TELEFON_2, "
                                             "cari.I_FAKS, cari.SEHIR from siparis "
                                             "left outer join cari on cari.id = siparis.cari_id "
                                             "where siparis.id = :ID"));
    Tbl_Siparis->setUpdateTable(QStringLiteral("SIPARIS"), QStringLiteral("ID"), kSiparisHesap);
    // Separate from the invoices' generator, so the same number can be the key of an order and of
    // an invoice.
    Tbl_Siparis->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_SIPARIS_ID"));
    anahtarlaOkunur(Tbl_Siparis);
    Tbl_Siparis_Satir = makeDataSet("Tbl_Siparis_Satir", Tr_Edit,
                                    lineSelect(QStringLiteral("siparis_satir"), QStringLiteral("siparis_id")));
    Tbl_Siparis_Satir->setUpdateTable(QStringLiteral("SIPARIS_SATIR"), QStringLiteral("ID"), kSiparisSatirHesap);
    // A posted order line comes back with its computed amounts and its delivered and awaited
    // quantities.
    Tbl_Siparis_Satir->setRefreshSql(
        lineRefresh(Tbl_Siparis_Satir->selectSql(), QStringLiteral("siparis_satir"), QStringLiteral("siparis_id")));
    Tbl_Siparis_Satir->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_SIPARIS_SATIR_ID"));
    Tbl_Siparis_Satir->setMaster(Tbl_Siparis);
    Tbl_Siparis_Satir->setRefreshMasterOnPost(true);
    // The lines as an order prints them, with the product's picture: read by
    // the print alone, never at a line post.
    Tbl_Siparis_Satir_Baski = makeDataSet("Tbl_Siparis_Satir_Baski", Tr_Edit,
                                          lineSelect(QStringLiteral("siparis_satir"), QStringLiteral("siparis_id"),
                                                     QStringLiteral(", stok.URUN_RESMI")));
    // A second view of lines that Tbl_Siparis_Satir edits, so it must not write them.
    Tbl_Siparis_Satir_Baski->setCanModify(false);
    // There is no master to fill :id, so the print sets it. Until then it is NULL, which equals no
    // siparis_id, and the dataset gives no rows.
    Tbl_Siparis_Satir_Baski->setParam(QStringLiteral("id"), QVariant());
    Tbl_Kdv_Siparis = makeDataSet("Tbl_Kdv_Siparis", Tr_Edit,
                                  vatSummary(QStringLiteral("S")));
    // Follows the order on screen, as Tbl_Kdv_Toplam follows the invoice.
    Tbl_Kdv_Siparis->setMaster(Tbl_Siparis);
    Tbl_Siparis_Bakiye = makeDataSet("Tbl_Siparis_Bakiye", Tr_Edit, balanceSelect());
    // Takes the account from CARI_ID of the order's current row.
    documentBalance(Tbl_Siparis_Bakiye);
    Tbl_Siparis_Bakiye->setMaster(Tbl_Siparis);
    // Callers add their condition to the order lines a conversion takes.
    Tbl_Siparis_Aktar = makeDataSet("Tbl_Siparis_Aktar", Tr_Edit,
                                    QStringLiteral("select siparis_satir.*, stok.stok_kodu, stok.barkod, stok.birim, "
                                                   "stok.stok_adi from siparis_satir "
                                                   "left outer join stok on stok.id = siparis_satir.stok_id"));
    // In this select stok.birim is the unit code under its own name, while the line datasets show
    // the code as EFKODU and the name as BIRIM. Code that copies lines from here has to allow for
    // that.
    Tbl_Siparis_Aktar->setUpdateTable(QStringLiteral("SIPARIS_SATIR"), QStringLiteral("ID"), kSiparisSatirHesap);

    // Receipts.
    Tbl_Fis = makeDataSet("Tbl_Fis", Tr_Edit,
                          QStringLiteral("select fis.*, cari.unvani as CARI_UNVANI, cari.sehir, cari.telefon_1, "
                                         "cari.telefon_2 from fis left outer join cari on cari.id = fis.cari_id "
                                         "where fis.id = :ID"));
    // Three totals only: goods, discount and grand total, as receipts have no VAT.
    Tbl_Fis->setUpdateTable(QStringLiteral("FIS"), QStringLiteral("ID"), kFisHesap);
    Tbl_Fis->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_FIS_ID"));
    anahtarlaOkunur(Tbl_Fis);
    Tbl_Fis_Satir = makeDataSet("Tbl_Fis_Satir", Tr_Edit, lineSelect(QStringLiteral("fis_satir"), QStringLiteral("fis_id")));
    Tbl_Fis_Satir->setUpdateTable(QStringLiteral("FIS_SATIR"), QStringLiteral("ID"), kFisSatirHesap);
    // Keeps the product columns on a line that has just been added, as for the other documents.
    Tbl_Fis_Satir->setRefreshSql(lineRefresh(Tbl_Fis_Satir->selectSql(), QStringLiteral("fis_satir"), QStringLiteral("fis_id")));
    Tbl_Fis_Satir->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_FIS_SATIR_ID"));
    Tbl_Fis_Satir->setMaster(Tbl_Fis);
    // The receipt's totals also come from the database, so they are fetched after each line post.
    Tbl_Fis_Satir->setRefreshMasterOnPost(true);
    Tbl_Fis_Bakiye = makeDataSet("Tbl_Fis_Bakiye", Tr_Edit, balanceSelect());
    // The receipt's CARI_ID names the account; a receipt without one gives no balance row.
    documentBalance(Tbl_Fis_Bakiye);
    Tbl_Fis_Bakiye->setMaster(Tbl_Fis);

    // E-document settings (one row) and the withholding and exemption codes.
    Tbl_EfTanim = makeDataSet("Tbl_EfTanim", Tr_Edit1, QStringLiteral("select * from efatura_tanim"));
    Tbl_EfTanim->setUpdateTable(QStringLiteral("EFATURA_TANIM"));
    Tbl_EfTanim->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_EFATURA_TANIM_ID"));
    // Edited in place by their definition windows, which commit Tr_Tanim.
    Tbl_Tevkifat_Kodu = makeDataSet("Tbl_Tevkifat_Kodu", Tr_Tanim, QStringLiteral("select * from tevkifat_kodu"));
    Tbl_Tevkifat_Kodu->setUpdateTable(QStringLiteral("TEVKIFAT_KODU"));
    Tbl_Tevkifat_Kodu->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_TEVKIFAT_KODU_ID"));
    // Names its columns, so a column added to the table later does not reach the window until it
    // is listed here.
    Tbl_Istisna = makeDataSet("Tbl_Istisna", Tr_Tanim, QStringLiteral("select ID, KODU, ACIKLAMA from istisna_kodlari"));
    Tbl_Istisna->setUpdateTable(QStringLiteral("ISTISNA_KODLARI"));
    Tbl_Istisna->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_ISTISNA_KODLARI_ID"));

    // Drivers and trailer plates that waybills name, committed by their own windows.
    Tbl_Sofor = makeDataSet("Tbl_Sofor", Tr_Edit2, QStringLiteral("select * from sofor"));
    // The waybill's drivers join this table for name and number. It is committed in Tr_Edit2,
    // apart from the waybill in Tr_Edit, so saving a driver does not save an unfinished waybill.
    Tbl_Sofor->setUpdateTable(QStringLiteral("SOFOR"));
    Tbl_Sofor->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_SOFOR_ID"));
    Tbl_Plaka = makeDataSet("Tbl_Plaka", Tr_Edit2, QStringLiteral("select * from plaka"));
    // Plates are kept apart from the waybill's transaction in the same way.
    Tbl_Plaka->setUpdateTable(QStringLiteral("PLAKA"));
    Tbl_Plaka->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_PLAKA_ID"));
    // Product matches learned per account by the UBL-TR import, committed at once.
    Tbl_EFCariStok = makeDataSet("Tbl_EFCariStok", Tr_Edit2, QStringLiteral("select * from EF_CARI_STOK"));
    Tbl_EFCariStok->setUpdateTable(QStringLiteral("EF_CARI_STOK"));
    Tbl_EFCariStok->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_EF_CARI_STOK_ID"));
    // The one row of the e-mail settings, saved by the e-mail window.
    Tbl_Eposta = makeDataSet("Tbl_Eposta", Tr_Edit2, QStringLiteral("select * from eposta"));
    Tbl_Eposta->setUpdateTable(QStringLiteral("EPOSTA"));
    Tbl_Eposta->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_EPOSTA_ID"));

    // Balances: callers add the account condition.
    Tbl_Bakiye = makeDataSet("Tbl_Bakiye", Tr_Edit, QStringLiteral("select * from sp_cari_bakiye"));
    // The same statement in the other transaction: a transaction sees its own uncommitted rows, so
    // a window that works in Tr_Edit1 needs its balance read there, and one that works in Tr_Edit
    // uses Tbl_Bakiye.
    Tbl_Bakiye2 = makeDataSet("Tbl_Bakiye2", Tr_Edit1, QStringLiteral("select * from sp_cari_bakiye"));
    // A statement the callers give.
    Tbl_RBakiye = makeDataSet("Tbl_RBakiye", Tr_Edit, QString());
    // These three have no master, so the account comes from the parameter. The condition a caller
    // adds, or the whole statement in the case of Tbl_RBakiye, must name the account as :p1,
    // because that is the one name namedBalance looks up.
    for (DataSet* b : {Tbl_Bakiye, Tbl_Bakiye2, Tbl_RBakiye})
        namedBalance(b);
}
