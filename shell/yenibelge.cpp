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
    const char* directionColumn; // GIRIS_CIKIS, BORC_ALACAK or none
    int direction;
    Extra extra;
    int* mode;
    int numbering;          // Fis_No kind, 0 for none
    const char* numberColumn;
};

// One row per command, as the kinds fix them. A count surplus is stored
// with direction 2 and a shortage with 1, as the windows always stored them;
// the stock ledger reads the direction from the kind.
const Preset kPresets[] = {
    {"Stok", "Stok Giriş Fişi", "StokFis", 1, "GIRIS_CIKIS", 1, Extra::Depo, nullptr, 0, nullptr},
    {"Stok", "Stok Çıkış Fişi", "StokFis", 2, "GIRIS_CIKIS", 2, Extra::Depo, nullptr, 0, nullptr},
    {"Stok", "Sayım Fazlası", "StokFis", 3, "GIRIS_CIKIS", 2, Extra::Depo, nullptr, 0, nullptr},
    {"Stok", "Sayım Eksiği", "StokFis", 4, "GIRIS_CIKIS", 1, Extra::Depo, nullptr, 0, nullptr},
    {"Stok", "Fire Fişi", "StokFis", 5, "GIRIS_CIKIS", 2, Extra::Depo, nullptr, 0, nullptr},
    {"Stok", "Sarf Fişi", "StokFis", 6, "GIRIS_CIKIS", 2, Extra::Depo, nullptr, 0, nullptr},
    {"Stok", "Üretimden Giriş", "StokFis", 7, "GIRIS_CIKIS", 1, Extra::Depo, nullptr, 0, nullptr},
    {"Stok", "Stok Açılış Fişi", "StokFis", 8, "GIRIS_CIKIS", 1, Extra::Depo, nullptr, 0, nullptr},
    {"Stok", "Stok Devir Fişi", "StokFis", 9, "GIRIS_CIKIS", 1, Extra::Depo, nullptr, 0, nullptr},
    {"Stok", "Depo Transfer Fişi", "DepoTransfer", 10, nullptr, 0, Extra::None, nullptr, 0, nullptr},
    {"Cari", "Borç Dekontu", "CariFis", 1, "BORC_ALACAK", 1, Extra::None, nullptr, 0, nullptr},
    {"Cari", "Alacak Dekontu", "CariFis", 2, "BORC_ALACAK", 2, Extra::None, nullptr, 0, nullptr},
    {"Cari", "Tahsilat", "CariFis", 3, "BORC_ALACAK", 2, Extra::None, nullptr, 0, nullptr},
    {"Cari", "Ödeme", "CariFis", 4, "BORC_ALACAK", 1, Extra::None, nullptr, 0, nullptr},
    {"Cari", "Açılış Borç", "CariFis", 5, "BORC_ALACAK", 1, Extra::None, nullptr, 0, nullptr},
    {"Cari", "Açılış Alacak", "CariFis", 6, "BORC_ALACAK", 2, Extra::None, nullptr, 0, nullptr},
    {"Cari", "Devir Borç", "CariFis", 7, "BORC_ALACAK", 1, Extra::None, nullptr, 0, nullptr},
    {"Cari", "Devir Alacak", "CariFis", 8, "BORC_ALACAK", 2, Extra::None, nullptr, 0, nullptr},
    {"Cari", "Cari Virman", "CariFis", 9, nullptr, 0, Extra::None, nullptr, 0, nullptr},
    {"Kasa", "Cariden Tahsilat", "KasaFis", 90, "GIRIS_CIKIS", 1, Extra::None, nullptr, 0, nullptr},
    {"Kasa", "Cariye Ödeme", "KasaFis", 91, "GIRIS_CIKIS", 2, Extra::None, nullptr, 0, nullptr},
    {"Kasa", "Diğer Tahsilat", "KasaFis", 92, "GIRIS_CIKIS", 1, Extra::None, nullptr, 0, nullptr},
    {"Kasa", "Diğer Ödeme", "KasaFis", 93, "GIRIS_CIKIS", 2, Extra::None, nullptr, 0, nullptr},
    {"Kasa", "Devir Gelir", "KasaFis", 94, "GIRIS_CIKIS", 1, Extra::None, nullptr, 0, nullptr},
    {"Kasa", "Devir Gider", "KasaFis", 95, "GIRIS_CIKIS", 2, Extra::None, nullptr, 0, nullptr},
    {"Kasa", "Açılış Gelir", "KasaFis", 96, "GIRIS_CIKIS", 1, Extra::None, nullptr, 0, nullptr},
    {"Kasa", "Açılış Gider", "KasaFis", 97, "GIRIS_CIKIS", 2, Extra::None, nullptr, 0, nullptr},
    {"Kasa", "Kasa Virman", "KasaFis", 98, nullptr, 0, Extra::None, nullptr, 0, nullptr},
    {"Banka", "Gelen Havale/EFT", "BankaFis", 133, "BORC_ALACAK", 1, Extra::None, nullptr, 0, nullptr},
    {"Banka", "Giden Havale/EFT", "BankaFis", 134, "BORC_ALACAK", 2, Extra::None, nullptr, 0, nullptr},
    {"Banka", "Para Yatırma", "BankaFis", 1311, "BORC_ALACAK", 1, Extra::None, nullptr, 0, nullptr},
    {"Banka", "Para Çekme", "BankaFis", 1310, "BORC_ALACAK", 2, Extra::None, nullptr, 0, nullptr},
    {"Banka", "Diğer Borç İşlemi", "BankaFis", 131, "BORC_ALACAK", 1, Extra::None, nullptr, 0, nullptr},
    {"Banka", "Diğer Alacak İşlemi", "BankaFis", 132, "BORC_ALACAK", 2, Extra::None, nullptr, 0, nullptr},
    {"Banka", "Açılış Borç", "BankaFis", 135, "BORC_ALACAK", 1, Extra::None, nullptr, 0, nullptr},
    {"Banka", "Açılış Alacak", "BankaFis", 136, "BORC_ALACAK", 2, Extra::None, nullptr, 0, nullptr},
    {"Banka", "Devir Borç", "BankaFis", 137, "BORC_ALACAK", 1, Extra::None, nullptr, 0, nullptr},
    {"Banka", "Devir Alacak", "BankaFis", 138, "BORC_ALACAK", 2, Extra::None, nullptr, 0, nullptr},
    {"Banka", "Hesap Virman", "BankaFis", 139, nullptr, 0, Extra::None, nullptr, 0, nullptr},
    {"Irsaliye", "Alış İrsaliyesi", "Irsaliye", 50, "GIRIS_CIKIS", 1, Extra::None, nullptr, 0, nullptr},
    {"Irsaliye", "Alış İade İrsaliyesi", "Irsaliye", 51, "GIRIS_CIKIS", 2, Extra::EirsSevk, &Irsaliye_Modu, 0, nullptr},
    {"Irsaliye", "Satış İrsaliyesi", "Irsaliye", 54, "GIRIS_CIKIS", 2, Extra::EirsSevk, &Irsaliye_Modu, 0, nullptr},
    {"Irsaliye", "Satış İade İrsaliyesi", "Irsaliye", 55, "GIRIS_CIKIS", 1, Extra::None, nullptr, 0, nullptr},
    {"Fatura", "Alış Faturası", "Fatura", 70, "GIRIS_CIKIS", 1, Extra::EfGelen, nullptr, 0, nullptr},
    {"Fatura", "Alış İade Faturası", "Fatura", 71, "GIRIS_CIKIS", 2, Extra::EfIade, &Fatura_Modu, 0, nullptr},
    {"Fatura", "Toptan Satış Faturası", "Fatura", 72, "GIRIS_CIKIS", 2, Extra::None, &Fatura_Modu, 1, "EVRAK_NO"},
    {"Fatura", "Toptan Satış İade Faturası", "Fatura", 73, "GIRIS_CIKIS", 1, Extra::None, nullptr, 0, nullptr},
    {"Fatura", "Satış Faturası", "Fatura", 74, "GIRIS_CIKIS", 2, Extra::None, &Fatura_Modu, 0, nullptr},
    {"Fatura", "Satış İade Faturası", "Fatura", 75, "GIRIS_CIKIS", 1, Extra::EfGelenIade, nullptr, 0, nullptr},
    {"Siparis", "Alınan Sipariş (Satış)", "Siparis", 100, "GIRIS_CIKIS", 2, Extra::None, &Siparis_Modu, 3, "EVRAK_NO"},
    {"Siparis", "Verilen Sipariş (Satınalma)", "Siparis", 101, "GIRIS_CIKIS", 1, Extra::None, nullptr, 0, nullptr},
    {"Fis", "Alış Fişi", "Fis", 161, "GIRIS_CIKIS", 1, Extra::None, nullptr, 0, nullptr},
    {"Fis", "Satış  Fişi", "Fis", 162, "GIRIS_CIKIS", 2, Extra::None, &Fis_Modu, 6, "EVRAK_NO"},
    {"Fis", "Alış İade Fişi", "Fis", 163, "GIRIS_CIKIS", 2, Extra::None, &Fis_Modu, 6, "EVRAK_NO"},
    {"Fis", "Satış İade Fişi", "Fis", 164, "GIRIS_CIKIS", 1, Extra::None, nullptr, 0, nullptr},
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

bool Yeni_Belge(const QString& area, const QString& caption)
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
