#include "shell/yenibelge.h"

#include "data/dataset.h"
#include "documents/documentmodes.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "till/tillmodes.h"

#include <QDate>
#include <QHash>
#include <QTime>

namespace qv::shell {

namespace {

enum class Extra { None, Depo, EirsSevk, EfGelen, EfIade, EfGelenIade, HizliSatis };

struct Preset {
    const char* area;
    const char* caption;
    const char* window;
    int tipi;
    const char* directionColumn = nullptr; // GIRIS_CIKIS, BORC_ALACAK or none
    int direction = 0;
    Extra extra = Extra::None;
    int* mode = nullptr; // set to 1: the window opens on a new document
    int numbering = 0;   // Fis_No kind, 0 for none
    const char* numberColumn = nullptr;
};

// One row per command, as the kinds fix them. A count surplus is stored
// with direction 2 and a shortage with 1, as the windows always stored them;
// the stock ledger reads the direction from the kind.
const Preset kPresets[] = {
    {"Stok", "Stok Giriş Fişi", "StokFis", 1, "GIRIS_CIKIS", 1, Extra::Depo},
    {"Stok", "Stok Çıkış Fişi", "StokFis", 2, "GIRIS_CIKIS", 2, Extra::Depo},
    {"Stok", "Sayım Fazlası", "StokFis", 3, "GIRIS_CIKIS", 2, Extra::Depo},
    {"Stok", "Sayım Eksiği", "StokFis", 4, "GIRIS_CIKIS", 1, Extra::Depo},
    {"Stok", "Fire Fişi", "StokFis", 5, "GIRIS_CIKIS", 2, Extra::Depo},
    {"Stok", "Sarf Fişi", "StokFis", 6, "GIRIS_CIKIS", 2, Extra::Depo},
    {"Stok", "Üretimden Giriş", "StokFis", 7, "GIRIS_CIKIS", 1, Extra::Depo},
    {"Stok", "Stok Açılış Fişi", "StokFis", 8, "GIRIS_CIKIS", 1, Extra::Depo},
    {"Stok", "Stok Devir Fişi", "StokFis", 9, "GIRIS_CIKIS", 1, Extra::Depo},
    {"Stok", "Depo Transfer Fişi", "DepoTransfer", 10},
    {"Cari", "Borç Dekontu", "CariFis", 1, "BORC_ALACAK", 1},
    {"Cari", "Alacak Dekontu", "CariFis", 2, "BORC_ALACAK", 2},
    {"Cari", "Tahsilat", "CariFis", 3, "BORC_ALACAK", 2},
    {"Cari", "Ödeme", "CariFis", 4, "BORC_ALACAK", 1},
    {"Cari", "Açılış Borç", "CariFis", 5, "BORC_ALACAK", 1},
    {"Cari", "Açılış Alacak", "CariFis", 6, "BORC_ALACAK", 2},
    {"Cari", "Devir Borç", "CariFis", 7, "BORC_ALACAK", 1},
    {"Cari", "Devir Alacak", "CariFis", 8, "BORC_ALACAK", 2},
    {"Cari", "Cari Virman", "CariFis", 9},
    {"Kasa", "Cariden Tahsilat", "KasaFis", 90, "GIRIS_CIKIS", 1},
    {"Kasa", "Cariye Ödeme", "KasaFis", 91, "GIRIS_CIKIS", 2},
    {"Kasa", "Diğer Tahsilat", "KasaFis", 92, "GIRIS_CIKIS", 1},
    {"Kasa", "Diğer Ödeme", "KasaFis", 93, "GIRIS_CIKIS", 2},
    {"Kasa", "Devir Gelir", "KasaFis", 94, "GIRIS_CIKIS", 1},
    {"Kasa", "Devir Gider", "KasaFis", 95, "GIRIS_CIKIS", 2},
    {"Kasa", "Açılış Gelir", "KasaFis", 96, "GIRIS_CIKIS", 1},
    {"Kasa", "Açılış Gider", "KasaFis", 97, "GIRIS_CIKIS", 2},
    {"Kasa", "Kasa Virman", "KasaFis", 98},
    {"Banka", "Gelen Havale/EFT", "BankaFis", 133, "BORC_ALACAK", 1},
    {"Banka", "Giden Havale/EFT", "BankaFis", 134, "BORC_ALACAK", 2},
    {"Banka", "Para Yatırma", "BankaFis", 1311, "BORC_ALACAK", 1},
    {"Banka", "Para Çekme", "BankaFis", 1310, "BORC_ALACAK", 2},
    {"Banka", "Diğer Borç İşlemi", "BankaFis", 131, "BORC_ALACAK", 1},
    {"Banka", "Diğer Alacak İşlemi", "BankaFis", 132, "BORC_ALACAK", 2},
    {"Banka", "Açılış Borç", "BankaFis", 135, "BORC_ALACAK", 1},
    {"Banka", "Açılış Alacak", "BankaFis", 136, "BORC_ALACAK", 2},
    {"Banka", "Devir Borç", "BankaFis", 137, "BORC_ALACAK", 1},
    {"Banka", "Devir Alacak", "BankaFis", 138, "BORC_ALACAK", 2},
    {"Banka", "Hesap Virman", "BankaFis", 139},
    {"Irsaliye", "Alış İrsaliyesi", "Irsaliye", 50, "GIRIS_CIKIS", 1},
    {"Irsaliye", "Alış İade İrsaliyesi", "Irsaliye", 51, "GIRIS_CIKIS", 2, Extra::EirsSevk, &Irsaliye_Modu},
    {"Irsaliye", "Satış İrsaliyesi", "Irsaliye", 54, "GIRIS_CIKIS", 2, Extra::EirsSevk, &Irsaliye_Modu},
    {"Irsaliye", "Satış İade İrsaliyesi", "Irsaliye", 55, "GIRIS_CIKIS", 1},
    {"Fatura", "Alış Faturası", "Fatura", 70, "GIRIS_CIKIS", 1, Extra::EfGelen},
    {"Fatura", "Alış İade Faturası", "Fatura", 71, "GIRIS_CIKIS", 2, Extra::EfIade, &Fatura_Modu},
    {"Fatura", "Toptan Satış Faturası", "Fatura", 72, "GIRIS_CIKIS", 2, Extra::None, &Fatura_Modu, 1, "EVRAK_NO"},
    {"Fatura", "Toptan Satış İade Faturası", "Fatura", 73, "GIRIS_CIKIS", 1},
    {"Fatura", "Satış Faturası", "Fatura", 74, "GIRIS_CIKIS", 2, Extra::None, &Fatura_Modu},
    {"Fatura", "Satış İade Faturası", "Fatura", 75, "GIRIS_CIKIS", 1, Extra::EfGelenIade},
    {"Siparis", "Alınan Sipariş (Satış)", "Siparis", 100, "GIRIS_CIKIS", 2, Extra::None, &Siparis_Modu, 3, "EVRAK_NO"},
    {"Siparis", "Verilen Sipariş (Satınalma)", "Siparis", 101, "GIRIS_CIKIS", 1},
    {"Fis", "Alış Fişi", "Fis", 161, "GIRIS_CIKIS", 1},
    {"Fis", "Satış  Fişi", "Fis", 162, "GIRIS_CIKIS", 2, Extra::None, &Fis_Modu, 6, "EVRAK_NO"},
    {"Fis", "Alış İade Fişi", "Fis", 163, "GIRIS_CIKIS", 2, Extra::None, &Fis_Modu, 6, "EVRAK_NO"},
    {"Fis", "Satış İade Fişi", "Fis", 164, "GIRIS_CIKIS", 1},
    {"HizliSatis", "Hızlı Satış", "HizliSatis", 80, "GIRIS_CIKIS", 2, Extra::HizliSatis, &Hizli_Satis_Modu, 7, "FIS_NO"},
    {"HizliSatis", "Hızlı Satış İade", "HizliSatis", 81, "GIRIS_CIKIS", 1, Extra::HizliSatis, &Hizli_Satis_Modu, 7, "FIS_NO"},
};

QHash<QString, DocumentWindow>& windows()
{
    static QHash<QString, DocumentWindow> w;
    return w;
}

const Preset* findPreset(const QString& area, const QString& caption)
{
    for (const Preset& p : kPresets)
        if (area == QString::fromUtf8(p.area) && caption.trimmed() == QString::fromUtf8(p.caption).trimmed())
            return &p;
    return nullptr;
}

// The header and line datasets of a window's documents.
std::pair<data::DataSet*, data::DataSet*> dataSetsOf(const QString& window)
{
    TFrm_DataModule* dm = Frm_DataModule;
    if (window == QStringLiteral("StokFis") || window == QStringLiteral("DepoTransfer"))
        return {dm->Tbl_Stok_Fis, dm->Tbl_Stok_Fis_Satir};
    if (window == QStringLiteral("CariFis"))
        return {dm->Tbl_Cari_Fis, nullptr};
    if (window == QStringLiteral("KasaFis"))
        return {dm->Tbl_Kasa_Fis, nullptr};
    if (window == QStringLiteral("BankaFis"))
        return {dm->Tbl_Banka_Fis, nullptr};
    if (window == QStringLiteral("Irsaliye"))
        return {dm->Tbl_Irsaliye, dm->Tbl_Irsaliye_Satir};
    if (window == QStringLiteral("Siparis"))
        return {dm->Tbl_Siparis, dm->Tbl_Siparis_Satir};
    if (window == QStringLiteral("Fis"))
        return {dm->Tbl_Fis, dm->Tbl_Fis_Satir};
    return {dm->Tbl_Fatura, dm->Tbl_Fatura_Satir};
}

// A setting that names a row (warehouse, account). Empty stays empty: a
// reference to row 0 would point at nothing and the database refuses it.
QVariant settingReference(const char* column)
{
    const QVariant v = Frm_DataModule->Tbl_Tanimlar->value(QString::fromLatin1(column));
    return v.isNull() || !v.isValid() ? QVariant() : v;
}

} // namespace

void setDocumentWindow(const QString& window, DocumentWindow opener)
{
    windows().insert(window, opener);
    for (const Preset& p : kPresets) {
        if (QString::fromLatin1(p.window) != window)
            continue;
        const QString area = QString::fromUtf8(p.area);
        const QString caption = QString::fromUtf8(p.caption);
        commands().setHandler(area, caption, opener.show ? std::function<void()>([area, caption] {
            Yeni_Belge(area, caption);
        })
                                                          : std::function<void()>());
    }
}

bool Yeni_Belge(const QString& area, const QString& caption, const QVariantMap& ekler)
{
    const Preset* p = findPreset(area, caption);
    if (!p)
        return false;
    const QString window = QString::fromLatin1(p->window);
    const DocumentWindow opener = windows().value(window);
    if (!opener.show || (opener.isOpen && opener.isOpen()))
        return false;

    auto [header, lines] = dataSetsOf(window);
    TFrm_DataModule::ensureOpen(header);
    if (lines)
        TFrm_DataModule::ensureOpen(lines);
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
    for (auto it = ekler.cbegin(); it != ekler.cend(); ++it)
        header->fieldByName(it.key()).setValue(it.value());
    if (p->mode)
        *p->mode = 1;
    if (p->numbering) {
        No_Turu = p->numbering;
        header->fieldByName(QString::fromLatin1(p->numberColumn)).setValue(Frm_DataModule->Fis_No());
    }
    header->post();
    header->edit();
    opener.show();
    return true;
}

} // namespace qv::shell
