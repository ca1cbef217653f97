/*
 * Builds the program's main window and ties its menus and buttons to commands. Text lists describe
 * the menus; buildMenu turns them into QMenus and fetches an action for each entry from the
 * commands() table by area and caption, and registerShellCommands gives handlers to some of those
 * same pairs. Ana_Form_Ac creates the window, whose constructor ends in FormCreate; FormShow later
 * applies the user's rights and opens the definition tables, so the data modules must exist by
 * then. Rights act on buttons and submenus, which Kullanici_Yetki finds by their captions, so a
 * caption is a key as well as a label.
 */
#include "shell/mainform.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/icons.h"
#include "platform/inifile.h"
#include "platform/keys.h"
#include "platform/keyboard.h"
#include "platform/paths.h"
#include "platform/screens.h"
#include "platform/shell.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/datamodule_rapor.h"
#include "shell/firma_degistir.h"
#include "shell/firma_tanimlari.h"
#include "shell/giris.h"
#include "shell/hakkinda.h"
#include "shell/kullanici.h"
#include "shell/kur.h"
#include "shell/raporlar.h"
#include "shell/rights.h"
#include "shell/tanimlar.h"
#include "ui/pencere.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QtMath>

#include <algorithm>

using qv::shell::commands;

namespace {

// The stock documents, in every menu that offers them.
const QStringList kStokFisleri = {
    QStringLiteral("Stok Giriş Fişi"), QStringLiteral("Stok Çıkış Fişi"), QStringLiteral("Sayım Fazlası"),
    QStringLiteral("Sayım Eksiği"),    QStringLiteral("Fire Fişi"),       QStringLiteral("Sarf Fişi"),
    QStringLiteral("Üretimden Giriş"), QStringLiteral("Stok Açılış Fişi"), QStringLiteral("Stok Devir Fişi"),
    QStringLiteral("Depo Transfer Fişi"),
};

// One drop-down button of the top bar, kept as plain C strings so that the table needs no
// construction. The caption is read as UTF-8, the other three as Latin-1, so those must stay plain
// ASCII.
struct ToolbarEntry {
    // Also the key by which toolButton finds the button, so a change here needs the same change in
    // the second column of kModuleRights.
    const char* caption;
    // Becomes the menu's object name, and with "btn_" in front the button's: "pm_kasa" gives
    // "btn_pm_kasa".
    const char* menuName;
    // Used twice: it picks the entry list in toolbarMenu, and it is the area under which those
    // entries are looked up in the command table.
    const char* area;
    // A key of the table in toolbarIcon, not the name of a theme icon or a file.
    const char* icon;
};

// The order here is the order on the bar. Each area needs its own branch in toolbarMenu, or the
// button opens an empty menu.
const ToolbarEntry kToolbar[] = {
    {"Cariler", "pm_cariler", "Cari", "cariler"},         {"Ürünler", "pm_urunler", "Stok", "urunler"},
    {"Üretim", "pm_uretim", "Uretim", "uretim"},           {"İrsaliye", "pm_irsaliye", "Irsaliye", "irsaliye"},
    {"Fatura", "pm_fatura", "Fatura", "fatura"},           {"EBelge", "pm_efatura", "EBelge", "ebelge"},
    {"Fiş", "pm_fis", "Fis", "fis"},                       {"Hızlı Satış", "pm_hizlisatis", "HizliSatis", "hizlisatis"},
    {"Sipariş", "pm_siparis", "Siparis", "siparis"},       {"Banka", "pm_banka", "Banka", "banka"},
    {"Çek-Senet", "pm_cs", "CekSenet", "ceksenet"},        {"Kasa", "pm_kasa", "Kasa", "kasa"},
    {"Kar/Zarar", "pm_kar_zarar", "KarZarar", "karzarar"}, {"Yönetim", "pm_yonetim", "Yonetim", "yonetim"},
};

// The most pixels a button of the bar draws its picture in, on the sharpest
// screen.
int drawnPixels(const QToolBar* bar)
{
    // Starting at 1 keeps the result at least as large as the bar's icon size, even if no screen
    // is listed.
    qreal ratio = 1;
    // Looks at every screen, not just the current one, because the window can be moved to a
    // sharper screen after its icons were made.
    for (const QScreen* screen : QGuiApplication::screens())
        ratio = std::max(ratio, screen->devicePixelRatio());
    const QSize size = bar->iconSize();
    // Rounds up so that the picture is never a pixel short: a 22 by 22 icon on screens of ratio 1
    // and 1.25 needs 27.5 pixels, so 28 is returned.
    return qCeil(std::max(size.width(), size.height()) * ratio);
}

// Each toolbar button's picture: an Adwaita icon of its own.
QIcon toolbarIcon(const QString& slot, const QIcon& fallback, int upTo)
{
    // Built on the first call and shared by all later ones. The keys are the icon names given in
    // kToolbar and in the constructor's addDropDown and addCommandButton calls.
    static const QHash<QString, QString> names = {
        {QStringLiteral("cariler"), QStringLiteral("x-office-address-book")},
        {QStringLiteral("urunler"), QStringLiteral("package-x-generic")},
        {QStringLiteral("uretim"), QStringLiteral("applications-engineering")},
        {QStringLiteral("irsaliye"), QStringLiteral("document-send")},
        {QStringLiteral("fatura"), QStringLiteral("x-office-document")},
        {QStringLiteral("ebelge"), QStringLiteral("mail-send-receive")},
        {QStringLiteral("fis"), QStringLiteral("text-x-generic")},
        {QStringLiteral("hizlisatis"), QStringLiteral("system-run")},
        {QStringLiteral("siparis"), QStringLiteral("task-due")},
        {QStringLiteral("banka"), QStringLiteral("security-high")},
        {QStringLiteral("ceksenet"), QStringLiteral("emblem-documents")},
        {QStringLiteral("kasa"), QStringLiteral("accessories-calculator")},
        {QStringLiteral("karzarar"), QStringLiteral("x-office-presentation")},
        {QStringLiteral("yonetim"), QStringLiteral("system-users")},
        {QStringLiteral("cikis"), QStringLiteral("application-exit")},
        {QStringLiteral("hatirlatici"), QStringLiteral("appointment-soon")},
        {QStringLiteral("ayarlar"), QStringLiteral("preferences-system")},
        {QStringLiteral("tanimlar"), QStringLiteral("accessories-dictionary")},
        {QStringLiteral("yardim"), QStringLiteral("help-browser")},
        {QStringLiteral("firmadegistir"), QStringLiteral("go-jump")},
    };
    // An unknown slot yields an empty name here, and the caller's fallback icon is then returned
    // without asking the theme. For a known slot the fallback goes along to themeIcon.
    const QString name = names.value(slot);
    return name.isEmpty() ? fallback : qv::platform::themeIcon(name, fallback, upTo);
}

// The menus, entry by entry: "-" a separator, ">Caption:Area" opens a
// submenu whose entries belong to that area, "<" closes it.
QStringList toolbarMenu(const QString& area)
{
    // Turns the literals into QStrings as UTF-8, which the Turkish letters need, and gives a
    // QStringList that can be joined with kStokFisleri.
    auto L = [](std::initializer_list<const char*> items) {
        QStringList out;
        for (const char* i : items)
            out << QString::fromUtf8(i);
        return out;
    };
    // Each entry's text is both what the user sees and, with its area, the key passed to the
    // command table. Odd spacing such as the trailing blank of "Devir Alacak " or the double one
    // in "Satış  Fişi" is therefore part of the key and is repeated alike in the other menus. The
    // area keeps equal captions apart: "Cari Hesap Listesi" stands here once under Cari and once
    // under CariRapor, as two separate commands.
    if (area == QStringLiteral("Cari"))
        return L({"Hesap Tanımla", "-", "Borç Dekontu", "Alacak Dekontu", "Çoklu Borç/Alacak Dekontu", "Tahsilat",
                  "Ödeme", "Çoklu Ödeme/Tahsilat", "Açılış Borç", "Açılış Alacak", "Devir Borç", "Devir Alacak ",
                  "Cari Virman", "-", "Cari Hesap Listesi", "Cari Fiş Listesi", "Cari Hareket Listesi",
                  "Cari Bakiye Listesi", "-", ">Raporlar:CariRapor", "Cari Hesap Listesi", "Cari Fiş Listesi",
                  "Cari Hareket Listesi", "Cari Hesap Ekstresi", "Cari Hesap Ekstresi(Stoklu)", "Bakiye Listesi",
                  "Cari Mutabakat Mektubu", "Cari Hesap Özeti", "<"});
    // The shared stock documents are spliced in between two literal lists, so a document added to
    // kStokFisleri appears here, in the quick menu and in the hidden menu bar together.
    if (area == QStringLiteral("Stok"))
        return L({"Ürün Tanımla", "Depo Tanımla", "-"}) + kStokFisleri
               + L({"-", "Barkod Yazdır", "Hızlı Fiyat Değişiklik", "Ürün Hızlı Güncelleme", "-", "Ürün Listesi",
                    "Ürün Fiş Listesi", "Ürün Hareket Listesi", "Ürün  Özet Listesi", "Ürün Durum Listesi", "-",
                    ">Raporlar:StokRapor", "Stok Listesi", "Stok Fiş Listesi", "Stok Hareket-1", "Stok Hareket-2",
                    "Stok Ektresi", "Stok Bakiye-1", "Stok Bakiye-2", "Stok Değer ", "Stok Fiyat Listesi",
                    "Stok Sayım Listesi", "Stok Cari Toplam", "<"});
    if (area == QStringLiteral("Uretim"))
        return L({"Reçeteler", "Üretim Emri", "-", "Çıktı Raporu", "Genel Üretim Eksik Listesi", "Üretim Durum Listesi"});
    if (area == QStringLiteral("Irsaliye"))
        return L({"Alış İrsaliyesi", "Satış İrsaliyesi", "-", "Alış İade İrsaliyesi", "Satış İade İrsaliyesi", "-",
                  "İrsaliye Listesi", "-", ">Raporlar:IrsaliyeRapor", "İrsaliye Listesi", "İrsaliye Listesi (Detaylı)",
                  "<"});
    if (area == QStringLiteral("Fatura"))
        return L({"Alış Faturası", "Satış Faturası", "-", "Alış İade Faturası", "Satış İade Faturası", "-",
                  "Fatura Listesi", "Fatura Satır Listesi", "-", ">Raporlar:FaturaRapor", "Fatura Listesi",
                  "Fatura Listesi (Detaylı)", "Kdv Raporu -1", "Kdv Raporu -2", "Kdv İcmal", "BaBs Raporu", "<"});
    if (area == QStringLiteral("EBelge"))
        return L({"Gelen Fatura", "Giden Fatura", "-", "eArşiv Fatura", "-", "Gelen İrsaliye", "Giden İrsaliye", "-",
                  "eFatura-eArşiv-eİrsaliye Tanım"});
    if (area == QStringLiteral("Fis"))
        return L({"Alış Fişi", "Satış  Fişi", "-", "Alış İade Fişi", "Satış İade Fişi", "-", "Fiş Listesi",
                  "Fis Satır Listesi", "-", ">Raporlar:FisRapor", "Fiş Listesi", "Fiş Listesi (Detaylı)", "<"});
    if (area == QStringLiteral("HizliSatis"))
        return L({"Hızlı Satış", "Hızlı Satış İade", "-", "Fiyat Gör", "-", "Gün Sonu Özet Rapor",
                  "Günlük Satış Raporu", "Günlük Satış Detaylı Rapor", "Satış Dökümü", "Kar/Zarar Analizi",
                  "Kar/Zarar Analizi (Cari Hesap)", "Kar/Zarar Analizi (Cari Hesap Detaylı)", "Genel Rapor"});
    if (area == QStringLiteral("Siparis"))
        return L({"Alınan Sipariş (Satış)", "Verilen Sipariş (Satınalma)", "-", "Sipariş Listesi",
                  "Ürün Bazında Sipariş İzleme", "Ürün Bazında Sipariş Toplam"});
    if (area == QStringLiteral("Banka"))
        return L({"Banka Hesabı Tanımla", "-", "Gelen Havale/EFT", "Giden Havale/EFT", "Para Yatırma", "Para Çekme",
                  "Diğer Borç İşlemi", "Diğer Alacak İşlemi", "Açılış Borç", "Açılış Alacak", "Devir Borç",
                  "Devir Alacak", "Hesap Virman", "-", "Banka Hesap Listesi", "Banka Fiş Listesi",
                  "Banka Hareket Listesi", "-", ">Raporlar:BankaRapor", "Banka Hesap Listesi", "Banka Fiş Raporu",
                  "Banka Hareket Raporu", "Banka Hesap Ekstresi", "Banka Bakiye Raporu", "Banka Hesap Özeti", "<"});
    if (area == QStringLiteral("CekSenet"))
        return L({"Çek/Senet Bordroları", "Çek ve Senetler", "-", "Ortalama Vade", "Senet Ayarları", "-",
                  ">Raporlar:CekSenetRapor", "Çek/Senet Listesi", "Çek/Senet Listesi (Ayrıntılı)",
                  "Çek/Senet Durum Listesi", "Çek/Senet Ciro Listesi", "Çek/Senet Durum Toplam", "Bordro Dökümü",
                  "Bordro Dökümü (Ayrıntılı)", "Çek/Senet Yaşlandırma", "Çek/Senet Reeskont Raporu", "<"});
    if (area == QStringLiteral("Kasa"))
        return L({"Kasa Tanımla", "-", "Cariden Tahsilat", "Cariye Ödeme", "Diğer Tahsilat", "Diğer Ödeme",
                  "Devir Gelir", "Devir Gider", "Açılış Gelir", "Açılış Gider", "Kasa Virman", "-",
                  "Kasa Fiş Listesi", "Kasa Hareket Listesi", "Kasa Bakiye Listesi", "-", ">Raporlar:KasaRapor",
                  "Kasa Hareket", "Kasa Ekstresi", "Kasa Bakiye", "<"});
    if (area == QStringLiteral("KarZarar"))
        return L({"Kar/Zarar (Fatura-Fiş)", "Kar/Zarar (Cari - Stok)", "-", "Satış Özet Raporu",
                  "Günlük Satış Raporu", "Günlük Satış Detaylı Rapor", "Genel Rapor", "-", "Kazanç Analizi",
                  "Kazanç Analizi (Cari Hesap)", "Kazanç Analizi (Cari Hesap Detaylı)"});
    if (area == QStringLiteral("Yonetim"))
        return L({"Genel Durum Raporu", "Faaliyet Raporu", "-", "Nakit Akış Raporu", "Nakit Akış (Detaylı) Raporu",
                  "-", "En Çok Satış Yapılan 20 Müşteri", "En Çok Satış Yapılan 20 Ürün"});
    // An area without a branch gets an empty list, from which buildMenu makes a menu with no
    // entries.
    return {};
}

// The entries of the "Hızlı İşlem" menu, in the same notation as toolbarMenu. Everything sits
// inside a submenu, each naming its own area, so the area given for the root is not used by any
// entry. A submenu's caption, the part before the colon, must equal the third column of
// kModuleRights; otherwise Kullanici_Yetki does not find it and leaves it enabled.
QStringList quickMenu()
{
    auto L = [](std::initializer_list<const char*> items) {
        QStringList out;
        for (const char* i : items)
            out << QString::fromUtf8(i);
        return out;
    };
    QStringList out;
    out << L({">Cari:Cari", "Hesap Tanımla", "-", "Borç Dekontu", "Alacak Dekontu", "Çoklu Borç/Alacak Dekontu",
              "Tahsilat", "Ödeme", "Çoklu Ödeme/Tahsilat", "Açılış Borç", "Açılış Alacak", "Devir Borç",
              "Devir Alacak ", "Cari Virman", "<"});
    // The three parts are streamed into one list, so ">Stok:Stok" in the first stays open across
    // the shared documents until "<" in the last closes it.
    out << L({">Stok:Stok", "Ürün Tanımla", "-"}) << kStokFisleri
        << L({"-", "Depo Tanımla", "Barkod Yazdır", "Hızlı Fiyat Değişiklik", "<"});
    out << L({">İrsaliye:Irsaliye", "Alış İrsaliyesi", "Alış İade İrsaliyesi", "-", "Satış İrsaliyesi",
              "Satış İade İrsaliyesi", "<"});
    out << L({">Fatura:Fatura", "Alış Faturası", "Alış İade Faturası", "-", "Satış Faturası", "Satış İade Faturası",
              "<"});
    out << L({">Fiş:Fis", "Alış Fişi", "Satış  Fişi", "-", "Alış İade Fişi", "Satış İade Fişi", "<"});
    out << L({">Sipariş:Siparis", "Verilen Sipariş (Satınalma)", "Alınan Sipariş (Satış)", "<"});
    out << L({">Banka:Banka", "Banka Hesabı Tanımla", "-", "Gelen Havale/EFT", "Giden Havale/EFT", "Para Yatırma",
              "Para Çekme", "Diğer Borç İşlemi", "Diğer Alacak İşlemi", "Açılış Borç", "Açılış Alacak",
              "Devir Borç", "Devir Alacak", "Hesap Virman", "<"});
    out << L({">Çek-Senet:CekSenet", "Çek/Senet Bordroları", "Çek ve Senetler", "-", "Ortalama Vade", "<"});
    out << L({">Kasa:Kasa", "Kasa Tanımla", "-", "Cariden Tahsilat", "Cariye Ödeme", "Diğer Tahsilat", "Diğer Ödeme",
              "Açılış Gelir", "Açılış Gider", "Devir Gelir", "Devir Gider", "-", "Kasa Virman", "<"});
    return out;
}

// The module right of each quick-menu submenu and toolbar button.
const char* const kModuleRights[][3] = {
    // right, toolbar caption, quick-menu caption
    {"CARI", "Cariler", "Cari"},     {"STOK", "Ürünler", "Stok"},     {"IRSALIYE", "İrsaliye", "İrsaliye"},
    {"FATURA", "Fatura", "Fatura"},  {"SIPARIS", "Sipariş", "Sipariş"}, {"BANKA", "Banka", "Banka"},
    {"CS", "Çek-Senet", "Çek-Senet"}, {"KASA", "Kasa", "Kasa"},       {"FIS", "Fiş", "Fiş"},
    {"YONETIM", "Yönetim", nullptr}, {"YONETIM", "Kar/Zarar", nullptr},
};

// Resolves the start-up settings file at each call, so nothing depends on the path being known
// when the program loads.
QString iniPath()
{
    return qv::platform::resolvePath(kAcilisIni);
}

} // namespace

