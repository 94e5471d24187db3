/*
 * Gives every plug operation except GetVer a default that does nothing; GetAddCond answers false
 * and leaves its three strings as they were.
 */
#include "host/plugrt/PlugBase.h"

namespace tbx {

tPlugBase::tPlugBase() = default;
tPlugBase::~tPlugBase() = default;

void tPlugBase::create(tHQExpBase*) {}
void tPlugBase::SetFormBeforeShow(int, int) {}
void tPlugBase::SetDTSBeforeShow(int, int) {}
void tPlugBase::BackDTS() {}
void tPlugBase::SetSPanBeforeShow() {}
bool tPlugBase::GetAddCond(QString&, QString&, QString&) { return false; }
void tPlugBase::clearcond() {}
void tPlugBase::BackSPan() {}

} // namespace tbx
