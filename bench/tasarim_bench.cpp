/*
 * Times the report template designer in three ways: opening the largest .fr3 file of a folder,
 * dragging one object, and moving an object with the keyboard. The opening runs use a new designer
 * each time, while the drag and key steps share one designer on a generated 1,000-object file in a
 * temporary folder. Samples go to the caller's row callback with their aim, and a failed
 * preparation throws instead of reporting a row.
 */
#include "bench/tasarim_bench.h"

#include "report/designer.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>

namespace qv::bench {

namespace {

QString largestTemplate(const QString& folder)
{
    QString largest;
    // Starting below zero lets even an empty file be picked; on equal sizes the first one met
    // stays. An empty result means no .fr3 was found.
    qint64 size = -1;
    QDirIterator it(folder, {QStringLiteral("*.fr3")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        if (fi.size() > size) {
            size = fi.size();
            largest = fi.filePath();
        }
    }
    return largest;
}

// 1,000 texts in 50 data rows of 20 columns, as a dense pre-printed form has.
QString thousandObjects()
{
    QString objects;
    for (int row = 0; row < 50; ++row)
        for (int col = 0; col < 20; ++col)
            objects += QStringLiteral("<text x=\"%1\" y=\"%2\" width=\"9\" height=\"4\" size=\"7\">[R1.\"ALAN%3\"]</text>\n")
                           .arg(col * 9.5)
                           .arg(row * 5)
                           .arg(col);
    // The last column starts at 19 * 9.5 = 180.5 and ends at 189.5; the last row starts at 49 * 5
    // = 245 and ends at 249, just inside the band's height of 250.
    return QStringLiteral("<report name=\"Bin\"><page size=\"A4\"><masterData slot=\"R1\" height=\"250\">%1"
                          "</masterData></page></report>")
        .arg(objects);
}

} // namespace

void measureTasarim(const QString& raporKlasoru, const AktarimSatiri& satir)
{
    const QString largest = largestTemplate(raporKlasoru);
    if (largest.isEmpty())
        throw std::runtime_error("no template to open in the designer");
    std::vector<double> open;
    for (int i = 0; i < 5; ++i)
        open.push_back(timed([&] {
            // Destroyed at the end of the lambda, so each sample includes closing the designer
            // too.
            report::TemplateDesigner d(largest);
            d.show();
            d.view()->viewport()->repaint();
        }));
    satir(QStringLiteral("designer: open the largest shipped template (%1)").arg(QFileInfo(largest).fileName()),
          open, 300, QStringLiteral("≤ 300 ms"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bin.fr3"));
    {
        // The inner scope closes the file, flushing it to disk before the designer reads it.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the 1,000-object template");
        f.write(thousandObjects().toUtf8());
    }
    report::TemplateDesigner d(path);
    d.resize(1000, 700);
    d.show();
    // Handles the pending show and layout events now, so they don't fall into the first drag
    // sample.
    QCoreApplication::processEvents();
    d.view()->viewport()->repaint();
    QGraphicsItem* item = nullptr;
    for (QGraphicsItem* i : d.scene()->items())
        if (i->flags() & QGraphicsItem::ItemIsMovable) {
            item = i;
            break;
        }
    if (!item)
        throw std::runtime_error("no object to move");
    // A drag: each mouse step moves the object and repaints the view.
    std::vector<double> drag;
    for (int i = 0; i < 40; ++i)
        drag.push_back(timed([&] {
            // Sideways steps alternate and cancel out, while y grows by 0.5 each time: after 40
            // steps the item is 20 lower.
            item->moveBy(i % 2 ? -0.5 : 0.5, 0.5);
            d.view()->viewport()->repaint();
        }));
    satir(QStringLiteral("designer: a drag step repainted, 1,000-object template"), drag, 16, QStringLiteral("≤ 16 ms"));

    // An arrow key: the move recorded for undo and repainted.
    d.setSelection({report::ObjectRef{0, 500}});
    std::vector<double> keys;
    for (int i = 0; i < 20; ++i)
        keys.push_back(timed([&] {
            d.moveSelection(i % 2 ? -1 : 1, 0);
            d.view()->viewport()->repaint();
        }));
    satir(QStringLiteral("designer: an arrow-key move saved for undo, 1,000-object template"), keys, 16,
          QStringLiteral("≤ 16 ms"));
}

} // namespace qv::bench
