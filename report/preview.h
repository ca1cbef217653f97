#pragma once

#include "report/report.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace qv::report {

class PageView;

enum class ExportFormat { Pdf, Png, Csv };

// The on-screen preview of a report: page navigation, zoom, print and
// export. Run it through platform::runModal. A report still being laid out
// shows its first page at once; once that has painted the rest is laid out
// in short slices while the dialog waits for the user, the page count
// reading "?" until the last page is known, and a page asked for further on
// is laid out on the spot. Printing and exports are a job beside the
// window's events: the rest of the layout in the same slices, then the
// output a few pages at a time, a strip at the bottom telling how far it is
// with "Durdur" to stop it. A stopped or failed export leaves no file (one
// that was there keeps its content); a print stops while it is laid out and
// sends nothing then, but once pages go to the printer it goes out whole, as
// the system's printing takes none back. One job at a time.
class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreviewDialog(PreparedReport report, QWidget* parent = nullptr);
    // A report being laid out: its first page is laid out here if the
    // caller has not done so (an error there is shown and closes it).
    explicit PreviewDialog(std::unique_ptr<PageLayout> layout, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    // The whole report, laid out to its end first (throws ReportError
    // where the layout fails).
    const PreparedReport& report() { return m_layout->finish(); }
    // The pages laid out so far: all of them once layoutFinished().
    int pageCount() const { return m_layout->pagesReady(); }
    bool layoutFinished() const { return m_layout->finished(); }
    // 0-based.
    int currentPage() const { return m_page; }
    void goToPage(int page);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // Zooms so a page fills the view's width.
    void fitWidth();

    // Asks for a printer and prints, waiting for the job to end; false when
    // cancelled, stopped or failed (the failure was shown).
    bool printClick();
    // Asks for a file (an empty path) and writes it, waiting for the job to
    // end; false when cancelled, stopped or failed (the failure was shown).
    bool exportTo(ExportFormat format, const QString& path = QString());
    // The same as a job the window goes on answering beside, as the buttons
    // start them: false when nothing was started (cancelled, or a job runs).
    bool startPrint();
    bool startExport(ExportFormat format, const QString& path = QString());
    bool jobRunning() const { return m_job != nullptr; }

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
    // The job's strip: what it does and how far, and its stop button.
    QWidget* is_seridi;
    QLabel* lbl_is;
    QProgressBar* pb_is;
    QPushButton* btn_durdur;

    void done(int result) override;

signals:
    // The job ended: written whole (true), or stopped or failed.
    void jobFinished(bool done);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void updatePosition();
    // Lays out up to the page or to the end; false after telling why it
    // could not (the dialog then closes).
    bool layOutTo(int page);
    bool layOutAll();
    void layOutSlice();
    struct Job;
    void startJob(std::unique_ptr<Job> job);
    void jobSlice();
    void showJobProgress();
    void endJob(bool done);
    bool waitForJob();

    std::unique_ptr<PageLayout> m_layout;
    std::unique_ptr<Job> m_job;
    QTimer m_slices;
    int m_page = 0;
    double m_zoom = 1.0;
    QScrollArea* m_scroll;
    PageView* m_view;
};

} // namespace qv::report
