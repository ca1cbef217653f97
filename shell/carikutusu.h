#pragma once

// Account boxes that search the accounts instead of offering them all: the
// vouchers, documents, the till, the payrolls and the settings share them.

#include "ui/aramakutusu.h"

#include <QString>
#include <QVariant>

class QWidget;

namespace qv::shell {

// Accounts found by part of their title or code as the picker finds them
// (the first ones by title before anything is typed), never every account
// with its notes and pictures.
ui::AramaKutusu::Ara cariAra();
// The title of the account of that key, a null text when there is none.
QString cariMetni(const QVariant& id);
// A box searching the accounts.
ui::AramaKutusu* cariKutusu(QWidget* parent, const char* name);
// A box searching the accounts from now on (it may have offered banks).
void cariAramasi(ui::AramaKutusu* kutu);

} // namespace qv::shell
