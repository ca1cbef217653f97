#include "shell/datamodule.h"

#include "data/dataset.h"
#include "data/transaction.h"

using namespace qv::data;

namespace {

// Every column of CARI the account card writes back, the carried limits
// included, so an edit never drops what other parts of the program stored.
const QStringList kCariColumns = {
    QStringLiteral("KODU"),          QStringLiteral("UNVANI"),           QStringLiteral("ADI"),
    QStringLiteral("SOYADI"),        QStringLiteral("VERGI_NO"),         QStringLiteral("VERGI_DAIRESI"),
    QStringLiteral("ADRES"),         QStringLiteral("ADRES_DEVAMI"),     QStringLiteral("MAHALLE_KOY"),
    QStringLiteral("ILCE"),          QStringLiteral("SEHIR"),            QStringLiteral("POSTA_KODU"),
    QStringLiteral("TELEFON_1"),     QStringLiteral("TELEFON_2"),        QStringLiteral("ACIKLAMA"),
    QStringLiteral("NOTLAR"),        QStringLiteral("CARI_GRUP_ID"),     QStringLiteral("BOLGE_ID"),
    QStringLiteral("I_ISIM"),        QStringLiteral("I_ADRES"),          QStringLiteral("I_TELEFON_1"),
    QStringLiteral("I_TELEFON_2"),   QStringLiteral("I_FAKS"),           QStringLiteral("I_EPOSTA"),
    QStringLiteral("I_WEB"),         QStringLiteral("EF_KULLANICISI"),   QStringLiteral("EF_ETIKET"),
    QStringLiteral("EF_SENARYO"),    QStringLiteral("EA_GONDERIM"),      QStringLiteral("EA_PERAKENDE"),
    QStringLiteral("EIRS_KULLANICISI"), QStringLiteral("EIRS_ETIKET"),   QStringLiteral("RISK_LIMITI"),
    QStringLiteral("KREDI_LIMITI"),  QStringLiteral("INDIRIM_MIKTAR"),   QStringLiteral("INDIRIM_ORAN"),
    QStringLiteral("VADE"),
};

} // namespace

void TFrm_DataModule::createCariDataSets()
{
    // The account card saves and cancels only its own work. It is opened from
    // vouchers and documents whose unsaved rows sit in the shared transactions
    // (the cash voucher in Tr_Edit1): a card committing or rolling back one of
    // those would keep or drop that window's rows behind its back. So the card,
    // its code check and its special prices share a transaction of their own.
    auto* trKart = new Transaction(IBDatabase, {}, this);
    trKart->setObjectName(QStringLiteral("Tr_Cari_Kart"));

    Tbl_Cari_Kart = makeDataSet("Tbl_Cari_Kart", trKart, QStringLiteral("Select * from CARI "));
    setTableStatements(*Tbl_Cari_Kart, QStringLiteral("CARI"), kCariColumns);
    Tbl_Cari_Kart->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_CARI_ID"));

    // Counts the code in the card's own transaction, its unsaved row included.
    Tbl_CariKontrol = makeDataSet("Tbl_CariKontrol", trKart, QStringLiteral("select KODU from cari"));

    Tbl_Ozel_Fiyat = makeDataSet("Tbl_Ozel_Fiyat", trKart,
                                 QStringLiteral("select * from ozel_fiyat where cari_id=:id order by ID"));
    setTableStatements(*Tbl_Ozel_Fiyat, QStringLiteral("OZEL_FIYAT"),
                       {QStringLiteral("CARI_ID"), QStringLiteral("STOK_ID"), QStringLiteral("ALIS_FIYAT"),
                        QStringLiteral("SATIS_FIYAT")});
    Tbl_Ozel_Fiyat->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_OZEL_FIYAT_ID"));
    Tbl_Ozel_Fiyat->setMaster(Tbl_Cari_Kart);

    Tbl_Cari_Grup = makeDataSet("Tbl_Cari_Grup", Tr_Tanim, QStringLiteral("select * from cari_grup"));
    setTableStatements(*Tbl_Cari_Grup, QStringLiteral("CARI_GRUP"),
                       {QStringLiteral("PR_PARENT"), QStringLiteral("PR_NAME")}, QStringLiteral("PR_ID"));
    Tbl_Cari_Grup->setKeyField(QStringLiteral("PR_ID"), QStringLiteral("GEN_CARI_GRUP_ID"));

    // The BA/BS list's result; the list sets its statement at each query.
    Tbl_BaBs = makeDataSet("Tbl_BaBs", Tr_Edit, QStringLiteral("select * from sp_babs(null,null,null,NULL)"));
    Tbl_BaBs->setCanModify(false);

    Tbl_Cari_Bolge = makeDataSet("Tbl_Cari_Bolge", Tr_Tanim, QStringLiteral("select * from cari_bolge"));
    setTableStatements(*Tbl_Cari_Bolge, QStringLiteral("CARI_BOLGE"), {QStringLiteral("BOLGE")});
    Tbl_Cari_Bolge->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_CARI_BOLGE_ID"));

    // The account list's result; the list sets its statement at each query.
    Tbl_Cari_Liste = makeDataSet("Tbl_Cari_Liste", Tr_List,
                                 QStringLiteral("SELECT cari.*, cari_grup.pr_name, cari_bolge.bolge from CARI "
                                                "left outer join cari_grup on (cari.cari_grup_id = cari_grup.pr_id) "
                                                "left outer join cari_bolge on (cari.bolge_id = cari_bolge.id) "
                                                "ORDER BY ID"));
    // The balance column and the footer's sum are read at one moment.
    Tbl_Cari_Liste->setReadsInSnapshot(true);
    // The invoice writes its buyer's details back into the account: that
    // account alone, by its key.
    Tbl_CariGuncel = makeDataSet("Tbl_CariGuncel", Tr_List, QStringLiteral("select * from cari where id = :ID"));
    Tbl_CariGuncel->setUpdateTable(QStringLiteral("CARI"));
    Tbl_CariGuncel->setParam(QStringLiteral("ID"), QVariant());

    // Current-account vouchers, one at a time: the voucher windows open the
    // row they work on by its key (a new one is appended to whatever row is
    // held), never every voucher there is.
    const QString cariFis = QStringLiteral(
        "select cari_fis.*, cari.unvani, cari1.unvani as carialacak from cari_fis "
        "left outer join cari on (cari_fis.cari_id = cari.id) "
        "left outer join cari cari1 on (cari_fis.virman_cari_id = cari1.id) "
        "where cari_fis.ID = :ID");
    Tbl_Cari_Fis = makeDataSet("Tbl_Cari_Fis", Tr_Edit, cariFis);
    anahtarlaOkunur(Tbl_Cari_Fis);
    setTableStatements(*Tbl_Cari_Fis, QStringLiteral("CARI_FIS"),
                       {QStringLiteral("TIPI"), QStringLiteral("BORC_ALACAK"), QStringLiteral("CARI_ID"),
                        QStringLiteral("VIRMAN_CARI_ID"), QStringLiteral("TARIH"), QStringLiteral("SAAT"),
                        QStringLiteral("EVRAK_NO"), QStringLiteral("TUTAR"), QStringLiteral("VADE_TARIHI"),
                        QStringLiteral("ACIKLAMA"), QStringLiteral("NOTLAR"), QStringLiteral("OZEL_ALAN1"),
                        QStringLiteral("OZEL_ALAN2"), QStringLiteral("OZEL_ALAN3")});
    // Read back with the accounts' titles.
    Tbl_Cari_Fis->setRefreshSql(cariFis);
    Tbl_Cari_Fis->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_CARI_FIS_ID"));
}
