/*
 * Turns a menu command, named by its area and caption, into a new document. A constant table holds
 * what each kind of document needs, and both entry points look their row up there, so adding a
 * kind means adding a row. Windows register themselves first in a shared map keyed by window name,
 * and that registration also gives the menu commands their handlers. When a command runs, the
 * window is looked up again, the header row is written and posted, and only then is the window
 * shown. The header can also be made alone, without any registered window.
 */
#include "shell/yenibelge.h"

#include "data/dataset.h"
#include "shell/belgeaileleri.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"

#include <QDate>
#include <QHash>
#include <QTime>

namespace qv::shell {

namespace {

// Selects the group of additional header columns a kind fills beyond type, direction, date and
// time. A new value needs its own case in the switch of Belge_Basligi_Ekle, otherwise it writes
// nothing.
enum class Extra { None, Depo, EirsSevk, EfGelen, EfIade, EfGelenIade, HizliSatis };

// What one command fixes in the header. For example, "Satış Faturası" writes TIPI 74 and
// GIRIS_CIKIS 2 and sets the family's mode, but draws no number, while "Toptan Satış Faturası"
// (72) does all of that and also draws one.
struct Preset {
    const char* area;
    const char* caption;
    BelgeAilesiTuru family;
    int tipi;
    // Left null for transfers between two accounts or warehouses, such as "Cari Virman"; the
    // direction of 0 beside it is then not written at all.
    const char* directionColumn = nullptr; // GIRIS_CIKIS, BORC_ALACAK or none
    int direction = 0;
    Extra extra = Extra::None;
    bool mode = false;     // the family's mode set to 1: the window opens on a new document
    bool numbered = false; // the family's counter hands out the paper number
};

// One row per command, as the kinds fix them. A count surplus is stored
// with direction 2 and a shortage with 1, as the windows always stored them;
// the stock ledger reads the direction from the kind.
const Preset kPresets[] = {
    {"Stok", "Stok Giriş Fişi", BelgeAilesiTuru::StokFis, 1, "GIRIS_CIKIS", 1, Extra::Depo},
    {"Stok", "Stok Çıkış Fişi", BelgeAilesiTuru::StokFis, 2, "GIRIS_CIKIS", 2, Extra::Depo},
    {"Stok", "Sayım Fazlası", BelgeAilesiTuru::StokFis, 3, "GIRIS_CIKIS", 2, Extra::Depo},
    {"Stok", "Sayım Eksiği", BelgeAilesiTuru::StokFis, 4, "GIRIS_CIKIS", 1, Extra::Depo},
    {"Stok", "Fire Fişi", BelgeAilesiTuru::StokFis, 5, "GIRIS_CIKIS", 2, Extra::Depo},
    {"Stok", "Sarf Fişi", BelgeAilesiTuru::StokFis, 6, "GIRIS_CIKIS", 2, Extra::Depo},
    {"Stok", "Üretimden Giriş", BelgeAilesiTuru::StokFis, 7, "GIRIS_CIKIS", 1, Extra::Depo},
    {"Stok", "Stok Açılış Fişi", BelgeAilesiTuru::StokFis, 8, "GIRIS_CIKIS", 1, Extra::Depo},
    {"Stok", "Stok Devir Fişi", BelgeAilesiTuru::StokFis, 9, "GIRIS_CIKIS", 1, Extra::Depo},
    {"Stok", "Depo Transfer Fişi", BelgeAilesiTuru::DepoTransfer, 10},
    {"Cari", "Borç Dekontu", BelgeAilesiTuru::CariFis, 1, "BORC_ALACAK", 1},
    {"Cari", "Alacak Dekontu", BelgeAilesiTuru::CariFis, 2, "BORC_ALACAK", 2},
    {"Cari", "Tahsilat", BelgeAilesiTuru::CariFis, 3, "BORC_ALACAK", 2},
    {"Cari", "Ödeme", BelgeAilesiTuru::CariFis, 4, "BORC_ALACAK", 1},
    {"Cari", "Açılış Borç", BelgeAilesiTuru::CariFis, 5, "BORC_ALACAK", 1},
    {"Cari", "Açılış Alacak", BelgeAilesiTuru::CariFis, 6, "BORC_ALACAK", 2},
    {"Cari", "Devir Borç", BelgeAilesiTuru::CariFis, 7, "BORC_ALACAK", 1},
    {"Cari", "Devir Alacak", BelgeAilesiTuru::CariFis, 8, "BORC_ALACAK", 2},
    {"Cari", "Cari Virman", BelgeAilesiTuru::CariFis, 9},
    {"Kasa", "Cariden Tahsilat", BelgeAilesiTuru::KasaFis, 90, "GIRIS_CIKIS", 1},
    {"Kasa", "Cariye Ödeme", BelgeAilesiTuru::KasaFis, 91, "GIRIS_CIKIS", 2},
    {"Kasa", "Diğer Tahsilat", BelgeAilesiTuru::KasaFis, 92, "GIRIS_CIKIS", 1},
    {"Kasa", "Diğer Ödeme", BelgeAilesiTuru::KasaFis, 93, "GIRIS_CIKIS", 2},
    {"Kasa", "Devir Gelir", BelgeAilesiTuru::KasaFis, 94, "GIRIS_CIKIS", 1},
    {"Kasa", "Devir Gider", BelgeAilesiTuru::KasaFis, 95, "GIRIS_CIKIS", 2},
    {"Kasa", "Açılış Gelir", BelgeAilesiTuru::KasaFis, 96, "GIRIS_CIKIS", 1},
    {"Kasa", "Açılış Gider", BelgeAilesiTuru::KasaFis, 97, "GIRIS_CIKIS", 2},
    {"Kasa", "Kasa Virman", BelgeAilesiTuru::KasaFis, 98},
    {"Banka", "Gelen Havale/EFT", BelgeAilesiTuru::BankaFis, 133, "BORC_ALACAK", 1},
    {"Banka", "Giden Havale/EFT", BelgeAilesiTuru::BankaFis, 134, "BORC_ALACAK", 2},
    {"Banka", "Para Yatırma", BelgeAilesiTuru::BankaFis, 1311, "BORC_ALACAK", 1},
    {"Banka", "Para Çekme", BelgeAilesiTuru::BankaFis, 1310, "BORC_ALACAK", 2},
    {"Banka", "Diğer Borç İşlemi", BelgeAilesiTuru::BankaFis, 131, "BORC_ALACAK", 1},
    {"Banka", "Diğer Alacak İşlemi", BelgeAilesiTuru::BankaFis, 132, "BORC_ALACAK", 2},
    {"Banka", "Açılış Borç", BelgeAilesiTuru::BankaFis, 135, "BORC_ALACAK", 1},
    {"Banka", "Açılış Alacak", BelgeAilesiTuru::BankaFis, 136, "BORC_ALACAK", 2},
    {"Banka", "Devir Borç", BelgeAilesiTuru::BankaFis, 137, "BORC_ALACAK", 1},
    {"Banka", "Devir Alacak", BelgeAilesiTuru::BankaFis, 138, "BORC_ALACAK", 2},
    {"Banka", "Hesap Virman", BelgeAilesiTuru::BankaFis, 139},
    {"Irsaliye", "Alış İrsaliyesi", BelgeAilesiTuru::Irsaliye, 50, "GIRIS_CIKIS", 1},
    {"Irsaliye", "Alış İade İrsaliyesi", BelgeAilesiTuru::Irsaliye, 51, "GIRIS_CIKIS", 2, Extra::EirsSevk, true},
    {"Irsaliye", "Satış İrsaliyesi", BelgeAilesiTuru::Irsaliye, 54, "GIRIS_CIKIS", 2, Extra::EirsSevk, true},
    {"Irsaliye", "Satış İade İrsaliyesi", BelgeAilesiTuru::Irsaliye, 55, "GIRIS_CIKIS", 1},
    {"Fatura", "Alış Faturası", BelgeAilesiTuru::Fatura, 70, "GIRIS_CIKIS", 1, Extra::EfGelen},
    {"Fatura", "Alış İade Faturası", BelgeAilesiTuru::Fatura, 71, "GIRIS_CIKIS", 2, Extra::EfIade, true},
    {"Fatura", "Toptan Satış Faturası", BelgeAilesiTuru::Fatura, 72, "GIRIS_CIKIS", 2, Extra::None, true, true},
    {"Fatura", "Toptan Satış İade Faturası", BelgeAilesiTuru::Fatura, 73, "GIRIS_CIKIS", 1},
    {"Fatura", "Satış Faturası", BelgeAilesiTuru::Fatura, 74, "GIRIS_CIKIS", 2, Extra::None, true},
    {"Fatura", "Satış İade Faturası", BelgeAilesiTuru::Fatura, 75, "GIRIS_CIKIS", 1, Extra::EfGelenIade},
    {"Siparis", "Alınan Sipariş (Satış)", BelgeAilesiTuru::Siparis, 100, "GIRIS_CIKIS", 2, Extra::None, true, true},
    {"Siparis", "Verilen Sipariş (Satınalma)", BelgeAilesiTuru::Siparis, 101, "GIRIS_CIKIS", 1},
    {"Fis", "Alış Fişi", BelgeAilesiTuru::Fis, 161, "GIRIS_CIKIS", 1},
    {"Fis", "Satış  Fişi", BelgeAilesiTuru::Fis, 162, "GIRIS_CIKIS", 2, Extra::None, true, true},
    {"Fis", "Alış İade Fişi", BelgeAilesiTuru::Fis, 163, "GIRIS_CIKIS", 2, Extra::None, true, true},
    {"Fis", "Satış İade Fişi", BelgeAilesiTuru::Fis, 164, "GIRIS_CIKIS", 1},
    {"HizliSatis", "Hızlı Satış", BelgeAilesiTuru::HizliSatis, 80, "GIRIS_CIKIS", 2, Extra::HizliSatis, true, true},
    {"HizliSatis", "Hızlı Satış İade", BelgeAilesiTuru::HizliSatis, 81, "GIRIS_CIKIS", 1, Extra::HizliSatis, true, true},
};

// The registered windows by window name. As a static inside a function the map is built on first
// use, so a registration may come at any time without depending on initialization order.
QHash<QString, DocumentWindow>& windows()
{
    static QHash<QString, DocumentWindow> w;
    return w;
}

// Both parts are needed, since "Açılış Borç" and "Devir Alacak" exist under Cari as well as Banka.
// The area must match exactly; the caption may differ in outer spaces only. Inner spaces count:
// "Satış  Fişi" is found with its two spaces and not with one. Returns null when nothing matches;
// otherwise the pointer is into the constant table and stays valid.
const Preset* findPreset(const QString& area, const QString& caption)
{
    for (const Preset& p : kPresets)
        if (area == QString::fromUtf8(p.area) && caption.trimmed() == QString::fromUtf8(p.caption).trimmed())
            return &p;
    return nullptr;
}

// A setting that names a row (warehouse, account). Empty stays empty: a
// reference to row 0 would point at nothing and the database refuses it.
QVariant settingReference(const char* column)
{
    // Reads the current row of Tbl_Tanimlar, so the caller must have opened that dataset first, as
    // Belge_Basligi_Ekle does.
    const QVariant v = Frm_DataModule->Tbl_Tanimlar->value(QString::fromLatin1(column));
    return v.isNull() || !v.isValid() ? QVariant() : v;
}

} // namespace

// Registering the same window name again replaces the earlier opener. An opener with an empty show
// takes the handlers away again, because each matching command then gets an empty function.
void setDocumentWindow(const QString& window, DocumentWindow opener)
{
    windows().insert(window, opener);
    for (const Preset& p : kPresets) {
        // Several families' rows are passed over here; the window name of the family, not the area
        // of the command, decides which commands belong to the opener.
        if (belgeAilesi(p.family).pencere != window)
            continue;
        const QString area = QString::fromUtf8(p.area);
        const QString caption = QString::fromUtf8(p.caption);
        // The handler captures area and caption by value, since the loop's strings are gone when
        // it runs. It does not hold the opener: Yeni_Belge looks the window up afresh, so a later
        // registration takes effect.
        commands().setHandler(area, caption, opener.show ? std::function<void()>([area, caption] {
            Yeni_Belge(area, caption);
        })
                                                          : std::function<void()>());
    }
}

// Every refusal comes before the header is written, so a false result leaves no new row behind.
bool Yeni_Belge(const QString& area, const QString& caption, const QVariantMap& ekler)
{
    const Preset* p = findPreset(area, caption);
    if (!p)
        return false;
    // For a window that is not registered, value() gives a default DocumentWindow whose functions
    // are empty, and the test below turns that into false.
    const DocumentWindow opener = windows().value(belgeAilesi(p->family).pencere);
    // isOpen is optional; without it the window counts as closed. An open window is refused
    // because a second header would move the shared header dataset away from the document being
    // edited.
    if (!opener.show || (opener.isOpen && opener.isOpen()))
        return false;
    // The header must stand before show(), which is modal and returns only after the window
    // closes. The result can be ignored: it is false only for an unknown command, and that was
    // ruled out above.
    Belge_Basligi_Ekle(area, caption, ekler);
    opener.show();
    return true;
}

// Writes in layers: the kind's type and direction, date and time, the kind's additional columns,
// the caller's values, and last the number. A later layer overwrites an earlier one on the same
// column.
bool Belge_Basligi_Ekle(const QString& area, const QString& caption, const QVariantMap& ekler)
{
    const Preset* p = findPreset(area, caption);
    if (!p)
        return false;
    const BelgeAilesi& family = belgeAilesi(p->family);

    data::DataSet* header = family.baslik();
    // May be null for a family without lines; the header dataset has no such allowance and must
    // exist.
    data::DataSet* lines = family.satirlar();
    TFrm_DataModule::ensureOpen(header);
    if (lines)
        TFrm_DataModule::ensureOpen(lines);
    // Opened for every kind, because settingReference reads its current row for the warehouse and
    // the quick-sale account.
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Tanimlar);

