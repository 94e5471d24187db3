#pragma once
// What the pictures of the forms check on every caption: the labels, buttons
// and group boxes whose text does not fit their widget.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace zedatest {

// Captions that do not fit their widget, as "name: text". A label of several
// lines is checked line by line; a word-wrapped label or a picture is not a caption.
inline QStringList CutCaptions(QWidget* root)
{
    QStringList cut;
    for (QLabel* l : root->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(root) || l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
            continue;
        for (const QString& line : l->text().split(QChar('\n')))
            if (l->width() < l->fontMetrics().horizontalAdvance(line))
                cut << QString("%1: %2").arg(l->objectName(), line);
    }
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(root) || b->text().isEmpty())
            continue;
        if (b->width() < b->minimumSizeHint().width() - 2)
            cut << QString("%1: %2").arg(b->objectName(), b->text());
    }
    for (QGroupBox* g : root->findChildren<QGroupBox*>()) {
        if (!g->isVisibleTo(root) || g->title().isEmpty())
            continue;
        if (g->width() < g->fontMetrics().horizontalAdvance(g->title()) + 16)
            cut << QString("%1: %2").arg(g->objectName(), g->title());
    }
    return cut;
}

} // namespace zedatest
