/*
 * Flattens the nested page template into one top-to-bottom list of bands, works out where each one
 * starts in millimetres, and answers lookups against that list. layoutBands fills m_bands with raw
 * pointers into m_t and m_bandTop with the matching tops, so it has to run again after a change
 * that adds, removes or moves bands, before a band index is used. placeOf goes the other way, from
 * a band pointer back to the data band and group that own it.
 */
#include "report/designer.h"

#include "report/designer_p.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace qv::report {

using namespace detail;

double detail::round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Measures on the normalized copy but moves the real rect, so a line with a negative width keeps
// its direction: x 10 with width -15 has its left edge at -5, is shifted by 5 and ends at x 15,
// width -15. Only the left and top edges are bounded.
void detail::keepInside(ReportObject& o)
{
    const QRectF n = o.rect.normalized();
    o.rect.translate(std::max(0.0, -n.left()), std::max(0.0, -n.top()));
    o.rect = QRectF(round2(o.rect.x()), round2(o.rect.y()), round2(o.rect.width()), round2(o.rect.height()));
}

Expression detail::sourceOnly(const QString& text)
{
    Expression e;
    e.source = text;
    return e;
}

double TemplateDesigner::snap(double mm) const
{
    // A grid of zero or less turns snapping off. With a 2.5 mm grid, 6.2 gives round(2.48) * 2.5 =
    // 5.
    return round2(m_grid > 0 ? std::round(mm / m_grid) * m_grid : mm);
}

// --- Bands and layout ------------------------------------------------------

void TemplateDesigner::layoutBands()
{
    m_bands.clear();
    m_bandTop.clear();
    if (m_page >= int(m_t.pages.size()))
        m_page = 0;
    PageTemplate& p = m_t.pages[size_t(m_page)];
    // Groups open outermost first and close in reverse. With groups A and B the order is header, A
    // header, B header, the band itself, its details, B footer, A footer, footer.
    std::function<void(Band&)> data = [&](Band& b) {
        if (b.header)
            m_bands.push_back(b.header.get());
        for (Group& g : b.groups)
            if (g.header)
                m_bands.push_back(g.header.get());
        m_bands.push_back(&b);
        for (Band& d : b.details)
            data(d);
        for (auto g = b.groups.rbegin(); g != b.groups.rend(); ++g)
            if (g->footer)
                m_bands.push_back(g->footer.get());
        if (b.footer)
            m_bands.push_back(b.footer.get());
    };
    if (p.title)
        m_bands.push_back(p.title.get());
    if (p.pageHeader)
        m_bands.push_back(p.pageHeader.get());
    for (Band& b : p.data)
        data(b);
    if (p.summary)
        m_bands.push_back(p.summary.get());
    if (p.pageFooter)
        m_bands.push_back(p.pageFooter.get());
    double y = p.top;
    for (Band* b : m_bands) {
        y += kBandCaptionMm;
        m_bandTop.push_back(y);
        y += b->height + kBandGapMm;
    }
    // A current index that no longer fits means that no band is current.
    if (m_currentBand >= int(m_bands.size()))
        m_currentBand = -1;
}

QString TemplateDesigner::bandCaption(int i) const
{
    const Band& b = band(i);
    switch (b.kind) {
    case Band::Kind::ReportTitle: return QStringLiteral("Rapor Başlığı");
    case Band::Kind::PageHeader: return QStringLiteral("Sayfa Başlığı");
    case Band::Kind::PageFooter: return QStringLiteral("Sayfa Altlığı");
    case Band::Kind::Summary: return QStringLiteral("Özet");
    case Band::Kind::Data: return (b.detail ? QStringLiteral("Detay: ") : QStringLiteral("Veri: ")) + b.slot;
    case Band::Kind::Header: return QStringLiteral("Veri Başlığı");
    case Band::Kind::Footer: return QStringLiteral("Veri Altlığı");
    case Band::Kind::GroupHeader: return QStringLiteral("Grup Başlığı");
    case Band::Kind::GroupFooter: return QStringLiteral("Grup Altlığı");
    }
    return QString();
}