    header->append();
    header->fieldByName(QStringLiteral("TIPI")).setValue(p->tipi);
    if (p->directionColumn)
        header->fieldByName(QString::fromLatin1(p->directionColumn)).setValue(p->direction);
    header->fieldByName(QStringLiteral("TARIH")).setValue(QDate::currentDate());
    header->fieldByName(QStringLiteral("SAAT")).setValue(QTime::currentTime());
    switch (p->extra) {
    case Extra::None:
        break;
    case Extra::Depo:
        header->fieldByName(QStringLiteral("DEPO_ID")).setValue(settingReference("DEPO_ID"));
        break;
    case Extra::EirsSevk:
        header->fieldByName(QStringLiteral("EIRS_FATURA_TIPI")).setValue(QStringLiteral("5"));
        header->fieldByName(QStringLiteral("EIRS_SEVK_TARIH")).setValue(QDate::currentDate());
        header->fieldByName(QStringLiteral("EIRS_SEVK_SAAT")).setValue(QTime::currentTime());
        break;
    case Extra::EfGelen:
        header->fieldByName(QStringLiteral("EF_GONDERIM_DURUM")).setValue(4);
        break;
    case Extra::EfIade:
        header->fieldByName(QStringLiteral("EF_FATURA_TURU")).setValue(QStringLiteral("IADE"));
        break;
    case Extra::EfGelenIade:
        header->fieldByName(QStringLiteral("EF_GONDERIM_DURUM")).setValue(4);
        header->fieldByName(QStringLiteral("EF_FATURA_TURU")).setValue(QStringLiteral("IADE"));
        break;
    case Extra::HizliSatis:
        header->fieldByName(QStringLiteral("ISLEM_YERI")).setValue(2);
        header->fieldByName(QStringLiteral("CARI_ID")).setValue(settingReference("HIZLI_SATIS_CARI"));
        header->fieldByName(QStringLiteral("KULLANICI"))
            .setValue(Frm_DataModule_Firma->Tbl_Kullanicilar->value(QStringLiteral("ADI_SOYADI")));
        break;
    }
    // Coming after the presets, these win: a DEPO_ID given here replaces the one from the
    // settings. The keys must be columns of the header.
    for (auto it = ekler.cbegin(); it != ekler.cend(); ++it)
        header->fieldByName(it.key()).setValue(it.value());
    // Changed only for kinds that ask for it, and only where the family has a mode variable. Kinds
    // without the flag leave the variable as it was rather than resetting it.
    if (p->mode && family.mod)
        *family.mod = 1;
    if (p->numbered) {
        // Fis_No takes no argument, so the counter is chosen through the global No_Turu, which
        // must be set before the call. The number is drawn after the caller's values and therefore
        // replaces one passed in `ekler`.
        No_Turu = family.sayacTuru;
        header->fieldByName(family.numaraKolonu).setValue(Frm_DataModule->Fis_No());
    }
    // Posting stores the row; the edit that follows lets the window go on changing the same row
    // instead of starting another.
    header->post();
    header->edit();
    return true;
}

} // namespace qv::shell
