#pragma once

#include "shell/excelaktarim.h"

class QCheckBox;

class TFrm_Stok_Excel;
inline TFrm_Stok_Excel* Frm_Stok_Excel = nullptr;

// Product cards from the rows of an Excel sheet: new products into the chosen
// group; with a match on, a row whose code (or barcode) a product has
// updates that product's filled columns instead.
class TFrm_Stok_Excel : public qv::shell::ExcelAktarimPenceresi {
    Q_OBJECT
public:
    explicit TFrm_Stok_Excel(QWidget* parent = nullptr);
    ~TFrm_Stok_Excel() override;

    QCheckBox* cxCheckBox1; // "Stok Kodu Kontrolü Yapılacak."
    QCheckBox* cxCheckBox2; // "Barkod Kodu Kontrolü Yapılacak."

protected:
    bool eslesme(QString& alan, int& kolon) const override;
    void aktarildi(const qv::shell::AktarimSonucu& sonuc) override;

private:
    qv::ui::TekOrnek<TFrm_Stok_Excel> m_tek{Frm_Stok_Excel, this};
};

// Shows the import modally; nothing while it is open.
void Stok_Excel_Ac(QWidget* parent = nullptr);
