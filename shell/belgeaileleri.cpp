/*
 * Builds one table of document families on first use and answers lookups in it by family, line
 * target, window name or first notice. Each row starts from the defaults of BelgeAilesi and sets
 * only what differs, so a setting missing from a row means its default applies. Rows name their
 * datasets by pointers to members of the data module, which are resolved against the current
 * module at each call. The searches return the first matching row, so the values they search by
 * have to stay distinct or the order of the rows decides.
 */
#include "shell/belgeaileleri.h"

#include "shell/belgemodlari.h"
#include "shell/datamodule.h"

namespace qv::shell {

namespace {

const QString kGirisCikis = QStringLiteral("GIRIS_CIKIS");
const QString kTarih = QStringLiteral("TARIH");
const QString kCariId = QStringLiteral("CARI_ID");
const QString kEvrakNo = QStringLiteral("EVRAK_NO");
const QString kTipi = QStringLiteral("TIPI");
const QString kStokIsle = QStringLiteral("STOK_ISLE");
const QString kDepoId = QStringLiteral("DEPO_ID");

QStringList ozelAlanlar()
{
    return {QStringLiteral("OZEL_ALAN1"), QStringLiteral("OZEL_ALAN2"), QStringLiteral("OZEL_ALAN3")};
}

BelgeAilesi aile(BelgeAilesiTuru tur, const QString& pencere, const QList<int>& turler)
{
    BelgeAilesi a;
    a.tur = tur;
    a.pencere = pencere;
    a.turler = turler;
    return a;
}

// The rows are appended in search order. Each append copies the row, so a change made to the local
// variable afterwards no longer reaches the table.
QList<BelgeAilesi> kur()
{
    using D = TFrm_DataModule;
    // Shared by the invoice, waybill, Fis and till rows: a column added here is copied into the
    // lines of all four.
    const QStringList belge = {kGirisCikis, kTarih, kCariId, kEvrakNo, kTipi, kStokIsle};
    QList<BelgeAilesi> a;

    BelgeAilesi f = aile(BelgeAilesiTuru::Fatura, QStringLiteral("Fatura"), {70, 71, 72, 73, 74, 75});
    // An invoice moves stock, the account, a paid one the cash box; it can
    // take over waybills and deliver orders.
    f.bildirilenler = {qv::ui::Aile::Fatura, qv::ui::Aile::Stok,     qv::ui::Aile::Cari,
                       qv::ui::Aile::Kasa,   qv::ui::Aile::Irsaliye, qv::ui::Aile::Siparis};
    f.baslikTablosu = &D::Tbl_Fatura;
    f.satirTablosu = &D::Tbl_Fatura_Satir;
    f.kdvOzetTablosu = &D::Tbl_Kdv_Toplam;
    f.satirTabloAdi = QStringLiteral("fatura_satir");
    f.baslikAnahtari = QStringLiteral("FATURA_ID");
    f.satiraKopyalanan = belge + ozelAlanlar();
    f.satirlariYenile = true;
    f.fiyatKaynagi = 1;
    f.satirHedefi = 3;
    f.excelHedefi = 1;
    f.bakiye = true;
    f.ayarDeposu = true;
    // The address of the mode variable is kept, not its value, so whoever reads through it gets
    // the mode of that moment and not the one from when the table was built.
    f.mod = &Fatura_Modu;
    f.incelemeModu = 3;
    f.sayacTuru = 1;
    f.sayacKolonu = QStringLiteral("FATURA_NO");
    f.numaraKolonu = kEvrakNo;
    f.sayacYazilir = true;
    f.sablonTuru = 1;
    a << f;

    BelgeAilesi i = aile(BelgeAilesiTuru::Irsaliye, QStringLiteral("Irsaliye"), {50, 51, 54, 55});
    // The family's own notice has to stay first, because bildirilecekler() finds a row by its
    // first entry; the order of the rest does not matter to that search.
    i.bildirilenler = {qv::ui::Aile::Irsaliye, qv::ui::Aile::Stok, qv::ui::Aile::Siparis};
    i.baslikTablosu = &D::Tbl_Irsaliye;
    i.satirTablosu = &D::Tbl_Irsaliye_Satir;
    i.satirTabloAdi = QStringLiteral("irsaliye_satir");
    i.baslikAnahtari = QStringLiteral("IRSALIYE_ID");
    i.satiraKopyalanan = belge + ozelAlanlar();
    i.satirHedefi = 2;
    i.ayarDeposu = true;
    i.mod = &Irsaliye_Modu;
    i.incelemeModu = 4;
    i.sayacTuru = 2;
    i.sayacKolonu = QStringLiteral("IRSALIYE_NO");
    i.numaraKolonu = kEvrakNo;
    i.sablonTuru = 2;
    i.satirKolonlari = {QStringLiteral("STOK_KODU"), QStringLiteral("STOK_ADI"), kDepoId, QStringLiteral("MIKTAR"),
                        QStringLiteral("BIRIM"), QStringLiteral("FIYAT"), QStringLiteral("TUTAR")};
    i.satirBasliklari = {{QStringLiteral("STOK_KODU"), QStringLiteral("Ürün kodu")}};
    i.kayitYok = QStringLiteral("Kayıt bulunumadı !");
    i.satirToplami = false;
    i.fiyatSatiriOkur = false;
    // A view still shows a line's product card and its stock per warehouse.
    using B = SatirDugmesi;
    // The panel follows the order of this list, not that of the enum, so Sil comes second here.
    // Entries without a fourth value keep incelemedeAcik false and are not usable in a view.
    i.satirDugmeleri = {{B::Ekle, "bt_ekle", QStringLiteral("Ürün Ekle")},
                        {B::Sil, "bt_sil", QStringLiteral("Ürün Sil")},
                        {B::Barkod, "bt_barkod", QStringLiteral("Barkod Okut")},
                        {B::Hizli, "cxButton9", QStringLiteral("Hızlı Ürün Ekle")},
                        {B::StokKarti, "cxButton4", QStringLiteral("Stok Kartı"), true},
                        {B::DepoDurum, "cxButton8", QStringLiteral("Depo Durum"), true}};
    a << i;

    BelgeAilesi s = aile(BelgeAilesiTuru::Siparis, QStringLiteral("Siparis"), {100, 101});
    s.bildirilenler = {qv::ui::Aile::Siparis};
    s.baslikTablosu = &D::Tbl_Siparis;
    s.satirTablosu = &D::Tbl_Siparis_Satir;
    s.kdvOzetTablosu = &D::Tbl_Kdv_Siparis;
    s.satirTabloAdi = QStringLiteral("siparis_satir");
    s.baslikAnahtari = QStringLiteral("SIPARIS_ID");
    // Unlike the shared list above, this one has no STOK_ISLE, so an order's lines do not take
    // that column from the header.
    s.satiraKopyalanan = QStringList{kGirisCikis, kTarih} + ozelAlanlar() + QStringList{kCariId, kEvrakNo, kTipi};
    s.satirlariYenile = true;
    s.fiyatKaynagi = 2;
    s.satirHedefi = 4;
    s.excelHedefi = 4;
    s.ayarDeposu = true;
    s.mod = &Siparis_Modu;
    s.incelemeModu = 4;
    s.sayacTuru = 3;
    s.sayacKolonu = QStringLiteral("SIPARIS_NO");
    s.numaraKolonu = kEvrakNo;
    s.sayacYazilir = true;
    s.sablonTuru = 4;
    s.bakiye = true;
    s.satirKolonlari = {QStringLiteral("STOK_KODU"), QStringLiteral("STOK_ADI"), QStringLiteral("MIKTAR"),
                        QStringLiteral("BIRIM"), QStringLiteral("FIYAT"), QStringLiteral("KDV_DURUM"),
                        QStringLiteral("KDV_ORANI"), QStringLiteral("ISKONTO_ORANI"), QStringLiteral("TUTAR")};
    s.dortHaneliFiyat = true;
    s.silinecekYok = QStringLiteral("Silinecek kayıt bulunumadı !");
    a << s;

    BelgeAilesi r = aile(BelgeAilesiTuru::Fis, QStringLiteral("Fis"), {161, 162, 163, 164});
    r.bildirilenler = {qv::ui::Aile::Fis, qv::ui::Aile::Stok, qv::ui::Aile::Cari, qv::ui::Aile::Kasa,
                       qv::ui::Aile::Siparis};
    r.baslikTablosu = &D::Tbl_Fis;
    r.satirTablosu = &D::Tbl_Fis_Satir;
    r.satirTabloAdi = QStringLiteral("fis_satir");
    r.baslikAnahtari = QStringLiteral("FIS_ID");
    r.satiraKopyalanan = belge + ozelAlanlar();
    r.satirlariYenile = true;
    r.fiyatKaynagi = 3;
    r.satirHedefi = 5;
    r.excelHedefi = 2;
    r.bakiye = true;
    r.ayarDeposu = true;
    r.mod = &Fis_Modu;
    r.incelemeModu = 3;
    r.sayacTuru = 6;
    r.sayacKolonu = QStringLiteral("FIS_NO");
    r.numaraKolonu = kEvrakNo;
    r.sayacYazilir = true;
    r.sablonTuru = 9;
    r.satirKolonlari = {QStringLiteral("STOK_KODU"), QStringLiteral("STOK_ADI"), QStringLiteral("DEPO_ID"),
                        QStringLiteral("MIKTAR"), QStringLiteral("BIRIM"), QStringLiteral("FIYAT"),
                        QStringLiteral("ISKONTO_ORANI"), QStringLiteral("TUTAR")};
    r.dortHaneliFiyat = true;
    // The append above copied the order's row, so its text can still be read here, and both
    // families show the same message.
    r.silinecekYok = s.silinecekYok;
    a << r;

    // The till's sales are invoices of their own kinds on the invoice's
    // datasets; the invoice window only views them.
    BelgeAilesi h = aile(BelgeAilesiTuru::HizliSatis, QStringLiteral("HizliSatis"), {80, 81});
    // The datasets are the invoice's, but the notice list stays empty, so bildirilecekler() passes
    // this row over.
    h.baslikTablosu = &D::Tbl_Fatura;
    h.satirTablosu = &D::Tbl_Fatura_Satir;
    h.kdvOzetTablosu = &D::Tbl_Kdv_Toplam;
    h.satirTabloAdi = QStringLiteral("fatura_satir");
    h.baslikAnahtari = QStringLiteral("FATURA_ID");
    h.satiraKopyalanan = belge;
    h.fiyatKaynagi = 1;
    h.satirHedefi = 7;
    h.mod = &Hizli_Satis_Modu;
    h.sayacTuru = 7;
    h.sayacKolonu = QStringLiteral("HIZLI_SATIS_NO");
    h.numaraKolonu = QStringLiteral("FIS_NO");
    a << h;

    // Stock vouchers carry their own warehouse and number; every header
    // value a line repeats follows the header. The transfer is the same
    // voucher with a target warehouse, in a window of its own.
    BelgeAilesi sf = aile(BelgeAilesiTuru::StokFis, QStringLiteral("StokFis"), {1, 2, 3, 4, 5, 6, 7, 8, 9});
    sf.bildirilenler = {qv::ui::Aile::StokFis, qv::ui::Aile::Stok};
    sf.baslikTablosu = &D::Tbl_Stok_Fis;
    sf.satirTablosu = &D::Tbl_Stok_Fis_Satir;
    sf.satirTabloAdi = QStringLiteral("stok_fis_satir");
    sf.baslikAnahtari = QStringLiteral("FIS_ID");
    sf.satiraKopyalanan = QStringList{kGirisCikis, kTarih, kCariId, kDepoId, kEvrakNo, kTipi} + ozelAlanlar();
    sf.satirlariYenile = true;
    sf.satirHedefi = 1;
    sf.excelHedefi = 3;
    sf.mod = &Stok_Fis_Modu;
    sf.satirKolonlari = {QStringLiteral("STOK_KODU"), QStringLiteral("STOK_ADI"), QStringLiteral("MIKTAR"),
                         QStringLiteral("BIRIM"), QStringLiteral("FIYAT"), QStringLiteral("TUTAR")};
    a << sf;

    // Starts as a copy of the finished stock voucher row: a setting added to that row above also
    // reaches the transfer unless it is overridden here.
    BelgeAilesi dt = sf;
    dt.tur = BelgeAilesiTuru::DepoTransfer;
    dt.pencere = QStringLiteral("DepoTransfer");
    dt.turler = {10};
    // Extends the copied list instead of replacing it: six header columns, three OZEL_ALAN columns
    // and this one make ten.
    dt.satiraKopyalanan << QStringLiteral("TRANSFER_DEPO_ID");
    // Needs a code of its own. With the copied 1, satirHedefiAilesi(1) would stop at the stock
    // voucher, which comes first, and the transfer could not be found by target.
    dt.satirHedefi = 11;
    // Resets the copied 3 to none.
    dt.excelHedefi = 0;
    dt.mod = &Depo_Transfer_Modu;
    a << dt;

    // The kinds 1 to 9 are also the stock voucher's, so a kind number alone does not identify a
    // family; look it up together with the family.
    BelgeAilesi cf = aile(BelgeAilesiTuru::CariFis, QStringLiteral("CariFis"), {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Only a header table is set for this family and the two after it, so satirlar() and kdvOzet()
    // give null for them.
    cf.baslikTablosu = &D::Tbl_Cari_Fis;
    // A voucher changes its accounts' balances: the account lists re-read.
    cf.bildirilenler = {qv::ui::Aile::Cari};
    cf.bakiye = true;
    cf.mod = &Cari_Fis_Modu;
    cf.incelemeModu = 3;
    a << cf;

    BelgeAilesi kf = aile(BelgeAilesiTuru::KasaFis, QStringLiteral("KasaFis"), {90, 91, 92, 93, 94, 95, 96, 97, 98});
    kf.baslikTablosu = &D::Tbl_Kasa_Fis;
    // A voucher moves a box's and, for 90 and 91, an account's balance.
    kf.bildirilenler = {qv::ui::Aile::Kasa, qv::ui::Aile::Cari};
    kf.mod = &Kasa_Fis_Modu;
    kf.incelemeModu = 3;
    a << kf;

    BelgeAilesi bf = aile(BelgeAilesiTuru::BankaFis, QStringLiteral("BankaFis"), {131, 132, 133, 134, 135, 136, 137, 138, 139, 1310, 1311});
    bf.baslikTablosu = &D::Tbl_Banka_Fis;
    // Transfers move accounts, withdrawals and deposits cash boxes.
    bf.bildirilenler = {qv::ui::Aile::Banka, qv::ui::Aile::Cari, qv::ui::Aile::Kasa};
    bf.mod = &Banka_Fis_Modu;
    bf.incelemeModu = 3;
    a << bf;
    return a;
}

qv::data::DataSet* tablo(BelgeAilesi::Tablo t)
{
    // Null in two cases: the family has no such table, or the data module does not exist yet.
    // Callers have to check for it.
    return t && Frm_DataModule ? Frm_DataModule->*t : nullptr;
}

} // namespace

qv::data::DataSet* BelgeAilesi::baslik() const
{
    return tablo(baslikTablosu);
}

qv::data::DataSet* BelgeAilesi::satirlar() const
{
    return tablo(satirTablosu);
}

// Set only for the invoice, the order and the till's sale; the other families get null.
qv::data::DataSet* BelgeAilesi::kdvOzet() const
{
    return tablo(kdvOzetTablosu);
}

const QList<BelgeAilesi>& belgeAileleri()
{
    // Built once, on the first call, and never changed, so the references and pointers the lookups
    // return stay valid while the program runs. The build reads this file's string constants, so a
    // static initialiser in another file must not call it.
    static const QList<BelgeAilesi> aileler = kur();
    return aileler;
}

// Only the first entry counts as a match. Kasa gives the cash voucher's list, Kasa and Cari,
// although the invoice also names Kasa further down its list. Stok is first in no row, so the
// answer is Stok alone.
QList<qv::ui::Aile> bildirilecekler(qv::ui::Aile aile)
{
    // The emptiness test has to come before first(), which must not be called on an empty list;
    // the till's row has one and is reached when searching for Cari, for example.
    for (const BelgeAilesi& a : belgeAileleri())
        if (!a.bildirilenler.isEmpty() && a.bildirilenler.first() == aile)
            return a.bildirilenler;
    return {aile};
}

const BelgeAilesi& belgeAilesi(BelgeAilesiTuru tur)
{
    for (const BelgeAilesi& a : belgeAileleri())
        if (a.tur == tur)
            return a;
    // Every value of the enum has a row now. A new value without a row in kur() would end here,
    // which is undefined behaviour, so add both together.
    Q_UNREACHABLE();
}

const BelgeAilesi* satirHedefiAilesi(int hedef)
{
    // 0 means that lines are not added through a target. Without this test it would match the
    // first row that keeps the default, the account voucher.
    if (hedef == 0)
        return nullptr;
    for (const BelgeAilesi& a : belgeAileleri())
        if (a.satirHedefi == hedef)
            return &a;
    return nullptr;
}

// The comparison is exact and case-sensitive, so the name has to be spelled as in kur(); an
// unknown or empty name gives null.
const BelgeAilesi* pencereAilesi(const QString& pencere)
{
    for (const BelgeAilesi& a : belgeAileleri())
        if (a.pencere == pencere)
            return &a;
    return nullptr;
}

} // namespace qv::shell