// Creates the whole window in one pass: top bar, bottom bar, hidden menu bar, work area, status
// bar. The order matters in places: a bar's button style must be set before its buttons are added,
// because they copy it, and pm_hizli_islem must exist before F10 or a right click can open it.
// FormCreate comes last, as it fits the finished window to the screen. No user right is applied
// here; that is left to FormShow.
TFrm_Ana_Form::TFrm_Ana_Form(QWidget* parent) : Pencere(parent)
{
    setObjectName(QStringLiteral("Frm_Ana_Form"));
    // The window deletes itself once a close is accepted, which is why Ana_Form_Ac can create it
    // with new and keep no pointer of its own.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(qv::platform::applicationTitle());
    // System menu and minimise; no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto& table = commands();

    tb_custom1 = new QToolBar(QStringLiteral("Custom 1"), this);
    tb_custom1->setObjectName(QStringLiteral("tb_custom1"));
    tb_custom1->setMovable(false);
    // Has to precede the loop below: addDropDown and addCommandButton copy the bar's style into
    // each button, since a QToolBar does not pass it on to tool buttons added as widgets.
    tb_custom1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Stops a right click at the bar. Without it the click would go on to the main window, whose
    // standard popup lets the user hide tool bars.
    tb_custom1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, tb_custom1);
    // For the first row this builds the menu "pm_cariler" from the Cari list and hangs it on a
    // button captioned "Cariler" named "btn_pm_cariler".
    for (const ToolbarEntry& e : kToolbar) {
        QMenu* m = buildMenu(QString::fromLatin1(e.menuName), QString::fromLatin1(e.area),
                             toolbarMenu(QString::fromLatin1(e.area)));
        addDropDown(tb_custom1, QString::fromUtf8(e.caption), m, QString::fromLatin1(e.icon));
    }
    auto* spacer = new QWidget(tb_custom1);
    // The expanding widget takes up all spare width, which pushes "Programdan Çıkış" to the far
    // end of the bar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tb_custom1->addSeparator();
    tb_custom1->addWidget(spacer);
    dxBarLargeButton1 = addCommandButton(tb_custom1, QStringLiteral("Genel"), QStringLiteral("Programdan Çıkış"),
                                         QStringLiteral("cikis"));
    // Replaces the name addCommandButton made from area and caption, so the button is found under
    // the same name as its member.
    dxBarLargeButton1->setObjectName(QStringLiteral("dxBarLargeButton1"));

    tb_sag_menu = new QToolBar(QStringLiteral("Sag_Menu"), this);
    tb_sag_menu->setObjectName(QStringLiteral("tb_sag_menu"));
    tb_sag_menu->setMovable(false);
    // As on the top bar, keeps the main window's own popup away. The button style is not set here,
    // so these buttons show icons only and the caption is read from the tooltip.
    tb_sag_menu->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::BottomToolBarArea, tb_sag_menu);
    // Belongs to no button; hizliIslemClick opens it. Kullanici_Yetki walks its actions, so it
    // must be built before the rights are applied.
    pm_hizli_islem = buildMenu(QStringLiteral("pm_hizli_islem"), QStringLiteral("Genel"), quickMenu());
    tb_sag_menu->addSeparator();
    btn_hatirlatici = addCommandButton(tb_sag_menu, QStringLiteral("Yonetici"), QStringLiteral("Hatırlatıcı"),
                                       QStringLiteral("hatirlatici"));
    btn_ayarlar =
        addCommandButton(tb_sag_menu, QStringLiteral("Yonetici"), QStringLiteral("Ayarlar"), QStringLiteral("ayarlar"));
    pm_tanimlar = buildMenu(QStringLiteral("pm_tanimlar"), QStringLiteral("Tanimlar"),
                            {QStringLiteral("Ürün Grubu"), QStringLiteral("Günlük Kur Girişi"),
                             QStringLiteral("Özel Barkod Tanımları"), QStringLiteral("-"),
                             QStringLiteral("Kullanıcılar"), QStringLiteral("Şirketim")});
    btn_tanimlar = addDropDown(tb_sag_menu, QStringLiteral("Tanımlar"), pm_tanimlar, QStringLiteral("tanimlar"));
    // Kept in a variable because the drop-down here and the hidden menu bar below take the same
    // entries, which must match the captions in registerShellCommands.
    const QStringList yardim = {QStringLiteral("Hakkında"), QStringLiteral("Qorv Yazılım Web Sayfası ..."),
                                QStringLiteral("Qorv Yazılım'a E-Mail Gönder ..."),
                                QStringLiteral("Programın Çalıştığı Klasör")};
    pm_yardim = buildMenu(QStringLiteral("pm_yardim"), QStringLiteral("Yardim"), yardim);
    btn_yardim = addDropDown(tb_sag_menu, QStringLiteral("Yardım"), pm_yardim, QStringLiteral("yardim"));
    tb_sag_menu->addSeparator();
    btn_firma_degistir = addCommandButton(tb_sag_menu, QStringLiteral("Genel"), QStringLiteral("Firma Değiştir"),
                                          QStringLiteral("firmadegistir"));

    // "Hızlı İşlem" is never visible: F10 anywhere in the window opens its menu.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, &TFrm_Ana_Form::hizliIslemClick);

    mainmenu = new QMenuBar(this);
    mainmenu->setObjectName(QStringLiteral("mainmenu"));
    // Keeps the menu bar inside the window; a desktop with a global menu bar would otherwise take
    // it over.
    mainmenu->setNativeMenuBar(false);
    // Adds one top-level menu named after its area, such as "mm_Kasa". The prefix keeps it apart
    // from the tool bar's "pm_kasa", and as each area is used once here, menu() finds each by a
    // unique name.
    auto sub = [this](const QString& caption, const QString& area, const QStringList& entries) {
        QMenu* m = buildMenu(QStringLiteral("mm_") + area, area, entries);
        m->setTitle(caption);
        mainmenu->addMenu(m);
    };
    sub(QStringLiteral("Cari Hesaplar"), QStringLiteral("Cari"),
        {QStringLiteral("Hesap Tanımla"), QStringLiteral("-"), QStringLiteral("Borç Dekontu"),
         QStringLiteral("Alacak Dekontu"), QStringLiteral("Tahsilat"), QStringLiteral("Ödeme"),
         QStringLiteral("Açılış Borç"), QStringLiteral("Açılış Alacak"), QStringLiteral("Devir Borç"),
         QStringLiteral("Devir Alacak "), QStringLiteral("Cari Virman"), QStringLiteral("-"),
         QStringLiteral("Cari Hesap Listesi"), QStringLiteral("Cari Fiş Listesi"), QStringLiteral("Cari Hareket Listesi"),
         QStringLiteral("Cari Bakiye Listesi")});
    sub(QStringLiteral("Ürünler"), QStringLiteral("Stok"),
        QStringList{QStringLiteral("Ürün Tanımla"), QStringLiteral("-")} + kStokFisleri
            + QStringList{QStringLiteral("-"), QStringLiteral("Ürün Listesi"), QStringLiteral("Ürün Fiş Listesi"),
                          QStringLiteral("Ürün Hareket Listesi"), QStringLiteral("Ürün Durum Listesi")});
    sub(QStringLiteral("İrsaliye"), QStringLiteral("Irsaliye"),
        {QStringLiteral("Alış İrsaliyesi"), QStringLiteral("Alış İade İrsaliyesi"),
         QStringLiteral("Toptan Satış İrsaliyesi"), QStringLiteral("Toptan Satış İade İrsaliyesi"),
         QStringLiteral("Satış İrsaliyesi"), QStringLiteral("Satış İade İrsaliyesi"), QStringLiteral("-"),
         QStringLiteral("İrsaliye Listesi")});
    sub(QStringLiteral("Fatura"), QStringLiteral("Fatura"),
        {QStringLiteral("Alış Faturası"), QStringLiteral("Alış İade Faturası"), QStringLiteral("Toptan Satış Faturası"),
         QStringLiteral("Toptan Satış İade Faturası"), QStringLiteral("Satış Faturası"),
         QStringLiteral("Satış İade Faturası"), QStringLiteral("-"), QStringLiteral("Fatura Listesi")});
    sub(QStringLiteral("Kasa"), QStringLiteral("Kasa"),
        {QStringLiteral("Kasa Tanımla"), QStringLiteral("-"), QStringLiteral("Cariden Tahsilat"),
         QStringLiteral("Cariye Ödeme"), QStringLiteral("Diğer Tahsilat"), QStringLiteral("Diğer Ödeme"),
         QStringLiteral("Kasa Virman"), QStringLiteral("Devir Gelir"), QStringLiteral("Devir Gider"),
         QStringLiteral("Açılış Gelir"), QStringLiteral("Açılış Gider"), QStringLiteral("-"),
         QStringLiteral("Kasa Fiş Listesi"), QStringLiteral("Kasa Hareket Listesi"), QStringLiteral("Kasa Bakiye Listesi")});
    // These two go onto the bar as plain actions without a submenu, so a click runs the command
    // directly.
    mainmenu->addAction(table.action(QStringLiteral("Genel"), QStringLiteral("Raporlar")));
    mainmenu->addAction(table.action(QStringLiteral("Yonetici"), QStringLiteral("Ayarlar")));
    sub(QStringLiteral("Tanımlar"), QStringLiteral("Tanimlar"), {QStringLiteral("Kullanıcılar"), QStringLiteral("Şirketim")});
    sub(QStringLiteral("Yardım"), QStringLiteral("Yardim"), yardim);
    setMenuBar(mainmenu);
    // Hidden only after setMenuBar has taken it over. The menus stay children of the window and
    // can still be found through menu().
    mainmenu->hide();

    workArea = new QWidget(this);
    workArea->setObjectName(QStringLiteral("workArea"));
    workArea->setAutoFillBackground(true);
    // Needed for the signal connected next: Qt emits customContextMenuRequested only under this
    // policy.
    workArea->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on the work area is a click on "Hızlı İşlem".
    connect(workArea, &QWidget::customContextMenuRequested, this, &TFrm_Ana_Form::hizliIslemClick);
    setCentralWidget(workArea);

    dxStatusBar1 = new QStatusBar(this);
    dxStatusBar1->setObjectName(QStringLiteral("dxStatusBar1"));
    const QString fixed[3] = {QStringLiteral("Qorv Velmora"), QStringLiteral("Ticari Program"),
                              QStringLiteral("Sürüm 7.0.4")};
    // Panels 0 to 2 carry the fixed texts. Panel 3 is the only one with a stretch factor, so it
    // absorbs the spare width and pushes the rest to the right. Panels 4 and 5 stay empty until
    // showCompanyAndUser fills them, and 6 and 7 get no text here.
    for (int i = 0; i < 8; ++i) {
        panels[i] = new QLabel(i < 3 ? fixed[i] : QString(), dxStatusBar1);
        panels[i]->setObjectName(QStringLiteral("panel%1").arg(i));
        dxStatusBar1->addWidget(panels[i], i == 3 ? 1 : 0);
    }
    setStatusBar(dxStatusBar1);

    // Enter moves to the next control of this window, as Tab does.
    (new qv::platform::WindowKeys(this))->setEnterMovesFocus(true);
    // Ana_Form_Ac uses Frm_Ana_Form as soon as the constructor returns, so the window must be
    // registered before then.
    m_tek.tut(this);
    FormCreate();
}

