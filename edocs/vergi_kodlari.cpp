/*
 * One grid window edits either of two code tables, the withholding codes or the exemption codes,
 * and the Tur value given at construction settles which. From it follow the caption, the dataset,
 * the columns and the global pointer the window is tied to. The grid shows its rows through a
 * sorting proxy, so their order on screen depends on the key and not on the dataset. The two free
 * functions at the end open the window modally, each with its own pointer and Tur.
 */
#include "edocs/vergi_kodlari.h"

#include "data/dataset.h"
#include "shell/datamodule.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>

using qv::data::DataSet;

namespace {

// Rows in the order of their keys, whatever order the table gives them.
class IdSirali : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // Keys compare as numbers, so 9 stands before 10, where text order would put 10 first. Two
    // rows without a key are equal: neither is less than the other, as a sort needs.
    bool lessThan(const QModelIndex& sol, const QModelIndex& sag) const override
    {
        const QVariant a = sourceModel()->data(sol, Qt::EditRole);
        const QVariant b = sourceModel()->data(sag, Qt::EditRole);
        // A row not yet posted has no key and goes last.
        if (a.isNull() || !a.isValid())
            return false;
        if (b.isNull() || !b.isValid())
            return true;
        return a.toLongLong() < b.toLongLong();
    }
};

// Returns the global pointer by reference, so m_tek is built on the same variable that tekModalAc
// is given.
TFrm_Vergi_Kodlari*& ornek(TFrm_Vergi_Kodlari::Tur tur)
{
    return tur == TFrm_Vergi_Kodlari::Tur::Tevkifat ? Frm_Tevkifat : Frm_Istisna;
}

TTanimPenceresi::Ayar ayar(TFrm_Vergi_Kodlari::Tur tur)
{
    const bool tevkifat = tur == TFrm_Vergi_Kodlari::Tur::Tevkifat;
    // Frm_DataModule is dereferenced here, so it must exist before a window is constructed.
    TTanimPenceresi::Ayar a{tevkifat ? "Frm_Tevkifat" : "Frm_Istisna",
                            tevkifat ? QStringLiteral("Tevkifat Tanımları") : QStringLiteral("İstisna Tanımları"),
                            tevkifat ? Frm_DataModule->Tbl_Tevkifat_Kodu : Frm_DataModule->Tbl_Istisna};
    a.silmeIkonu = qv::platform::MessageIcon::Warning;
    return a;
}

// The code column: where a new row is typed into.
constexpr int kKodKolonu = 1;

} // namespace

// The base is built before m_tur is set, so ayar takes the parameter, not the member.
TFrm_Vergi_Kodlari::TFrm_Vergi_Kodlari(Tur tur, QWidget* parent)
    : TFrm_Tanim_Liste(parent, ayar(tur)), m_tur(tur), m_tek(ornek(tur), this)
{
    auto* sirali = new IdSirali(this);
    sirali->setDynamicSortFilter(true);
    if (tur == Tur::Tevkifat)
        gridKur(QStringLiteral("ID"),
                {{QStringLiteral("KOD"), QStringLiteral("Kodu")},
                 {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
                 {QStringLiteral("ORAN"), QStringLiteral("Oran")},
                 {QStringLiteral("ORAN_YUZDE"), QStringLiteral("Oran %")}},
                nullptr, nullptr, sirali);
    else
        gridKur(QStringLiteral("ID"),
                {{QStringLiteral("KODU"), QStringLiteral("Kodu")},
                 {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}},
                nullptr, nullptr, sirali);
    sirali->sort(0, Qt::AscendingOrder);
    cxGrid1->verticalHeader()->hide();

    cxButton3->setObjectName(QStringLiteral("bt_kayit_ekle"));
    cxButton4->setObjectName(QStringLiteral("bt_kayit_sil"));
    cxButton1->setObjectName(QStringLiteral("bt_kaydet"));
    cxButton2->setObjectName(QStringLiteral("bt_iptal"));
    resize(tur == Tur::Tevkifat ? 640 : 520, 420);
}

TFrm_Vergi_Kodlari::~TFrm_Vergi_Kodlari() = default;

void TFrm_Vergi_Kodlari::FormShow()
{
    TFrm_Tanim_Liste::FormShow();
    // A negative recNo means no current row, and the move to the code column is skipped.
    if (dataSet()->recNo() >= 0)
        satiraGit(dataSet()->recNo(), kKodKolonu);
}

void Tevkifat_Goster(QWidget* parent)
{
    qv::ui::tekModalAc<TFrm_Vergi_Kodlari>(Frm_Tevkifat, TFrm_Vergi_Kodlari::Tur::Tevkifat, parent);
}

void Istisna_Goster(QWidget* parent)
{
    qv::ui::tekModalAc<TFrm_Vergi_Kodlari>(Frm_Istisna, TFrm_Vergi_Kodlari::Tur::Istisna, parent);
}
