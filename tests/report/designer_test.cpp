/*
 * Drives the report template designer by keys, mouse, panel fields and direct calls, and checks
 * the outcome in memory, in the saved file and in printed output. The fixture binds two in-memory
 * tables as R1 and F1 and writes a fresh template into a temporary folder for each test. Message
 * boxes and modal dialogs are scripted, so an answer must be queued before the action that asks
 * for it. Saved work is checked by opening the file in a second designer or printing it through a
 * new Report. One test works without the fixture and sends the shipped templates through writer
 * and reader.
 */
#include "data/numeric.h"
#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/service.h"
#include "report/datasource.h"
#include "report/designer.h"
#include "report/preview.h"
#include "report/render.h"
#include "report/report.h"
#include "tests/report/fixture.h"
#include "tests/report/pdftext.h"
#include "tests/support/ekran.h"

#include <QDirIterator>
#include <QDropEvent>
#include <QFile>
#include <QGraphicsView>
#include <QGroupBox>
#include <QMenu>
#include <QImage>
#include <QLineEdit>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QToolButton>
#include <QUndoStack>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace qv::report;
using qv::test::templateText;

namespace {

// Templates measure in millimetres and PDF words in points, 72 to the inch: a 10 mm move is about
// 28.35 points.
constexpr double kPointsPerMm = 72 / 25.4;

// Member order matters here. The guards come after the scripted objects they are given, and the
// report after the tables it is bound to by pointer, so destruction in reverse order never leaves
// a guard or report pointing at something already gone.
class Designer : public ::testing::Test {
protected:
    Designer() : dialogsGuard(qv::platform::setDialogs, dialogs), modalGuard(qv::platform::setModalRunner, modal)
    {
        for (const char* f : {"AD", "TUTAR"})
            lines.addField(QString::fromLatin1(f));
        lines.open();
        // Numeric takes the unscaled amount and the number of decimals: 1250 with 2 is 12.50,
        // which prints as "12,50".
        for (const auto& [name, amount] : {std::pair{"Kalem", 1250}, std::pair{"Silgi", 300}}) {
            lines.append();
            lines.setValue(QStringLiteral("AD"), QString::fromUtf8(name));
            lines.setValue(QStringLiteral("TUTAR"), QVariant::fromValue(qv::data::Numeric(amount, 2)));
        }
        // Appending leaves the table on its last row; going back to row 0 makes the first record,
        // Kalem, the current one before anything is bound.
        lines.moveTo(0);
        for (const char* f : {"UNVANI", "VERGI_NO"})
            company.addField(QString::fromLatin1(f));
        company.open();
        company.append();
        company.setValue(QStringLiteral("UNVANI"), QStringLiteral("Deneme Ticaret"));
        company.setValue(QStringLiteral("VERGI_NO"), QStringLiteral("4440001117"));
        data.bind(QStringLiteral("R1"), &lines);
        data.bind(QStringLiteral("F1"), &company);
        // Names are compared without case, and an unknown name gives nullopt rather than an empty
        // text, so the two can be told apart.
        data.setVariableResolver([](const QString& name) -> std::optional<QString> {
            if (name.compare(QStringLiteral("Fatura_Yazi"), Qt::CaseInsensitive) == 0)
                return QStringLiteral("ONİKİ.TL / ELLİ.Kr ");
            return std::nullopt;
        });

        path = dir.filePath(QStringLiteral("Liste.fr3"));
        // The tests count on this layout: bands in the order title, data, summary; AD at 0,0 sized
        // 60 by 5 as object 0 of the data band and TUTAR as object 1; one text each in title and
        // summary. A change here shifts the indexes and coordinates expected below.
        write(path, templateText(QStringLiteral(R"(
<reportTitle height="12"><text x="0" y="0" width="100" height="8" size="12">[F1."UNVANI"]</text></reportTitle>
<masterData slot="R1" height="6">
  <text x="0" y="0" width="60" height="5">[R1."AD"]</text>
  <text x="100" y="0" width="40" height="5" align="right" numberFormat=",0.00">[R1."TUTAR"]</text>
</masterData>
<summary height="20"><text x="100" y="2" width="40" height="5" numberFormat=",0.00">[SUM(R1."TUTAR")]</text></summary>
)")));
    }

    // Returns void because ASSERT_TRUE needs a function without a result. A failure ends only this
    // helper, and the calling test carries on.
    static void write(const QString& file, const QString& text)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // A file that can't be opened reads as empty, the same as a file with no content.
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The first object of the band whose text reads so.
    static ObjectRef find(const TemplateDesigner& d, const QString& text)
    {
        for (int b = 0; b < d.bandCount(); ++b)
            for (int i = 0; i < int(d.band(b).objects.size()); ++i)
                if (d.band(b).objects[size_t(i)].text.source == text)
                    return {b, i};
        // A default ObjectRef stands for "not found"; callers either check that its band is not
        // negative or compare it with ObjectRef{}.
        return {};
    }

    // Gives the first band of the kind, or -1. Indexes shift when bands are added or removed, so
    // tests look a band up again after such a change.
    static int bandOfKind(const TemplateDesigner& d, Band::Kind kind)
    {
        for (int b = 0; b < d.bandCount(); ++b)
            if (d.band(b).kind == kind)
                return b;
        return -1;
    }

    // The file printed on the bound data to a PDF.
    QList<qv::test::PdfWord> printed(const QString& file, const QString& pdf)
    {
        // A new Report is loaded from disk, so edits still unsaved in a designer don't show up.
        // The tables and the variable resolver are the ones the fixture's report uses.
        Report r;
        r.load(file);
        r.bind(QStringLiteral("R1"), &lines);
        r.bind(QStringLiteral("F1"), &company);
        r.setVariableResolver(data.variableResolver());
        writePdf(r.prepare(), pdf);
        return qv::test::pdfWords(pdf);
    }

    // Compares single words, not whole texts: "Deneme Ticaret" is found as "Deneme". The first
    // match wins.
    static std::optional<qv::test::PdfWord> word(const QList<qv::test::PdfWord>& words, const QString& text)
    {
        for (const auto& w : words)
            if (w.text == text)
                return w;
        return std::nullopt;
    }

    qv::platform::ScriptedDialogs dialogs;
    qv::platform::ScriptedModalRunner modal;
    qv::platform::ScopedOverride<qv::platform::Dialogs> dialogsGuard;
    qv::platform::ScopedOverride<qv::platform::ModalRunner> modalGuard;
    QTemporaryDir dir;
    MemoryTable lines;
    MemoryTable company;
    Report data;
    QString path;
};

TEST_F(Designer, AFieldMovedTenMillimetresIsSavedAndPrintedThere)
{
    // Printed before the edit as the baseline, so the test measures a shift and needs no absolute
    // page position.
    const auto before = printed(path, dir.filePath(QStringLiteral("once.pdf")));
    const auto kalem = word(before, QStringLiteral("Kalem"));
    ASSERT_TRUE(kalem);
    {
        // The inner scope destroys this designer before the file is read again, so what follows
        // can depend only on what was saved.
        TemplateDesigner d(path, &data);
        const ObjectRef ad = find(d, QStringLiteral("[R1.\"AD\"]"));
        ASSERT_GE(ad.band, 0);
        d.setSelection({ad});
        d.setGridSize(1);
        // Ten presses of the arrow key at a 1 mm grid.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(d.view(), Qt::Key_Right);
        EXPECT_EQ(d.object(ad).rect, QRectF(10, 0, 60, 5));
        EXPECT_TRUE(d.isModified());
        d.btn_kaydet->click();
        EXPECT_FALSE(d.isModified());
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    }
    TemplateDesigner reopened(path, &data);
    // If the field were missing after reopening, find would give the default reference; the exact
    // source text is thus part of what has to survive the save.
    EXPECT_EQ(reopened.object(find(reopened, QStringLiteral("[R1.\"AD\"]"))).rect.x(), 10);

    const auto after = printed(path, dir.filePath(QStringLiteral("sonra.pdf")));
    const auto moved = word(after, QStringLiteral("Kalem"));
    ASSERT_TRUE(moved);
    // Ten steps of 1 mm should shift the word by 10 * 72 / 25.4, about 28.35 points; the vertical
    // position must stay as it was.
    EXPECT_NEAR(moved->x - kalem->x, 10 * kPointsPerMm, 0.2);
    EXPECT_NEAR(moved->y, kalem->y, 0.01);
    // Nothing else moved.
    for (const QString& other : {QStringLiteral("Deneme"), QStringLiteral("12,50")})
        EXPECT_NEAR(word(after, other)->x, word(before, other)->x, 0.01) << other.toStdString();
}

// Every shipped template written back by the designer reads as the same
// template, and prints the same texts at the same places.
TEST(DesignerRoundTrip, EveryShippedTemplatePrintsTheSameAfterSaving)
{
    // The folder is located from the test's source location, so the working directory doesn't
    // matter.
    const QString root = QFINDTESTDATA(QStringLiteral("../../Rapor"));
    ASSERT_FALSE(root.isEmpty());
    int count = 0;
    QDirIterator it(root, {QStringLiteral("*.fr3")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        SCOPED_TRACE(file.toStdString());
        ++count;
        const Template original = loadTemplate(file);
        const QString saved = writeTemplate(original);
        const Template reread = parseTemplate(saved, QFileInfo(file).absolutePath());
        // Compares two outputs of the writer, not the writer with the shipped file, whose own
        // formatting may differ. Reading and writing again must change nothing more.
        EXPECT_EQ(writeTemplate(reread), saved);

        // Every slot the template reads gets a table of three rows with the
        // fields it names: summed ones as amounts, the rest as texts.
        QHash<QString, QSet<QString>> fields;
        // Holds "SLOT.FIELD" keys for values that must be numeric. Slots and fields are
        // upper-cased throughout, so spellings that differ only in case share one table and one
        // column.
        QSet<QString> amounts;
        // Collects what one expression reads. A count names a slot but no field, so the bare
        // fields[...] is there for its side effect: operator[] creates the entry, and the slot
        // gets a table even without columns.
        auto expression = [&](const Expression& e) {
            for (const TextPart& p : e.parts) {
                if (p.kind == TextPart::Kind::Field || p.kind == TextPart::Kind::Sum)
                    fields[p.slot.toUpper()].insert(p.field.toUpper());
                if (p.kind == TextPart::Kind::Count)
                    fields[p.slot.toUpper()];
                // Summed fields and the terms of a calculation need numbers; a text such as "TUTAR
                // 1" would not do there.
                if (p.kind == TextPart::Kind::Sum || !p.terms.isEmpty())
                    amounts.insert(p.slot.toUpper() + u'.' + p.field.toUpper());
                for (const auto& t : p.terms) {
                    fields[t.slot.toUpper()].insert(t.field.toUpper());
                    amounts.insert(t.slot.toUpper() + u'.' + t.field.toUpper());
                }
            }
        };
        // A std::function rather than auto, because the lambda calls itself for group bands,
        // details, headers and footers and needs a name it can capture.
        std::function<void(const Band&)> band = [&](const Band& b) {
            if (b.kind == Band::Kind::Data) {
                // Creates the entry for the band's slot even when nothing in the band names a
                // field; otherwise the data band would have no table to run over.
                fields[b.slot.toUpper()];
                for (const Group& g : b.groups) {
                    fields[b.slot.toUpper()].insert(g.field.toUpper());
                    if (g.header)
                        band(*g.header);
                    if (g.footer)
                        band(*g.footer);
                }
                for (const Band& d : b.details)
                    band(d);
                for (const Band* hf : {b.header.get(), b.footer.get()})
                    if (hf)
                        band(*hf);
                expression(b.copies);
                // The number of copies has to be a number, so a plain field used there is
                // registered as an amount as well.
                for (const TextPart& p : b.copies.parts)
                    if (p.kind == TextPart::Kind::Field)
                        amounts.insert(p.slot.toUpper() + u'.' + p.field.toUpper());
                expression(b.pageBreakBefore);
                expression(b.pageBreakAfter);
            }
            for (const ReportObject& o : b.objects) {
                expression(o.text);
                expression(o.printIf);
                if (!o.pictureSlot.isEmpty())
                    fields[o.pictureSlot.toUpper()].insert(o.pictureField.toUpper());
            }
        };
        // These four bands are optional pointers and are skipped when null; the data bands are
        // held by value and are walked in the next loop.
        for (const PageTemplate& p : original.pages)
            for (const Band* b : {p.title.get(), p.pageHeader.get(), p.summary.get(), p.pageFooter.get()})
                if (b)
                    band(*b);
        for (const PageTemplate& p : original.pages)
            for (const Band& b : p.data)
                band(b);
        // Owns the tables while the reports hold plain pointers to them. Declared before the
        // reports, it is destroyed after them.
        std::vector<std::unique_ptr<MemoryTable>> tables;
        // Called once for each report and builds separate tables each time, so printing one report
        // can't move the row position the other one reads from.
        auto bindAll = [&](Report& r) {
            // Each variable resolves to its own name in angle brackets, so a variable lost or
            // swapped on the way through the writer shows up as a different text.
            r.setVariableResolver([](const QString& name) { return std::optional<QString>(u'<' + name + u'>'); });
            r.setNamedFormat(QStringLiteral("para_ondalik_format"), QStringLiteral(",0.00"));
            r.setNamedFormat(QStringLiteral("miktar_ondalik_format"), QStringLiteral(",0.###"));
            for (auto s = fields.begin(); s != fields.end(); ++s) {
                auto t = std::make_unique<MemoryTable>();
                for (const QString& f : s.value())
                    t->addField(f);
                t->open();
                for (int row = 0; row < 3; ++row) {
                    t->append();
                    for (const QString& f : s.value()) {
                        // Amounts run 12.34, 24.68 and 37.02 over the three rows, and texts read
                        // like "AD 1", so rows and fields stay distinguishable. RESIM and LOGO are
                        // left unset instead of getting a text.
                        if (amounts.contains(s.key() + u'.' + f))
                            t->setValue(f, QVariant::fromValue(qv::data::Numeric(qint64(row + 1) * 1234, 2)));
                        else if (f != QStringLiteral("RESIM") && f != QStringLiteral("LOGO"))
                            t->setValue(f, QStringLiteral("%1 %2").arg(f).arg(row + 1));
                    }
                }
                t->moveTo(0);
                r.bind(s.key(), t.get());
                tables.push_back(std::move(t));
            }
        };
        Report a, b;
        a.load(file);
        b.loadFromText(saved, QFileInfo(file).absolutePath());
        bindAll(a);
        bindAll(b);
        PreparedReport pa, pb;
        // A template that can't be prepared is recorded as a failure and the loop goes on, so one
        // run reports the other templates too.
        try {
            pa = a.prepare();
            pb = b.prepare();
        } catch (const ReportError& e) {
            ADD_FAILURE() << e.message().toStdString();
            continue;
        }
        // Fatal, unlike the comparisons of single items, because the loops below use one index for
        // both reports and would run past the end of the shorter one.
        ASSERT_EQ(pa.pages.size(), pb.pages.size());
        for (size_t p = 0; p < pa.pages.size(); ++p) {
            ASSERT_EQ(pa.pages[p].items.size(), pb.pages[p].items.size());
            for (size_t i = 0; i < pa.pages[p].items.size(); ++i) {
                const PreparedItem &x = pa.pages[p].items[i], &y = pb.pages[p].items[i];
                EXPECT_EQ(x.text, y.text);
                EXPECT_EQ(x.rect, y.rect) << x.text.toStdString();
                EXPECT_EQ(x.line, y.line);
                EXPECT_EQ(int(x.kind), int(y.kind));
                EXPECT_EQ(x.font.size, y.font.size);
                EXPECT_EQ(x.font.bold, y.font.bold);
                EXPECT_EQ(int(x.align), int(y.align));
            }
        }
    }
    // Without a lower bound, a folder holding no templates would pass with nothing compared.
    EXPECT_GT(count, 50);
}

// The mouse moves a field along the grid and its handle sizes it; Shift
// with an arrow key sizes it by a grid step.
TEST_F(Designer, TheMouseMovesAndSizesAFieldOnTheGrid)
{
    // The test reads positions through the view, so the window gets its size and is shown before
    // any scene point is mapped to a pixel.
    TemplateDesigner d(path, &data);
    d.resize(1000, 700);
    d.show();
    QGraphicsView* v = d.view();
    const ObjectRef ad = find(d, QStringLiteral("[R1.\"AD\"]"));
    const QRectF r = d.objectSceneRect(ad);
    const QPoint grab = v->mapFromScene(r.center());
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, grab);
    // The press alone selects the field, before any movement.
    EXPECT_EQ(d.selection(), QList<ObjectRef>{ad});
    // Moves in two steps, as a real drag does. The final offset of 20.3 by 0.2 mm snaps to the
    // grid, giving x 20 and y 0.
    QTest::mouseMove(v->viewport(), v->mapFromScene(r.center() + QPointF(10.3, 0)));
    QTest::mouseMove(v->viewport(), v->mapFromScene(r.center() + QPointF(20.3, 0.2)));
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, v->mapFromScene(r.center() + QPointF(20.3, 0.2)));
    EXPECT_EQ(d.object(ad).rect, QRectF(20, 0, 60, 5));
    // The whole drag is one undo step, however many mouse moves it took.
    EXPECT_EQ(d.undoStack()->count(), 1);

    const QRectF moved = d.objectSceneRect(ad);
    // The sizing handle is at the bottom right corner. The field has moved, so its rectangle is
    // fetched again; dragging by 10 and 1 mm takes 60 by 5 to 70 by 6.
    const QPoint handle = v->mapFromScene(moved.bottomRight());
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, handle);
    QTest::mouseMove(v->viewport(), v->mapFromScene(moved.bottomRight() + QPointF(10, 1)));
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, v->mapFromScene(moved.bottomRight() + QPointF(10, 1)));
    EXPECT_EQ(d.object(ad).rect, QRectF(20, 0, 70, 6));

