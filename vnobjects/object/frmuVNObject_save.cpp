// Saving an object and its holder.
#include "vnobjects/object/frmuVNObject.h"

namespace vnobjects {

int TfrmVNObject::SaveObj() { return 0; }
int TfrmVNObject::AddHolder() { return -1; }
bool TfrmVNObject::CheckCorData() { return false; }
int TfrmVNObject::insertObject() { return 0; }
void TfrmVNObject::fillHiddenPlace() {}
int TfrmVNObject::writeHolder() { return -1; }
bool TfrmVNObject::saveCorChanges() { return false; }
void TfrmVNObject::addressSaved() {}
void TfrmVNObject::btnSaveClick() {}
void TfrmVNObject::btnEditClick() {}
void TfrmVNObject::btnNewObjClick() {}
void TfrmVNObject::btnCloseClick() {}
void TfrmVNObject::sbObjEditClick() {}
void TfrmVNObject::sbObjSaveClick() {}
void TfrmVNObject::sbObjCancelClick() {}
void TfrmVNObject::btnObjClearClick() {}
void TfrmVNObject::sbCorInputClick() {}
void TfrmVNObject::sbCorEditClick() {}
void TfrmVNObject::sbCorSaveClick() {}
void TfrmVNObject::sbCorCancelClick() {}
void TfrmVNObject::sbCorRemoveClick() {}
void TfrmVNObject::btnCorClearClick() {}

} // namespace vnobjects
