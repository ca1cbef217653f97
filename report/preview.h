#pragma once

#include "report/report.h"

#include <QDialog>

class QLabel;
class QScrollArea;
class QToolButton;

namespace qv::report {

class PageView;

enum class ExportFormat { Pdf, Png, Csv };

// The on-screen preview of a prepared report: page navigation, zoom, print
// and export. Run it through platform::runModal.
class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreviewDialog(PreparedReport report, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    const PreparedReport& report() const { return m_report; }
    int pageCount() const { return int(m_report.pages.size()); }
    // 0-based.
    int currentPage() const { return m_page; }
    void goToPage(int page);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // Zooms so a page fills the view's width.
    void fitWidth();

    // Asks for a printer and prints; false when cancelled or failed (the
    // failure was shown).
    bool printClick();
    // Asks for a file (an empty path) and writes it; false when cancelled or
    // failed (the failure was shown).
    bool exportTo(ExportFormat format, const QString& path = QString());

    QToolButton* btn_yazdir;
    QToolButton* btn_pdf;
    QToolButton* btn_png;
    QToolButton* btn_csv;
    QToolButton* btn_ilk;
    QToolButton* btn_onceki;
    QToolButton* btn_sonraki;
    QToolButton* btn_son;
    QToolButton* btn_kucult;
    QToolButton* btn_buyut;
    QToolButton* btn_sayfa_genisligi;
    QToolButton* btn_kapat;
    QLabel* lbl_sayfa;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    PreparedReport m_report;
    int m_page = 0;
    double m_zoom = 1.0;
    QScrollArea* m_scroll;
    PageView* m_view;
};

} // namespace qv::report
