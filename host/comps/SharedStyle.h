#pragma once
// One instance of a widget style for every widget that uses it, living as long
// as the application.

#include <QApplication>
#include <QPointer>
#include <QStyle>

namespace tbx {

template <class TStyle>
QStyle* SharedStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new TStyle;
        style->setParent(qApp);   // lives as long as the application
    }
    return style;
}

} // namespace tbx
