/*
 * Builds the property panel and ties it to the template in both directions. buildPanel creates the
 * widgets, connectPanel turns user edits into changeTemplate, editSelection or setter calls, and
 * refreshPanel copies the page, the current band and the anchor object back into the widgets.
 * buildPanel has to run before the other two, because they use the widget pointers it sets. While
 * refreshPanel fills the widgets, m_fillingPanel is true and the handlers for value changes do
 * nothing, so showing a value does not count as editing it. Colours and picture files have their
 * own checks at the end.
 */
#include "report/designer.h"

#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "report/designer_p.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace qv::report {

using namespace detail;

namespace {

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// A combo whose longest entry would widen the whole property panel.
void narrowCombo(QComboBox* c)
{
    // The two calls work together: the policy bases the size hint on the minimum contents length
    // instead of the entries, and the next line sets that length to ten characters.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(10);
}

} // namespace

namespace detail {

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, bool checkable)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setCheckable(checkable);
    return b;
}

QDoubleSpinBox* mmBox(QWidget* parent, const char* name, double max)
{
    auto* s = new QDoubleSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // Two decimals match round2, which the geometry and margin handlers apply before storing a
    // value.
    s->setDecimals(2);
    s->setRange(0, max);
    s->setSingleStep(0.5);
    s->setSuffix(QStringLiteral(" mm"));
    // Without this, valueChanged would fire on each keystroke, and typing 125 would apply 1, 12
    // and 125 as three separate edits. Now it waits for Enter or for the focus to leave.
    s->setKeyboardTracking(false);
    return s;
}

} // namespace detail

// --- Panel -----------------------------------------------------------------

