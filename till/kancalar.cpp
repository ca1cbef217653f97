#include "till/kancalar.h"

#include "till/bekleyen.h"
#include "till/hizli_satis.h"

void registerTillDialogs()
{
    qv::till::TillKancalari& k = qv::till::kancalar();
    k.beklet = [] { qv::till::Beklet(); };
    k.bekleyen = [] {
        Bekleyen_Goster();
        // The banner follows the kind of a recalled sale.
        if (Frm_Hizli_Satis)
            Frm_Hizli_Satis->IadeModuGuncel();
    };
}
