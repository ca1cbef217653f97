#pragma once

// Kept account balances shown by windows that work in an editing
// transaction (a document, a voucher, the till's sale): the committed rows
// are read in a snapshot of the dataset's own, so the background fold is
// never seen half done, and the editing transaction's own rows, which no
// other transaction sees, are added from that transaction (its rows carry
// its number, TX_NO).

#include <QString>
#include <QVariant>

#include <functional>

namespace qv::data {
class DataSet;
}

namespace qv::shell {

// The parameters the statements below add the own share through.
inline constexpr auto kKendiBorc = "KENDI_BORC";
inline constexpr auto kKendiAlacak = "KENDI_ALACAK";
inline constexpr auto kKendiSayi = "KENDI_SAYI";

// Reads in a snapshot from now on; at each open the share of the account
// `cari()` names that the dataset's own transaction has not committed yet
// goes into :KENDI_BORC, :KENDI_ALACAK and :KENDI_SAYI (its rows).
void kendiPayiyla(data::DataSet* ds, std::function<QVariant()> cari);

// The account balance row as SP_CARI_BAKIYE gives it (CARI_KART_ID, BORC,
// ALACAK, BAKIYE, BAKIYE_TXT) with the own share, for the account :p1.
QString cariBakiyeSorgusu();
// The customer's balance a till receipt prints, in its one column BAKIYE,
// with the own share, for the account :p1; NULL when it has no row at all.
QString fisBakiyeSorgusu();

} // namespace qv::shell
