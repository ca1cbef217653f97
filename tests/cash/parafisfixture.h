#pragma once

// A logged-in company with every right, the account commands registered, two
// accounts, two cash boxes and two bank accounts, and the ways a user drives
// a cash or bank voucher window.

#include "data/numeric.h"
#include "platform/displayformat.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "report/preview.h"
#include "tests/accounts/carifisfixture.h"
#include "tests/report/pdftext.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace qv::test {

class ParaFisFixture : public VoucherFixture {
protected:
    ParaFisFixture()
    {
        kasaA = card(QStringLiteral("insert into KASA (KASA) values ('MERKEZ KASA') returning ID"));
        kasaB = card(QStringLiteral("insert into KASA (KASA) values ('ŞUBE KASA') returning ID"));
        bankaA = card(QStringLiteral("insert into BANKA (BANKA_KODU, BANKA_ADI, HESAP_NO) "
                                     "values ('G', 'GARANTİ', '111') returning ID"));
        bankaB = card(QStringLiteral("insert into BANKA (BANKA_KODU, BANKA_ADI, HESAP_NO) "
                                     "values ('Z', 'ZİRAAT', '222') returning ID"));
    }

    // A new voucher from the main window's command, driven while it is open.
    template <class W>
    void newVoucher(const char* area, const char* caption, const char* window, const std::function<void(W&)>& drive)
    {
        onModal(QString::fromLatin1(window), [drive](QDialog& d) { drive(static_cast<W&>(d)); });
        qv::shell::commands().action(QString::fromLatin1(area), QString::fromUtf8(caption))->trigger();
        expectModalRunsClean();
    }

    static void typeAmount(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        typeText(e, text);
        emit e->editingFinished();
    }

    static QString money(const char* text)
    {
        const auto n = *qv::data::Numeric::parse(QString::fromLatin1(text));
        return Frm_DataModule->para_ondalik_format->format(n.units(), n.scale());
    }

    // A shipped template put beside the program; the PDF its next preview is
    // saved to.
    QString shipTemplate(const char* file)
    {
        const QString name = QString::fromLatin1(file);
        QDir(programFolder()).mkpath(QStringLiteral("Rapor"));
        QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/") + name), programFolder() + QStringLiteral("/Rapor/") + name);
        const QString pdf = QDir(programFolder()).filePath(name + QStringLiteral(".pdf"));
        onModal(QStringLiteral("frxPreview"), [pdf](QDialog& d) {
            EXPECT_TRUE(static_cast<qv::report::PreviewDialog&>(d).exportTo(qv::report::ExportFormat::Pdf, pdf));
            d.reject();
        });
        return pdf;
    }

    // The one page printed holds every expected text.
    void expectPrinted(const QString& pdf, const QList<const char*>& expected)
    {
        ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        const QStringList pages = pdfPages(pdf);
        ASSERT_EQ(pages.size(), 1);
        const QString text = squeezed(pages[0]);
        for (const char* e : expected)
            EXPECT_TRUE(text.contains(QString::fromUtf8(e))) << e << "\n" << text.toStdString();
    }

    qint64 kasaA = 0;
    qint64 kasaB = 0;
    qint64 bankaA = 0;
    qint64 bankaB = 0;

private:
    qint64 card(const QString& insert) { return committed(insert).toLongLong(); }
};

} // namespace qv::test