    QTest::keyClick(v, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(d.object(ad).rect, QRectF(20, 0, 69, 6));
    // One step each for the move, the sizing and the key press.
    EXPECT_EQ(d.undoStack()->count(), 3);

    // Dragged down onto the summary, the field moves into that band.
    const int summary = bandOfKind(d, Band::Kind::Summary);
    // Grabbed 1 mm inside its corner and dropped at 21,8 of the summary, the field keeps that
    // grip, so its corner lands at 20,7.
    const QPointF from = d.objectSceneRect(ad).topLeft() + QPointF(1, 1);
    const QPointF to = d.bandSceneRect(summary).topLeft() + QPointF(21, 8);
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, v->mapFromScene(from));
    QTest::mouseMove(v->viewport(), v->mapFromScene(to));
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, v->mapFromScene(to));
    // Lets work left in the event queue by the release run before the bands are read.
    QCoreApplication::processEvents();
    // References are a band and an index, so after the move "ad" no longer names this field: index
    // 0 of the data band is now TUTAR. The moved field is reached as object 1 of the summary.
    ASSERT_EQ(d.band(ad.band).objects.size(), 1u);
    ASSERT_EQ(d.band(summary).objects.size(), 2u);
    EXPECT_EQ(d.band(summary).objects[1].text.source, QStringLiteral("[R1.\"AD\"]"));
    EXPECT_EQ(d.band(summary).objects[1].rect.topLeft(), QPointF(20, 7));
    EXPECT_EQ(d.selection(), (QList<ObjectRef>{ObjectRef{summary, 1}}));

    // The palette's text placed with a click on the title.
    const int title = bandOfKind(d, Band::Kind::ReportTitle);
    // Arms the text tool; the next click on the page places the object there. The tool serves for
    // one placement, so the button must be released again afterwards.
    d.btn_metin->click();
    const QPointF at = d.bandSceneRect(title).topLeft() + QPointF(150, 3);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->mapFromScene(at));
    QCoreApplication::processEvents();
    ASSERT_EQ(d.band(title).objects.size(), 2u);
    EXPECT_EQ(d.band(title).objects[1].text.source, QStringLiteral("Metin"));
    EXPECT_EQ(d.band(title).objects[1].rect.topLeft(), QPointF(150, 3));
    EXPECT_FALSE(d.btn_metin->isChecked());
}