TFrm_Ana_Form::~TFrm_Ana_Form() = default;

// Walks the entries with a current menu and a current area. With name "pm_cariler" and area
// "Cari", "Tahsilat" becomes the action (Cari, Tahsilat) in the root; ">Raporlar:CariRapor" opens
// the submenu "pm_cariler_CariRapor", whose entries are looked up under CariRapor until "<" goes
// back to the root and to Cari. The menu belongs to the window, so callers need not delete it.
QMenu* TFrm_Ana_Form::buildMenu(const QString& objectName, const QString& area, const QStringList& entries)
{
    auto* root = new QMenu(this);
    root->setObjectName(objectName);
    QMenu* current = root;
    QString currentArea = area;
    for (const QString& e : entries) {
        if (e == QStringLiteral("-")) {
            current->addSeparator();
        } else if (e.startsWith(u'>')) {
            // The part before the colon is the caption and the part after it the area, so a
            // submenu caption cannot contain a colon itself.
            const QStringList parts = e.mid(1).split(u':');
            // A submenu is always hung on the root, not on the current menu, so the notation has
            // one level of nesting: a second ">" before "<" starts a sibling.
            current = root->addMenu(parts[0]);
            current->setObjectName(objectName + u'_' + parts.value(1));
            // value(1) gives an empty string when the entry has no colon, where an index would run
            // past the end of the list.
            currentArea = parts.value(1);
        } else if (e == QStringLiteral("<")) {
            current = root;
            currentArea = area;
        } else {
            current->addAction(commands().action(currentArea, e));
        }
    }
    return root;
}