QPointF TemplateDesigner::bandOrigin(int band) const
{
    if (band < 0 || band >= int(m_bandTop.size()))
        return {};
    return QPointF(m_t.pages[size_t(m_page)].left, m_bandTop[size_t(band)]);
}

QRectF TemplateDesigner::bandSceneRect(int i) const
{
    const PageTemplate& p = m_t.pages[size_t(m_page)];
    return QRectF(bandOrigin(i), QSizeF(p.size.width() - p.left - p.right, band(i).height));
}

int TemplateDesigner::bandAt(const QPointF& pos) const
{
    for (int i = 0; i < bandCount(); ++i) {
        // The gap below one band ends where the caption of the next begins, and the lower edge is
        // exclusive, so a height between two bands belongs to just one of them.
        const QRectF r = bandSceneRect(i);
        // The caption strip above a band counts as its top.
        if (pos.y() >= r.top() - kBandCaptionMm && pos.y() < r.bottom() + kBandGapMm && pos.x() >= r.left() - 1
            && pos.x() <= r.right() + 1)
            return i;
    }
    return -1;
}

const ReportObject& TemplateDesigner::object(const ObjectRef& ref) const
{
    return m_bands[size_t(ref.band)]->objects[size_t(ref.index)];
}

ReportObject& TemplateDesigner::objectRef(const ObjectRef& ref)
{
    return m_bands[size_t(ref.band)]->objects[size_t(ref.index)];
}

QRectF TemplateDesigner::objectSceneRect(const ObjectRef& ref) const
{
    return object(ref).rect.translated(bandOrigin(ref.band));
}

Band* TemplateDesigner::bandOf(Band::Kind kind, bool create)
{
    PageTemplate& p = m_t.pages[size_t(m_page)];
    std::unique_ptr<Band>* slot = nullptr;
    switch (kind) {
    case Band::Kind::ReportTitle: slot = &p.title; break;
    case Band::Kind::PageHeader: slot = &p.pageHeader; break;
    case Band::Kind::Summary: slot = &p.summary; break;
    case Band::Kind::PageFooter: slot = &p.pageFooter; break;
    case Band::Kind::Header:
    case Band::Kind::Footer: {
        // Header and footer hang on the data band that owns the current band. With a title or page
        // band current there is no such owner, and the result is null.
        Band* data = m_currentBand >= 0 ? placeOf(m_bands[size_t(m_currentBand)]).data : nullptr;
        if (!data)
            return nullptr;
        slot = kind == Band::Kind::Header ? &data->header : &data->footer;
        break;
    }
    default:
        return nullptr;
    }
    // A band made here is not in m_bands until layoutBands runs again.
    if (*slot || !create)
        return slot->get();
    *slot = std::make_unique<Band>();
    (*slot)->kind = kind;
    (*slot)->height = kind == Band::Kind::Header || kind == Band::Kind::Footer ? 5 : 10;
    return slot->get();
}

// Searches the data bands of the current page by address, going down through the details. The
// target must not be null, since a band without a header would match it.
TemplateDesigner::Place TemplateDesigner::placeOf(const Band* target) const
{
    Place out;
    std::function<bool(std::vector<Band>&)> walk = [&](std::vector<Band>& list) {
        for (Band& b : list) {
            if (&b == target || b.header.get() == target || b.footer.get() == target) {
                out.data = &b;
                return true;
            }
            for (size_t g = 0; g < b.groups.size(); ++g)
                if (b.groups[g].header.get() == target || b.groups[g].footer.get() == target) {
                    out.data = &b;
                    out.group = int(g);
                    return true;
                }
            if (walk(b.details))
                return true;
        }
        return false;
    };
    // The bands are the designer's own; only the lookup is const.
    walk(const_cast<Template&>(m_t).pages[size_t(m_page)].data);
    return out;
}

// Null for an index out of range and for a band that is not the header or footer of a group.
Group* TemplateDesigner::groupAt(int i) const
{
    if (i < 0 || i >= bandCount())
        return nullptr;
    const Place place = placeOf(m_bands[size_t(i)]);
    return place.group >= 0 ? &place.data->groups[size_t(place.group)] : nullptr;
}

const Group* TemplateDesigner::groupOf(int i) const
{
    return groupAt(i);
}

} // namespace qv::report