TEST_F(Designer, UndoAndRedoTakeAMoveAndADeleteBackAndForth)
{
    TemplateDesigner d(path, &data);
    const QString original = d.templateText();
    const ObjectRef ad = find(d, QStringLiteral("[R1.\"AD\"]"));
    const ObjectRef tutar = find(d, QStringLiteral("[R1.\"TUTAR\"]"));
    d.setSelection({ad});
    // The 2.5 mm is kept as given: a move made by call isn't rounded to whole millimetres.
    ASSERT_TRUE(d.moveSelection(5, 2.5));
    d.setSelection({tutar});
    QTest::keyClick(d.view(), Qt::Key_Delete);
    // TUTAR was object 1, so deleting it leaves the index in "ad" valid. Deleting object 0 would
    // have shifted the other one.
    ASSERT_EQ(d.band(ad.band).objects.size(), 1u);
    EXPECT_EQ(d.object(ad).rect.topLeft(), QPointF(5, 2.5));

    d.btn_geri_al->click();
    ASSERT_EQ(d.band(ad.band).objects.size(), 2u);
    EXPECT_EQ(d.object(tutar).text.source, QStringLiteral("[R1.\"TUTAR\"]"));
    // Undoing the delete brings back the object at its old index and selects it again.
    EXPECT_EQ(d.selection(), QList<ObjectRef>{tutar});
    d.btn_geri_al->click();
    EXPECT_EQ(d.object(ad).rect.topLeft(), QPointF(0, 0));
    EXPECT_EQ(d.templateText(), original);
    // With both steps undone the designer counts as unmodified, though edits were made in between,
    // and there is nothing left to undo.
    EXPECT_FALSE(d.isModified());
    EXPECT_FALSE(d.btn_geri_al->isEnabled());

    d.btn_yinele->click();
    EXPECT_EQ(d.object(ad).rect.topLeft(), QPointF(5, 2.5));
    // The second redo repeats the delete, leaving one object and a modified template.
    d.btn_yinele->click();
    EXPECT_EQ(d.band(ad.band).objects.size(), 1u);
    EXPECT_TRUE(d.isModified());
}

