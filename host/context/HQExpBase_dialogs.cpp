// The host's dialogs: choosers over the host's tables and the editors of
// classifiers, registration parameters and texts. Each goes through the
// dialog service, so tests answer them.
#include "HQExpBase.h"
#include "host/originals/OriginalsView.h"

#include "host/comps/Dialogs.h"
#include "host/comps/HostDialogs.h"
#include "host/comps/StatMan.h"
#include "host/hqbase/TbxCommon.h"
#include "platform/ui/DialogService.h"

#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tbx {

namespace {

TIdItemList ItemsOf(const TIdTextList& list)
{
    TIdItemList items;
    for (const auto& i : list) items.push_back({i.Id, i.Text});
    return items;
}

// Walks the dataset from its first row and takes column 0 as the id and column 1 as the text, so a
// query passed here must select them in that order. The dataset is left past its last row.
TIdItemList ItemsOf(TDataSet& ds)
{
    TIdItemList items;
    for (ds.First(); !ds.Eof(); ds.Next()) items.push_back({ds.Fields(0).AsInteger(), ds.Fields(1).AsString()});
    return items;
}

} // namespace

// Turns the kind into one condition, runs one query and settles the answer by the number of hits:
// none gives a message and 0, one is returned without a dialog, several go to a grid. A cancelled
// grid also gives 0.
int tHQExpBase::GetCoresp(const QString& key, int kind)
{
    const QString k = Trim(key);
    // With an empty key the contains patterns would shrink to bare wildcards and match nearly
    // everything. Kind 3 passes on to the number parse below, which decides for itself.
    if (k.isEmpty() && kind != 3) return 0;
    TParams p;
    QString cond;
    switch (kind) {
    case 0: {   // name: the normalised name begins with the key, or the name contains it
        // The key is data: its '%', '_' and '\\' match themselves only.
        const QString clear = AClearStr(k);
        // The wildcards are added after escaping, so the key 50% becomes the pattern %50\%% and
        // finds only names holding "50%".
        cond = QStringLiteral("(cor_name ilike ")
               + TDBBaseMan::addprmvalPNM(p, QStringLiteral("k"), ftString, QStringLiteral("%") + EscapeLike(k) + QStringLiteral("%"));
        // A key may have nothing left after normalising. The pattern would then be a lone % and
        // match every row with a normalised name, so this half is left out.
        if (!clear.isEmpty())
            cond += QStringLiteral(" or cor_clearname like ")
                    + TDBBaseMan::addprmvalPNM(p, QStringLiteral("c"), ftString, EscapeLike(clear) + QStringLiteral("%"));
        cond += QStringLiteral(")");
        break;
    }
    case 1:
        cond = QStringLiteral("trim(cor_egn) = ") + TDBBaseMan::addprmvalPNM(p, QStringLiteral("k"), ftString, k);
        break;
    case 2:
        cond = QStringLiteral("cor_paspdata ilike ")
               + TDBBaseMan::addprmvalPNM(p, QStringLiteral("k"), ftString, QStringLiteral("%") + EscapeLike(k) + QStringLiteral("%"));
        break;
    case 3: {
        long long id = 0;
        // The id goes into the statement's text, not into a parameter, so it must first parse as a
        // number. Any other text means no correspondent and no query.
        if (!TryStrToInt(k, id)) return 0;
        cond = QStringLiteral("cor_id = %1").arg(id);
        break;
    }
    default:
        throw EProgramError(QStringLiteral("Непознат вид търсене на кореспондент: %1").arg(kind));
    }
    // At most 500 rows come back, ordered by name. The set is kept under the name hqCoresp, so the
    // next search replaces it there.
    auto ds = db_.GetDS(QStringLiteral("hqCoresp"),
                        QStringLiteral("select cor_id, cor_name, cor_egn, cor_city, cor_addr, cor_paspdata from coresp where ") + cond
                            + QStringLiteral(" order by cor_name, cor_id limit 500"),
                        &p);
    if (ds->IsEmpty()) {
        MessageDlg(QStringLiteral("Няма кореспондент, отговарящ на \"%1\".").arg(k), mtInformation, mbOK, 0);
        return 0;
    }
    if (ds->RecordCount() == 1) return ds->Fields(0).AsInteger();
    // The id column is hidden from the user but stays in the dataset, because the answer is read
    // from it after the dialog.
    ds->Fields(0).SetVisible(false);
    ds->Fields(1).SetDisplayLabel(QStringLiteral("Име"));
    ds->Fields(2).SetDisplayLabel(QStringLiteral("ЕГН/ЕИК"));
    ds->Fields(3).SetDisplayLabel(QStringLiteral("Населено място"));
    ds->Fields(4).SetDisplayLabel(QStringLiteral("Адрес"));
    ds->Fields(5).SetDisplayLabel(QStringLiteral("Лична карта"));
    ds->First();
    if (!DTGridDLG(*ds, QStringLiteral("Избор на кореспондент"), QStringLiteral("Намерени са няколко кореспондента. Изберете един:")))
        return 0;
    // The dataset's current row after a confirmed dialog is the chosen one.
    return ds->Fields(0).AsInteger();
}

