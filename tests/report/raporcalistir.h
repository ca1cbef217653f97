#pragma once

// A report launcher run from its main-window command as a user does: the
// window filled, "Raporla" clicked, the preview saved as a PDF and closed,
// the window closed.

#include "platform/modal.h"
#include "report/preview.h"
#include "shell/commands.h"
#include "tests/report/pdftext.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace qv::test {

// `doldur` fills the launcher before "Raporla", `sonra` looks at it after.
// The text of the PDF the preview was saved to, or empty when none was
// shown (`onizleme` false: none is expected).
template <class W>
QString raporCalistir(platform::ScriptedModalRunner& modal, const QString& pdf, const char* alan, const char* komut,
                      const char* pencere, const std::function<void(W&)>& doldur, bool onizleme = true,
                      const std::function<void(W&)>& sonra = {})
{
    QFile::remove(pdf);
    bool gosterildi = false;
    modal.queue(QString::fromLatin1(pencere), [&](QDialog& d) {
        auto& r = static_cast<W&>(d);
        doldur(r);
        if (onizleme)
            modal.queue(QStringLiteral("frxPreview"), [&](QDialog& p) {
                gosterildi = true;
                EXPECT_TRUE(static_cast<report::PreviewDialog&>(p).exportTo(report::ExportFormat::Pdf, pdf));
                p.reject();
            });
        r.bt_raporla->click();
        if (sonra)
            sonra(r);
        r.bt_kapat->click();
    });
    shell::commands().action(QString::fromLatin1(alan), QString::fromUtf8(komut))->trigger();
    EXPECT_EQ(modal.pendingHandlers(), 0);
    return gosterildi ? squeezed(pdfPages(pdf).join(u' ')) : QString();
}

} // namespace qv::test
