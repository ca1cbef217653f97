/*
 * Carries out the designer's editing commands on a report template and makes them undoable. A
 * command works out its change, edits the live template m_t directly and calls commit with m_xml,
 * the text from before the edit, and the selections to restore on undo and redo. commit turns m_t
 * back into text, parses it again, records a Snapshot and updates the scene. Objects are addressed
 * by band and index, and bands through pointers in m_bands that point into m_t, so both are good
 * only until the template changes. Checks that can refuse a command therefore come before its
 * first edit.
 */
#include "report/designer.h"

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "report/designer_p.h"

#include <QTreeWidget>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <functional>

namespace qv::report {

using namespace detail;

namespace {

// Whether removing the band takes objects, or bands of its own, with it.
bool holdsContent(const Band& b)
{
    return !b.objects.empty() || b.header || b.footer || !b.groups.empty() || !b.details.empty();
}

} // namespace

// One step of undo: the template text before and after, with the selection
// of each.
class TemplateDesigner::Snapshot : public QUndoCommand {
public:
    Snapshot(TemplateDesigner* d, QString before, QString after, QList<ObjectRef> selBefore, QList<ObjectRef> selAfter)
        : m_d(d), m_before(std::move(before)), m_after(std::move(after)), m_selBefore(std::move(selBefore)),
          m_selAfter(std::move(selAfter))
    {
    }

