/*
 * Keeps a picture twice, as encoded bytes for the column and as a decoded image for display, and
 * draws the image scaled to the label. Pictures from a file or the clipboard pass through
 * resimVer, which encodes them, hands the result to setResim and then signals the change. Bytes
 * given straight to setResim are kept as they came and raise no signal, so showing a stored record
 * does not look like an edit.
 */
#include "ui/resimedit.h"

#include "platform/choosers.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImageReader>
#include <QPainter>

using qv::platform::dialogs;

ResimEdit::ResimEdit(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    // An explicit minimum replaces QLabel's own hint, which follows the pixmap; otherwise a layout
    // could not shrink the label below the picture it last showed.
    setMinimumSize(120, 120);
    setFrameShape(QFrame::StyledPanel);
    act_yukle = new QAction(QStringLiteral("Yükle..."), this);
    act_yukle->setObjectName(QStringLiteral("act_yukle"));
    act_yapistir = new QAction(QStringLiteral("Yapıştır"), this);
    act_yapistir->setObjectName(QStringLiteral("act_yapistir"));
    act_temizle = new QAction(QStringLiteral("Temizle"), this);
    act_temizle->setObjectName(QStringLiteral("act_temizle"));
    connect(act_yukle, &QAction::triggered, this, &ResimEdit::Yukle);
    connect(act_yapistir, &QAction::triggered, this, &ResimEdit::Yapistir);
    connect(act_temizle, &QAction::triggered, this, &ResimEdit::Temizle);
    addAction(act_yukle);
    addAction(act_yapistir);
    addAction(act_temizle);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void ResimEdit::setResim(const QByteArray& bytes)
{
    m_bytes = bytes;
    m_image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    goster();
}

QByteArray ResimEdit::jpeg(const QImage& image)
{
    // JPEG has no transparency: transparent parts become white, not black.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The painter must be gone before the image is saved, hence the inner scope.
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    flat.save(&buffer, "JPG", 90);
    return out;
}

bool ResimEdit::resimVer(const QImage& image)
{
    if (image.isNull())
        return false;
    const QByteArray bytes = jpeg(image);
    if (bytes.isEmpty())
        return false;
    setResim(bytes);
    emit resimDegisti(m_bytes);
    return true;
}

void ResimEdit::Yukle()
{
    const QString file = qv::platform::choosers().openFileName(
        QStringLiteral("Resim Seç"), QString(),
        QStringLiteral("Resim Dosyaları (*.jpg;*.jpeg;*.png;*.bmp;*.gif)|*.jpg;*.jpeg;*.png;*.bmp;*.gif|"
                       "Tüm Dosyalar (*.*)|*.*"));
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    // Turns the pixels as the file's orientation tag asks, because jpeg() carries over only
    // pixels.
    reader.setAutoTransform(true);
    if (!resimVer(reader.read()))
        dialogs().warning(QStringLiteral("Seçilen dosya resim olarak okunamadı."), QStringLiteral("Uyarı"));
}

void ResimEdit::Yapistir()
{
    resimVer(QApplication::clipboard()->image());
}

void ResimEdit::Temizle()
{
    if (m_bytes.isEmpty())
        return;
    setResim({});
    emit resimDegisti(m_bytes);
}

void ResimEdit::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    goster();
}

void ResimEdit::goster()
{
    if (m_image.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    // Scales from the full image, not the last pixmap, so repeated resizing loses no detail:
    // 400x200 in a 120x120 area becomes 120x60.
    setPixmap(QPixmap::fromImage(m_image.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
