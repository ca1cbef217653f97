#pragma once

// Driving a search box as the user does: part of a title typed, a row of what
// it found chosen from its drop-down.

#include "ui/aramakutusu.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QList>
#include <QTest>

#include <gtest/gtest.h>

namespace qv::test {

// The keys the box offers.
inline QList<qint64> teklifler(const QComboBox* kutu)
{
    QList<qint64> out;
    for (int i = 0; i < kutu->count(); ++i)
        out << kutu->itemData(i).toLongLong();
    return out;
}

// Types the text into the box (what was there goes) and chooses the row of
// that key from the drop-down with Enter; fails when the search did not
// offer it.
inline void aramaylaSec(ui::AramaKutusu* kutu, const QString& parca, qint64 anahtar)
{
    kutu->lineEdit()->clear();
    // Letters beyond ASCII (Turkish ones) go as text: QTest has no key for them.
    for (const QChar c : parca) {
        if (c.unicode() < 128)
            QTest::keyClick(kutu->lineEdit(), char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, kutu->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QAbstractItemView* liste = kutu->completer()->popup();
    ASSERT_TRUE(liste && liste->isVisible()) << "no drop-down for " << parca.toStdString();
    const QAbstractItemModel* m = liste->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data(Qt::UserRole).toLongLong() != anahtar)
            continue;
        liste->setCurrentIndex(m->index(r, 0));
        QTest::keyClick(liste, Qt::Key_Return);
        return;
    }
    FAIL() << "account " << anahtar << " not found by " << parca.toStdString();
}

} // namespace qv::test
