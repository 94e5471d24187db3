/*
 * Line edit for whole numbers, limited by a validator and read back as int.
 */
#include "TIntEdit.h"

#include <QIntValidator>

namespace tbx {

TIntEdit::TIntEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new QIntValidator(this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

TIntEdit::~TIntEdit() = default;

int TIntEdit::GetIntValue() const
{
    bool ok = false;
    // The validator tolerates unfinished input such as a lone "-", which fails to convert and
    // gives 0.
    const int v = text().trimmed().toInt(&ok);
    return ok ? v : 0;
}

void TIntEdit::SetIntValue(int value) { setText(QString::number(value)); }

void TIntEdit::SetRange(int minimum, int maximum)
{
    setValidator(new QIntValidator(minimum, maximum, this));
}

} // namespace tbx