// Makes a button whose only task is to open a menu. It gets no "command" property, so
// refreshButton judges it by the user's right alone. The bar owns the button, while the menu stays
// owned by the window.
QToolButton* TFrm_Ana_Form::addDropDown(QToolBar* bar, const QString& caption, QMenu* menu, const QString& icon)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QStringLiteral("btn_") + menu->objectName());
    b->setText(caption);
    b->setToolTip(QString(caption).remove(u'&'));
    b->setProperty("iconSlot", icon);
    b->setIcon(toolbarIcon(icon, style()->standardIcon(QStyle::SP_DirIcon), drawnPixels(bar)));
    // Copied by hand because QToolBar styles only the buttons it creates itself, not those handed
    // to addWidget.
    b->setToolButtonStyle(bar->toolButtonStyle());
    b->setMenu(menu);
    // Must be set from the start: a missing property reads as false, and refreshButton would then
    // disable the button.
    b->setProperty("rightGranted", true);
    // A click on the button itself opens its menu where the mouse is.
    b->setPopupMode(QToolButton::DelayedPopup);
    // The menu is the context object, so the connection ends with it and the captured pointer is
    // not used after its deletion.
    connect(b, &QToolButton::clicked, menu, [menu] { menu->popup(QCursor::pos()); });
    bar->addWidget(b);
    return b;
}

