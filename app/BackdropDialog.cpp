/*
 * Paints a stored pixmap over the dialog's normal background in the mode chosen by
 * SetBackdropMode. The bitmap and field-colour setters store their value and call update() to
 * repaint. SetBackdropMode does not call update(), so a new mode shows at the next paint.
 */
#include "app/BackdropDialog.h"

#include "platform/qt/ResourceImages.h"

#include <QPainter>

CBackdropDialog::CBackdropDialog(UINT nIDTemplate, QWidget* parent)
    : QDialog(parent), m_nIDTemplate(nIDTemplate) {}

void CBackdropDialog::SetBackdropMode(int mode) {
    if (mode >= 0 && mode <= 2) {
        m_nBackdropMode = mode;
    }
}

void CBackdropDialog::SetBackdropBitmap(UINT nIDBitmap) {
    SetBackdropBitmap(LoadBitmapResource(nIDBitmap));
}

void CBackdropDialog::SetBackdropBitmap(const QPixmap& bitmap) {
    m_bmpBackdrop = bitmap;
    update();
}

void CBackdropDialog::SetBackdropFieldColour(const QColor& colour) {
    m_crField = colour;
    update();
}

void CBackdropDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (m_bmpBackdrop.isNull()) {
        return;
    }
    const int clientWidth = width();
    const int clientHeight = height();
    const int bitmapWidth = m_bmpBackdrop.width();
    const int bitmapHeight = m_bmpBackdrop.height();
    // Each copy takes a block of the window's size from the bitmap's origin; what lies beyond the
    // bitmap is not drawn, so the background stays there.
    const QRect block(0, 0, clientWidth, clientHeight);
    QPainter painter(this);
    // The field colour is filled first so the bitmap is drawn on top of it.
    if (m_crField.isValid()) {
        painter.fillRect(rect(), m_crField);
    }
    switch (m_nBackdropMode) {
    case 0:
        // With a 300-pixel-wide window and a 128-pixel bitmap, copies start at x = 0, 128 and 256,
        // and the window edge clips the last one.
        for (int y = 0; y < clientHeight; y += bitmapHeight) {
            for (int x = 0; x < clientWidth; x += bitmapWidth) {
                painter.drawPixmap(QPoint(x, y), m_bmpBackdrop, block);
            }
        }
        break;
    case 1: {
        // With a 400-pixel window and a 300-pixel bitmap, x = 50. A bitmap wider than the window
        // starts at 0, so only its left part shows.
        const int x = bitmapWidth < clientWidth ? (clientWidth - bitmapWidth) / 2 : 0;
        const int y = bitmapHeight < clientHeight ? (clientHeight - bitmapHeight) / 2 : 0;
        painter.drawPixmap(QPoint(x, y), m_bmpBackdrop, block);
        break;
    }
    case 2:
        // The whole bitmap is scaled to the window, and its aspect ratio is not kept.
        painter.drawPixmap(QRect(0, 0, clientWidth, clientHeight), m_bmpBackdrop,
                           QRect(0, 0, bitmapWidth, bitmapHeight));
        break;
    default:
        break;
    }
}