int tHQExpBase::SelectUser()
{
    // Only employees in state 'T' are offered, here and in GetUserList; the id breaks ties between
    // equal names, so the order is stable.
    auto ds = db_.GetDS(QString(), QStringLiteral("select res_id, res_txt from resolutors_nom where res_state = 'T' order by res_txt, res_id"));
    int id = 0;
    QString text;
    if (!InputNomBG(QStringLiteral("Избор на служител"), QStringLiteral("Служител:"), ItemsOf(*ds), id, text)) return 0;
    return id;
}

bool tHQExpBase::GetUserList(const QString& preselected, const QString& caption, QString& list)
{
    auto ds = db_.GetDS(QString(), QStringLiteral("select res_id, res_txt from resolutors_nom where res_state = 'T' order by res_txt, res_id"));
    // A lone "0" stands for no preselection and is turned into an empty list. From here ids
    // carries the ticks into the dialog and the chosen list out of it; the caller's list changes
    // only on confirmation.
    QString ids = preselected.trimmed() == QLatin1String("0") ? QString() : preselected;
    if (!InputNomChck(caption.isEmpty() ? QStringLiteral("Избор на служители") : caption, QStringLiteral("Служители:"),
                      ItemsOf(*ds), ids))
        return false;
    list = ids;
    return true;
}

bool tHQExpBase::GetDestlist(const TIdTextList& chosen, const QString& caption, QString& list)
{
    auto ds = db_.GetDS(QString(), QStringLiteral("select dest_id, dest_txt from destination_nom order by dest_txt, dest_id"));
    std::vector<int> ids;
    for (const auto& c : chosen) ids.push_back(c.Id);
    // The departments chosen so far become the comma list the dialog ticks at the start. The same
    // string comes back with the new choice.
    QString checked = IdsToCommaText(ids);
    if (!InputNomChck(caption.isEmpty() ? QStringLiteral("Избор на отдели") : caption, QStringLiteral("Отдели:"), ItemsOf(*ds),
                      checked))
        return false;
    list = checked;
    return true;
}

bool tHQExpBase::GetInputInfo(const QString& current, const QString& caption, QString& text)
{
    THostRegParamsEditor dlg(db_, current, caption);
    // Cleared before the dialog opens, so both a cancel and an unchanged text leave "". The return
    // value tells them apart: false for the cancel, true for the confirmation.
    text.clear();
    if (ShowModal(&dlg) != mrOk) return false;
    const QString edited = dlg.Text();
    // An unchanged text answers "", so the caller keeps what it has.
    if (edited != TRegParams::Parse(current).ToText()) text = edited;
    return true;
}

void tHQExpBase::EditfixedFCLF(int classId, const QString& caption, int masterId)
{
    THostFCLFEditor dlg(db_, classId, masterId, caption);
    ShowModal(&dlg);
}

bool tHQExpBase::insertdoc(int parentId, int docKind, int flag, int& docId, QString& number)
{
    // An empty callback makes this the plain registration, run through the same path and the same
    // transaction.
    return insertdoc(parentId, docKind, flag, docId, number, {});
}

