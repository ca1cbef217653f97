#pragma once

#include "ui/pencere.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace qv::data {
class DataSet;
}

namespace qv::report {
class MemoryTable;
class Report;
} // namespace qv::report

// What an open report window answers for the date variables: the texts of
// its criteria ("ftarih", "etarih", and for some the page-break check box
// "sayfa_atla"). An empty function leaves that variable unanswered.
struct RaporKriter {
    std::function<QString()> ftarih;
    std::function<QString()> etarih;
    std::function<QString()> sayfa_atla;
};

// The report windows in the order the variables consult them; when several
// are open the last one answers. Each window fills its entry when it opens
// (its open flag) and clears it when it closes. BaBs_Liste answers only
// "DBaslangic_Tarihi" and "DBitis_Tarihi".
enum RaporPenceresi {
    Cari_Rapor,
    Stok_Rapor,
    Kasa_Rapor,
    Fatura_Rapor,
    Fis_Rapor,
    Irsaliye_Rapor,
    Banka_Rapor,
    KZRapor,
    BaBs_Liste,
    // Answers no variable: its templates print their dates from their rows.
    Yonetim_Rapor,
    Rapor_Penceresi_Sayisi
};
inline std::array<RaporKriter, Rapor_Penceresi_Sayisi> Rapor_Kriterleri;

class TFrm_DataModule_Rapor;
inline TFrm_DataModule_Rapor* Frm_DataModule_Rapor = nullptr;

// The report data module: the one report object, the dataset slots every
// template reads ("R1".."R6", "F1", "Fr_FU", "Fr_FT") and the report
// variables answered by name.
class TFrm_DataModule_Rapor : public QObject {
    Q_OBJECT
public:
    explicit TFrm_DataModule_Rapor(QObject* parent = nullptr);
    ~TFrm_DataModule_Rapor() override;

    qv::report::Report* frxReport1;
    // Invoice lines merged by product for printing; bound to "R6" when merging.
    qv::report::MemoryTable* Tbl_FaturaStok;

    static const QStringList kSlots;
    // The report variables the program answers, as the designer lists them.
    static const QStringList kVariables;

    // A slot keeps its binding until it is bound again.
    void bindSlot(const QString& slot, qv::data::DataSet* dataSet);
    void bindSlot(const QString& slot, qv::report::MemoryTable* table);
    // "F1": the active company.
    void bindCompany();

    // The report variables; names compare ignoring (ASCII) case.
    std::optional<QString> frxReport1GetValue(const QString& name) const;

    // Loads a template file; a missing, unreadable or invalid one is shown
    // as an error and leaves no template loaded.
    bool loadReport(const QString& path);
    // Lays the loaded template out and shows the preview (print and export
    // are there); any error is shown instead, with no preview. The preview
    // shows its first page once laid out and the rest follows while it is
    // open: `cutShort`, when given, tells whether it was closed before its
    // last page, the bound rows then left unread.
    bool showReport(QWidget* parent = nullptr, bool* cutShort = nullptr);
    // The same for a window's own report object (its variables its own).
    static bool showReport(qv::report::Report& report, QWidget* parent, bool* cutShort = nullptr);
    // Opens the template file in the designer on the slots bound now; a file
    // that cannot be read is shown as an error instead.
    void designReport(const QString& path, QWidget* parent = nullptr);

private:
    qv::ui::TekOrnek<TFrm_DataModule_Rapor> m_tek{Frm_DataModule_Rapor};
};