QWidget* TemplateDesigner::buildPanel()
{
    // Only creates and arranges the widgets. No signal is connected here, so adding entries or
    // setting ranges cannot trigger an edit, and the real values arrive with refreshPanel.
    auto* panel = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(panel);
    auto* pageBox = new QGroupBox(QStringLiteral("Sayfa"), panel);
    auto* pageForm = new QFormLayout(pageBox);
    cb_sayfa_boyutu = new QComboBox(pageBox);
    cb_sayfa_boyutu->setObjectName(QStringLiteral("cb_sayfa_boyutu"));
    // Entries go in the order of namedPageSizes, because connectPanel uses the chosen row as an
    // index into that list. The custom entry added after the loop must stay last: refreshPanel
    // picks it as count() - 1 for a size without a name.
    for (const auto& [name, size] : namedPageSizes())
        cb_sayfa_boyutu->addItem(name);
    cb_sayfa_boyutu->addItem(QStringLiteral("Özel"));
    cb_yon = new QComboBox(pageBox);
    cb_yon->setObjectName(QStringLiteral("cb_yon"));
    // Row 0 is portrait and row 1 landscape; both the handler and refreshPanel rely on these
    // numbers.
    cb_yon->addItems({QStringLiteral("Dikey"), QStringLiteral("Yatay")});
    ed_sol = mmBox(pageBox, "ed_sol", 200);
    ed_ust = mmBox(pageBox, "ed_ust", 200);
    ed_sag = mmBox(pageBox, "ed_sag", 200);
    ed_alt = mmBox(pageBox, "ed_alt", 200);
    pageForm->addRow(QStringLiteral("Boyut:"), cb_sayfa_boyutu);
    pageForm->addRow(QStringLiteral("Yön:"), cb_yon);
    pageForm->addRow(QStringLiteral("Sol:"), ed_sol);
    pageForm->addRow(QStringLiteral("Üst:"), ed_ust);
    pageForm->addRow(QStringLiteral("Sağ:"), ed_sag);
    pageForm->addRow(QStringLiteral("Alt:"), ed_alt);

    m_bandBox = new QGroupBox(QStringLiteral("Bant"), panel);
    auto* bandForm = new QFormLayout(m_bandBox);
    ed_bant_yukseklik = mmBox(m_bandBox, "ed_bant_yukseklik");
    cb_kaynak = new QComboBox(m_bandBox);
    cb_kaynak->setObjectName(QStringLiteral("cb_kaynak"));
    cb_kaynak->setEditable(true);
    // These are only suggestions. The combo is editable, so another source name can be typed.
    cb_kaynak->addItems({QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"), QStringLiteral("R4"),
                         QStringLiteral("R5"), QStringLiteral("R6"), QStringLiteral("F1"), QStringLiteral("Fr_FU"),
                         QStringLiteral("Fr_FT")});
    chk_buyuyebilir = checkBox(m_bandBox, "chk_buyuyebilir", QStringLiteral("Yazıya göre uzar"));
    chk_bossa_yazdir = checkBox(m_bandBox, "chk_bossa_yazdir", QStringLiteral("Kayıt yoksa da başlık ve altlığı yaz"));
    chk_her_sayfada = checkBox(m_bandBox, "chk_her_sayfada", QStringLiteral("Her sayfada tekrarla"));
    ed_grup_alani = new QLineEdit(m_bandBox);
    ed_grup_alani->setObjectName(QStringLiteral("ed_grup_alani"));
    ed_grup_alani->setToolTip(QStringLiteral("Grup, verinin bu alanı aynı kaldıkça sürer."));
    cb_grup_yeni_sayfa = new QComboBox(m_bandBox);
    cb_grup_yeni_sayfa->setObjectName(QStringLiteral("cb_grup_yeni_sayfa"));
    cb_grup_yeni_sayfa->setEditable(true);
    cb_grup_yeni_sayfa->addItems({QString(), QStringLiteral("true"), QStringLiteral("[Sayfa_Atla]")});
    cb_grup_yeni_sayfa->setToolTip(QStringLiteral("true ya da bir ifade: ilkinden sonraki her grup yeni sayfada başlar."));
    bandForm->addRow(QStringLiteral("Yükseklik:"), ed_bant_yukseklik);
    bandForm->addRow(QStringLiteral("Veri kaynağı:"), cb_kaynak);
    // Check boxes take the whole row, so the panel stays narrow.
    bandForm->addRow(chk_buyuyebilir);
    bandForm->addRow(chk_bossa_yazdir);
    bandForm->addRow(chk_her_sayfada);
    bandForm->addRow(QStringLiteral("Grup alanı:"), ed_grup_alani);
    bandForm->addRow(QStringLiteral("Grup yeni sayfada:"), cb_grup_yeni_sayfa);

    m_objectBox = new QGroupBox(QStringLiteral("Nesne"), panel);
    auto* objForm = new QFormLayout(m_objectBox);
    ed_x = mmBox(m_objectBox, "ed_x");
    ed_y = mmBox(m_objectBox, "ed_y");
    ed_genislik = mmBox(m_objectBox, "ed_genislik");
    ed_yukseklik = mmBox(m_objectBox, "ed_yukseklik");
    cb_yazi_tipi = new QComboBox(m_objectBox);
    cb_yazi_tipi->setObjectName(QStringLiteral("cb_yazi_tipi"));
    cb_yazi_tipi->setEditable(true);
    narrowCombo(cb_yazi_tipi);
    cb_yazi_tipi->addItems({QStringLiteral("Arial"), QStringLiteral("Times New Roman"), QStringLiteral("Courier New"),
                            QStringLiteral("Tahoma"), QStringLiteral("Verdana")});
    ed_yazi_boyu = new QDoubleSpinBox(m_objectBox);
    ed_yazi_boyu->setObjectName(QStringLiteral("ed_yazi_boyu"));
    ed_yazi_boyu->setRange(1, 200);
    ed_yazi_boyu->setDecimals(1);
    ed_yazi_boyu->setKeyboardTracking(false);
    chk_kalin = checkBox(m_objectBox, "chk_kalin", QStringLiteral("Kalın"));
    chk_italik = checkBox(m_objectBox, "chk_italik", QStringLiteral("İtalik"));
    chk_alti_cizili = checkBox(m_objectBox, "chk_alti_cizili", QStringLiteral("Altı çizili"));
    auto* styles = new QHBoxLayout;
    styles->addWidget(chk_kalin);
    styles->addWidget(chk_italik);
    styles->addWidget(chk_alti_cizili);
    cb_hiza = new QComboBox(m_objectBox);
    cb_hiza->setObjectName(QStringLiteral("cb_hiza"));
    // The row number is cast straight to HAlign in connectPanel and back in refreshPanel, so the
    // entries must stay in the order of the enum values. The vertical list below has the same tie
    // to VAlign.
    cb_hiza->addItems({QStringLiteral("Sola"), QStringLiteral("Ortaya"), QStringLiteral("Sağa"), QStringLiteral("İki yana")});
    cb_dikey_hiza = new QComboBox(m_objectBox);
    cb_dikey_hiza->setObjectName(QStringLiteral("cb_dikey_hiza"));
    cb_dikey_hiza->addItems({QStringLiteral("Üste"), QStringLiteral("Ortaya"), QStringLiteral("Alta")});
    cb_sayi_bicimi = new QComboBox(m_objectBox);
    cb_sayi_bicimi->setObjectName(QStringLiteral("cb_sayi_bicimi"));
    cb_sayi_bicimi->setEditable(true);
    narrowCombo(cb_sayi_bicimi);
    // The empty first entry lets the user clear the format, and other formats can be typed.
    cb_sayi_bicimi->addItems({QString(), QStringLiteral("para_ondalik_format"), QStringLiteral("miktar_ondalik_format"),
                              QStringLiteral(",0.00"), QStringLiteral(",0.##"), QStringLiteral("0")});
    cb_tarih_bicimi = new QComboBox(m_objectBox);
    cb_tarih_bicimi->setObjectName(QStringLiteral("cb_tarih_bicimi"));
    cb_tarih_bicimi->setEditable(true);
    cb_tarih_bicimi->addItems({QString(), QStringLiteral("dd.MM.yyyy"), QStringLiteral("d MMMM yyyy"),
                               QStringLiteral("HH:mm"), QStringLiteral("HH:mm:ss")});
    ed_ifade = new QLineEdit(m_objectBox);
    ed_ifade->setObjectName(QStringLiteral("ed_ifade"));
    ed_yazdir_kosulu = new QLineEdit(m_objectBox);
    ed_yazdir_kosulu->setObjectName(QStringLiteral("ed_yazdir_kosulu"));
    objForm->addRow(QStringLiteral("X:"), ed_x);
    objForm->addRow(QStringLiteral("Y:"), ed_y);
    objForm->addRow(QStringLiteral("Genişlik:"), ed_genislik);
    objForm->addRow(QStringLiteral("Yükseklik:"), ed_yukseklik);
    objForm->addRow(QStringLiteral("Yazı tipi:"), cb_yazi_tipi);
    objForm->addRow(QStringLiteral("Yazı boyu:"), ed_yazi_boyu);
    objForm->addRow(styles);
    objForm->addRow(QStringLiteral("Hizalama:"), cb_hiza);
    objForm->addRow(QStringLiteral("Dikey hizalama:"), cb_dikey_hiza);
    objForm->addRow(QStringLiteral("Sayı biçimi:"), cb_sayi_bicimi);
    objForm->addRow(QStringLiteral("Tarih biçimi:"), cb_tarih_bicimi);
    objForm->addRow(QStringLiteral("İfade:"), ed_ifade);
    objForm->addRow(QStringLiteral("Yazdırma koşulu:"), ed_yazdir_kosulu);

    // Colours are written as the format takes them: #RRGGBB or a name.
    auto colorRow = [this](const char* comboName, const char* buttonName, QComboBox*& combo, QToolButton*& button) {
        // combo and button are references to the member pointers, so these assignments set
        // cb_renk, btn_renk and their fill counterparts. That has to happen before connectPanel
        // reads them.
        combo = new QComboBox(m_objectBox);
        combo->setObjectName(QString::fromLatin1(comboName));
        combo->setEditable(true);
        // Typed colours stay out of the list when Enter is pressed.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItem(QString()); // the default: black, or no fill
        // Upper case matches the text refreshPanel writes, which is the colour name passed through
        // toUpper().
        for (const char* c : {"#000000", "#FFFFFF", "#808080", "#C0C0C0", "#E0E0E0", "#FF0000", "#008000", "#0000FF"})
            combo->addItem(QString::fromLatin1(c));
        button = toolButton(m_objectBox, buttonName, QStringLiteral("..."));
        auto* row = new QHBoxLayout;
        row->addWidget(combo, 1);
        row->addWidget(button);
        return row;
    };
    objForm->addRow(QStringLiteral("Renk:"), colorRow("cb_renk", "btn_renk", cb_renk, btn_renk));
    objForm->addRow(QStringLiteral("Zemin rengi:"), colorRow("cb_dolgu", "btn_dolgu", cb_dolgu, btn_dolgu));
    chk_cerceve_sol = checkBox(m_objectBox, "chk_cerceve_sol", QStringLiteral("Sol"));
    chk_cerceve_ust = checkBox(m_objectBox, "chk_cerceve_ust", QStringLiteral("Üst"));
    chk_cerceve_sag = checkBox(m_objectBox, "chk_cerceve_sag", QStringLiteral("Sağ"));
    chk_cerceve_alt = checkBox(m_objectBox, "chk_cerceve_alt", QStringLiteral("Alt"));
    // Two by two: in one row the four would widen the whole panel.
    auto* frame = new QGridLayout;
    frame->addWidget(chk_cerceve_sol, 0, 0);
    frame->addWidget(chk_cerceve_ust, 0, 1);
    frame->addWidget(chk_cerceve_sag, 1, 0);
    frame->addWidget(chk_cerceve_alt, 1, 1);
    objForm->addRow(QStringLiteral("Çerçeve:"), frame);
    ed_cizgi_kalinligi = mmBox(m_objectBox, "ed_cizgi_kalinligi", 20);
    // Replaces the 0.5 mm step from mmBox, which is too coarse for line widths.
    ed_cizgi_kalinligi->setSingleStep(0.1);
    objForm->addRow(QStringLiteral("Çizgi kalınlığı:"), ed_cizgi_kalinligi);
    cb_barkod_turu = new QComboBox(m_objectBox);
    cb_barkod_turu->setObjectName(QStringLiteral("cb_barkod_turu"));
    // Row 0 means EAN-13 in the handler and in refreshPanel; the other row means Code 128.
    cb_barkod_turu->addItems({QStringLiteral("EAN-13"), QStringLiteral("Code 128")});
    objForm->addRow(QStringLiteral("Barkod türü:"), cb_barkod_turu);
    chk_barkod_yazisi = checkBox(m_objectBox, "chk_barkod_yazisi", QStringLiteral("Barkodun altında yazısı"));
    objForm->addRow(chk_barkod_yazisi);
    chk_oran_koru = checkBox(m_objectBox, "chk_oran_koru", QStringLiteral("Resmin oranını koru"));
    objForm->addRow(chk_oran_koru);
    btn_resim_dosyasi = toolButton(m_objectBox, "btn_resim_dosyasi", QStringLiteral("Resim Dosyası Seç..."));
    objForm->addRow(btn_resim_dosyasi);

    panelLayout->addWidget(pageBox);
    panelLayout->addWidget(m_bandBox);
    panelLayout->addWidget(m_objectBox);
    // Takes up the spare height, so the three boxes stay together at the top.
    panelLayout->addStretch(1);
    return panel;
}