bool tHQExpBase::insertdoc(int parentId, int docKind, int, int& docId, QString& number,
                           const std::function<void(int docId, const QString& number)>& withRegistration)
{
    THostFollowUpDialog dlg(db_, parentId, docKind);
    if (ShowModal(&dlg) != mrOk) return false;
    tHQDocbase& doc = *doc_;
    // With no transaction open this starts one; inside the caller's it joins. An exception before
    // Commit then rolls back the own transaction, or marks the caller's so that it cannot commit.
    TTransactionGuard tr(db_, txJoin);
    // doc_ is one object used for each registration, so its parameters are cleared before the new
    // ones are set.
    doc.ClearParams();
    doc.setUserId(userId_);
    doc.setPlugId(docKind);
    doc.setAbout(Trim(dlg.edAbout->text()));
    doc.setdtCor(TDateTime::FromQDate(dlg.dtpDocDate->date()));
    QString parentNumber;
    bool exists = false;
    // The id and number to link to are the ones this call gives back, not the parentId passed in.
    // When exists stays false the document is registered without a parent.
    const int realParent = doc.GetRealParentID(parentId, parentNumber, exists);
    if (exists) {
        doc.setParentId(realParent);
        doc.settoNumber(parentNumber);
    }
    const int id = doc.insertDoc(true);
    // Read before the callback runs, since the callback can reach the same document object through
    // GetHQDoc and change it.
    const QString given = doc.GetIdTXT();
    if (id > 0 && withRegistration)
        withRegistration(id, given);
    tr.Commit();
    // The caller's variables are set only after the commit, so a raised failure leaves them as
    // they were.
    docId = id;
    number = given;
    return docId > 0;
}

bool tHQExpBase::SelectTemplate(int& templateId)
{
    auto ds = db_.GetDS(QString(), QStringLiteral("select tpl_id, tpl_name from hq_templates where tpl_active = 'T' order by tpl_name, tpl_id"));
    int id = templateId;
    QString text;
    // The dialog works on a copy that starts at the caller's value. A cancel, or an id of 0 or
    // below, leaves templateId untouched.
    if (!InputNomBG(QStringLiteral("Избор на шаблон"), QStringLiteral("Шаблон:"), ItemsOf(*ds), id, text) || id <= 0) return false;
    templateId = id;
    return true;
}

bool tHQExpBase::ComposeTemplate(int docId, int, int templateId)
{
    const QString html = ComposeTemplateText(db_, docId, templateId, userId_);
    // This call has already created the file, empty and under a name of its own, so the open below
    // truncates an existing file.
    const QString path = GetUniqueFileName(GetTempDir(), QStringLiteral(".html"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EProgramError(QStringLiteral("Файлът %1 не може да бъде записан").arg(path));
    f.write(html.toUtf8());
    f.close();
    // The file is complete by now, so a missing viewer is only a warning that tells the path, and
    // the result stays true.
    if (!OpenWithAssociatedProgram(path))
        MessageDlg(QStringLiteral("Документът е записан в %1, но не може да бъде отворен.").arg(path), mtWarning, mbOK, 0);
    return true;
}

int tHQExpBase::EditTextDlg(const QString& caption, const QString& label, QString& text)
{
    THostTextDialog dlg(caption, label, text);
    if (ShowModal(&dlg) != mrOk) return 0;
    text = dlg.mmText->toPlainText();
    return 1;
}

bool tHQExpBase::getSLIdval(const TIdTextList& items, const QString& caption, const QString& prompt, int& id, QString& text)
{
    // Copies go to the dialog, so a cancel leaves the caller's id and text alone.
    int chosen = id;
    QString chosenText;
    if (!InputNomBG(caption, prompt, ItemsOf(items), chosen, chosenText)) return false;
    id = chosen;
    text = chosenText;
    return true;
}

int tHQExpBase::ActionDLG(QWidget* panel, const QString& caption, int, const std::function<bool()>& check,
                          const std::function<bool()>& save)
{
    THostActionDialog dlg(panel, caption, check, save);
    const int r = ShowModal(&dlg);
    // The panel belongs to the caller. It is taken out before dlg goes out of scope, because a Qt
    // widget deletes its children along with itself.
    dlg.GiveBackPanel();
    return r == mrOk ? 1 : 0;
}

void tHQExpBase::ShowStateLog(int docId, int, int stateType, const TIdTextList& items)
{
    std::vector<std::pair<int, QString>> states;
    for (const auto& i : items) states.emplace_back(i.Id, i.Text);
    // The states the state component writes on its own stand in no
    // algorithm's list, yet the log shows them by name too.
    states.emplace_back(tstatman::cManChngStateId, tstatman::ManChngStateText());
    states.emplace_back(tstatman::cAnulStateId, tstatman::AnulStateText());
    THostStateLogDialog dlg(db_, docId, stateType, states);
    ShowModal(&dlg);
}

void tHQExpBase::ShowDocumentInfo(int docId)
{
    THostDocumentCard dlg(db_, docId);
    ShowModal(&dlg);
}

// Not a dialog: the view only needs the store of originals, which is the database.
void tHQExpBase::InitOriginalView(TOriginalsView* view)
{
    if (view)
        view->SetDBManager(GetDBManager());
}

} // namespace tbx
