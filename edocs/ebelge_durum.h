#pragma once

#include <QString>
#include <QVariant>

namespace qv::edocs {

// Texts of the e-document states kept in the documents and shown by every
// list. The sending state (EF_GONDERIM_DURUM, EI_GONDERIM_DURUM): the
// program's own codes and GİB's envelope states; empty counts as 0. The
// document state (EF_STATUS, EIRS_STATUS, and the integrator's Status of a
// listed document); empty shows empty. A code without a text shows as its
// number.
QString gonderimDurumuMetni(const QVariant& kod);
QString belgeDurumuMetni(const QVariant& kod);

} // namespace qv::edocs
