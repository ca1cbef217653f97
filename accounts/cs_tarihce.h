#pragma once

#include "ui/listepenceresi.h"

class QPushButton;

class TFrm_Cs_Tarihce;
inline TFrm_Cs_Tarihce* Frm_Cs_Tarihce = nullptr;

// "Çek/Senet Tarihçe": the payrolls one paper went through, oldest first,
// with the state each left it in (the database's SP_CS). Modal, read only.
class TFrm_Cs_Tarihce : public qv::ui::ListeDiyalogu {
    Q_OBJECT
public:
    TFrm_Cs_Tarihce(QWidget* parent, qint64 kart);
    ~TFrm_Cs_Tarihce() override;

    qv::data::DataSet* Tbl_Cs_Tarihce;
    QPushButton* cxButton26; // "Excel'e &Aktar >>"
    QPushButton* bt_kapat;   // "&KAPAT"

private:
    qint64 m_kart;
    qv::ui::TekOrnek<TFrm_Cs_Tarihce> m_tek;
};

// The history of a paper (0: none, as on an empty list or closed card): says
// "Kayıt bulunamadı !" when there is no paper or it went through no payroll,
// else shows the history modally.
void Cs_Tarihce_Ac(QWidget* parent, qint64 kart);
