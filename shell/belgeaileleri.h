#pragma once

#include "ui/bildirimler.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TFrm_DataModule;

namespace qv::data {
class DataSet;
}

// The families of documents, one row each: what the new-document commands,
// the line targets and the document windows' frame read about a family. The
// shell opens the headers, stock adds the lines, documents shows them.
namespace qv::shell {

enum class BelgeAilesiTuru {
    Fatura,
    Irsaliye,
    Siparis,
    Fis,
    HizliSatis,
    StokFis,
    DepoTransfer,
    CariFis,
    KasaFis,
    BankaFis,
};

// The buttons of a document's line panel, in the invoice's order.
enum class SatirDugmesi {
    Ekle,
    Barkod,
    Hizli,
    Excel,
    Sil,
    Duzenle,
    FiyatSec,
    TopluFiyat,
    KdvDahil,
    KdvHaric,
    StokKarti,
    DepoDurum,
};

// A line button as the family's window has it: its object name and caption,
// and whether it stays usable while the document is only viewed.
struct SatirDugmesiTanimi {
    SatirDugmesi dugme;
    const char* ad;
    QString baslik;
    bool incelemedeAcik = false;
};

struct BelgeAilesi {
    using Tablo = qv::data::DataSet* TFrm_DataModule::*;

    BelgeAilesiTuru tur = BelgeAilesiTuru::Fatura;
    // The window that the family's new-document commands open.
    QString pencere;
    // The kinds (TIPI) of the family.
    QList<int> turler;

    // Datasets of the company data module, read when asked: the table
    // exists before the module and outlives each company's.
    Tablo baslikTablosu = nullptr;
    Tablo satirTablosu = nullptr;   // none: no lines
    Tablo kdvOzetTablosu = nullptr; // none: no VAT summary
    // The database table of the lines and their column of the header's ID.
    QString satirTabloAdi;
    QString baslikAnahtari;
    // Header columns a new line copies; `TESLIM_TARIHI` of an order goes
    // in separately (the header's or today).
    QStringList satiraKopyalanan;
    // A change of a repeated header column (TARIH, CARI_ID, EVRAK_NO,
    // OZEL_ALAN1..3, TESLIM_TARIHI) is copied into every line; the waybill's
    // lines keep theirs.
    bool satirlariYenile = false;

    // `Form_Giris`, `Okut_Turu` and `Stok_Sec_Hedef` of the family's lines,
    // 0 where lines are not added that way.
    int satirHedefi = 0;
    // `Islem_Aktar_Turu` and `BarkodIslem_Aktar_Turu`, 0 for none.
    int excelHedefi = 0;
    // `Fiyat_Kaynak` of "Fiyat Seç", 0 for none.
    int fiyatKaynagi = 0;
    // The account balance (`Tbl_Bakiye`) follows the document.
    bool bakiye = false;
    // A new line takes the settings' warehouse (the vouchers carry their own).
    bool ayarDeposu = false;

    // The window's mode (`Fatura_Modu`, ...), null for none.
    int* mod = nullptr;
    // The mode of a view that must leave the transaction alone: 3, or 4
    // for a window that another document opens inside its own.
    int incelemeModu = 3;
    // `Fis_No` kind and its `TANIMLAR` column, 0 for a family without a
    // counter; the header column a handed-out number goes into; whether the
    // window's "Kaydet" writes the counter back (the till's payment windows
    // write theirs, the waybill's is never handed out).
    int sayacTuru = 0;
    QString sayacKolonu;
    QString numaraKolonu;
    bool sayacYazilir = false;
    // The lists told of a saved document of the family.
    QList<qv::ui::Aile> bildirilenler;
    // `Sablon_Turu` of "Yazdır", 0 for none.
    int sablonTuru = 0;
    // The line grid's columns by field, empty for all of them.
    QStringList satirKolonlari;
    // "Birim Fiyat" of the lines with four decimals, not the settings' money
    // decimals.
    bool dortHaneliFiyat = false;
    // What "Ürün Sil" says when there is no line.
    QString silinecekYok = QStringLiteral("Silinecek kayıt bulunamadı !");
    // What the line buttons that need a line say without one.
    QString kayitYok = QStringLiteral("Kayıt bulunamadı !");
    // The line panel's buttons in their order, empty for the invoice's own;
    // a button left out is not shown.
    QList<SatirDugmesiTanimi> satirDugmeleri;
    // Line grid captions where the family's window differs from the invoice's.
    QHash<QString, QString> satirBasliklari;
    // The line footer sums "Tutar" (the waybill shows its header's total).
    bool satirToplami = true;
    // A changed price, discount or VAT state posts and re-reads the line
    // after the handshake (the waybill's handshake leaves it in edit).
    bool fiyatSatiriOkur = true;

    qv::data::DataSet* baslik() const;
    qv::data::DataSet* satirlar() const;
    qv::data::DataSet* kdvOzet() const;
};

const BelgeAilesi& belgeAilesi(BelgeAilesiTuru tur);
// The family whose lines a target code names; null for none.
const BelgeAilesi* satirHedefiAilesi(int hedef);
// The family whose new-document commands open that window; null for none.
const BelgeAilesi* pencereAilesi(const QString& pencere);
const QList<BelgeAilesi>& belgeAileleri();
// The lists told when a row of the family whose first notice is `aile` is
// saved or deleted: what its document changes besides itself.
QList<qv::ui::Aile> bildirilecekler(qv::ui::Aile aile);

} // namespace qv::shell
