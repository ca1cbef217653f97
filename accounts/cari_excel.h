#pragma once

#include "shell/excelaktarim.h"

class TFrm_Cari_Excel;
inline TFrm_Cari_Excel* Frm_Cari_Excel = nullptr;

// Current-account cards from the rows of an Excel sheet, one new account per
// row in the chosen group; nothing is matched.
class TFrm_Cari_Excel : public qv::shell::ExcelAktarimPenceresi {
    Q_OBJECT
public:
    explicit TFrm_Cari_Excel(QWidget* parent = nullptr);
    ~TFrm_Cari_Excel() override;

protected:
    void aktarildi(const qv::shell::AktarimSonucu& sonuc) override;

private:
    qv::ui::TekOrnek<TFrm_Cari_Excel> m_tek{Frm_Cari_Excel, this};
};

// Shows the import modally; nothing while it is open.
void Cari_Excel_Ac(QWidget* parent = nullptr);