// Makes a button that stands for one command. A click triggers the command's action, and the
// action's own state flows back through its changed signal into refreshButton, so the button
// follows a command that is enabled or disabled after the window was built.
QToolButton* TFrm_Ana_Form::addCommandButton(QToolBar* bar, const QString& area, const QString& caption,
                                             const QString& icon)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QStringLiteral("btn_") + area + u'_' + caption);
    b->setText(caption);
    b->setToolTip(QString(caption).remove(u'&'));
    b->setProperty("iconSlot", icon);
    b->setIcon(toolbarIcon(icon, style()->standardIcon(QStyle::SP_FileIcon), drawnPixels(bar)));
    b->setToolButtonStyle(bar->toolButtonStyle());
    QAction* a = commands().action(area, caption);
    // Stored as QObject* so that refreshButton can take it out of the variant and cast it back to
    // QAction.
    b->setProperty("command", QVariant::fromValue<QObject*>(a));
    b->setProperty("rightGranted", true);
    // With the button as context the connection is dropped when the button dies, so an action
    // living on in the command table does not call into a deleted button.
    connect(a, &QAction::changed, b, [b] { refreshButton(b); });
    connect(b, &QToolButton::clicked, a, &QAction::trigger);
    refreshButton(b);
    bar->addWidget(b);
    return b;
}

