// Ten tills and an office on one server, as a shop lives it: a Firebird
// server of our own on loopback serves the scale benchmark's company; ten
// copies of the program (this executable in --till mode, each from a folder
// of its own, logged in as the program logs in) open the till through the
// main window's command and sell a fixed number of sales of 20 scans each,
// paid in cash or by card, a few products on many of the sales; meanwhile an
// office copy (--office) saves invoices on the same products and opens the
// lists. It prints each till's scan and close p95 and the sales that failed
// or met another copy's lock, and afterwards compares every ledger and kept
// balance with what the tills sold. It measures and never judges a build: CI
// does not run it.
//
//   build/bench/tills_bench [--products=N] [--tills=N] [--sales=N] [--pace=MS] [--office-pace=MS] [--cache=DIR]
//   (--pace: a till's mean milliseconds from one scan to the next, 300 unless
//   given; 0 scans flat out; --office-pace: the office's between its steps,
//   1000 unless given)

#include "bench/tills.h"
#include "data/engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qv::bench::isTillsChild(argc, argv))
        return qv::bench::tillsChildMain(argc, argv);

    qv::bench::TillsOptions o;
    o.cache = QStringLiteral(QV_BENCH_CACHE);
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QStringLiteral("--products=")))
            o.products = std::max(100, a.mid(11).toInt());
        else if (a.startsWith(QStringLiteral("--tills=")))
            o.tills = std::max(1, a.mid(8).toInt());
        else if (a.startsWith(QStringLiteral("--sales=")))
            o.sales = std::max(1, a.mid(8).toInt());
        else if (a.startsWith(QStringLiteral("--pace=")))
            o.paceMs = std::max(0, a.mid(7).toInt());
        else if (a.startsWith(QStringLiteral("--office-pace=")))
            o.officePaceMs = std::max(0, a.mid(14).toInt());
        else if (a.startsWith(QStringLiteral("--cache=")))
            o.cache = a.mid(8);
        else {
            std::fprintf(stderr, "usage: tills_bench [--products=N] [--tills=N] [--sales=N] [--pace=MS] [--office-pace=MS] [--cache=DIR]\n");
            return 2;
        }
    }
    QCoreApplication app(argc, argv);
    o.program = QCoreApplication::applicationFilePath();
    try {
        QTemporaryDir engine(QDir::tempPath() + QStringLiteral("/qv-tills-engine-XXXXXX"));
        qv::data::prepareEmbeddedEngine(engine.filePath(QStringLiteral("firebird")));
        qv::bench::printTills(qv::bench::runTills(o));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tills_bench stopped: %s\n", e.what());
        return 1;
    }
}