// Run once, after buildPanel. activated and clicked come only from the user, so many of those
// handlers need no guard. valueChanged also fires when refreshPanel calls setValue, and
// editingFinished can arrive when a field merely loses focus, so those check m_fillingPanel.
void TemplateDesigner::connectPanel()
{
    // Page.
    connect(cb_sayfa_boyutu, &QComboBox::activated, this, [this](int i) {
        // The custom entry sits just past the named sizes and has no size of its own, so picking
        // it changes nothing.
        if (i >= int(namedPageSizes().size()))
            return;
        changeTemplate([this, i](Template& t) {
            PageTemplate& p = t.pages[size_t(m_page)];
            // Changing the size keeps the orientation. On a 297 x 210 page, picking a size listed
            // as 148 x 210 stores 210 x 148.
            const bool landscape = p.size.width() > p.size.height();
            const QSizeF s = namedPageSizes()[i].second;
            p.size = landscape ? s.transposed() : s;
        });
    });
    connect(cb_yon, &QComboBox::activated, this, [this](int i) {
        changeTemplate([this, i](Template& t) {
            PageTemplate& p = t.pages[size_t(m_page)];
            // Swaps the sides only when the wanted orientation differs from the present one.
            // Landscape on 210 x 297 gives 297 x 210, and choosing landscape again leaves it
            // alone.
            if ((i == 1) != (p.size.width() > p.size.height()))
                p.size.transpose();
        });
    });
    // Pairs each box with the margin it edits through a pointer to member, so one loop connects
    // all four.
    const std::pair<QDoubleSpinBox*, double PageTemplate::*> margins[] = {
        {ed_sol, &PageTemplate::left}, {ed_ust, &PageTemplate::top}, {ed_sag, &PageTemplate::right}, {ed_alt, &PageTemplate::bottom}};
    for (const auto& [box, member] : margins) {
        // A plain copy for the lambda to capture, since structured bindings cannot be captured
        // before C++20. The later loops copy their bindings for the same reason.
        double PageTemplate::*m = member;
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, m](double v) {
            if (!m_fillingPanel)
                changeTemplate([this, v, m](Template& t) { t.pages[size_t(m_page)].*m = round2(v); });
        });
    }

    // Band.
    connect(ed_bant_yukseklik, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_fillingPanel && m_currentBand >= 0)
            setBandHeight(m_currentBand, v);
    });
    // Shared by two signals: activated reports a pick from the list, editingFinished reports text
    // typed into the field. Only data bands have a source to edit here, so other kinds are left
    // alone.
    auto setSlot = [this] {
        if (m_fillingPanel || m_currentBand < 0 || band(m_currentBand).kind != Band::Kind::Data)
            return;
        const QString slot = cb_kaynak->currentText().trimmed();
        // The index is copied, so the edit goes to the band that was current when the signal came,
        // even if m_currentBand changes meanwhile.
        const int b = m_currentBand;
        // The Template argument is not needed, as m_bands already points into the template. This
        // relies on the list matching the template when the change runs.
        changeTemplate([this, b, slot](Template&) { m_bands[size_t(b)]->slot = slot; });
    };
    connect(cb_kaynak, &QComboBox::activated, this, setSlot);
    connect(cb_kaynak->lineEdit(), &QLineEdit::editingFinished, this, setSlot);
    // Connects a check box to a flag of the current band itself. apply is captured by value
    // because it has to outlive this function, while the local lambda passed in does not.
    auto bandFlag = [this](QCheckBox* box, auto apply) {
        connect(box, &QCheckBox::clicked, this, [this, apply](bool on) {
            if (m_fillingPanel || m_currentBand < 0)
                return;
            const int b = m_currentBand;
            changeTemplate([this, b, on, apply](Template&) { apply(*m_bands[size_t(b)], on); });
        });
    };
    bandFlag(chk_buyuyebilir, [](Band& b, bool on) { b.canGrow = on; });
    bandFlag(chk_bossa_yazdir, [](Band& b, bool on) { b.printIfEmpty = on; });
    connect(chk_her_sayfada, &QCheckBox::clicked, this, [this](bool on) {
        if (m_fillingPanel || m_currentBand < 0)
            return;
        // The flag is stored in the data band, not in its header, so the header pointer is only
        // the key with which placeOf finds the owner. A band without an owner changes nothing.
        const Band* header = m_bands[size_t(m_currentBand)];
        changeTemplate([this, header, on](Template&) {
            if (Band* data = placeOf(header).data)
                data->repeatHeader = on;
        });
    });
    // groupOf is null unless the current band is a group's header or footer, so a stray focus
    // change on another band edits no group. The page break handler below uses the same test.
    connect(ed_grup_alani, &QLineEdit::editingFinished, this, [this] {
        if (!m_fillingPanel && m_currentBand >= 0 && groupOf(m_currentBand))
            setGroupField(m_currentBand, ed_grup_alani->text());
    });
    auto groupBreak = [this] {
        if (!m_fillingPanel && m_currentBand >= 0 && groupOf(m_currentBand))
            setGroupPageBreak(m_currentBand, cb_grup_yeni_sayfa->currentText());
    };
    connect(cb_grup_yeni_sayfa, &QComboBox::activated, this, groupBreak);
    connect(cb_grup_yeni_sayfa->lineEdit(), &QLineEdit::editingFinished, this, groupBreak);

    // Object.
    auto geometry = [this](QDoubleSpinBox* box, auto apply) {
        // Passes on the value as an absolute position or size, not as an offset: typing X 20 while
        // the anchor is at 10 sets an edited object to 20 instead of moving it by 10. The inner
        // lambda refers to v, so editSelection has to call it before it returns.
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, apply](double v) {
            if (!m_fillingPanel)
                editSelection([&](ReportObject& o) { apply(o.rect, round2(v)); });
        });
    };
    // moveLeft and moveTop shift the whole rect. setLeft or setTop would hold the opposite edge
    // still and change the size instead.
    geometry(ed_x, [](QRectF& r, double v) { r.moveLeft(v); });
    geometry(ed_y, [](QRectF& r, double v) { r.moveTop(v); });
    geometry(ed_genislik, [](QRectF& r, double v) { r.setWidth(v); });
    geometry(ed_yukseklik, [](QRectF& r, double v) { r.setHeight(v); });
    // Trims the text and uses it as the family name, whether it was picked or typed.
    auto fontFamily = [this] {
        if (!m_fillingPanel)
            editSelection([&](ReportObject& o) { o.font.family = cb_yazi_tipi->currentText().trimmed(); });
    };
    connect(cb_yazi_tipi, &QComboBox::activated, this, fontFamily);
    connect(cb_yazi_tipi->lineEdit(), &QLineEdit::editingFinished, this, fontFamily);
    connect(ed_yazi_boyu, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_fillingPanel)
            editSelection([&](ReportObject& o) { o.font.size = v; });
    });
    const std::pair<QCheckBox*, bool FontStyle::*> flags[] = {
        {chk_kalin, &FontStyle::bold}, {chk_italik, &FontStyle::italic}, {chk_alti_cizili, &FontStyle::underline}};
    for (const auto& [box, member] : flags) {
        bool FontStyle::*m = member;
        // No guard is needed, because setChecked in refreshPanel does not emit clicked.
        connect(box, &QCheckBox::clicked, this, [this, m](bool on) { editSelection([&](ReportObject& o) { o.font.*m = on; }); });
    }
    // A direct cast from row to enum, valid only while the list order follows HAlign.
    connect(cb_hiza, &QComboBox::activated, this,
            [this](int i) { editSelection([&](ReportObject& o) { o.align = HAlign(i); }); });
    connect(cb_dikey_hiza, &QComboBox::activated, this,
            [this](int i) { editSelection([&](ReportObject& o) { o.valign = VAlign(i); }); });
    auto numberFormat = [this] {
        if (!m_fillingPanel)
            editSelection([&](ReportObject& o) { o.numberFormat = cb_sayi_bicimi->currentText().trimmed(); });
    };
    connect(cb_sayi_bicimi, &QComboBox::activated, this, numberFormat);
    connect(cb_sayi_bicimi->lineEdit(), &QLineEdit::editingFinished, this, numberFormat);
    auto dateFormat = [this] {
        if (!m_fillingPanel)
            editSelection([&](ReportObject& o) { o.dateFormat = cb_tarih_bicimi->currentText().trimmed(); });
    };
    connect(cb_tarih_bicimi, &QComboBox::activated, this, dateFormat);
    connect(cb_tarih_bicimi->lineEdit(), &QLineEdit::editingFinished, this, dateFormat);
    connect(ed_ifade, &QLineEdit::editingFinished, this, [this] {
        if (m_fillingPanel)
            return;
        // One copy of the text serves all objects in the edit, though its meaning depends on the
        // kind of each: a picture takes it as a field or file, text and barcodes take it as an
        // expression, and shapes ignore it.
        const QString text = ed_ifade->text();
        editSelection([&](ReportObject& o) {
            if (o.kind == ReportObject::Kind::Picture) {
                // SLOT."FIELD" names a field; anything else a file beside the template.
                const int dot = text.indexOf(u'.');
                const bool field = dot > 0 && !text.mid(dot).contains(QLatin1String("png"), Qt::CaseInsensitive)
                                   && !text.mid(dot).contains(QLatin1String("jpg"), Qt::CaseInsensitive);
                // The two forms exclude each other, so setting one clears the other. R1."LOGO" has
                // its dot at 2 and gives slot R1 and field LOGO with the quotes removed; logo.png
                // gives an empty slot and field, and the file logo.png.
                o.pictureSlot = field ? text.left(dot).trimmed() : QString();
                o.pictureField = field ? text.mid(dot + 1).trimmed().remove(u'"') : QString();
                o.pictureFile = field ? QString() : text.trimmed();
            } else if (o.kind == ReportObject::Kind::Text || o.kind == ReportObject::Kind::Barcode) {
                // Only the source text is replaced from the panel; the rest of the new Expression
                // has its default values.
                o.text = sourceOnly(text);
            }
        });
    });
    connect(ed_yazdir_kosulu, &QLineEdit::editingFinished, this, [this] {
        if (m_fillingPanel)
            return;
        const QString text = ed_yazdir_kosulu->text().trimmed();
        // The condition is kept to text objects, in line with refreshPanel, which enables the
        // field only for them.
        editSelection([&](ReportObject& o) {
            if (o.kind == ReportObject::Kind::Text)
                o.printIf = sourceOnly(text);
        });
    });
    // The third value tells the fill colour from the line and text colour. It travels through
    // setColor and pickColor, so both rows share one set of handlers.
    for (const auto& [combo, button, fill] : {std::tuple{cb_renk, btn_renk, false}, std::tuple{cb_dolgu, btn_dolgu, true}}) {
        const bool f = fill;
        QComboBox* c = combo;
        // An emptied field is a valid entry: setColor reads it as black, or as no fill for the
        // background.
        auto apply = [this, c, f] {
            if (!m_fillingPanel)
                setColor(f, c->currentText());
        };
        connect(c, &QComboBox::activated, this, apply);
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, apply);
        connect(button, &QToolButton::clicked, this, [this, f] { pickColor(f); });
    }
    // Each box owns one bit of the frame value.
    const std::pair<QCheckBox*, int> sides[] = {
        {chk_cerceve_sol, FrameLeft}, {chk_cerceve_ust, FrameTop}, {chk_cerceve_sag, FrameRight}, {chk_cerceve_alt, FrameBottom}};
    for (const auto& [box, side] : sides) {
        const int bit = side;
        // Sets or clears just this bit, so the other sides stay as they were: with left and top
        // framed, unticking left leaves top.
        connect(box, &QCheckBox::clicked, this, [this, bit](bool on) {
            editSelection([&](ReportObject& o) {
                if (o.kind == ReportObject::Kind::Text)
                    o.frame = on ? (o.frame | bit) : (o.frame & ~bit);
            });
        });
    }
    connect(ed_cizgi_kalinligi, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (m_fillingPanel)
            return;
        // Pictures and barcodes are skipped; refreshPanel disables the box for the same two kinds.
        editSelection([&](ReportObject& o) {
            if (o.kind != ReportObject::Kind::Picture && o.kind != ReportObject::Kind::Barcode)
                o.lineWidth = round2(v);
        });
    });
    connect(cb_barkod_turu, &QComboBox::activated, this, [this](int i) {
        editSelection([&](ReportObject& o) {
            if (o.kind == ReportObject::Kind::Barcode)
                o.barcode = i == 0 ? ReportObject::BarcodeType::Ean13 : ReportObject::BarcodeType::Code128;
        });
    });
    connect(chk_barkod_yazisi, &QCheckBox::clicked, this, [this](bool on) {
        editSelection([&](ReportObject& o) {
            if (o.kind == ReportObject::Kind::Barcode)
                o.showText = on;
        });
    });
    connect(chk_oran_koru, &QCheckBox::clicked, this, [this](bool on) {
        editSelection([&](ReportObject& o) {
            if (o.kind == ReportObject::Kind::Picture)
                o.keepAspect = on;
        });
    });
    connect(btn_resim_dosyasi, &QToolButton::clicked, this, [this] { choosePictureFile(); });
}

