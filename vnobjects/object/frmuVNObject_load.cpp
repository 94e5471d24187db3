// Loading an object: its row, its holders, its protocols and its address.
#include "vnobjects/object/frmuVNObject.h"

namespace vnobjects {

void TfrmVNObject::SetObjectID(int id) { (void)id; }
void TfrmVNObject::loadObject(int) {}
void TfrmVNObject::loadHolders(int) {}
void TfrmVNObject::loadProtocols(int) {}
void TfrmVNObject::loadCorresp(int) {}
void TfrmVNObject::clearCorControls() {}
void TfrmVNObject::grdHoldersRowChanged() {}

} // namespace vnobjects
