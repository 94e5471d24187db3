// The search of an object by its holder, the quick send and the keys.
#include "vnobjects/object/frmuVNObject.h"

namespace vnobjects {

void TfrmVNObject::btnSend2RegisterClick() {}
void TfrmVNObject::edCorEIKKeyEnter() {}
void TfrmVNObject::cmbObjTypeKeyCtrlEnter() {}
void TfrmVNObject::searchByHolder() {}
bool TfrmVNObject::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }

} // namespace vnobjects
