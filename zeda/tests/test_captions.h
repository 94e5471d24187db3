#pragma once
// What a person would find cut in a picture of a form: captions of labels,
// buttons and group boxes narrower (or, line by line, lower) than their text.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <algorithm>

namespace zedatest {

// Captions that do not fit their widget, as "name: text".
inline QStringList CutCaptions(QWidget* root)
{
    QStringList cut;
    auto widest = [](const QFontMetrics& fm, const QString& text) {
        int w = 0;
        for (const QString& line : text.split('\n'))
            w = std::max(w, fm.horizontalAdvance(line));
        return w;
    };
    for (QLabel* l : root->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(root) || l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
            continue;
        const int lines = int(l->text().count('\n')) + 1;
        if (l->width() < widest(l->fontMetrics(), l->text()) || l->height() < l->fontMetrics().height() * lines)
            cut << QString("%1: %2").arg(l->objectName(), l->text());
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
