#pragma once

// Tills and an office on one server (tills_bench, and the scale benchmark's
// --only=tills): the run, its figures and the checks afterwards.

#include <QString>
#include <QStringList>

#include <vector>

namespace qv::bench {

struct TillsOptions {
    int products = 100000;
    int tills = 10;
    int sales = 30;
    int scansPerSale = 20;
    // A till's mean time from one scan to the next (and to the payment), as
    // a cashier reaching for the next item takes it; 0 scans flat out, which
    // measures how many tills the machine carries rather than a till's wait.
    int paceMs = 300;
    // The office's mean time between its steps (an invoice saved, a list
    // opened); 0 works flat out.
    int officePaceMs = 1000;
    QString cache;
    // The executable whose --till and --office modes are the copies.
    QString program;
};

inline constexpr double kScanAimMs = 10;
inline constexpr double kCloseAimMs = 150;

struct TillFigures {
    std::vector<double> scanMs;
    // The till's own processor time of each scan.
    std::vector<double> scanCpuMs;
    std::vector<double> closeMs;
    int paid = 0;
    int failed = 0;
    // Of the failed, those that met another copy's lock.
    int conflicts = 0;
    QStringList messages;
};

struct OfficeFigures {
    int invoices = 0;
    int failed = 0;
    std::vector<double> invoiceMs;
    std::vector<double> listMs;
    QStringList messages;
};

// One check after the run: what was found beside what it must be.
struct TillsCheck {
    QString what;
    QString value;
    QString aim;
    bool over = false;
};

struct TillsRun {
    TillsOptions options;
    int accounts = 0;
    std::vector<TillFigures> tills;
    OfficeFigures office;
    std::vector<TillsCheck> checks;
    double seconds = 0;
    bool overAim = false;
};

double percentile(std::vector<double> v, double p);

// Builds (or reuses) the company, starts the server and the copies, and
// checks the ledgers afterwards. The embedded engine must be prepared
// before. Throws when the run could not be made.
TillsRun runTills(const TillsOptions& options);
void printTills(const TillsRun& run);

// The copies' modes of the executable.
bool isTillsChild(int argc, char** argv);
int tillsChildMain(int argc, char** argv);

} // namespace qv::bench
