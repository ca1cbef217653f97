#pragma once

namespace qv::data {
class DataSet;
}

// The company data module's datasets that only the till and its definitions
// use, made on the module at their first use (a company switch makes a new
// module, and they are made again there).
namespace qv::till {

// "select * from ozel_barkod", in Tr_Edit1.
qv::data::DataSet* ozelBarkodTablosu();
// The one-row rate table KUR, in Tr_Edit1 (read only here).
qv::data::DataSet* kurTablosu();
// The products of one group shown as till tiles, in Tr_Edit1.
qv::data::DataSet* stokTusTablosu();

} // namespace qv::till