TEST_F(Designer, AFieldDraggedFromTheDataTreeShowsAndPrintsTheBoundValue)
{
    TemplateDesigner d(path, &data);
    // Variables appear in the tree only under names given here; the value in the second column
    // comes from the resolver of the bound report.
    d.setVariableNames({QStringLiteral("Fatura_Yazi")});
    QTreeWidgetItem* vergiNo = nullptr;
    for (QTreeWidgetItem* i : d.tv_veri->findItems(QStringLiteral("VERGI_NO"), Qt::MatchExactly | Qt::MatchRecursive))
        vergiNo = i;
    ASSERT_TRUE(vergiNo);
    // In the tree a field sits under its slot, and column 1 previews the value of the current
    // record.
    EXPECT_EQ(vergiNo->parent()->text(0), QStringLiteral("F1"));
    EXPECT_EQ(vergiNo->text(1), QStringLiteral("4440001117"));
    const auto yazi = d.tv_veri->findItems(QStringLiteral("Fatura_Yazi"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(yazi.size(), 1);
    EXPECT_EQ(yazi[0]->text(1), QStringLiteral("ONİKİ.TL / ELLİ.Kr "));

    // Dropped on the summary band, 30 mm in and 10 mm down.
    const int summary = bandOfKind(d, Band::Kind::Summary);
    const QPointF target = d.bandSceneRect(summary).topLeft() + QPointF(30, 10);
    // Resized before the target is mapped, because the pixel a scene point falls on depends on the
    // size of the view.
    d.view()->resize(900, 1400);
    // The events below only borrow this pointer, so the data must stay alive until the drop has
    // been handled.
    std::unique_ptr<QMimeData> mime(d.dragData(vergiNo));
    ASSERT_TRUE(mime);
    const QPoint at = d.view()->mapFromScene(target);
    // As a drag does: it enters the page, then drops.
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(d.view()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(d.view()->viewport(), &drop);
    ASSERT_EQ(d.band(summary).objects.size(), 2u) << dialogs.texts().join(u'\n').toStdString();
    // A reference into the designer's own band, still used at the end of the test. Previewing and
    // saving don't change that band's objects; an edit in between could leave the reference
    // dangling.
    const ReportObject& placed = d.band(summary).objects[1];
    EXPECT_EQ(placed.text.source, QStringLiteral("[F1.\"VERGI_NO\"]"));
    // Mapping to whole pixels and snapping to the grid may each shift the drop a little, hence a
    // tolerance of a millimetre.
    EXPECT_NEAR(placed.rect.x(), 30, 1.0);
    EXPECT_NEAR(placed.rect.y(), 10, 1.0);

    // "Önizle" prints the unsaved layout on the bound data.
    QStringList previewed;
    // Queued before the click, because the dialog runs inside it. The callback captures the
    // printed rows and must close the dialog itself, or the click would not return. The cast
    // relies on the dialog named here being a PreviewDialog.
    modal.queue(QStringLiteral("frxPreview"), [&](QDialog& p) {
        for (const QStringList& r : static_cast<PreviewDialog&>(p).report().rows)
            previewed << r.join(u' ');
        p.reject();
    });
    d.btn_onizle->click();
    // The field lies below the sum in the summary, the last band, so its value is in the last
    // printed row.
    EXPECT_TRUE(previewed.last().contains(QStringLiteral("4440001117"))) << previewed.join(u'|').toStdString();

    // Closing asks; "Evet" saves, and the file prints the value.
    dialogs.queueAnswer(true);
    d.btn_kapat->click();
    EXPECT_EQ(dialogs.messages().last().text, QStringLiteral("Yapılan değişiklikler kaydedilsin mi?"));
    const auto words = printed(path, dir.filePath(QStringLiteral("vergi.pdf")));
    const auto w = word(words, QStringLiteral("4440001117"));
    ASSERT_TRUE(w);
    // With x at 30 this is (10 + 30 + 0.5) mm, about 114.8 points.
    EXPECT_NEAR(w->x, (10 + placed.rect.x()) * kPointsPerMm + 0.5 * kPointsPerMm, 1.0);
}

TEST_F(Designer, ClosingWithoutSavingLeavesTheFileAndABadChangeIsRefused)
{
    // The bytes are kept so that the final check covers the file itself and not just the parsed
    // template.
    const QByteArray original = read(path);
    TemplateDesigner d(path, &data);
    const ObjectRef ad = find(d, QStringLiteral("[R1.\"AD\"]"));
    d.setSelection({ad});

    // A sum belongs in a footer: the reader refuses it, and nothing changes.
    d.ed_ifade->setText(QStringLiteral("[SUM(R1.\"TUTAR\")]"));
    // Setting the text from code doesn't emit editingFinished, so the signal is sent by hand to
    // make the designer take over the entry.
    emit d.ed_ifade->editingFinished();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].text.startsWith(QStringLiteral("Değişiklik yapılamadı:"))) << dialogs.texts()[0].toStdString();
    // The refusal leaves the object's previous expression in place, not a half-applied change.
    EXPECT_EQ(d.object(ad).text.source, QStringLiteral("[R1.\"AD\"]"));
    EXPECT_FALSE(d.isModified());

    d.ed_ifade->setText(QStringLiteral("Ürün: [R1.\"AD\"]"));
    emit d.ed_ifade->editingFinished();
    d.ed_genislik->setValue(75);
    EXPECT_EQ(d.object(ad).rect, QRectF(0, 0, 75, 5));
    // Two steps, the text and the width; the refused sum left none behind.
    EXPECT_EQ(d.undoStack()->count(), 2);

    // The answer "no" to the question about saving; the changes are dropped and the file must keep
    // its bytes.
    dialogs.queueAnswer(false);
    d.reject();
    EXPECT_EQ(read(path), original);
}

TEST_F(Designer, AMissingFileStartsANewPageAndAnUnreadableOneIsNotOpened)
{
    const QString fresh = dir.filePath(QStringLiteral("Yeni.fr3"));
    // No such file exists yet. That is not an error: the designer starts with a new page and
    // writes the file on the first save.
    TemplateDesigner d(fresh, &data);
    EXPECT_TRUE(d.isUsable());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    ASSERT_TRUE(d.save());
    Report r;
    r.load(fresh);
    // The new page isn't blank: its one printed text equals the file's name without the suffix.
    EXPECT_EQ(qv::test::pageTexts(r.prepare().pages[0]), QStringList{QStringLiteral("Yeni")});

    const QString broken = dir.filePath(QStringLiteral("Bozuk.fr3"));
    write(broken, QStringLiteral("<report><page>"));
    TemplateDesigner b(broken, &data);
    EXPECT_FALSE(b.isUsable());
    // The single message belongs to the broken file, since opening the new one gave none.
    ASSERT_EQ(dialogs.messages().size(), 1);
    // Saving must fail as well, or the unreadable file would be overwritten by an empty template.
    EXPECT_FALSE(b.save());
    EXPECT_EQ(read(broken), QByteArray("<report><page>"));
}

TEST_F(Designer, PaletteCopyPasteAlignAndBandsEditTheTemplate)
{
    TemplateDesigner d(path, &data);
    const int title = bandOfKind(d, Band::Kind::ReportTitle);
    const QPointF origin = d.bandSceneRect(title).topLeft();

    d.armTool(TemplateDesigner::Tool::Rect);
    // Positions are scene coordinates, hence the band's origin added to the offset. The 120.3
    // snaps to 120 on the grid.
    ASSERT_TRUE(d.insertObject(d.armedTool(), origin + QPointF(120.3, 2)));
    EXPECT_EQ(d.armedTool(), TemplateDesigner::Tool::None);
    // New objects go to the end of the band; the title already holds its text at index 0.
    const ObjectRef rect{title, 1};
    EXPECT_EQ(d.object(rect).kind, ReportObject::Kind::Rect);
    EXPECT_EQ(d.object(rect).rect.topLeft(), QPointF(120, 2));

    // A field needs the data tree's field first.
    EXPECT_FALSE(d.insertObject(TemplateDesigner::Tool::Field, origin));
    EXPECT_EQ(dialogs.messages().last().text, QStringLiteral("Önce veri ağacından bir alan seçiniz."));

    d.setSelection({rect});
    d.copySelection();
    ASSERT_TRUE(d.paste());
    ASSERT_EQ(d.band(title).objects.size(), 3u);
    // A copy is pasted 1 mm to the right and 1 mm down, so 120,2 becomes 121,3 and the copy
    // doesn't cover its source. It also becomes the selection.
    EXPECT_EQ(d.object({title, 2}).rect.topLeft(), QPointF(121, 3));
    EXPECT_EQ(d.selection(), (QList<ObjectRef>{ObjectRef{title, 2}}));

    // Aligned to the object clicked first (the title's text at 0,0).
    d.setSelection({ObjectRef{title, 0}, ObjectRef{title, 2}});
    ASSERT_TRUE(d.alignSelection(TemplateDesigner::Edge::Left));
    EXPECT_EQ(d.object({title, 2}).rect.x(), 0);
    // The width comes from the first selected object too: the title's text is 100 wide.
    ASSERT_TRUE(d.sameWidth());
    EXPECT_EQ(d.object({title, 2}).rect.width(), 100);

    // Bands: a page footer added, the title grown, then removed.
    const int before = d.bandCount();
    ASSERT_TRUE(d.addBand(Band::Kind::PageFooter));
    EXPECT_EQ(d.bandCount(), before + 1);
    // A page has at most one page footer, so the second request is refused and adds no band.
    EXPECT_FALSE(d.addBand(Band::Kind::PageFooter));
    ASSERT_TRUE(d.setBandHeight(title, 30));
    EXPECT_EQ(d.band(title).height, 30);
    dialogs.queueAnswer(true); // the title still holds objects
    ASSERT_TRUE(d.removeBand(title));
    // From here on "title" is the index of some other band, so the check searches by kind.
    EXPECT_EQ(bandOfKind(d, Band::Kind::ReportTitle), -1);
    // Parsing the designer's text again shows that the edited template is still one the reader
    // accepts.
    EXPECT_TRUE(parseTemplate(d.templateText()).pages[0].pageFooter != nullptr);
}

// The data tree's entry of a slot's field, made current.
void pickField(TemplateDesigner& d, const QString& slot, const QString& field)
{
    // The same field name may occur under several slots, so the parent decides. Without a match
    // the current item stays as it was.
    for (QTreeWidgetItem* i : d.tv_veri->findItems(field, Qt::MatchExactly | Qt::MatchRecursive))
        if (i->parent() && i->parent()->text(0) == slot)
            d.tv_veri->setCurrentItem(i);
}

TEST_F(Designer, GroupBandsAddedAroundADataBandPrintWhereTheGroupChanges)
{
    MemoryTable rows;
    for (const char* f : {"GRUP", "AD"})
        rows.addField(QString::fromLatin1(f));
    rows.open();
    // Rows of one group have to be adjacent, because a group ends where the value changes:
    // Kırtasiye twice, then Gıda, makes two groups.
    for (const auto& [group, name] : {std::pair{"Kırtasiye", "Kalem"}, std::pair{"Kırtasiye", "Silgi"}, std::pair{"Gıda", "Çay"}}) {
        rows.append();
        rows.setValue(QStringLiteral("GRUP"), QString::fromUtf8(group));
        rows.setValue(QStringLiteral("AD"), QString::fromUtf8(name));
    }
    rows.moveTo(0);
    Report bound;
    bound.bind(QStringLiteral("R1"), &rows);
    path = dir.filePath(QStringLiteral("Grup.fr3"));
    write(path, templateText(QStringLiteral(R"(
<masterData slot="R1" height="6"><text x="10" y="0" width="60" height="5">[R1."AD"]</text></masterData>
<summary height="10"/>
)")));
    {
        TemplateDesigner d(path, &bound);
        const QString original = d.templateText();
        // This local hides the fixture's report of the same name inside the block; the designer
        // here works on "bound".
        const int data = bandOfKind(d, Band::Kind::Data);
        // Group bands are added around the current band, so it has to be set before each such
        // call.
        d.setCurrentBand(data);
        // A group needs its field from the data tree first.
        EXPECT_FALSE(d.addBand(Band::Kind::GroupHeader));
        EXPECT_TRUE(dialogs.messages().last().text.startsWith(QStringLiteral("Grup için önce veri ağacından R1")));
        pickField(d, QStringLiteral("R1"), QStringLiteral("GRUP"));
        ASSERT_TRUE(d.addBand(Band::Kind::GroupHeader));
        // Undone, the template is as it was; redone, the header is back.
        d.btn_geri_al->click();
        EXPECT_EQ(d.templateText(), original);
        d.btn_yinele->click();
        const int header = bandOfKind(d, Band::Kind::GroupHeader);
        // The header takes the data band's index and pushes the data band one further down.
        ASSERT_EQ(header, data);
        EXPECT_EQ(bandOfKind(d, Band::Kind::Data), data + 1);
        ASSERT_TRUE(d.groupOf(header));
        EXPECT_EQ(d.groupOf(header)->field, QStringLiteral("GRUP"));
        ASSERT_TRUE(d.dropExpression(QStringLiteral("Grup: [R1.\"GRUP\"]"), d.bandSceneRect(header).topLeft() + QPointF(0, 0.5)));

        // The footer pairs with that group and goes below the data band, a
        // detail band between them.
        d.setCurrentBand(bandOfKind(d, Band::Kind::Data));
        // The data band was looked up again just before, since the header had shifted it. The
        // footer joins the group already there instead of opening a second one.
        ASSERT_TRUE(d.addBand(Band::Kind::GroupFooter));
        ASSERT_TRUE(d.addDetailBand());
        const int footer = bandOfKind(d, Band::Kind::GroupFooter);
        // Compares pointers: header and footer belong to the same group object, not to two groups
        // on the same field.
        EXPECT_EQ(d.groupOf(footer), d.groupOf(header));
        EXPECT_EQ(d.band(footer - 1).kind, Band::Kind::Data);
        EXPECT_TRUE(d.band(footer - 1).detail);
        EXPECT_LT(footer, bandOfKind(d, Band::Kind::Summary));
        ASSERT_TRUE(d.removeBand(footer - 1)); // empty: no question
        // The one message is still the earlier request for a field; removing an empty band asked
        // nothing.
        EXPECT_EQ(dialogs.messages().size(), 1);
        // Removing the detail band moved the footer up by one, so the earlier index no longer
        // fits.
        const int groupFooter = bandOfKind(d, Band::Kind::GroupFooter);
        ASSERT_TRUE(d.dropExpression(QStringLiteral("Grup sonu [COUNT(R1)]"), d.bandSceneRect(groupFooter).topLeft() + QPointF(0, 0.5)));
        d.setCurrentBand(groupFooter);
        EXPECT_TRUE(d.ed_grup_alani->isEnabled());
        // With the footer current, the panel shows the field of its group.
        EXPECT_EQ(d.ed_grup_alani->text(), QStringLiteral("GRUP"));

        // A band with objects goes only when the user agrees, in one step.
        const int bands = d.bandCount();
        const int steps = d.undoStack()->count();
        dialogs.queueAnswer(false);
        EXPECT_FALSE(d.removeBand(header));
        EXPECT_EQ(d.bandCount(), bands);
        dialogs.queueAnswer(true);
        ASSERT_TRUE(d.removeBand(header));
        EXPECT_EQ(d.bandCount(), bands - 1);
        EXPECT_EQ(find(d, QStringLiteral("Grup: [R1.\"GRUP\"]")), ObjectRef{});
        d.btn_geri_al->click();
        // An undone command stays counted in the stack until something new is pushed. One more
        // than before therefore means the band and its objects went in a single step.
        EXPECT_EQ(d.undoStack()->count(), steps + 1);
        EXPECT_EQ(d.bandCount(), bands);
        ASSERT_TRUE(d.save());
    }
    TemplateDesigner reopened(path, &bound);
    const int header = bandOfKind(reopened, Band::Kind::GroupHeader);
    ASSERT_GE(header, 0);
    EXPECT_EQ(reopened.groupOf(header)->field, QStringLiteral("GRUP"));

    Report r;
    r.load(path);
    r.bind(QStringLiteral("R1"), &rows);
    const QString pdf = dir.filePath(QStringLiteral("grup.pdf"));
    writePdf(r.prepare(), pdf);
    QStringList order;
    for (const auto& w : qv::test::pdfWords(pdf))
        order << w.text;
    // The header repeats when the value changes, and the count covers just its own group: 2 for
    // Kırtasiye, 1 for Gıda. The empty summary adds no words.
    EXPECT_EQ(order.join(u' '), QStringLiteral("Grup: Kırtasiye Kalem Silgi Grup sonu 2 Grup: Gıda Çay Grup sonu 1"));
}

TEST_F(Designer, ColoursFrameAndBarcodeTypeSetInThePanelAreSavedAndPrinted)
{
    {
        TemplateDesigner d(path, &data);
        const ObjectRef ad = find(d, QStringLiteral("[R1.\"AD\"]"));
        d.setSelection({ad});
        // Text set from code doesn't count as a finished entry, so the signal is emitted by hand
        // here and for the fields below.
        d.cb_renk->setEditText(QStringLiteral("#C00000"));
        emit d.cb_renk->lineEdit()->editingFinished();
        d.cb_dolgu->setEditText(QStringLiteral("bir renk"));
        emit d.cb_dolgu->lineEdit()->editingFinished();
        EXPECT_TRUE(dialogs.messages().last().text.startsWith(QStringLiteral("Renk anlaşılmadı")));
        // The rejected entry leaves the fill unset, which an invalid QColor stands for.
        EXPECT_FALSE(d.object(ad).fill.isValid());
        d.cb_dolgu->setEditText(QStringLiteral("#E0E0E0"));
        emit d.cb_dolgu->lineEdit()->editingFinished();
        d.chk_cerceve_sol->click();
        d.chk_cerceve_alt->click();
        d.ed_cizgi_kalinligi->setValue(0.5);
        // The frame is a set of flags, so two clicked sides add up instead of replacing each
        // other.
        EXPECT_EQ(d.object(ad).frame, FrameLeft | FrameBottom);

        const int summary = bandOfKind(d, Band::Kind::Summary);
        pickField(d, QStringLiteral("F1"), QStringLiteral("VERGI_NO"));
        ASSERT_TRUE(d.insertObject(TemplateDesigner::Tool::Barcode, d.bandSceneRect(summary).topLeft()));
        const ObjectRef bars{summary, 1};
        ASSERT_EQ(d.selection(), QList<ObjectRef>{bars});
        // Twelve digits, so the encoder adds the check digit: 8 + 9 + 3 * (6 + 1) = 38, and 2
        // brings it up to 40.
        d.ed_ifade->setText(QStringLiteral("869000000001"));
        emit d.ed_ifade->editingFinished();
        d.cb_barkod_turu->setCurrentIndex(0);
        // Choosing an index from code doesn't emit activated, the signal a user's choice would
        // send.
        emit d.cb_barkod_turu->activated(0);
        d.chk_barkod_yazisi->click();
        // Has to be queued before the button is clicked, because the colour dialog runs within
        // that click. The chosen blue goes to the barcode, which is still selected.
        modal.queue(QStringLiteral("dlg_renk"), [](QDialog& dialog) {
            static_cast<QColorDialog&>(dialog).setCurrentColor(Qt::blue);
            dialog.accept();
        });
        d.btn_renk->click();

        // A picture's file comes from the template's folder only.
        qv::platform::ScriptedChoosers choosers;
        const qv::platform::ScopedOverride<qv::platform::Choosers> guard(qv::platform::setChoosers, choosers);
        QImage logo(4, 4, QImage::Format_RGB32);
        logo.fill(Qt::red);
        ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png"))));
        QTemporaryDir elsewhere;
        // With no field current in the tree, the picture tool asks for a file.
        d.tv_veri->setCurrentItem(nullptr);
        choosers.queueAnswer(elsewhere.filePath(QStringLiteral("logo.png")));
        EXPECT_FALSE(d.insertObject(TemplateDesigner::Tool::Picture, d.bandSceneRect(summary).topLeft() + QPointF(80, 0)));
        EXPECT_TRUE(dialogs.messages().last().text.startsWith(QStringLiteral("Resim dosyası şablonun klasöründe olmalı")));
        choosers.queueAnswer(dir.filePath(QStringLiteral("logo.png")));
        ASSERT_TRUE(d.insertObject(TemplateDesigner::Tool::Picture, d.bandSceneRect(summary).topLeft() + QPointF(80, 0)));
        ASSERT_EQ(choosers.requests().size(), 2);
        // The chooser opens in the template's own folder, the one place a picture may come from.
        EXPECT_EQ(choosers.requests()[0].folder, QFileInfo(path).absolutePath());
        d.chk_oran_koru->click();
        ASSERT_TRUE(d.save());
    }
    TemplateDesigner reopened(path, &data);
    const ReportObject& ad = reopened.object(find(reopened, QStringLiteral("[R1.\"AD\"]")));
    EXPECT_EQ(ad.color, QColor(0xC0, 0, 0));
    EXPECT_EQ(ad.fill, QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(ad.frame, FrameLeft | FrameBottom);
    EXPECT_EQ(ad.lineWidth, 0.5);
    const int summary = bandOfKind(reopened, Band::Kind::Summary);
    const ReportObject& bars = reopened.band(summary).objects[1];
    EXPECT_EQ(bars.barcode, ReportObject::BarcodeType::Ean13);
    EXPECT_FALSE(bars.showText);
    EXPECT_EQ(bars.color, QColor(Qt::blue));
    const ReportObject& picture = reopened.band(summary).objects[2];
    // Only the bare name is stored, which works because the picture lies beside the template.
    EXPECT_EQ(picture.pictureFile, QStringLiteral("logo.png"));
    EXPECT_FALSE(picture.keepAspect);

    Report r;
    r.load(path);
    r.bind(QStringLiteral("R1"), &lines);
    r.bind(QStringLiteral("F1"), &company);
    const PreparedReport printed = r.prepare();
    std::optional<PreparedItem> kalem, code, image;
    // The items come as one flat list; a later match would replace an earlier one, but the
    // template has one picture, one barcode and one record named Kalem.
    for (const PreparedItem& i : printed.pages[0].items) {
        if (i.kind == PreparedItem::Kind::Image)
            image = i;
        if (i.kind == PreparedItem::Kind::Text && i.text == QStringLiteral("Kalem"))
            kalem = i;
        if (i.kind == PreparedItem::Kind::Bars)
            code = i;
    }
    ASSERT_TRUE(kalem && code && image);
    EXPECT_FALSE(image->keepAspect);
    EXPECT_EQ(kalem->color, QColor(0xC0, 0, 0));
    EXPECT_EQ(kalem->fill, QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(kalem->frame, FrameLeft | FrameBottom);
    // An EAN-13 symbol is 3 + 42 + 5 + 42 + 3 modules wide: guard bars around and between two
    // halves of six digits with seven modules each.
    EXPECT_EQ(code->modules.size(), 95u); // EAN-13
    // The digits are left out of the print because the text box was switched off in the panel.
    EXPECT_TRUE(code->text.isEmpty());
    EXPECT_EQ(code->color, QColor(Qt::blue));
}

TEST_F(Designer, ZoomScalesTheViewButMovesStayInMillimetres)
{
    TemplateDesigner d(path, &data);
    d.resize(1024, 768);
    d.show();
    // Key shortcuts act in the active window, so the test waits for activation before sending
    // them.
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    const QString original = d.templateText();
    QGraphicsView* v = d.view();
    // The transform at zoom 1 already includes the scale from millimetres to pixels, so later
    // scales are compared with it and not with 1.
    const double normal = v->transform().m11();

    QTest::keyClick(&d, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(d.zoom(), 1.25);
    QTest::keyClick(&d, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(d.zoom(), 1);
    // An angle delta of 120 is one notch of a common mouse wheel; with Ctrl it zooms by the same
    // step as Ctrl and plus.
    QWheelEvent wheel(QPointF(50, 50), v->viewport()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(v->viewport(), &wheel);
    EXPECT_EQ(d.zoom(), 1.25);
    // The page's width fits the view.
    d.cb_yakinlik->setCurrentIndex(d.cb_yakinlik->count() - 1);
    // The last entry fits the page's width. The signal is emitted by hand because setting the
    // index doesn't send it.
    emit d.cb_yakinlik->activated(d.cb_yakinlik->count() - 1);
    EXPECT_LE(v->mapFromScene(QPointF(210, 0)).x(), v->viewport()->width());
    // The lower bound matters as well: a page zoomed far too small would also fit within the view.
    EXPECT_GT(v->mapFromScene(QPointF(210, 0)).x(), v->viewport()->width() * 0.8);

    d.setZoom(2);
    EXPECT_DOUBLE_EQ(v->transform().m11(), 2 * normal);
    EXPECT_EQ(d.templateText(), original);
    // The zoom belongs to the view and not to the template, so it neither changes the text nor
    // marks it modified.
    EXPECT_FALSE(d.isModified());
    // A drag of 10.3 mm at twice the size lands on the 1 mm grid.
    const ObjectRef ad = find(d, QStringLiteral("[R1.\"AD\"]"));
    // At twice the size the field may lie outside the visible part; centring brings it under the
    // viewport so that the mouse events reach it.
    v->centerOn(d.objectSceneRect(ad).center());
    const QPointF from = d.objectSceneRect(ad).center();
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, v->mapFromScene(from));
    QTest::mouseMove(v->viewport(), v->mapFromScene(from + QPointF(5, 0)));
    QTest::mouseMove(v->viewport(), v->mapFromScene(from + QPointF(10.3, 0)));
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, v->mapFromScene(from + QPointF(10.3, 0)));
    // Moved by 10 mm and not 20: the pixel distance is converted back through the zoomed transform
    // before snapping.
    EXPECT_EQ(d.object(ad).rect, QRectF(10, 0, 60, 5));
    ASSERT_TRUE(d.save());
    d.setZoom(0.5);
    EXPECT_FALSE(d.isModified());
    TemplateDesigner reopened(path, &data);
    EXPECT_EQ(reopened.object(find(reopened, QStringLiteral("[R1.\"AD\"]"))).rect, QRectF(10, 0, 60, 5));
}

} // namespace

// A click on a data band, on its caption strip or its empty area, selects
// the band in place of an object of another band, so "Veri Altlığı" adds the
// footer of that band.
TEST_F(Designer, AClickOnADataBandSelectsItForItsFooter)
{
    const int dataBand = 1; // the title, then "Veri: R1"
    // The caption strip lies above the band's own area, hence the negative offset. The second
    // point, 80 across, falls in the gap between AD, which ends at 60, and TUTAR, which starts at
    // 100.
    for (const auto& [where, at] : {std::pair{"caption strip", QPointF(30, -1.5)}, std::pair{"empty area", QPointF(80, 2.5)}}) {
        SCOPED_TRACE(where);
        // A new designer for each click position. Nothing is saved, so the second round starts
        // from the same file.
        TemplateDesigner d(path, &data);
        d.resize(1000, 700);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        ASSERT_EQ(d.bandCaption(dataBand), QStringLiteral("Veri: R1"));
        QGraphicsView* v = d.view();
        // The title's text clicked first: its band is current.
        const ObjectRef title = find(d, QStringLiteral("[F1.\"UNVANI\"]"));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->mapFromScene(d.objectSceneRect(title).center()));
        // Makes sure that the title is really selected first; otherwise the click on the data band
        // might prove nothing.
        ASSERT_EQ(d.selection(), QList<ObjectRef>{title});
        const QPoint click = v->mapFromScene(d.bandSceneRect(dataBand).topLeft() + at);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, click);
        QCoreApplication::processEvents();
        EXPECT_EQ(d.currentBand(), dataBand);
        // Shown selected: the panel holds the band's properties.
        bool shown = false;
        // The box is recognised by its title, which carries the band's caption, and counts only
        // when enabled.
        for (const QGroupBox* box : d.findChildren<QGroupBox*>())
            shown = shown || (box->title() == QStringLiteral("Bant: Veri: R1") && box->isEnabled());
        EXPECT_TRUE(shown);
        EXPECT_TRUE(d.cb_kaynak->isEnabled());

        QAction* footer = nullptr;
        // The menu entry is found by its text and triggered directly, so the menu doesn't have to
        // be opened.
        for (QAction* a : d.btn_bant_ekle->menu()->actions())
            if (a->text() == QStringLiteral("Veri Altlığı"))
                footer = a;
        ASSERT_NE(footer, nullptr);
        footer->trigger();
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        // Reads the designer's text back, so the footer is shown to be attached to R1's data band
        // in the template and not just drawn on the page.
        const Template saved = parseTemplate(d.templateText());
        ASSERT_EQ(saved.pages[0].data.size(), 1u);
        ASSERT_NE(saved.pages[0].data[0].footer, nullptr);
        EXPECT_EQ(saved.pages[0].data[0].slot, QStringLiteral("R1"));
        dialogs.clear();
    }
}

// On a 1024x768 screen the designer fits and its property panel shows every
// label whole, without scrolling sideways.
TEST_F(Designer, ThePropertyPanelShowsEveryLabelWholeOnASmallScreen)
{
    // Declared before the designer so that it outlives it and stays in force for the whole test.
    const qv::test::KucukEkran screen;
    TemplateDesigner d(path, &data);
    d.show();
    qv::platform::fitToAvailableArea(&d);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    qv::test::expectFits(d, qv::test::kKucukEkran);
    // A text object is selected so that the panel shows the labels for its properties, which are
    // then measured.
    d.setSelection({find(d, QStringLiteral("[R1.\"AD\"]"))});
    QCoreApplication::processEvents();

    // Climbs from a field known to be in the panel to the scroll area around it. Should there be
    // none, the loop ends at null and the assertion below stops the test.
    QWidget* w = d.cb_kaynak;
    while (w && !qobject_cast<QScrollArea*>(w))
        w = w->parentWidget();
    auto* panel = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(panel, nullptr);
    const QRect shown = panel->viewport()->rect();
    int labels = 0;
    for (QWidget* c : panel->widget()->findChildren<QWidget*>()) {
        QString text;
        int room = 0;
        if (auto* l = qobject_cast<QLabel*>(c)) {
            text = l->text();
            room = l->contentsRect().width();
        } else if (auto* b = qobject_cast<QCheckBox*>(c)) {
            text = b->text();
            // Part of a check box is taken by its indicator, so the style is asked how much room
            // remains for the text.
            QStyleOptionButton o;
            o.initFrom(b);
            o.text = text;
            room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, b).width();
        }
        // Widgets other than labels and check boxes leave the text empty and are skipped, as are
        // hidden ones.
        if (text.isEmpty() || !c->isVisibleTo(&d))
            continue;
        ++labels;
        // Mapped into viewport coordinates so that it can be compared with the visible area. Only
        // left and right are checked, since scrolling up and down is allowed.
        const QRect at(c->mapTo(panel->viewport(), QPoint()), c->size());
        EXPECT_TRUE(at.left() >= shown.left() && at.right() <= shown.right()) << text.toStdString() << " cut by the panel";
        // A label can lie inside the panel and still be squeezed, so the width its text needs is
        // compared with the room it has.
        EXPECT_LE(QFontMetrics(c->font()).horizontalAdvance(text), room) << text.toStdString();
    }
    // Guards against passing with hardly anything measured, for instance if the panel's labels
    // were not found or not shown.
    EXPECT_GT(labels, 30);
}