// Also repairs state while it shows it: a stale m_anchor is replaced and m_currentBand follows the
// selection. m_bands must match the template when this runs, because the band and object lookups
// use it.
void TemplateDesigner::refreshPanel()
{
    if (m_rebuildPending)
        return; // the items shown are about to go
    // Set before the first setValue, because that call already emits valueChanged. The flag is
    // cleared on the last line, so a return added in between would leave the guarded handlers
    // dead.
    m_fillingPanel = true;
    const PageTemplate& p = m_t.pages[size_t(m_page)];
    const QString sizeName = pageSizeName(p.size);
    // A size without a name shows as the last entry, the custom one.
    cb_sayfa_boyutu->setCurrentIndex(sizeName.isEmpty() ? cb_sayfa_boyutu->count() - 1 : cb_sayfa_boyutu->findText(sizeName));
    cb_yon->setCurrentIndex(p.size.width() > p.size.height() ? 1 : 0);
    ed_sol->setValue(p.left);
    ed_ust->setValue(p.top);
    ed_sag->setValue(p.right);
    ed_alt->setValue(p.bottom);

    const QList<ObjectRef> sel = selection();
    // The anchor is the object whose values are shown, so it has to be one of the selected
    // objects. If it has dropped out of the selection, the first selected object takes its place.
    if (!sel.isEmpty() && !sel.contains(m_anchor))
        m_anchor = sel.first();
    // Selecting an object makes its band current. With nothing selected the earlier band stays
    // current, so its properties can still be edited.
    if (!sel.isEmpty())
        m_currentBand = m_anchor.band;
    // The current band may just have changed, so the band items are asked to repaint.
    for (DesignBandItem* b : m_bandItems)
        b->update();

    m_bandBox->setEnabled(m_currentBand >= 0);
    btn_bant_sil->setEnabled(m_currentBand >= 0);
    // With no band current the fields keep their old contents, but the box around them is disabled
    // and only the title is reset.
    if (m_currentBand >= 0) {
        const Band& b = band(m_currentBand);
        m_bandBox->setTitle(QStringLiteral("Bant: ") + bandCaption(m_currentBand));
        ed_bant_yukseklik->setValue(b.height);
        // The same condition as in the source handler, so the field is open only where an edit
        // would take effect.
        cb_kaynak->setEnabled(b.kind == Band::Kind::Data);
        cb_kaynak->setEditText(b.slot);
        chk_buyuyebilir->setChecked(b.canGrow);
        chk_bossa_yazdir->setEnabled(b.kind == Band::Kind::Data);
        chk_bossa_yazdir->setChecked(b.printIfEmpty);
        // The repeat setting is read from the data band that owns the header, the same place the
        // check box writes to. For other kinds the box is shown unticked.
        const Place place = placeOf(&b);
        chk_her_sayfada->setEnabled(b.kind == Band::Kind::Header);
        chk_her_sayfada->setChecked(b.kind == Band::Kind::Header && place.data && place.data->repeatHeader);
        // Header and footer of a group lead to the same Group, so both show the same field and
        // page break. Other bands give null, which disables and empties the two fields.
        const Group* g = groupOf(m_currentBand);
        ed_grup_alani->setEnabled(g);
        cb_grup_yeni_sayfa->setEnabled(g);
        ed_grup_alani->setText(g ? g->field : QString());
        cb_grup_yeni_sayfa->setEditText(g ? g->pageBreakBefore.source : QString());
    } else {
        m_bandBox->setTitle(QStringLiteral("Bant"));
    }

    m_objectBox->setEnabled(!sel.isEmpty());
    btn_sil->setEnabled(!sel.isEmpty());
    btn_kopyala->setEnabled(!sel.isEmpty());
    if (!sel.isEmpty()) {
        // Only the anchor is shown, even when several objects are selected.
        const ReportObject& o = object(m_anchor);
        const bool text = o.kind == ReportObject::Kind::Text;
        const bool hasFont = text || o.kind == ReportObject::Kind::Barcode;
        ed_x->setValue(o.rect.x());
        ed_y->setValue(o.rect.y());
        // A line may have a negative width or height, and these boxes start at 0, so -15 would be
        // cut to 0. The absolute value shows 15 instead.
        ed_genislik->setValue(std::abs(o.rect.width()));
        ed_yukseklik->setValue(std::abs(o.rect.height()));
        // The list type is spelled out because the widgets have different classes and no common
        // type would be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{cb_yazi_tipi, ed_yazi_boyu, chk_kalin, chk_italik, chk_alti_cizili})
            w->setEnabled(hasFont);
        for (QWidget* w : std::initializer_list<QWidget*>{cb_hiza, cb_dikey_hiza, cb_sayi_bicimi, cb_tarih_bicimi, ed_yazdir_kosulu})
            w->setEnabled(text);
        ed_ifade->setEnabled(text || hasFont || o.kind == ReportObject::Kind::Picture);
        cb_yazi_tipi->setEditText(o.font.family);
        ed_yazi_boyu->setValue(o.font.size);
        chk_kalin->setChecked(o.font.bold);
        chk_italik->setChecked(o.font.italic);
        chk_alti_cizili->setChecked(o.font.underline);
        cb_hiza->setCurrentIndex(int(o.align));
        cb_dikey_hiza->setCurrentIndex(int(o.valign));
        cb_sayi_bicimi->setEditText(o.numberFormat);
        cb_tarih_bicimi->setEditText(o.dateFormat);
        // A field is written back in the SLOT."FIELD" form that the editing handler takes apart.
        // An empty pictureField means that the picture comes from a file.
        if (o.kind == ReportObject::Kind::Picture)
            ed_ifade->setText(o.pictureField.isEmpty() ? o.pictureFile
                                                       : QStringLiteral("%1.\"%2\"").arg(o.pictureSlot, o.pictureField));
        else
            ed_ifade->setText(o.text.source);
        ed_yazdir_kosulu->setText(o.printIf.source);

        const bool barcode = o.kind == ReportObject::Kind::Barcode;
        const bool picture = o.kind == ReportObject::Kind::Picture;
        // The kinds that setColor accepts for a fill; keep the two tests alike.
        const bool filled = text || o.kind == ReportObject::Kind::Rect;
        cb_renk->setEnabled(!picture);
        btn_renk->setEnabled(!picture);
        // Black shows as an empty field, the counterpart of setColor reading an empty field as
        // black. Pure red shows as #FF0000.
        cb_renk->setEditText(o.color == QColor(Qt::black) ? QString() : o.color.name().toUpper());
        cb_dolgu->setEnabled(filled);
        btn_dolgu->setEnabled(filled);
        cb_dolgu->setEditText(filled && o.fill.isValid() ? o.fill.name().toUpper() : QString());
        const std::pair<QCheckBox*, int> sides[] = {
            {chk_cerceve_sol, FrameLeft}, {chk_cerceve_ust, FrameTop}, {chk_cerceve_sag, FrameRight}, {chk_cerceve_alt, FrameBottom}};
        for (const auto& [box, side] : sides) {
            box->setEnabled(text);
            // Kinds other than text show no frame, whatever bits they hold.
            box->setChecked(text && (o.frame & side));
        }
        ed_cizgi_kalinligi->setEnabled(!picture && !barcode);
        ed_cizgi_kalinligi->setValue(o.lineWidth);
        cb_barkod_turu->setEnabled(barcode);
        chk_barkod_yazisi->setEnabled(barcode);
        cb_barkod_turu->setCurrentIndex(o.barcode == ReportObject::BarcodeType::Ean13 ? 0 : 1);
        chk_barkod_yazisi->setChecked(o.showText);
        chk_oran_koru->setEnabled(picture);
        btn_resim_dosyasi->setEnabled(picture);
        chk_oran_koru->setChecked(o.keepAspect);
    }
    m_fillingPanel = false;
}