// Recomputes the enabled state from both sources each time, instead of letting the last caller
// win. A command that becomes enabled therefore does not switch the button on for a user without
// the right, and a granted right does not switch on a button whose command is disabled.
void TFrm_Ana_Form::refreshButton(QToolButton* b)
{
    // Enabled when its command has a window and the user's rights allow it.
    const auto* a = qobject_cast<QAction*>(b->property("command").value<QObject*>());
    // A drop-down button has no command, so the cast gives null and only rightGranted counts.
    b->setEnabled((!a || a->isEnabled()) && b->property("rightGranted").toBool());
}

// Searches both bars for an exact caption and returns the first match, or null. Captions must
// therefore stay unique among the window's tool buttons, and callers have to test the result.
QToolButton* TFrm_Ana_Form::toolButton(const QString& caption) const
{
    for (QToolButton* b : findChildren<QToolButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Looks through all descendants, so submenus are found too, for example "pm_cariler_CariRapor".
// Null if no menu has that name.
QMenu* TFrm_Ana_Form::menu(const QString& objectName) const
{
    return findChild<QMenu*>(objectName);
}

// The part of the start that needs no data module: it reads the warning switch, applies the
// program's formats, fits the window to the screen and turns Caps Lock on unless it is on already.
// It runs inside the constructor, so Uyari_Durum is read before Ana_Form_Ac tests it.
void TFrm_Ana_Form::FormCreate()
{
    // The present value is handed in as the default, so an ini file without this key is not meant
    // to change it.
    Uyari_Durum = qv::platform::IniFile(iniPath()).readString(QStringLiteral("UYARI"), QStringLiteral("DURUM"), Uyari_Durum);
    qv::platform::applyForcedFormats();
    qv::ui::ekranaSigdir(this);
    auto& keyboard = qv::platform::keyboardLocks();
    if (!keyboard.capsLock())
        keyboard.setCapsLock(true);
}

// The part of the start that needs the data modules. Rights come first, so the buttons are in
// their proper state before the tables are opened.
void TFrm_Ana_Form::FormShow()
{
    Kullanici_Yetki();
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Tanimlar);
    // This table is optional: a data module without it leaves the pointer null, and the step is
    // skipped.
    if (Frm_DataModule->Tbl_Cari_Bolge)
        TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Cari_Bolge);
    Frm_DataModule->Para_Ondalik();
    Frm_DataModule->Miktar_Ondalik();
    // A hook that may be unset; it is called last, when the tables above have been opened.
    if (EBelge_Acilis)
        EBelge_Acilis();
}

