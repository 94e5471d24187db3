#pragma once
// The "wrong/incomplete" mark of a new act, constatation document or fine
// ticket: a document saved with it can no longer be edited, so checking it asks
// first, and the mark shows red while it is checked.

#include "host/comps/Dialogs.h"

#include <QColor>
#include <QString>
#include <optional>

class QCheckBox;

namespace zeda {

// Asks the question when the mark was just checked; any answer but "Да"
// unchecks it. Unchecked, the mark takes the form's own colour `normal`.
void ConfirmWrongMark(QCheckBox* mark, const QString& question, const QColor& normal,
                      std::optional<tbx::TMsgDlgBtn> defaultButton = std::nullopt);

} // namespace zeda
