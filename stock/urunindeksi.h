#pragma once

#include "data/degisimsayaci.h"
#include "data/turkcedesen.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::data {
class Database;
class Statement;
class Transaction;
} // namespace qv::data

namespace qv::stock {

// The texts a product search looks in, each a contains-match when filled, and
// the group (that group only) when set.
struct UrunKriteri {
    QString stokKodu;
    QString ureticiKodu;
    QString stokAdi;
    QString barkod;
    QString ozelKod1;
    QString ozelKod2;
    QString ozelKod3;
    QVariant grupId;
};

// Kod and Ad: the order the database's Turkish collation gives the code or
// the name; Anahtar: by ID, the order a table without one is read in.
enum class UrunSirasi { Anahtar, Kod, Ad };

// The searched texts of every product of a company, held by the program so
// that a name, code or barcode search answers without scanning the table.
// It matches exactly as the database's contains-match does
// (upper(col collate PXW_TURK) like upper('%text%' collate PXW_TURK), '%' and
// '_' typed by the user staying wildcards): the upper-case letters are the
// database's own, read from it when the index is built.
//
// One per attachment, built at its first use. It stays current through the
// change notices of this copy and, before each search, one read of the
// change generator that another copy's added, changed or deleted product
// moves (see the change log in the company schema).
class UrunIndeksi : public QObject {
    Q_OBJECT
public:
    // The index of this attachment, created on first call (not yet built).
    static UrunIndeksi& of(data::Database* db);
    ~UrunIndeksi() override;

    // Builds it unless it is built already.
    void hazirla();
    // The keys of the products meeting every filled criterion, in that order:
    // the picker's, the barcode entry's and the till's product searches.
    // Throws the criteria's own error for a text the database cannot hold.
    QVector<qint64> ara(const UrunKriteri& kriter, UrunSirasi sira);
    // Products held (after the last search's catch-up).
    int urunSayisi() const;
    // A field's texts longer than this are searched in slices at once, one
    // thread a slice; 0 sets it back to its own (tests search a few
    // products in slices).
    static void dilimBoyu(std::size_t bayt);
    // From this many products the code's order is sorted on a second
    // attachment while the name's is; 0 sets it back to its own.
    static void ayriOkumaEsigi(std::size_t urun);

private:
    explicit UrunIndeksi(data::Database* db);

    enum Alan { Kod, Ad, Barkod, UreticiKodu, Ozel1, Ozel2, Ozel3, AlanSayisi };
    struct Urun {
        qint64 id = 0;
        qint64 grup = 0;
        bool grupVar = false;
        bool canli = true;
        std::array<int, AlanSayisi> giris{}; // its entry in each field's store; -1 for NULL
        std::size_t siraImzasi = 0;          // the code's and name's exact texts
    };
    // A field's folded texts one after the other, each ended by a NUL, so one
    // pass of memmem finds a piece in all of them.
    struct Depo {
        std::string bayt;
        std::vector<std::uint32_t> bas{0}; // entry starts, and the end
        std::vector<int> yer;              // entry to product; -1 once replaced
        int olu = 0;
        std::string_view giris(int e) const
        {
            return std::string_view(bayt).substr(bas[size_t(e)], bas[size_t(e) + 1] - bas[size_t(e)] - 1);
        }
    };
    struct Desen {
        int alan;
        data::TurkceKatlama::Desen parcalar;
    };

    class TopluOkuyucu;

    void sifirla();
    void insaEt();
    static std::size_t siraImzasi(std::string_view kod, std::string_view ad);
    Urun urunOku(const data::Statement& st, int ilk, int yer);
    void olur(const Urun& u);
    void sikistir();
    void esles(const Desen& d, std::vector<std::uint8_t>& isaret, std::uint8_t bit) const;
    std::vector<int>::const_iterator idYeri(qint64 id) const;
    int yeri(qint64 id) const;
    void uygula(qint64 id, const data::Statement* st, int ilk);
    void yetis();
    void siraOku(UrunSirasi sira);
    std::vector<int> siraListesi(data::Database* db, data::Transaction* tr, UrunSirasi sira) const;
    void siralariOku();
    void yerlesecek(int yer, const data::Statement& st, int ilk);
    void yerlestir();
    qsizetype yerBul(UrunSirasi sira, const std::vector<int>& sirasi, const QVariant& anahtar);
    const std::vector<int>& sirali(UrunSirasi sira);
    data::Statement& hazir(std::unique_ptr<data::Statement>& slot, const QString& sql);

    data::Database* m_db;
    data::Transaction* m_tr;
    bool m_kurulu = false;
    bool m_degisimDefteri = true;
    data::TurkceKatlama m_katlama;
    std::vector<Urun> m_urunler;
    // Each product's key by its place: a search reads its matches' keys
    // from here, eight to a cache line, instead of their whole rows.
    std::vector<qint64> m_idler;
    std::array<Depo, AlanSayisi> m_depolar;
    std::vector<std::uint8_t> m_isaret; // a search's matches, a bit a field
    std::vector<int> m_kodSirasi;
    std::vector<int> m_adSirasi;
    // The products held, by key: the order a search by key gives and, by a
    // binary search, a product's place (a hash by key held 2.5 MB more at
    // 100,000 products).
    std::vector<int> m_idSirasi;
    bool m_kodBozuk = false;
    bool m_adBozuk = false;
    // Products added or renamed since the orders were read, with their code
    // and name, to be put in place before the next ordered search.
    struct Yerlesecek {
        int yer;
        QVariant kod;
        QVariant ad;
    };
    std::vector<Yerlesecek> m_yerlesecek;
    // The change generator, and the number rows above which are read again.
    std::unique_ptr<data::DegisimSayaci> m_degisim;
    qint64 m_taban = 0;
    QSet<qint64> m_bekleyen;
    bool m_hepsiniOku = false;
    std::unique_ptr<data::Statement> m_degisenler;
    std::unique_ptr<data::Statement> m_tekUrun;
    std::unique_ptr<data::Statement> m_kodKarsilastir;
    std::unique_ptr<data::Statement> m_adKarsilastir;
};

// The product whose barcode is exactly this code, through the database's
// index (the first one when several share it): the till's scan and the
// barcode entry's first try. nullopt when none has it.
std::optional<qint64> barkoduOlanUrun(data::Database* db, data::Transaction* tr, const QString& barkod);

} // namespace qv::stock
