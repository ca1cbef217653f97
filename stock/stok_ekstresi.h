#pragma once

#include "data/criteria.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

class PsqlBlogu;

// What the stock statement ("Stok Ektresi") is asked for.
struct StokEkstresi {
    // The period, both ends or none: without them every row, no carry-over.
    QVariant bas;
    QVariant son;
    // On the product cards ("stok").
    qv::data::Criteria kartlar;
    // On the ledger's rows ("stok_hareket", with "cari" joined), the
    // warehouse among them.
    qv::data::Criteria satirlar;
    // Set when `satirlar` asks more than the warehouse: the carry-over is
    // then summed from the ledger's rows under them.
    bool satirSarti = false;
    // Otherwise the whole months before `ayBasi` come from their kept sums
    // and the days from it up to the start from the ledger, in `depo` alone
    // when one is chosen.
    QDate ayBasi;
    QVariant depo;
};

// The statement as one selectable block and the values to bind: per product
// in the Turkish order of names (then key), its carry-over ("DEVİR", dated the
// start) and the period's rows by date, each with the running balance
// BAKIYE; the columns and rows of the shared statement query.
std::pair<QString, QVariantList> stokEkstresiSorgusu(const StokEkstresi& e);

// A PSQL loop over the cards under `kartlar` by name in the Turkish order:
// the names are walked through their index (STOK_ADI_TR), so that nothing
// wider than one name's namesakes is sorted, and the namesakes come by key.
// `secilen` (columns of "stok") go into `hedef` and `govde` runs for each
// card; the loop's own variables are declared by `degiskenler`.
struct AdSirasiylaKartlar {
    QString degiskenler;
    QString dongu;
};
AdSirasiylaKartlar adSirasiylaKartlar(PsqlBlogu& blok, const qv::data::Criteria& kartlar, const QString& secilen,
                                      const QString& hedef, const QString& govde);
