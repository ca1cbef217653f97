#include "shell/datamodule.h"

#include "data/dataset.h"
#include "data/transaction.h"

using namespace qv::data;

namespace {

// The source of a row the database made for a paid document: never written
// by the program, so a copied voucher never carries it.
const QStringList kKasaFisKaynak = {QStringLiteral("ISLEM_YERI"), QStringLiteral("FATURA_ID"),
                                    QStringLiteral("FIS_ID"), QStringLiteral("KAPALI_FATURA_ID")};

const QString kKasaFisSelect = QStringLiteral("select kasa_fis.*, cari.unvani from kasa_fis "
                                              "left join cari on (kasa_fis.cari_id = cari.id)");
const QString kBankaFisSelect = QStringLiteral("select banka_fis.*, cari.unvani, kasa.kasa, banka.banka_adi from banka_fis "
                                               "left join banka on (banka_fis.banka_id = banka.id) "
                                               "left join cari on (banka_fis.cari_id = cari.id) "
                                               "left join kasa on (banka_fis.kasa_id = kasa.id)");

} // namespace

void TFrm_DataModule::createKasaDataSets()
{
    // The cash-box definitions and the bank card save and cancel only their
    // own rows. They are opened from vouchers whose unsaved rows sit in the
    // shared transactions (the bank voucher in Tr_Edit, the cash voucher in
    // Tr_Edit1): sharing one would commit or drop that voucher with them.
    auto own = [this](const char* name) {
        auto* tr = new Transaction(IBDatabase, {}, this);
        tr->setObjectName(QString::fromLatin1(name));
        return tr;
    };

    Tbl_Kasa = makeDataSet("Tbl_Kasa", own("Tr_Kasa"), QStringLiteral("select * from kasa order by ID"));
    Tbl_Kasa->setUpdateTable(QStringLiteral("KASA"));
    Tbl_Kasa->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_KASA_ID"));

    Tbl_Kasa_Islem_Turu = makeDataSet("Tbl_Kasa_Islem_Turu", Tr_Tanim,
                                      QStringLiteral("select * from kasa_islem_turu order by ID"));
    Tbl_Kasa_Islem_Turu->setUpdateTable(QStringLiteral("KASA_ISLEM_TURU"));
    Tbl_Kasa_Islem_Turu->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_KASA_ISLEM_TURU_ID"));

    // A voucher window works on one voucher: read by its key.
    const QString kasaFis = kKasaFisSelect + QStringLiteral(" where kasa_fis.id = :ID");
    Tbl_Kasa_Fis = makeDataSet("Tbl_Kasa_Fis", Tr_Edit1, kasaFis);
    Tbl_Kasa_Fis->setUpdateTable(QStringLiteral("KASA_FIS"), QStringLiteral("ID"), kKasaFisKaynak);
    Tbl_Kasa_Fis->setRefreshSql(kasaFis);
    Tbl_Kasa_Fis->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_KASA_FIS_ID"));
    anahtarlaOkunur(Tbl_Kasa_Fis);

    const QString bankaFis = kBankaFisSelect + QStringLiteral(" where banka_fis.id = :ID");
    Tbl_Banka_Fis = makeDataSet("Tbl_Banka_Fis", Tr_Edit, bankaFis);
    Tbl_Banka_Fis->setUpdateTable(QStringLiteral("BANKA_FIS"));
    Tbl_Banka_Fis->setRefreshSql(bankaFis);
    Tbl_Banka_Fis->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_BANKA_FIS_ID"));
    anahtarlaOkunur(Tbl_Banka_Fis);

    // The card's openers set its select.
    Tbl_Banka_Kart = makeDataSet("Tbl_Banka_Kart", own("Tr_Banka_Kart"), QStringLiteral("Select * from banka "));
    Tbl_Banka_Kart->setUpdateTable(QStringLiteral("BANKA"));
    Tbl_Banka_Kart->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_BANKA_ID"));

    // The bank list sets its statement at each query.
    Tbl_Banka_Liste = makeDataSet("Tbl_Banka_Liste", Tr_List, QStringLiteral("select * from banka"));
    // The balance column is read at one moment.
    Tbl_Banka_Liste->setReadsInSnapshot(true);
    Tbl_Banka_Lkp = makeDataSet("Tbl_Banka_Lkp", Tr_List, QStringLiteral("SELECT * from banka"));
}
