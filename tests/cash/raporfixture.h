#pragma once

// The report launchers run from their commands as a user runs them: the
// window filled, "Raporla" clicked, the preview saved as a PDF, and the
// result's rows read back.

#include "data/dataset.h"
#include "platform/widgets.h"
#include "shell/raporpenceresi.h"
#include "tests/cash/parafisfixture.h"
#include "tests/report/raporcalistir.h"
#include "ui/tipkutusu.h"

#include <QDateEdit>

namespace qv::test {

class RaporFixture : public ParaFisFixture {
protected:
    // The shipped templates named, put under "Rapor" beside the program.
    void sablonlar(const QString& klasor, const QStringList& adlar)
    {
        const QString alt = klasor.isEmpty() ? QString() : klasor + u'/';
        QDir(programFolder()).mkpath(QStringLiteral("Rapor/") + alt);
        for (const QString& ad : adlar)
            QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/%1%2.fr3").arg(alt, ad)),
                        QDir(programFolder()).filePath(QStringLiteral("Rapor/%1%2.fr3").arg(alt, ad)));
    }

    // Runs a report command with its window driven by `doldur`; the text of
    // the PDF it previewed (empty when none was), and `satirlar` the rows of
    // its result as `kolonlar` read them.
    template <class W>
    QString rapor(const char* alan, const char* komut, const char* pencere, const std::function<void(W&)>& doldur,
                  QList<QStringList>* satirlar = nullptr, const QStringList& kolonlar = {}, bool onizleme = true)
    {
        return qv::test::raporCalistir<W>(
            modal, QDir(programFolder()).filePath(QStringLiteral("rapor.pdf")), alan, komut, pencere, doldur, onizleme,
            [&](W& r) {
                if (!satirlar || !r.Tbl_Rapor1->isActive())
                    return;
                satirlar->clear();
                for (int i = 0; i < r.Tbl_Rapor1->recordCount(); ++i) {
                    QStringList s;
                    for (const QString& k : kolonlar)
                        s << text(r.Tbl_Rapor1->valueAt(i, r.Tbl_Rapor1->fieldIndex(k)));
                    satirlar->append(s);
                }
            });
    }

    static void tarihler(TRaporPenceresi& r, QDate from, QDate to)
    {
        qv::platform::setOptionalDate(r.Sorgu_ftarih, from);
        qv::platform::setOptionalDate(r.Sorgu_etarih, to);
    }
    static void tikla(TTipKutusu* kutu, const QList<int>& tags)
    {
        for (int tag : tags)
            kutu->setTicked(tag, true);
        kutu->showPopup();
        kutu->hidePopup();
    }

    static QString num(const char* n) { return QString::fromLatin1(n); }
    static QString text(const QVariant& v)
    {
        if (v.metaType() == QMetaType::fromType<qv::data::Numeric>())
            return v.value<qv::data::Numeric>().toString();
        return v.toString();
    }

};

} // namespace qv::test
