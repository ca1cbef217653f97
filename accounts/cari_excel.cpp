/*
 * Describes the current-account import to the general Excel import window: the constructor
 * supplies the column prompts, the group table and the target table CARI, and aktarildi passes on
 * the outcome once rows have been imported.
 */
#include "accounts/cari_excel.h"

#include "platform/modal.h"
#include "shell/indeksistatistik.h"
#include "shell/mainform.h"
#include "ui/bildirimler.h"

using qv::shell::AktarimAlani;

namespace {

AktarimAlani alan(const char* ad, const QString& baslik)
{
    // The field name is read as Latin-1, so it should stay plain ASCII; Turkish text belongs in
    // the heading, which is already a QString.
    return {QString::fromLatin1(ad), baslik};
}

} // namespace

// The fields come in two groups, ten for the account itself and seven for its contact details. The
// two titles after them follow the same order, the first being empty, so a new group needs a title
// at the matching position.
TFrm_Cari_Excel::TFrm_Cari_Excel(QWidget* parent)
    : ExcelAktarimPenceresi(parent,
                            {"Frm_Cari_Excel",
                             QStringLiteral("Excel'den &Aktar"),
                             QStringLiteral("CARI_GRUP"),
                             QStringLiteral("Aktarım yapılacak cari grubu seçiniz."),
                             {{alan("UNVANI", QStringLiteral("Cari Ünvanı Kolon No :")),
                               alan("KODU", QStringLiteral("Cari Kodu Kolon No :")),
                               alan("ACIKLAMA", QStringLiteral("Açıklama Kolon No :")),
                               alan("ADRES", QStringLiteral("Adres Kolon No :")),
                               alan("ADRES_DEVAMI", QStringLiteral("Adres Devamı Kolon No :")),
                               alan("TELEFON_1", QStringLiteral("Telefon 1 Kolon No :")),
                               alan("TELEFON_2", QStringLiteral("Telefon 2 Kolon No :")),
                               alan("VERGI_DAIRESI", QStringLiteral("Vergi Dairesi Kolon No :")),
                               alan("VERGI_NO", QStringLiteral("Vergi No Kolon No :")),
                               alan("SEHIR", QStringLiteral("Şehir Kolon No :"))},
                              {alan("I_ISIM", QStringLiteral("İletişim İsim Kolon No :")),
                               alan("I_ADRES", QStringLiteral("Adres Kolon No :")),
                               alan("I_TELEFON_1", QStringLiteral("Telefon 1 Kolon No :")),
                               alan("I_TELEFON_2", QStringLiteral("Telefon 2 Kolon No :")),
                               alan("I_FAKS", QStringLiteral("Faks No Kolon No :")),
                               alan("I_EPOSTA", QStringLiteral("E-Mail Kolon No :")),
                               alan("I_WEB", QStringLiteral("Web Kolon No :"))}},
                             {QString(), QStringLiteral(" İletişim Bilgileri ")}},
                            QStringLiteral("CARI"), QStringLiteral("GEN_CARI_ID"), QStringLiteral("CARI_GRUP_ID"))
{
}

TFrm_Cari_Excel::~TFrm_Cari_Excel() = default;

void TFrm_Cari_Excel::aktarildi(const qv::shell::AktarimSonucu& sonuc)
{
    // Gets the number of accounts added, which can differ from the number of rows in the sheet.
    qv::shell::topluDegisiklikYapildi(sonuc.eklenen);
    qv::ui::bildir(qv::ui::Aile::Cari);
}

void Cari_Excel_Ac(QWidget* parent)
{
    // The pointer is set while a window exists, so a second call leaves the open one alone.
    if (Frm_Cari_Excel)
        return;
    // Without a parent the main window stands in, so the dialog still has an owner.
    auto* window = new TFrm_Cari_Excel(parent ? parent : Frm_Ana_Form);
    qv::platform::runModal(*window);
}
