/*
 * Builds the main window's commands on demand and guards them with the user's rights. The first
 * look-up of an area and caption creates the command, works out its module and operation rights
 * from the tables below and gives it a disabled action; setHandler later attaches the work and
 * enables it. A click on the action goes through run, which tests the module right, then the
 * operation right, and then calls the handler. The names of the rights are fixed at creation, but
 * whether the user holds them is asked at each run.
 */
#include "shell/commands.h"

#include "shell/rights.h"

#include <QAction>
#include <QHash>

namespace qv::shell {

namespace {

// The module each area leads to, as the toolbar buttons are enabled by.
// Entries outside the toolbar check it too, so no path reaches a module the
// user may not enter.
QString moduleRightOf(const QString& area)
{
    static const QHash<QString, QString> rights = {
        {QStringLiteral("Cari"), QStringLiteral("CARI")},         {QStringLiteral("CariRapor"), QStringLiteral("CARI")},
        {QStringLiteral("Stok"), QStringLiteral("STOK")},         {QStringLiteral("StokRapor"), QStringLiteral("STOK")},
        {QStringLiteral("Irsaliye"), QStringLiteral("IRSALIYE")}, {QStringLiteral("IrsaliyeRapor"), QStringLiteral("IRSALIYE")},
        {QStringLiteral("Fatura"), QStringLiteral("FATURA")},     {QStringLiteral("FaturaRapor"), QStringLiteral("FATURA")},
        {QStringLiteral("Fis"), QStringLiteral("FIS")},           {QStringLiteral("FisRapor"), QStringLiteral("FIS")},
        {QStringLiteral("Siparis"), QStringLiteral("SIPARIS")},   {QStringLiteral("Banka"), QStringLiteral("BANKA")},
        {QStringLiteral("BankaRapor"), QStringLiteral("BANKA")},  {QStringLiteral("CekSenet"), QStringLiteral("CS")},
        {QStringLiteral("CekSenetRapor"), QStringLiteral("CS")},  {QStringLiteral("Kasa"), QStringLiteral("KASA")},
        {QStringLiteral("KasaRapor"), QStringLiteral("KASA")},    {QStringLiteral("KarZarar"), QStringLiteral("YONETIM")},
        {QStringLiteral("Yonetim"), QStringLiteral("YONETIM")},   {QStringLiteral("Tanimlar"), QStringLiteral("YONETICI")},
        {QStringLiteral("Yonetici"), QStringLiteral("YONETICI")},
    };
    // An area that is not listed gives an empty text, and run then skips the module test. EBelge
    // and HizliSatis are such areas: their commands depend on the operation rights from the tables
    // below.
    return rights.value(area);
}

// Area and caption are read as UTF-8, since captions hold Turkish letters, and the right as
// Latin-1. yetkinizYok picks kYetkinizYok as the refusal in place of the default
// kGirisYetkinizYok.
struct RightRule {
    const char* area;
    const char* caption;
    const char* right;
    bool yetkinizYok;
};

// Operation rights. Every new-document and new-card command needs EKLE (the
// two wholesale invoices of the hidden menu as well: a new document is a new
// document wherever it is started from).
const RightRule kRules[] = {
    {"Stok", "Ürün Hızlı Güncelleme", "DEGISTIR", true},
    {"Stok", "Hızlı Fiyat Değişiklik", "DEGISTIR", false},
    {"CekSenet", "Senet Ayarları", "DEGISTIR", false},
    {"EBelge", "eFatura-eArşiv-eİrsaliye Tanım", "DEGISTIR", false},
    // The e-document lists show the company's invoices and waybills.
    {"EBelge", "Gelen Fatura", "FATURA", false},
    {"EBelge", "Giden Fatura", "FATURA", false},
    {"EBelge", "eArşiv Fatura", "FATURA", false},
    {"EBelge", "Gelen İrsaliye", "IRSALIYE", false},
    {"EBelge", "Giden İrsaliye", "IRSALIYE", false},
    {"Stok", "Depo Tanımla", "EKLE", false},
    {"Kasa", "Kasa Tanımla", "EKLE", false},
    {"Cari", "Çoklu Borç/Alacak Dekontu", "EKLE", false},
    {"Cari", "Çoklu Ödeme/Tahsilat", "EKLE", false},
    {"Tanimlar", "Kullanıcılar", "YONETICI", false},
    {"Tanimlar", "Şirketim", "YONETICI", false},
    {"HizliSatis", "Gün Sonu Özet Rapor", "YONETICI", false},
    {"HizliSatis", "Günlük Satış Raporu", "YONETICI", false},
    {"HizliSatis", "Günlük Satış Detaylı Rapor", "YONETICI", false},
    {"HizliSatis", "Satış Dökümü", "YONETICI", false},
    {"HizliSatis", "Kar/Zarar Analizi", "YONETICI", false},
    {"HizliSatis", "Kar/Zarar Analizi (Cari Hesap)", "YONETICI", false},
    {"HizliSatis", "Kar/Zarar Analizi (Cari Hesap Detaylı)", "YONETICI", false},
    {"HizliSatis", "Genel Rapor", "YONETICI", false},
};

// Area and caption pairs that need EKLE. The comparison is exact apart from blanks at the ends, so
// the two blanks inside "Satış  Fişi" must match the caption the menu gives; a caption spelled
// differently does not get this right. The area counts too: "Açılış Borç" stands once for Cari and
// once for Banka.
const char* const kNewDocuments[][2] = {
    {"Cari", "Hesap Tanımla"},       {"Cari", "Borç Dekontu"},        {"Cari", "Alacak Dekontu"},
    {"Cari", "Tahsilat"},            {"Cari", "Ödeme"},               {"Cari", "Açılış Borç"},
    {"Cari", "Açılış Alacak"},       {"Cari", "Devir Borç"},          {"Cari", "Devir Alacak"},
    {"Cari", "Cari Virman"},         {"Stok", "Ürün Tanımla"},        {"Stok", "Stok Giriş Fişi"},
    {"Stok", "Stok Çıkış Fişi"},     {"Stok", "Sayım Fazlası"},       {"Stok", "Sayım Eksiği"},
    {"Stok", "Fire Fişi"},           {"Stok", "Sarf Fişi"},           {"Stok", "Üretimden Giriş"},
    {"Stok", "Stok Açılış Fişi"},    {"Stok", "Stok Devir Fişi"},     {"Stok", "Depo Transfer Fişi"},
    {"Irsaliye", "Alış İrsaliyesi"}, {"Irsaliye", "Satış İrsaliyesi"}, {"Irsaliye", "Alış İade İrsaliyesi"},
    {"Irsaliye", "Satış İade İrsaliyesi"}, {"Fatura", "Alış Faturası"}, {"Fatura", "Satış Faturası"},
    {"Fatura", "Alış İade Faturası"}, {"Fatura", "Satış İade Faturası"}, {"Fatura", "Toptan Satış Faturası"},
    {"Fatura", "Toptan Satış İade Faturası"}, {"Fis", "Alış Fişi"},  {"Fis", "Satış  Fişi"},
    {"Fis", "Alış İade Fişi"},       {"Fis", "Satış İade Fişi"},      {"HizliSatis", "Hızlı Satış"},
    {"HizliSatis", "Hızlı Satış İade"}, {"Siparis", "Alınan Sipariş (Satış)"}, {"Siparis", "Verilen Sipariş (Satınalma)"},
    {"Banka", "Banka Hesabı Tanımla"}, {"Banka", "Gelen Havale/EFT"}, {"Banka", "Giden Havale/EFT"},
    {"Banka", "Para Yatırma"},       {"Banka", "Para Çekme"},         {"Banka", "Diğer Borç İşlemi"},
    {"Banka", "Diğer Alacak İşlemi"}, {"Banka", "Açılış Borç"},       {"Banka", "Açılış Alacak"},
    {"Banka", "Devir Borç"},         {"Banka", "Devir Alacak"},       {"Banka", "Hesap Virman"},
    {"Kasa", "Cariden Tahsilat"},    {"Kasa", "Cariye Ödeme"},        {"Kasa", "Diğer Tahsilat"},
    {"Kasa", "Diğer Ödeme"},         {"Kasa", "Devir Gelir"},         {"Kasa", "Devir Gider"},
    {"Kasa", "Açılış Gelir"},        {"Kasa", "Açılış Gider"},        {"Kasa", "Kasa Virman"},
};

} // namespace

CommandTable::CommandTable(QObject* parent) : QObject(parent) {}

CommandTable::~CommandTable() = default;

Command& CommandTable::command(const QString& area, const QString& caption)
{
    // Captions with a trailing blank ("Devir Alacak ") are the same entries.
    // Compared part by part: a joined key built for every command at each
    // look-up made the main window's menus slow to build.
    const QString trimmed = caption.trimmed();
    // The first caller's spelling stays the one shown: if "Devir Alacak" came first, a later
    // "Devir Alacak " gets that same action, without the extra blank.
    for (auto& c : m_commands)
        if (c->area == area && c->caption.trimmed() == trimmed)
            return *c;
    auto c = std::make_unique<Command>();
    c->area = area;
    c->caption = caption;
    c->moduleRight = moduleRightOf(area);
    c->refusal = kGirisYetkinizYok;
    // The loop goes on after a match, so with two rules for one caption the later one would decide
    // the right.
    for (const RightRule& r : kRules) {
        if (area == QString::fromUtf8(r.area) && caption.trimmed() == QString::fromUtf8(r.caption)) {
            c->right = QString::fromLatin1(r.right);
            if (r.yetkinizYok)
                c->refusal = kYetkinizYok;
        }
    }
    // Comes after the rules above, so a caption in both tables would end up with EKLE but keep the
    // refusal its rule chose.
    for (const auto& d : kNewDocuments)
        if (area == QString::fromUtf8(d[0]) && caption.trimmed() == QString::fromUtf8(d[1]))
            c->right = QStringLiteral("EKLE");
    c->action = new QAction(caption, this);
    c->action->setObjectName(QStringLiteral("act_") + area + u'_' + caption.trimmed());
    c->action->setEnabled(false);
    // The pointer stays good as the table grows: m_commands holds unique_ptrs, so a reallocation
    // moves the pointers and not the Command objects. The references that command returns rely on
    // the same.
    Command* raw = c.get();
    connect(c->action, &QAction::triggered, this, [this, raw] { run(*raw); });
    m_commands.push_back(std::move(c));
    return *raw;
}

// Creates the command if no menu has asked for it yet, so handlers and menus can be set up in
// either order. An empty handler disables the action again.
void CommandTable::setHandler(const QString& area, const QString& caption, std::function<void()> handler)
{
    Command& c = command(area, caption);
    c.handler = std::move(handler);
    c.action->setEnabled(bool(c.handler));
}

// Does not look at whether the action is enabled: a direct call on a command without a handler
// still goes through the rights tests and then does nothing.
void CommandTable::run(Command& c)
{
    // Rights first, at the moment of the command; the window's own
    // single-instance test comes after.
    if (!c.moduleRight.isEmpty() && !checkRight(c.moduleRight))
        return;
    if (!c.right.isEmpty() && !checkRight(c.right, c.refusal))
        return;
    if (c.handler)
        c.handler();
}

CommandTable& commands()
{
    // Made at the first call and never deleted, so no QAction is torn down at program exit after
    // the application object has gone.
    static CommandTable* table = new CommandTable();
    return *table;
}

} // namespace qv::shell
