#pragma once

#include <QComboBox>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace qv::ui {

// A lookup box over a table too large to offer whole: it offers the rows
// whose text holds what is typed, asked of the database as one types, and
// the row a record names, read alone by its key. A choice is announced by
// `activated` as in any box; typed text alone chooses nothing.
class AramaKutusu : public QComboBox {
    Q_OBJECT
public:
    struct Satir {
        QVariant anahtar;
        QString metin;
    };
    // The rows holding the text, the first ones of all for an empty text.
    using Ara = std::function<QList<Satir>(const QString& metin)>;
    // The text of a key's row, a null text when there is none.
    using Bul = std::function<QString(const QVariant& anahtar)>;

    AramaKutusu(QWidget* parent, const char* name, Ara ara, Bul bul);

    // Offers the key's row (read when it is not offered yet); the current
    // item stays as it is.
    void sun(const QVariant& anahtar);
    // The key's row becomes the current item; none clears the box.
    void sec(const QVariant& anahtar);
    // Offers the rows holding that text in place of those offered; the
    // chosen row stays among them.
    void ara(const QString& metin);
    // Searches another table from now on (a box naming an account or a bank
    // by the record's kind): what it offered and its choice go.
    void kaynak(Ara ara, Bul bul);

    // Text is being typed that is not the chosen row's: keys such as Delete
    // edit it rather than clear the choice.
    bool yaziliyor() const;

    void showPopup() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The first rows are asked for once the box is seen, not when its
    // window is made.
    void ilkSatirlar();

    Ara m_ara;
    Bul m_bul;
    bool m_arandi = false;
};

} // namespace qv::ui
