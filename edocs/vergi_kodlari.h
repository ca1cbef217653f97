#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace qv::data {
class DataSet;
class DataSetModel;
} // namespace qv::data

class TVergiKoduDelegate;

// The VAT withholding codes (TEVKIFAT_KODU through Tbl_Tevkifat_Kodu) and
// the VAT exemption codes (ISTISNA_KODLARI through Tbl_Istisna): one grid
// editor for either table, edited in place in Tr_Tanim. Every edit is
// posted at once; "Kaydet" commits, "İptal" rolls all of it back. The
// window is left only through those two buttons.
class TFrm_Vergi_Kodlari : public QDialog {
    Q_OBJECT
public:
    enum class Tur { Tevkifat, Istisna };

    explicit TFrm_Vergi_Kodlari(Tur tur, QWidget* parent = nullptr);
    ~TFrm_Vergi_Kodlari() override;

    Tur tur() const { return m_tur; }
    qv::data::DataSet* dataSet() const { return m_ds; }
    qv::data::DataSetModel* model() const { return m_model; }
    // The grid shows the rows through this, sorted by ID.
    QSortFilterProxyModel* gorunum() const { return m_sirali; }

    QTableView* cxGrid1;
    QLabel* lb_kayit_sayisi;  // the footer: the number of rows
    QPushButton* bt_kayit_ekle; // "Kayıt Ekle" (Insert)
    QPushButton* bt_kayit_sil;  // "Kayıt Sil" (Shift+Delete)
    QPushButton* bt_kaydet;     // "Kaydet" (F2)
    QPushButton* bt_iptal;      // "İptal" (F3)

    void FormShow();
    void bt_kayit_ekleClick();
    void bt_kayit_silClick();
    void bt_kaydetClick();
    void bt_iptalClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void sayiGoster();
    void satiraGit(int satir, int kolon);
    void editoruYaz();
    void kapat(int sonuc);

    Tur m_tur;
    qv::data::DataSet* m_ds;
    qv::data::DataSetModel* m_model;
    QSortFilterProxyModel* m_sirali;
    TVergiKoduDelegate* m_delegate;
    bool m_gosterildi = false;
    bool m_kapaniyor = false;
};

inline TFrm_Vergi_Kodlari* Frm_Tevkifat = nullptr;
inline TFrm_Vergi_Kodlari* Frm_Istisna = nullptr;

// "Tevkifat Tanımları" and "İstisna Tanımları", shown modally. The caller
// has opened the table's dataset; the window opens it when not.
void Tevkifat_Goster(QWidget* parent);
void Istisna_Goster(QWidget* parent);