// Applies the current user's rights to the window and can be run again, since each pass sets
// states both on and off. Module buttons are switched directly. That holds because refreshButton
// is never connected to them; the three administrator buttons do go through refreshButton and so
// need the rightGranted property instead.
void TFrm_Ana_Form::Kullanici_Yetki()
{
    using qv::shell::hasRight;
    for (const auto& r : kModuleRights) {
        const bool granted = hasRight(QString::fromLatin1(r[0]));
        // A caption in kModuleRights that no button carries gives null and is passed over.
        if (QToolButton* b = toolButton(QString::fromUtf8(r[1])))
            b->setEnabled(granted);
        // YONETIM has two rows, for "Yönetim" and "Kar/Zarar", and neither has a submenu in the
        // quick menu, hence the null third column.
        if (r[2]) {
            // Only the action that opens the submenu is switched. This greys the whole submenu
            // here and leaves the commands inside it untouched, as other menus may show them too.
            for (QAction* a : pm_hizli_islem->actions())
                if (a->menu() && a->text() == QString::fromUtf8(r[2]))
                    a->setEnabled(granted);
        }
    }
    const bool admin = hasRight(QStringLiteral("YONETICI"));
    for (QToolButton* b : {btn_ayarlar, btn_tanimlar, btn_hatirlatici}) {
        // Kept as a property so that a later change of the command's action, which runs
        // refreshButton again, still respects the right.
        b->setProperty("rightGranted", admin);
        refreshButton(b);
    }
    showCompanyAndUser(100);
}

// Writes the current company code and user name into panels 4 and 5. Both are read from the
// current records of Frm_DataModule_Firma, so its tables must be open and stand on the right rows.
void TFrm_Ana_Form::showCompanyAndUser(int extraWidth)
{
    const QString company = Frm_DataModule_Firma->Tbl_Firmalar->fieldByName(QStringLiteral("FIRMA_KODU")).asString();
    const QString user = Frm_DataModule_Firma->Tbl_Kullanicilar->fieldByName(QStringLiteral("KULLANICI_ADI")).asString();
    const auto yaz = [](QLabel* panel, const QString& text, int width) {
        // Set before the width is worked out, because sizeHint measures the text the label holds
        // at that moment.
        panel->setText(text);
        // Ten pixels a character were reckoned for the fonts of another
        // desktop; a panel is never narrower than its text in its own font.
        panel->setFixedWidth(std::max(width, panel->sizeHint().width()));
    };
    // Only the code is counted, and extraWidth has to make room for the words before it: a
    // six-letter code with 100 extra asks for 160 pixels, with 50 extra for 110. The wider of that
    // and the label's own hint is used.
    yaz(panels[4], QStringLiteral("Aktif Firma: ") + company, int(company.size()) * 10 + extraWidth);
    yaz(panels[5], QStringLiteral("Kullanıcı: ") + user, int(user.size()) * 10 + extraWidth);
}

// Asks before leaving. On "no" nothing has changed and the program goes on. On "yes" the database
// is closed first, and m_exiting is set before close(), because FormCloseQuery reads it to avoid
// asking a second time.
void TFrm_Ana_Form::dxBarLargeButton1Click()
{
    if (!qv::platform::dialogs().question(QStringLiteral("Programdan çıkmak istiyor musunuz?"), QStringLiteral("Bilgi"),
                                          qv::platform::MessageIcon::Information))
        return;
    Frm_DataModule->IBDatabase->close();
    m_exiting = true;
    close();
}

// Tells whether a close may go ahead. After a confirmed exit it agrees at once; otherwise it
// passes the question to dxBarLargeButton1Click and refuses the present request. After a "no"
// m_exiting is still false, so the next attempt asks again.
bool TFrm_Ana_Form::FormCloseQuery()
{
    // Alt+F4 and the window's own close ask the same question as
    // "Programdan Çıkış".
    if (m_exiting)
        return true;
    dxBarLargeButton1Click();
    return false;
}

void TFrm_Ana_Form::hizliIslemClick()
{
    // Opens at the mouse pointer for F10 as well, wherever the pointer is. popup() returns at once
    // and does not wait for a choice.
    pm_hizli_islem->popup(QCursor::pos());
}

// Opens the main window unless there is one already, in which case the call does nothing. The
// warning comes after show(), and the optional till start comes last.
void Ana_Form_Ac()
{
    if (Frm_Ana_Form)
        return;
    new TFrm_Ana_Form();
    Frm_Ana_Form->show();
    // The ini text must be exactly "True", as the comparison is case-sensitive. Uyari_Goster is a
    // hook that may be unset.
    if (Uyari_Durum == QStringLiteral("True") && Uyari_Goster)
        Uyari_Goster();
    // The field below is read straight away, so the table is opened here without relying on
    // FormShow to have done it. In the condition that follows, checkRight stands last and is asked
    // only when the option is on and the till hook is set.
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Tanimlar);
    // The till at start takes a new sale like its menu entry: only with EKLE.
    if (Frm_DataModule->Tbl_Tanimlar->fieldByName(QStringLiteral("ACILIS_HIZLISATIS")).asString() == QStringLiteral("True")
        && Hizli_Satis_Baslat && qv::shell::checkRight(QStringLiteral("EKLE")))
        Hizli_Satis_Baslat();
}

