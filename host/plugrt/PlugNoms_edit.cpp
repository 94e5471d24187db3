// The classifier editors of the plug classifiers: the host's editor over one
// list of the plug, then the reloaded list.
#include "PlugNoms.h"

#include "host/comps/HostDialogs.h"
#include "host/context/HQExpBase.h"
#include "platform/ui/DialogService.h"

namespace tbx {

TDataSetPtr TPlugNoms::EditFCLFValues(int n, const QString& caption)
{
    // Without a tHQExpBase the dialog is opened here on db_ instead. How the editor was closed is
    // not looked at: the list is read again either way.
    if (hqe_) {
        hqe_->EditfixedFCLF(ClassOf(n), caption, 0);
    } else {
        THostFCLFEditor dlg(*db_, ClassOf(n), 0, caption);
        ShowModal(&dlg);
    }
    return GetFCLFValues(n);
}

TDataSetPtr TPlugNoms::EditLinkedFCLFValues(int n, int masterId, const QString& caption)
{
    if (hqe_) {
        hqe_->EditfixedFCLF(ClassOf(n), caption, masterId);
    } else {
        THostFCLFEditor dlg(*db_, ClassOf(n), masterId, caption);
        ShowModal(&dlg);
    }
    return GetFCLFValues(n, masterId);
}

bool TPlugNoms::EditRegParams(int typeId, const QString& caption)
{
    if (typeId <= 0) return false;
    const QString current = GetdiiById(typeId);
    QString text;
    if (hqe_) {
        if (!hqe_->GetInputInfo(current, caption, text)) return false;
    } else {
        THostRegParamsEditor dlg(*db_, current, caption);
        if (ShowModal(&dlg) != mrOk) return false;
        // Compared with the parsed and rewritten form of current, so a mere difference in notation
        // between the stored text and the dialog's does not count as a change; text then stays
        // empty and the method gives false below.
        if (dlg.Text() != TRegParams::Parse(current).ToText()) text = dlg.Text();
    }
    if (text.isEmpty()) return false;
    return SetdiiById(typeId, text);
}

} // namespace tbx
