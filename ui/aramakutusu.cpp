/*
 * Runs a combo box whose rows come from lookups instead of a full list. Typing calls ara(), which
 * refills the box through m_ara, while sec() and sun() fetch a single absent row by its key
 * through m_bul. The choice and the typed text are held apart: the current index keeps the choice
 * while the edit line shows the typing.
 */
#include "ui/aramakutusu.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalBlocker>

namespace qv::ui {

AramaKutusu::AramaKutusu(QWidget* parent, const char* name, Ara ara, Bul bul)
    : QComboBox(parent)
    , m_ara(std::move(ara))
    , m_bul(std::move(bul))
{
    setObjectName(QString::fromLatin1(name));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The database has already narrowed the rows to the typed text: the
    // drop-down offers every one of them.
    completer()->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& metin) {
        // The search goes first because it replaces the rows that the completer then lists.
        this->ara(metin);
        completer()->setCompletionPrefix(metin);
        completer()->complete();
    });
    connect(completer(), qOverload<const QModelIndex&>(&QCompleter::activated), this, [this](const QModelIndex& i) {
        // The popup's row is matched by key, and activated is emitted by hand because
        // setCurrentIndex does not emit it.
        const int satir = findData(i.data(Qt::UserRole));
        if (satir < 0)
            return;
        setCurrentIndex(satir);
        emit activated(satir);
    });
}

void AramaKutusu::ilkSatirlar()
{
    if (m_arandi)
        return;
    // The rows offered before anything is typed; the box keeps showing what
    // it showed.
    const QString yazi = currentText();
    ara(QString());
    const QSignalBlocker sessiz(this);
    setEditText(yazi);
}

void AramaKutusu::showEvent(QShowEvent* event)
{
    ilkSatirlar();
    QComboBox::showEvent(event);
}

void AramaKutusu::showPopup()
{
    ilkSatirlar();
    QComboBox::showPopup();
}

void AramaKutusu::sun(const QVariant& anahtar)
{
    if (anahtar.isNull() || !anahtar.isValid() || findData(anahtar) >= 0)
        return;
    const QString metin = m_bul(anahtar);
    // A null text adds no row, and sec() then ends up at index -1.
    if (metin.isNull())
        return;
    const QSignalBlocker sessiz(this);
    const int secili = currentIndex();
    const QString yazi = currentText();
    addItem(metin, anahtar);
    // The first item of an empty box would become the current one.
    setCurrentIndex(secili);
    setEditText(yazi);
}

void AramaKutusu::sec(const QVariant& anahtar)
{
    sun(anahtar);
    setCurrentIndex(anahtar.isNull() || !anahtar.isValid() ? -1 : findData(anahtar));
}

void AramaKutusu::ara(const QString& metin)
{
    m_arandi = true;
    const QSignalBlocker sessiz(this);
    const bool secili = currentIndex() >= 0;
    const QVariant anahtar = secili ? currentData() : QVariant();
    const QString secilenMetin = secili ? itemText(currentIndex()) : QString();
    clear();
    for (const Satir& s : m_ara(metin))
        addItem(s.metin, s.anahtar);
    // A choice the new rows lack is added at the end, so a search cannot drop it.
    if (secili && findData(anahtar) < 0)
        addItem(secilenMetin, anahtar);
    // Setting the index can overwrite the edit line, so the typed text goes back last: with Elma
    // chosen and Ar typed, the index stays on Elma, the line shows Ar and yaziliyor() returns
    // true.
    setCurrentIndex(secili ? findData(anahtar) : -1);
    setEditText(metin);
}

void AramaKutusu::kaynak(Ara ara, Bul bul)
{
    m_ara = std::move(ara);
    m_bul = std::move(bul);
    m_arandi = false;
    {
        const QSignalBlocker sessiz(this);
        clear();
        setEditText(QString());
    }
    // A hidden box waits for showEvent to load the new source's rows.
    if (isVisible())
        ilkSatirlar();
}

bool AramaKutusu::yaziliyor() const
{
    return currentText() != (currentIndex() < 0 ? QString() : itemText(currentIndex()));
}

void AramaKutusu::focusOutEvent(QFocusEvent* event)
{
    // What was typed but not chosen goes: the box shows the choice again.
    if (!view()->isVisible() && !(completer()->popup() && completer()->popup()->isVisible()))
        setEditText(currentIndex() >= 0 ? itemText(currentIndex()) : QString());
    QComboBox::focusOutEvent(event);
}

} // namespace qv::ui
