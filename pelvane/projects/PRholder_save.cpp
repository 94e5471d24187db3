// The projects form's save: the checks, the registration of a new project
// with its row and every bound field in one transaction, the save of a
// stored project in edit, and the team with the information task each new
// member gets.
#include "pelvane/projects/PRholder.h"

#include "host/common/Blink.h"
#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/HQDocbase.h"
#include "host/plugrt/SaveRoad.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/ui/DateEdit.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace tbx;

namespace pelvane {

namespace {

const QString kSaveFailure = QStringLiteral("Грешка при запис на проект :\r");
const QString kTeamFailure = QStringLiteral("Грешка при запис на екипа на проекта :\r");

// The host document's subject holds this many characters; the description
// is kept whole by its own statement.
constexpr int kAboutLength = 2040;

} // namespace

bool TfrmPRHolder::checkSave()
{
    if (cbnPrjType->Get_ID() < 0) {
        BlinkControl(cbnPrjType, QStringLiteral("Изберете тип проект"), 255, 3);
        return false;
    }
    if (sbHandNumber->isChecked() && edPrjNumber->text().trimmed().isEmpty()) {
        BlinkControl(edPrjNumber, QStringLiteral("Въведете номер на проект"), 255, 3);
        return false;
    }
    if (edPrjName->text().trimmed().length() <= 4) {
        BlinkControl(edPrjName, QStringLiteral("Въведете име на проект"), 255, 3);
        return false;
    }
    if (mmPrjAbout->toPlainText().trimmed().length() <= 4) {
        BlinkControl(mmPrjAbout, QStringLiteral("Въведете кратко описание на проект"), 255, 3);
        return false;
    }
    return true;
}

void TfrmPRHolder::btnSaveClick()
{
    guarded(kSaveFailure, [&] {
        if (fInEdit) {
            saveEdit();
            return;
        }
        if (DocId() > 0 || ShowMode() != smInput)
            return;
        if (!checkSave())
            return;
        registerNew();
    });
}

// ------------------------------------------------------------------ a new project

bool TfrmPRHolder::registerNew()
{
    if (fDii.isEmpty())
        return false;
    // The host document, the project row and every bound field stand
    // together or not at all: a failure leaves no document and no row, and
    // the form keeps what was typed.
    if (!RegisterNew(kSaveFailure, [this] { return registerDoc(); }, [this] { insertProjectRow(); }))
        return false;
    const int id = DocId();
    setShowMode(smShow);
    ShowPlug(id);
    btnSave->setEnabled(false);
    btnDocument->show();
    return true;
}

int TfrmPRHolder::registerDoc()
{
    tHQDocbase* doc = fHQE->GetHQDoc();
    doc->ClearParams();
    doc->setUserId(fHQE->GetUserId());
    doc->setPlugId(kPlugId);
    doc->setAbout(mmPrjAbout->toPlainText().left(kAboutLength));
    // Correspondent 1 stands for the project's correspondent, under its own name.
    auto cor = fDBMan->GetDS(QString(), QStringLiteral("select cor_name from coresp where cor_id=1"));
    if (cor->IsEmpty())
        throw EDocRefusal(QStringLiteral("Няма кореспондент с номер 1, с който се регистрират проектите. "
                                         "Проектът не е регистриран."));
    doc->SetAcor(1, cor->Fields(0).AsString());
    doc->SetFromDii(fDii);
    const int leader = cbnLeader->Get_ID();
    doc->setExecId(leader > 0 ? leader : fHQE->GetUserId());
    if (sbHandNumber->isChecked()) {
        doc->setIdTXT(edPrjNumber->text().trimmed());
        doc->setdtzav(dtpRegDate->Date());
        doc->setfUse4Imp(true);
    }
    doc->setdtEnd(dtpEnd->Date());
    const int id = doc->insertDoc(true);
    if (id <= 0)
        throw EDatabaseError(QStringLiteral("Проектът не е регистриран"));
    return id;
}

void TfrmPRHolder::insertProjectRow()
{
    const int id = DocId();
    TParams p;
    const QString name = TDBBaseMan::addprmvalPNM(p, QStringLiteral("plv_name"), ftString, edPrjName->text());
    fDBMan->ExecSql(FormatSql(QStringLiteral("insert into pelvane (plv_id, plv_type, plv_name, plv_inpuser, plv_inpdate) "
                                             "values (%d, %d, %s, %d, ")
                                  + fDBMan->SQLNowFunc + QStringLiteral(")"),
                              {id, cbnPrjType->Get_ID(), name, fHQE->GetUserId()}),
                    &p);
    QString text;
    if (!fWctr->update(id, text, false))
        throw EDatabaseError(text);
}

// ------------------------------------------------------------------ a stored project

bool TfrmPRHolder::saveEdit()
{
    const int id = DocId();
    const bool saved = SaveStored(kSaveFailure, [&] {
        QString text;
        if (!fWctr->update(id, text, true))
            throw EDatabaseError(text);
    });
    // A failed write keeps the form in edit with what was typed.
    if (!saved)
        return false;
    btnEdit->setChecked(false);
    SetInEdit(false);
    return true;
}

// ------------------------------------------------------------------ the team

void TfrmPRHolder::btnTeamClick()
{
    guarded(kTeamFailure, [&] {
        if (!fInEdit || DocId() <= 0)
            return;
        QString list;
        if (!fHQE->GetUserList(IdsToCommaText(fTeam), QStringLiteral("Изберете служители които ще участват в проекта"), list))
            return;
        // Only what reads as an integer id goes on.
        std::vector<int> chosen;
        for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int id = part.trimmed().toInt(&ok);
            if (ok && id > 0)
                chosen.push_back(id);
        }
        addTeamMembers(chosen);
    });
}

// The new members, their tasks and the stored team go together; the list
// and the green hint follow once they are committed.
bool TfrmPRHolder::addTeamMembers(const std::vector<int>& chosen)
{
    const int docId = DocId();
    std::vector<int> team = fTeam;
    QStringList names, informed;
    const QString task = QStringLiteral("Включени сте в екип разработващ проект : ") + edPrjName->text();
    const bool saved = SaveInOneTransaction(*fDBMan, kTeamFailure, [&] {
        for (const int id : chosen) {
            if (std::find(team.begin(), team.end(), id) != team.end())
                continue;
            auto ds = fDBMan->GetDS(QString(), FormatSql(QStringLiteral("select res_txt from resolutors_nom where res_id=%d"), {id}));
            if (ds->IsEmpty())
                continue;
            const QString name = ds->Fields(0).AsString();
            team.push_back(id);
            names << name;
            if (fHQE->InsResol(docId, 0, id, 30, task, QString(), false, true) > 0)
                informed << name;
        }
        if (names.isEmpty())
            return false;
        TParams p;
        const QString empl = TDBBaseMan::addprmvalPNM(p, QStringLiteral("plv_empl"), ftString,
                                                      QStringLiteral(" ") + IdsToCommaText(team));
        fDBMan->ExecSql(FormatSql(QStringLiteral("update pelvane set plv_empl=%s where plv_id=%d"), {empl, docId}), &p);
        return true;
    });
    if (!saved)
        return false;
    fTeam = team;
    lbTeam->addItems(names);
    if (!informed.isEmpty())
        BlinkControl(lbTeam, QStringLiteral("Генерирани са информационни задачи към :") + informed.join(QLatin1Char(';')),
                     clBlinkLime, 3);
    return true;
}

} // namespace pelvane
