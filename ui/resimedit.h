#pragma once

#include <QByteArray>
#include <QImage>
#include <QLabel>

class QAction;

// A picture held in a database column. The right-click menu loads a picture
// from a file, pastes one from the clipboard or clears it; whatever the
// source, the column receives it as JPEG.
class ResimEdit : public QLabel {
    Q_OBJECT
public:
    explicit ResimEdit(QWidget* parent = nullptr);

    // Shows stored bytes (any format the picture readers know); empty clears.
    void setResim(const QByteArray& bytes);
    const QByteArray& resim() const { return m_bytes; }
    bool bos() const { return m_bytes.isEmpty(); }

    // The user's choices; each reports the new bytes through resimDegisti.
    void Yukle();
    void Yapistir();
    void Temizle();
    // A picture given by the user, stored as JPEG; false for an empty image.
    bool resimVer(const QImage& image);

    QAction* act_yukle;
    QAction* act_yapistir;
    QAction* act_temizle;

    static QByteArray jpeg(const QImage& image);

signals:
    void resimDegisti(const QByteArray& bytes);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void goster();

    QByteArray m_bytes;
    QImage m_image;
};
