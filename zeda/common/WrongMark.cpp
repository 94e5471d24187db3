/*
 * Asks about a mark that was just ticked and then colours it.
 */
#include "zeda/common/WrongMark.h"

#include <QCheckBox>
#include <QPalette>

namespace zeda {

using namespace tbx;

void ConfirmWrongMark(QCheckBox* mark, const QString& question, const QColor& normal, std::optional<TMsgDlgBtn> defaultButton)
{
    if (mark->isChecked()) {
        const int answer = defaultButton ? MessageDlg(question, mtConfirmation, mbYesNo, 0, *defaultButton)
                                         : MessageDlg(question, mtConfirmation, mbYesNo);
        if (answer != mrYes)
            mark->setChecked(false);
    }
    QPalette p = mark->palette();
    // The state is read again after the question, so a mark unticked by the answer already gets
    // its normal colour.
    p.setColor(QPalette::Window, mark->isChecked() ? QColor(255, 0, 0) : normal);
    mark->setPalette(p);
}

} // namespace zeda
