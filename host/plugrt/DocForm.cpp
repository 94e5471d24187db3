#include "host/plugrt/DocForm.h"

#include "host/comps/Dialogs.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/plugrt/HandlerEdge.h"
#include "platform/rtl/SysUtils.h"

namespace tbx {

TDocForm::TDocForm(QWidget* parent) : QWidget(parent) {}

TDocForm::~TDocForm()
{
    // What the host still holds comes home once and goes with the form; a part
    // the host moved without lending it is freed here, never left behind.
    for (QPointer<QWidget>* part : {&sheet_, &searchBox_}) {
        if (!*part)
            continue;
        TakeBack(*part);
        if (*part && !isAncestorOf(*part))
            delete part->data();
    }
}

void TDocForm::SetLentParts(QWidget* sheet, QWidget* searchBox)
{
    sheet_ = sheet;
    searchBox_ = searchBox;
    sheetHome_ = PlaceOf(sheet);
    searchHome_ = PlaceOf(searchBox);
}

void TDocForm::KeepSheetHome()
{
    if (sheet_ && !IsLent(sheet_))
        sheetHome_ = PlaceOf(sheet_);
}

void TDocForm::KeepSearchHome()
{
    if (searchBox_ && !IsLent(searchBox_))
        searchHome_ = PlaceOf(searchBox_);
}

bool TDocForm::GiveSheetBack() { return sheet_ && GiveBackHome(sheet_, sheetHome_); }
bool TDocForm::GiveSearchBoxBack() { return searchBox_ && GiveBackHome(searchBox_, searchHome_); }

void TDocForm::InitDocForm(tHQExpBase* HQE)
{
    fHQE = HQE;
    fDBMan = HQE->GetDBManager();
}

void TDocForm::guarded(const QString& prefix, const std::function<void()>& handler)
{
    HandlerEdge(prefix, handler);
}

bool TDocForm::runRoad(const QString& failurePrefix, const std::function<bool()>& work)
{
    if (!fDBMan)
        throw EProgramError(QStringLiteral("Формата няма връзка с базата данни"));
    try {
        // Joined when the caller holds a transaction: then the caller commits.
        TTransactionGuard tr(*fDBMan, txJoin);
        if (!work())
            return false;
        tr.Commit();
        return true;
    } catch (const std::exception& e) {
        ShowError(failurePrefix + ExceptionText(e));
    }
    return false;
}

bool TDocForm::RegisterNew(const QString& failurePrefix, const std::function<int()>& registerDoc,
                           const std::function<void()>& writeRows)
{
    return runRoad(failurePrefix, [&] {
        const int id = registerDoc();
        if (id <= 0)
            return false;
        docKey_.Registered(*fDBMan, id);
        writeRows();
        return true;
    });
}

bool TDocForm::SaveStored(const QString& failurePrefix, const std::function<void()>& writeRows)
{
    return runRoad(failurePrefix, [&] {
        writeRows();
        return true;
    });
}

} // namespace tbx