    // Both directions parse the whole stored text again instead of reversing the single edit, so a
    // new command needs no undo code of its own.
    void undo() override { m_d->restore(m_before, m_selBefore); }
    void redo() override
    {
        // The change is already made when the step is recorded.
        if (m_first) {
            // QUndoStack::push calls redo() at once. Without this flag the push in commit would
            // parse the template and rebuild the scene a second time, even for edits that asked
            // for no rebuild.
            m_first = false;
            return;
        }
        m_d->restore(m_after, m_selAfter);
    }

private:
    // Not owned; the designer must outlive the undo steps that point to it.
    TemplateDesigner* m_d;
    QString m_before, m_after;
    QList<ObjectRef> m_selBefore, m_selAfter;
    bool m_first = true;
};

// --- Changes and undo ------------------------------------------------------

bool TemplateDesigner::commit(const QString& before, const QList<ObjectRef>& selBefore, const QList<ObjectRef>& selAfter,
                              bool rebuild)
{
    // Expects m_t already edited and before to be the text it had. rebuild may be false only when
    // no band or object was added, removed or moved to another band, because the existing m_items
    // are then reused by index and only those in selAfter are synced. Returns true only if a step
    // was recorded.
    const QString after = writeTemplate(m_t);
    if (after == before) {
        // Nothing to record; put back what a drag may have moved.
        if (rebuild) {
            restore(before, selBefore);
        } else {
            for (const ObjectRef& r : selBefore)
                m_items[size_t(r.band)][size_t(r.index)]->sync();
        }
        return false;
    }
    try {
        // Reading the text back proves that it can be loaded and leaves m_t as a reader would
        // build it. The assignment replaces the bands and objects, so Band, Group and object
        // pointers taken before this line must not be used after it. If the parser throws, m_t
        // still holds the rejected edit until restore replaces it.
        m_t = parseTemplate(after, m_folder);
    } catch (const ReportError& e) {
        showError(QStringLiteral("Değişiklik yapılamadı:\n%1").arg(e.message()));
        restore(before, selBefore);
        return false;
    }
    // m_xml must follow m_t here, since the next command takes it as its before text.
    m_xml = after;
    m_undo->push(new Snapshot(this, before, after, selBefore, selAfter));
    if (rebuild) {
        rebuildAndSelect(selAfter);
    } else {
        // Only the objects changed move; the bands stay where they are.
        layoutBands();
        for (const ObjectRef& r : selAfter)
            m_items[size_t(r.band)][size_t(r.index)]->sync();
        // With the selection unchanged, the panel still shows the values from before the edit and
        // has to be refreshed on its own.
        if (selAfter != selection())
            setSelection(selAfter);
        else
            refreshPanel();
    }
    refreshTitle();
    return true;
}

// Goes back to a stored text without recording a step, so undo, redo and a refused edit can all
// use it. A ReportError from the parser is not caught here; callers must pass text that it
// accepts.
void TemplateDesigner::restore(const QString& xml, const QList<ObjectRef>& sel)
{
    m_t = parseTemplate(xml, m_folder);
    m_xml = xml;
    rebuildAndSelect(sel);
    refreshTitle();
}

void TemplateDesigner::rebuildAndSelect(const QList<ObjectRef>& sel)
{
    // layoutBands still runs at once in this case, because m_t may just have been replaced and
    // m_bands must point into the new one before other code uses it. The pending flag keeps
    // several changes within one event from queuing several rebuilds.
    if (m_itemEvent > 0) {
        // An item's own mouse handler is still running: the scene is built
        // anew once it has returned, never under it.
        layoutBands();
        if (!m_rebuildPending) {
            m_rebuildPending = true;
            QMetaObject::invokeMethod(
                this,
                [this, sel] {
                    m_rebuildPending = false;
                    rebuildScene();
                    setSelection(sel);
                },
                Qt::QueuedConnection);
        }
        return;
    }
    rebuildScene();
    setSelection(sel);
}

// For edits to the template that leave the numbering of bands and objects alone: the same
// selection is used before and after. The edit runs before commit parses again, so it may use
// pointers into m_t that the caller captured.
bool TemplateDesigner::changeTemplate(const std::function<void(Template&)>& edit)
{
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    edit(m_t);
    return commit(before, sel, sel, true);
}

// Applies the edit to each selected object, pulls each one back with keepInside and records the
// lot as one undo step. An empty selection changes nothing and returns false.
bool TemplateDesigner::editSelection(const std::function<void(ReportObject&)>& edit, bool rebuild)
{
    const QList<ObjectRef> sel = selection();
    if (sel.isEmpty())
        return false;
    const QString before = m_xml;
    for (const ObjectRef& r : sel) {
        ReportObject& o = objectRef(r);
        edit(o);
        keepInside(o);
    }
    return commit(before, sel, sel, rebuild);
}

bool TemplateDesigner::moveSelection(double dx, double dy)
{
    return editSelection([&](ReportObject& o) { o.rect.translate(dx, dy); });
}

bool TemplateDesigner::resizeSelection(double dw, double dh)
{
    return editSelection([&](ReportObject& o) {
        // A line may shrink to nothing in one direction, as a horizontal one has height 0. Other
        // objects stop at 0.5: a width of 3 changed by -5 gives 0.5, not -2.
        const double minimum = o.kind == ReportObject::Kind::Line ? 0 : 0.5;
        o.rect.setWidth(std::max(minimum, o.rect.width() + dw));
        o.rect.setHeight(std::max(minimum, o.rect.height() + dh));
    });
}

// Selects the given object as part of the step, so undo brings back the earlier selection along
// with the old rectangle.
bool TemplateDesigner::setObjectRect(const ObjectRef& ref, const QRectF& rect)
{
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    ReportObject& o = objectRef(ref);
    o.rect = rect;
    keepInside(o);
    return commit(before, sel, {ref}, false);
}

// Takes over where the scene items ended up after a drag. It first collects the moves without
// touching the template, then sets the new positions, and only then carries objects over to other
// bands, since that changes indexes.
bool TemplateDesigner::objectsDragged()
{
    const QList<ObjectRef> sel = sortedSelection();
    const QString before = m_xml;
    struct Move {
        ObjectRef from;
        int to;
        QPointF topLeft;
    };
    std::vector<Move> moves;
    for (const ObjectRef& r : sel) {
        DesignObjectItem* item = m_items[size_t(r.band)][size_t(r.index)];
        int to = bandAt(item->scenePos());
        // Dropped outside the bands, an object stays in its own; its position is then measured
        // from that band and keepInside corrects it.
        if (to < 0)
            to = r.band;
        const QPointF topLeft = item->scenePos() - bandOrigin(to);
        if (to != r.band || topLeft != object(r).rect.topLeft())
            moves.push_back({r, to, topLeft});
    }
    // A click without a drag ends here, before rounding or keepInside could alter an object.
    if (moves.empty())
        return false;
    bool crosses = false;
    for (const Move& m : moves) {
        ReportObject& o = objectRef(m.from);
        o.rect.moveTopLeft(QPointF(round2(m.topLeft.x()), round2(m.topLeft.y())));
        keepInside(o);
        crosses = crosses || m.to != m.from.band;
    }
    if (!crosses)
        return commit(before, sel, sel, false);

    // Objects dropped on another band move into it, after its own objects.
    std::vector<std::pair<int, ReportObject>> moved;
    // The objects are copied out before the first erase, while the indexes in moves still fit.
    for (const Move& m : moves)
        if (m.to != m.from.band)
            moved.emplace_back(m.to, object(m.from));
    QList<ObjectRef> selAfter;
    // Erasing from the highest index down keeps the lower ones valid; this relies on
    // sortedSelection giving ascending order.
    for (auto it = moves.rbegin(); it != moves.rend(); ++it)
        if (it->to != it->from.band)
            m_bands[size_t(it->from.band)]->objects.erase(m_bands[size_t(it->from.band)]->objects.begin() + it->from.index);
    // Objects that stay move up by the number of departed objects before them in the same band.
    // With 1 and 3 selected in band 0 and only 1 dragged away, 3 becomes 2. Moves within a band do
    // not count.
    for (const ObjectRef& r : sel) {
        bool gone = false;
        int shift = 0;
        for (const Move& m : moves)
            if (m.to != m.from.band && m.from.band == r.band) {
                gone = gone || m.from.index == r.index;
                shift += m.from.index < r.index ? 1 : 0;
            }
        if (!gone)
            selAfter << ObjectRef{r.band, r.index - shift};
    }
    // The erasing is done by now, so the size after each push_back gives the final index: an
    // object dropped on a band holding four gets index 4.
    for (auto& [to, o] : moved) {
        m_bands[size_t(to)]->objects.push_back(o);
        selAfter << ObjectRef{to, int(m_bands[size_t(to)]->objects.size()) - 1};
    }
    return commit(before, sel, selAfter, true);
}

bool TemplateDesigner::deleteSelection()
{
    const QList<ObjectRef> sel = sortedSelection();
    if (sel.isEmpty())
        return false;
    const QString before = m_xml;
    // Backwards for the sake of the indexes: with 1 and 3 selected, erasing 1 first would turn 3
    // into 2.
    for (auto it = sel.rbegin(); it != sel.rend(); ++it)
        m_bands[size_t(it->band)]->objects.erase(m_bands[size_t(it->band)]->objects.begin() + it->index);
    return commit(before, sel, {}, true);
}

void TemplateDesigner::copySelection()
{
    const QList<ObjectRef> sel = sortedSelection();
    if (sel.isEmpty())
        return;
    // The objects travel as a small template of their own, so a paste reads
    // them through the reader like any file.
    Template t;
    t.name = QStringLiteral("Pano");
    PageTemplate p;
    p.summary = std::make_unique<Band>();
    p.summary->kind = Band::Kind::Summary;
    for (const ObjectRef& r : sel) {
        p.summary->objects.push_back(object(r));
        // Makes the band tall enough for its lowest object. Normalizing matters for a negative
        // height: at y 20 with height -5 the lower edge is 20, while the raw bottom() gives 15.
        p.summary->height = std::max(p.summary->height, object(r).rect.normalized().bottom());
    }
    t.pages.push_back(std::move(p));
    platform::clipboard().setText(writeTemplate(t));
}

bool TemplateDesigner::paste()
{
    std::vector<ReportObject> objects;
    try {
        const Template t = parseTemplate(platform::clipboard().text(), m_folder);
        // Only the summary band of the first page is read, which is where copySelection puts the
        // objects.
        if (!t.pages.empty() && t.pages.front().summary)
            objects = t.pages.front().summary->objects;
    } catch (const ReportError&) {
        return false; // the clipboard holds something else
    }
    if (objects.empty())
        return false;
    // The current band comes first, then the band of the first selected object, then band 0. On a
    // page without bands even 0 is out of range, which the check below catches.
    int target = m_currentBand;
    if (target < 0)
        target = selection().isEmpty() ? 0 : selection().first().band;
    if (target >= bandCount()) {
        showError(QStringLiteral("Yapıştırmak için sayfada bir bant olmalı."));
        return false;
    }
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    QList<ObjectRef> selAfter;
    // Pasted objects are shifted by one grid step, or by 1 without a grid, so that they do not
    // cover the originals exactly.
    const double offset = m_grid > 0 ? m_grid : 1;
    for (ReportObject& o : objects) {
        o.rect.translate(offset, offset);
        keepInside(o);
        m_bands[size_t(target)]->objects.push_back(o);
        selAfter << ObjectRef{target, int(m_bands[size_t(target)]->objects.size()) - 1};
    }
    return commit(before, sel, selAfter, true);
}

bool TemplateDesigner::alignSelection(Edge edge)
{
    const QList<ObjectRef> sel = selection();
    if (sel.size() < 2)
        return false;
    // The anchor is the object the others line up with. If it is no longer selected, the first
    // object in sorted order takes its place.
    const ObjectRef anchor = sel.contains(m_anchor) ? m_anchor : sortedSelection().first();
    // A copy, taken before the edits begin. The anchor goes through the same edit, but its shift
    // comes out as 0. For Edge::Right, with the reference ending at 100, an object from 20 to 60
    // moves by 40.
    const QRectF ref = object(anchor).rect.normalized();
    return editSelection([&](ReportObject& o) {
        const QRectF n = o.rect.normalized();
        switch (edge) {
        case Edge::Left: o.rect.translate(ref.left() - n.left(), 0); break;
        case Edge::Top: o.rect.translate(0, ref.top() - n.top()); break;
        case Edge::Right: o.rect.translate(ref.right() - n.right(), 0); break;
        case Edge::Bottom: o.rect.translate(0, ref.bottom() - n.bottom()); break;
        }
    });
}

bool TemplateDesigner::sameWidth()
{
    return sameSize(true, false);
}

bool TemplateDesigner::sameHeight()
{
    return sameSize(false, true);
}

// Takes the size from the same reference object as alignSelection and leaves the top left corners
// where they are, apart from what keepInside corrects.
bool TemplateDesigner::sameSize(bool width, bool height)
{
    const QList<ObjectRef> sel = selection();
    if (sel.size() < 2)
        return false;
    const QRectF ref = object(sel.contains(m_anchor) ? m_anchor : sortedSelection().first()).rect;
    return editSelection([&](ReportObject& o) {
        if (width)
            o.rect.setWidth(ref.width());
        if (height)
            o.rect.setHeight(ref.height());
    });
}

// Shared last step of the insert tool and of dropping an expression. The object's size is kept;
// only its top left corner is set, from the scene point converted to band coordinates and snapped.
bool TemplateDesigner::insertAt(ReportObject o, const QPointF& scenePos)
{
    const int b = bandAt(scenePos);
    if (b < 0) {
        showError(QStringLiteral("Nesneyi sayfadaki bir bandın içine yerleştiriniz."));
        return false;
    }
    const QPointF local = scenePos - bandOrigin(b);
    o.rect.moveTopLeft(QPointF(snap(local.x()), snap(local.y())));
    keepInside(o);
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    m_bands[size_t(b)]->objects.push_back(o);
    m_currentBand = b;
    return commit(before, sel, {ObjectRef{b, int(m_bands[size_t(b)]->objects.size()) - 1}}, true);
}

bool TemplateDesigner::insertObject(Tool tool, const QPointF& scenePos)
{
    // The tool is put down first, so it is disarmed even when the insertion is refused below.
    armTool(Tool::None);
    const QString expression = currentTreeExpression();
    ReportObject o;
    switch (tool) {
    case Tool::None:
        return false;
    case Tool::Field:
        if (expression.isEmpty()) {
            showError(QStringLiteral("Önce veri ağacından bir alan seçiniz."));
            return false;
        }
        o.kind = ReportObject::Kind::Text;
        o.text = sourceOnly(expression);
        o.rect = QRectF(0, 0, 40, 5);
        break;
    case Tool::Text:
        o.kind = ReportObject::Kind::Text;
        o.text = sourceOnly(QStringLiteral("Metin"));
        o.rect = QRectF(0, 0, 30, 5);
        break;
    case Tool::Line:
        o.kind = ReportObject::Kind::Line;
        o.rect = QRectF(0, 0, 40, 0);
        break;
    case Tool::Rect:
        o.kind = ReportObject::Kind::Rect;
        o.rect = QRectF(0, 0, 40, 20);
        break;
    case Tool::Picture: {
        // The data tree's field holding the picture, else a file beside the
        // template.
        const QTreeWidgetItem* item = tv_veri->currentItem();
        const QString slot = item ? item->data(0, Qt::UserRole + 1).toString() : QString();
        o.kind = ReportObject::Kind::Picture;
        if (!slot.isEmpty()) {
            o.pictureSlot = slot;
            o.pictureField = item->text(0);
        } else {
            o.pictureFile = pictureFileName();
            // No file name means no object and no message.
            if (o.pictureFile.isEmpty())
                return false;
        }
        o.rect = QRectF(0, 0, 30, 30);
        break;
    }
    case Tool::Barcode:
        o.kind = ReportObject::Kind::Barcode;
        o.text = sourceOnly(expression.isEmpty() ? QStringLiteral("12345678") : expression);
        o.rect = QRectF(0, 0, 50, 15);
        break;
    }
    return insertAt(o, scenePos);
}

bool TemplateDesigner::dropExpression(const QString& expression, const QPointF& scenePos)
{
    if (expression.trimmed().isEmpty())
        return false;
    ReportObject o;
    o.kind = ReportObject::Kind::Text;
    o.text = sourceOnly(expression);
    o.rect = QRectF(0, 0, 40, 5);
    return insertAt(o, scenePos);
}

bool TemplateDesigner::commitBands(const QString& before, const QList<ObjectRef>& sel, const Band* current)
{
    // The band just added becomes the current one; objects selected before
    // may have changed places, so the selection is dropped.
    layoutBands();
    // The order matters: layoutBands brings m_bands up to date with the new band, the pointer is
    // then turned into an index, and only the index outlives commit, which replaces the bands.
    const auto it = std::find(m_bands.begin(), m_bands.end(), current);
    m_currentBand = it == m_bands.end() ? -1 : int(it - m_bands.begin());
    return commit(before, sel, {}, true);
}

bool TemplateDesigner::addGroupBand(Band::Kind kind)
{
    // Any band that placeOf can trace to a data band will do as the starting point; the group is
    // added to that data band.
    Band* current = m_currentBand >= 0 ? m_bands[size_t(m_currentBand)] : nullptr;
    const Place place = current ? placeOf(current) : Place{};
    if (!place.data) {
        showError(QStringLiteral("Önce grubun kurulacağı veri bandını seçiniz."));
        return false;
    }
    // Returns the owning pointer by reference, so the same helper tests whether the band exists
    // and later fills it.
    auto owner = [kind](Group& g) -> std::unique_ptr<Band>& {
        return kind == Band::Kind::GroupHeader ? g.header : g.footer;
    };
    Group* group = nullptr;
    if (place.group >= 0) {
        // The counterpart of the group band chosen.
        group = &place.data->groups[size_t(place.group)];
        if (owner(*group)) {
            showError(QStringLiteral("Bu bant zaten var."));
            return false;
        }
    } else {
        // The innermost group still without such a band, else a new group.
        for (auto g = place.data->groups.rbegin(); g != place.data->groups.rend() && !group; ++g)
            if (!owner(*g))
                group = &*g;
    }
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    if (!group) {
        const QTreeWidgetItem* item = tv_veri->currentItem();
        const QString slot = item ? item->data(0, Qt::UserRole + 1).toString() : QString();
        // The grouping field has to come from the data band's own source, compared without regard
        // to case.
        if (slot.compare(place.data->slot, Qt::CaseInsensitive) != 0) {
            showError(QStringLiteral("Grup için önce veri ağacından %1 kaynağının gruplanacak alanını seçiniz.")
                          .arg(place.data->slot));
            return false;
        }
        Group g;
        g.field = item->text(0);
        place.data->groups.push_back(std::move(g));
        // Taken after push_back, which may move the groups to new storage.
        group = &place.data->groups.back();
    }
    auto added = std::make_unique<Band>();
    added->kind = kind;
    added->height = 6;
    // Moving the unique_ptr leaves the band at the same address, so this pointer still identifies
    // it in commitBands.
    const Band* created = added.get();
    owner(*group) = std::move(added);
    return commitBands(before, sel, created);
}

bool TemplateDesigner::addDetailBand()
{
    Band* master = m_currentBand >= 0 ? placeOf(m_bands[size_t(m_currentBand)]).data : nullptr;
    if (!master) {
        showError(QStringLiteral("Önce detayın bağlanacağı veri bandını seçiniz."));
        return false;
    }
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    const QString slot = treeSlot();
    Band b;
    b.kind = Band::Kind::Data;
    b.detail = true;
    b.slot = slot.isEmpty() ? QStringLiteral("R2") : slot;
    b.height = 5;
    // Growing the vector may move the detail bands already there and leave their entries in
    // m_bands stale until commitBands lays the bands out again.
    master->details.push_back(std::move(b));
    return commitBands(before, sel, &master->details.back());
}

bool TemplateDesigner::setGroupField(int i, const QString& field)
{
    Group* g = groupAt(i);
    if (!g)
        return false;
    QString f = field.trimmed();
    f.remove(u'"');
    if (f.isEmpty()) {
        showError(QStringLiteral("Grup alanı boş bırakılamaz."));
        // The panel may still show the empty input; refreshing it brings back the field in force.
        refreshPanel();
        return false;
    }
    return changeTemplate([g, f](Template&) { g->field = f; });
}

bool TemplateDesigner::setGroupPageBreak(int i, const QString& condition)
{
    Group* g = groupAt(i);
    if (!g)
        return false;
    const QString c = condition.trimmed();
    // "false" is no break, as the reader takes it.
    return changeTemplate([g, c](Template&) {
        g->pageBreakBefore = c.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0 ? Expression() : sourceOnly(c);
    });
}

bool TemplateDesigner::addBand(Band::Kind kind)
{
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    // Group bands have their own rules, as a data band can have several groups. The kinds handled
    // after the data band may exist only once in their place.
    if (kind == Band::Kind::GroupHeader || kind == Band::Kind::GroupFooter)
        return addGroupBand(kind);
    if (kind == Band::Kind::Data) {
        const QString slot = treeSlot();
        Band b;
        b.kind = Band::Kind::Data;
        b.slot = slot.isEmpty() ? QStringLiteral("R1") : slot;
        b.height = 5;
        std::vector<Band>& data = m_t.pages[size_t(m_page)].data;
        data.push_back(std::move(b));
        return commitBands(before, sel, &data.back());
    }
    if ((kind == Band::Kind::Header || kind == Band::Kind::Footer)
        && (m_currentBand < 0 || !placeOf(m_bands[size_t(m_currentBand)]).data)) {
        showError(QStringLiteral("Önce bir veri bandı seçiniz."));
        return false;
    }
    // The first call only looks, the later one with true creates the band, so a refusal leaves the
    // template untouched.
    if (bandOf(kind, false)) {
        showError(QStringLiteral("Bu bant zaten var."));
        return false;
    }
    return commitBands(before, sel, bandOf(kind, true));
}

bool TemplateDesigner::removeBand(int i)
{
    if (i < 0 || i >= bandCount())
        return false;
    Band* target = m_bands[size_t(i)];
    // Asked before anything is changed, so declining needs no clean-up. An empty band goes without
    // a question.
    if (holdsContent(*target)
        && !platform::dialogs().question(QStringLiteral("Bantta nesneler var. Bant, içindekilerle birlikte silinsin mi?"),
                                         QStringLiteral("Dikkat")))
        return false;
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    PageTemplate& p = m_t.pages[size_t(m_page)];
    auto drop = [target](std::unique_ptr<Band>& owner) {
        if (owner.get() != target)
            return false;
        owner.reset();
        return true;
    };
    // Searches the data bands and, by recursion, their details. It returns as soon as something is
    // removed, because the erase invalidates the iterators of the loops around it.
    std::function<bool(std::vector<Band>&)> removeFrom = [&](std::vector<Band>& list) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (&*it == target) {
                list.erase(it);
                return true;
            }
            if (drop(it->header) || drop(it->footer))
                return true;
            for (auto g = it->groups.begin(); g != it->groups.end(); ++g)
                if (drop(g->header) || drop(g->footer)) {
                    // A group with neither band left groups nothing.
                    if (!g->header && !g->footer)
                        it->groups.erase(g);
                    return true;
                }
            if (removeFrom(it->details))
                return true;
        }
        return false;
    };
    for (std::unique_ptr<Band>* single : {&p.title, &p.pageHeader, &p.summary, &p.pageFooter})
        drop(*single);
    removeFrom(p.data);
    m_currentBand = -1;
    // Bands below the removed one get new numbers, by how much depending on what went with it, so
    // objects selected there are dropped instead of renumbered.
    QList<ObjectRef> selAfter;
    for (const ObjectRef& r : sel)
        if (r.band < i)
            selAfter << r;
    return commit(before, sel, selAfter, true);
}

bool TemplateDesigner::setBandHeight(int i, double height)
{
    if (i < 0 || i >= bandCount())
        return false;
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    // A negative height, as from dragging the edge past the top, becomes 0.
    m_bands[size_t(i)]->height = round2(std::max(0.0, height));
    m_currentBand = i;
    // A rebuild is needed because the bands below shift. If the height comes out unchanged, commit
    // restores the scene instead of recording a step.
    return commit(before, sel, sel, true);
}

} // namespace qv::report