namespace {

// The two rankings of the management menu: at most ten rows, kinds 74 (sales
// invoice) and 162 (sales receipt) only, whatever the captions say.
const QString kCokSatanCari = QStringLiteral(
    "SELECT first 10\n"
    "cari_id,cari.kodu,cari.unvani,SUM(tutar) Satis_Toplam, AVG(CAST(tutar as numeric(15,2))) Ortalama_Toplam\n"
    "FROM cari_hareket\n"
    "left join cari on (cari_hareket.cari_id = cari.id)\n"
    "where tipi in (74,162)\n"
    "group by cari_id,cari.kodu,cari.unvani\n"
    "order by satis_toplam desc");
// Ranked by quantity, where the customer query ranks by amount. The average is taken per movement
// row: quantities 2, 4 and 9 of one product give a Satis_Adedi of 15 and an Ortalama_Adet of 5.
// The left join keeps movements whose product card is missing, with code and name null.
const QString kCokSatanStok = QStringLiteral(
    "SELECT first 10\n"
    "stok_id,stok.stok_kodu,stok.stok_adi,SUM(miktar) Satis_Adedi,SUM(Tutar) Satis_Tutari, "
    "AVG(CAST(miktar as numeric(15,2))) Ortalama_Adet\n"
    "FROM stok_hareket\n"
    "left join stok on (stok_hareket.stok_id = stok.id)\n"
    "where tipi in (74,162)\n"
    "group by stok_id,stok.stok_kodu,stok.stok_adi\n"
    "order by satis_adedi desc");

// Runs one ranking and shows it with the given template. It borrows the shared Tbl_Rapor, so
// whatever result that dataset held is lost. The data and the company are bound before the
// template is loaded. If loading fails nothing is shown, and the dataset stays open with the new
// query.
void enCokSatan(const QString& select, const QString& templateFile)
{
    qv::data::DataSet* ds = Frm_DataModule->Tbl_Rapor;
    // Closed before its SQL is replaced, so that open() below runs the new query and not an
    // earlier one.
    ds->close();
    ds->setSelectSql(select);
    ds->open();
    Frm_DataModule_Rapor->bindSlot(QStringLiteral("R1"), ds);
    Frm_DataModule_Rapor->bindCompany();
    if (Frm_DataModule_Rapor->loadReport(qv::platform::resolvePath(QStringLiteral("Rapor\\") + templateFile)))
        Frm_DataModule_Rapor->showReport(Frm_Ana_Form);
}

} // namespace

// Fills in the handlers for the commands this module serves itself. Area and caption must match
// the menu lists and button calls letter for letter, since that pair is what links an entry to its
// handler. The lambdas capture nothing and look at the globals only when they run, so the main
// window need not exist yet.
void registerShellCommands()
{
    auto& t = commands();
    // The button captioned "Ayarlar" opens Tanimlar_Ac; the area named Tanimlar belongs to the
    // drop-down menu beside it.
    t.setHandler(QStringLiteral("Yonetici"), QStringLiteral("Ayarlar"), [] { Tanimlar_Ac(); });
    t.setHandler(QStringLiteral("Tanimlar"), QStringLiteral("Kullanıcılar"), [] { Kullanici_Ac(); });
    t.setHandler(QStringLiteral("Tanimlar"), QStringLiteral("Şirketim"), [] { Firma_Tanimlari_Ac(); });
    t.setHandler(QStringLiteral("Yardim"), QStringLiteral("Hakkında"), [] { Hakkinda_Ac(); });
    t.setHandler(QStringLiteral("Genel"), QStringLiteral("Raporlar"), [] { Raporlar_Ac(); });
    // Called without a parent, so the rates window is not tied to the main window.
    t.setHandler(QStringLiteral("Tanimlar"), QStringLiteral("Günlük Kur Girişi"), [] { Kur_Ac(); });
    t.setHandler(QStringLiteral("Yardim"), QStringLiteral("Qorv Yazılım Web Sayfası ..."),
                 [] { qv::platform::shell().open(QUrl(kMakerWeb)); });
    t.setHandler(QStringLiteral("Yardim"), QStringLiteral("Qorv Yazılım'a E-Mail Gönder ..."),
                 [] { qv::platform::shell().openMail(kMakerMail, QStringLiteral("Qorv Velmora hakkinda..."), QString()); });
    t.setHandler(QStringLiteral("Yardim"), QStringLiteral("Programın Çalıştığı Klasör"), [] {
        // Fetched once, so that the folder named in the message is the one opened after it.
        const QString folder = qv::platform::programFolder();
        qv::platform::dialogs().info(QStringLiteral("Programın Çalıştığı Klasör :\n") + folder, QStringLiteral("Bilgi"),
                                     qv::platform::MessageIcon::Information);
        qv::platform::shell().openFolder(folder);
    });
    t.setHandler(QStringLiteral("Genel"), QStringLiteral("Firma Değiştir"), [] {
        Firma_Degistir_Ac();
        // The command table does not depend on the window, so the window is tested before its
        // panels are rewritten with the new company and user.
        if (Frm_Ana_Form)
            Frm_Ana_Form->showCompanyAndUser(50);
    });
    // The caption, its number included, is the lookup key shared with toolbarMenu; a change to the
    // wording has to be made in both places.
    t.setHandler(QStringLiteral("Yonetim"), QStringLiteral("En Çok Satış Yapılan 20 Müşteri"),
                 [] { enCokSatan(kCokSatanCari, QStringLiteral("Cok_Satan_Cari.fr3")); });
    t.setHandler(QStringLiteral("Yonetim"), QStringLiteral("En Çok Satış Yapılan 20 Ürün"),
                 [] { enCokSatan(kCokSatanStok, QStringLiteral("Cok_Satan_Stok.fr3")); });
    // The exit button is not connected to its method directly: its click triggers this command's
    // action, and the handler then calls the method on the open window, if there is one.
    t.setHandler(QStringLiteral("Genel"), QStringLiteral("Programdan Çıkış"), [] {
        if (Frm_Ana_Form)
            Frm_Ana_Form->dxBarLargeButton1Click();
    });
}
