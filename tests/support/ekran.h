#pragma once

#include "tests/support/kucukekran.h"
#include "tests/support/sigma.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace qv::test {

// The window, frame included, lies in the work area, and no button it shows is
// cut off by its edges.
inline void expectFits(QWidget& w, const QRect& area)
{
    const QStringList problems = fitProblems(w, area);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace qv::test
