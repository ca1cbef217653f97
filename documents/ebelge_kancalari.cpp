// The document windows' e-document buttons, wired to the e-document room
// below them: sending and preview, the revenue administration's query and
// the carriers.

#include "documents/fatura.h"

#include "accounts/cari_kart.h"
#include "documents/fatura_ebelge.h"
#include "documents/irsaliye.h"
#include "edocs/edocmodes.h"
#include "edocs/efatura_gonder.h"
#include "edocs/eirsaliye_gonder.h"
#include "edocs/gib_sorgu.h"
#include "edocs/tasiyici.h"
#include "ui/pencere.h"

#include <QCheckBox>
#include <QPushButton>

// The lambda tests Fatura_Gib_Sorgu when the number query is asked for, not here, so this may run
// before registerGibSorgu; while that hook is unset, the query does nothing.
void registerEFaturaGonder()
{
    Fatura_EFatura_Gonder = [](TFrm_Fatura* w, int deger) {
        efatura_gonder(qv::edocs::gonderim::pencere(w, w->eBelge->cb_hatali_gonder, w->bt_iptal,
                                                    [w](const QString& vkn) {
                                                        if (Fatura_Gib_Sorgu)
                                                            Fatura_Gib_Sorgu(w, vkn);
                                                    }),
                       deger);
    };
}

// Takes the same path as the invoice hook, except that cb_hatali sits on the waybill window itself
// and not on an e-document page.
void registerEIrsaliyeGonder()
{
    Irsaliye_EIrsaliye_Gonder = [](TFrm_Irsaliye* w, int deger) {
        eirsaliye_gonder(qv::edocs::gonderim::pencere(w, w->cb_hatali, w->bt_iptal,
                                                      [w](const QString& vkn) {
                                                          if (Irsaliye_Gib_Sorgu)
                                                              Irsaliye_Gib_Sorgu(w, vkn);
                                                      }),
                         deger);
    };
}

void registerGibSorgu()
{
    GibSorgu_Olustur = [](QWidget* kart, const QString& vkn) -> QDialog* {
        // One query window at a time: while Frm_GibvnkSorgu is set the caller gets null, and
        // GibSorgu_Vkn keeps the number of the open query.
        if (Frm_GibvnkSorgu)
            return nullptr;
        // The number travels through a global, so it has to be in place before the constructor
        // runs.
        GibSorgu_Vkn = vkn;
        return new TFrm_GibvnkSorgu(kart);
    };
    Fatura_Gib_Sorgu = [](TFrm_Fatura* w, const QString& vkn) {
        // FaturavnkSorgu_Goster is given only the window; the mode and the number must be set
        // before it is called.
        FaturaSorgu_Modu = 1;
        FaturaSorgu_Vkn = vkn;
        FaturavnkSorgu_Goster(w);
    };
    Irsaliye_Gib_Sorgu = [](TFrm_Irsaliye* w, const QString& vkn) {
        IrsaliyeSorgu_Modu = 1;
        IrsaliyeSorgu_Vkn = vkn;
        IrsaliyevnkSorgu_Goster(w);
    };
    Irsaliye_Tasiyici_Sec = [](TFrm_Irsaliye*) { Irsaliye_Tasiyici_Goster(); };
}

// Opens over the global Frm_Irsaliye, so the window passed to the Irsaliye_Tasiyici_Sec hook plays
// no part.
void Irsaliye_Tasiyici_Goster()
{
    qv::ui::tekModalAc<TFrm_Irsaliye_Tasiyici>(Frm_Irsaliye_Tasiyici, Frm_Irsaliye);
}