// --- Properties --------------------------------------------------------------

bool TemplateDesigner::setColor(bool fill, const QString& text)
{
    const QString t = text.trimmed();
    // The defaults stand when the text is empty: an invalid QColor means no fill, which
    // refreshPanel tests with isValid().
    QColor c = fill ? QColor() : QColor(Qt::black); // empty: no fill, black
    if (!t.isEmpty()) {
        c = QColor(t);
        // QColor also takes names such as red. Text it cannot read changes no object, and the
        // result is false.
        if (!c.isValid()) {
            showError(QStringLiteral("Renk anlaşılmadı: \"%1\". #RRGGBB biçiminde yazınız.").arg(t));
            // Puts the stored colour back in place of the text that was not understood.
            refreshPanel();
            return false;
        }
    }
    // Decides per object, so a mixed selection takes the colour only where it applies: the plain
    // colour on anything but pictures, the fill on text and rectangles.
    return editSelection([&](ReportObject& o) {
        if (!fill && o.kind != ReportObject::Kind::Picture)
            o.color = c;
        else if (fill && (o.kind == ReportObject::Kind::Text || o.kind == ReportObject::Kind::Rect))
            o.fill = c;
    });
}

// Starts from the anchor's colour, or from white when it has no fill. The choice goes through
// setColor as #RRGGBB text, so the dialog and the typed field follow the same path. Cancelling
// changes nothing.
void TemplateDesigner::pickColor(bool fill)
{
    if (selection().isEmpty())
        return;
    const ReportObject& o = object(m_anchor);
    QColorDialog dialog(fill ? (o.fill.isValid() ? o.fill : QColor(Qt::white)) : o.color, this);
    dialog.setObjectName(QStringLiteral("dlg_renk"));
    dialog.setWindowTitle(fill ? QStringLiteral("Zemin Rengi") : QStringLiteral("Renk"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (platform::runModal(dialog) == QDialog::Accepted && dialog.selectedColor().isValid())
        setColor(fill, dialog.selectedColor().name());
}

// Returns the bare file name, or an empty string when the user cancels or the file is refused;
// only a refusal shows a message. With the template in /forms, /forms/logo.png gives logo.png,
// while /forms/img/logo.png is refused.
QString TemplateDesigner::pictureFileName()
{
    const QString chosen = platform::choosers().openFileName(
        QStringLiteral("Resim Dosyası Seç"), m_folder,
        QStringLiteral("Resimler (*.png;*.jpg;*.jpeg;*.bmp;*.gif)|*.png;*.jpg;*.jpeg;*.bmp;*.gif"));
    if (chosen.isEmpty())
        return QString();
    // The template names a picture beside itself by its plain name only, so
    // a file from another folder would print from somewhere else.
    const QFileInfo fi(chosen);
    // canonicalPath resolves links and dot segments, so two spellings of one folder compare equal.
    // It is empty for a folder that does not exist, so the empty case is refused first; otherwise
    // two missing folders would pass as the same one.
    const QString folder = QDir(fi.absolutePath()).canonicalPath();
    if (folder.isEmpty() || folder != QDir(m_folder).canonicalPath() || !platform::isPlainFileName(fi.fileName())) {
        showError(QStringLiteral("Resim dosyası şablonun klasöründe olmalı:\n%1").arg(QDir::toNativeSeparators(m_folder)));
        return QString();
    }
    return fi.fileName();
}

bool TemplateDesigner::choosePictureFile()
{
    // The selection is tested first because m_anchor may be out of date when nothing is selected.
    if (selection().isEmpty() || object(m_anchor).kind != ReportObject::Kind::Picture)
        return false;
    const QString file = pictureFileName();
    if (file.isEmpty())
        return false;
    return editSelection([&](ReportObject& o) {
        // The anchor is a picture, but other selected objects may not be.
        if (o.kind != ReportObject::Kind::Picture)
            return;
        // Slot and field are cleared because refreshPanel shows the field whenever pictureField is
        // set, which would hide the new file.
        o.pictureSlot.clear();
        o.pictureField.clear();
        o.pictureFile = file;
    });
}

} // namespace qv::report
