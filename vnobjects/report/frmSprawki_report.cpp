// Building the report, the ready-made reports, the settings, the export of the
// result and the object behind a row.
#include "vnobjects/report/frmSprawki.h"

#include "vnobjects/object/frmuVNObject.h"

#include "host/comps/Dialogs.h"
#include "host/comps/HostDialogs.h"
#include "host/context/HQExpBase.h"
#include "host/plugrt/HandlerEdge.h"
#include "host/plugrt/TOTune.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/data/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/GridExport.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

namespace vnobjects {

namespace {
const QString cErrReport = QStringLiteral("Грешка при изготвяне на справка :\r");
// Each of these two captions names a setting in the tuning dialog and again in the message about a
// damaged list, so the user can find the field to correct.
const QString cCategorizedCaption = QStringLiteral("ID на статути за категоризирани обекти");
const QString cUncategorizedCaption = QStringLiteral("ID на статути за НЕкатегоризирани обекти");

// A condition of the criteria as it goes between " and ".
QString bare(QString c)
{
    c = c.trimmed();
    // The space belongs to the prefix, so only a whole word is cut: "and vnobj_zone=3" becomes
    // "vnobj_zone=3". Left in, it would double the "and" when the parts are joined.
    if (c.startsWith(QLatin1String("and "), Qt::CaseInsensitive))
        c = c.mid(4).trimmed();
    return c;
}

// Goes by the field name alone: tts_is_working and tts_has_wc match, tts_wc_count does not.
bool isYesNoField(const QString& name)
{
    return name.contains(QLatin1String("_is_"), Qt::CaseInsensitive)
           || name.contains(QLatin1String("_has_"), Qt::CaseInsensitive);
}
} // namespace

// The three conditions put their values into the same params, which must then go to the database
// together with the returned text. With no criteria filled the result is empty, and the report
// covers every object.
QString TfrmObjReport::criteriaCondition(tbx::TParams& params)
{
    QStringList parts;
    const QString obj = bare(fCriteria->wcObj->GetSearchCond(params));
    const QString cor = bare(fCriteria->wcCor->GetSearchCond(params));
    QString adr;
    // The address condition comes back through the second argument.
    fCriteria->GetAddressCondition(params, adr);
    adr = bare(adr);
    for (const QString& c : {obj, cor, adr})
        if (!c.isEmpty())
            parts << c;
    return parts.join(QStringLiteral(" and "));
}

// A given condition replaces the criteria altogether: with "vnobj_currstatut is null" the criteria
// panels are not read.
void TfrmObjReport::MakeSprawka(const QString& condition, const tbx::TParams& params)
{
    // Both are set by Init, so a call made before it ends here with an exception.
    if (!fDBMan || !fCriteria)
        throw tbx::EProgramError(QStringLiteral("Справката не е подготвена за работа"));
    // The old rows go before the query runs. If it fails, the grid stays empty and does not show
    // earlier rows as the answer to the new question.
    grdResult->SetDataSet(static_cast<tbx::TDataSet*>(nullptr));
    // A copy is needed because the criteria add their values to it and the caller's params are
    // const.
    tbx::TParams prm = params;
    const QString where = condition.isEmpty() ? criteriaCondition(prm) : condition;
    // Read once, so the statement and shownRows agree on whether the protocol columns are there.
    const bool lastProtocol = chkLastProt->isChecked();
    tbx::TDataSetPtr ds;
    {
        // Unnamed: the grid holds the only copy of the rows.
        tbx::TLongStatement report(*fDBMan);
        // The inner block ends the long statement guard right after the query, before the grid is
        // filled.
        ds = fDBMan->GetDS(QString(), ObjReportSql(where, lastProtocol), &prm);
    }
    // The grid fits its columns to their content as it takes the rows.
    grdResult->SetDataSet(shownRows(std::move(ds), lastProtocol));
}

// Prepares a result for the grid. Without protocol columns the same data set is passed on; with
// them its rows are copied and the marks reworded.
tbx::TDataSetPtr TfrmObjReport::shownRows(tbx::TDataSetPtr result, bool lastProtocol)
{
    tbx::TDataSetPtr shown;
    if (!lastProtocol) {
        shown = std::move(result);
    } else {
        // The protocol's yes/no marks read as words: these rows go to an
        // editable table, and the statement's result is let go.
        auto rows = std::make_shared<tbx::TMemTable>();
        rows->LoadFromDataSet(*result);
        // Both copies exist only while the table is loading; releasing the first here keeps a
        // large report from being held twice.
        result.reset();
        std::vector<int> marks;
        for (int f = 0; f < rows->FieldCount(); ++f)
            if (isYesNoField(rows->FieldDef(f).Name) && tbx::IsTextType(rows->FieldDef(f).DataType))
                marks.push_back(f);
        // The fields to change are found once, before the walk, and with none of them the rows are
        // not visited at all.
        if (!marks.empty())
            for (rows->First(); !rows->Eof(); rows->Next()) {
                rows->Edit();
                for (int f : marks) {
                    tbx::TField& fld = rows->Fields(f);
                    // "T" becomes "Да" and "F" becomes "Не"; an empty or other value stays as
                    // stored.
                    const QString v = fld.AsString().trimmed();
                    if (v == QLatin1String("T"))
                        fld.SetAsString(QStringLiteral("Да"));
                    else if (v == QLatin1String("F"))
                        fld.SetAsString(QStringLiteral("Не"));
                }
                rows->Post();
            }
        rows->First();
        shown = rows;
    }
    // The clerk's choice of columns is applied first. The protocol columns are not in that list,
    // so they get their captions and are made visible after it.
    fColumns.SetGridColumVisibily(*shown);
    if (lastProtocol)
        for (const TReportColumn& c : LastProtocolColumns())
            if (tbx::TField* f = shown->FindField(QString::fromUtf8(c.Field))) {
                f->SetDisplayLabel(QString::fromUtf8(c.Caption));
                f->SetVisible(true);
            }
    return shown;
}

void TfrmObjReport::btnMakeReportClick()
{
    tbx::HandlerEdge(cErrReport, [&] { MakeSprawka(); });
}

// ------------------------------------------------------------ ready-made reports

void TfrmObjReport::readyMadeReport(const TStatusIdList& ids, const QString& notSetText, const QString& settingName)
{
    // Empty means neither good nor bad parts. A setting of just "x" is not empty and gets the
    // second message.
    if (ids.IsEmpty()) {
        tbx::ShowMessage(notSetText);
        return;
    }
    // A damaged list is refused as a whole: a report of some of the statuses
    // would pass for the whole report.
    if (!ids.Bad.isEmpty()) {
        tbx::ShowMessage(QStringLiteral("Настройката „%1“ съдържа стойности, които не са идентификатори: %2")
                             .arg(settingName, ids.Bad.join(QStringLiteral(", "))));
        return;
    }
    // At this point at least one id is left, so the brackets are not empty, which SQL would
    // reject. Ids 3 and 5 ask for the objects whose status is one of the two. Only parsed integers
    // enter the text, so no parameters are bound.
    MakeSprawka(QStringLiteral("vnobj_currstatut in (%1)").arg(tbx::IdsToCommaText(ids.Ids)));
}

void TfrmObjReport::btnCategorizedClick()
{
    tbx::HandlerEdge(cErrReport, [&] {
        readyMadeReport(fCategorized,
                        QStringLiteral("Не е направена настройка за идентификатори номенклатура статут за "
                                       "категоризирани обекти"),
                        cCategorizedCaption);
    });
}

void TfrmObjReport::btnUncategorizedClick()
{
    tbx::HandlerEdge(cErrReport, [&] {
        readyMadeReport(fUncategorized,
                        QStringLiteral("Не е направена настройка за идентификатори номенклатура статут за "
                                       "НЕкатегоризирани обекти"),
                        cUncategorizedCaption);
    });
}

void TfrmObjReport::btnSpecialClick()
{
    // popup returns at once; the choice arrives later through the triggered signal of miNoStatus.
    // The menu opens at the lower left corner of the button.
    pmSpecial->popup(btnSpecial->mapToGlobal(QPoint(0, btnSpecial->height())));
}

void TfrmObjReport::miNoStatusClick()
{
    // A separate report is needed because an "in" list does not match a null status.
    tbx::HandlerEdge(cErrReport, [&] { MakeSprawka(QStringLiteral("vnobj_currstatut is null")); });
}

void TfrmObjReport::btnTuneClick()
{
    tbx::HandlerEdge(QString(), [&] {
        // The button is hidden from other users in Init, but the handler is public, so it checks
        // the class itself.
        if (fHQE->GetUserClass() != 1)
            return;
        tbx::TfrmTOTune dlg;
        dlg.InitFrm(fHQE, kObjReportSettingsKey, cCategorizedCaption, cUncategorizedCaption);
        if (tbx::ShowModal(&dlg) == tbx::mrOk)
            readSettings();
    });
}

// ------------------------------------------------------------ export and view

void TfrmObjReport::exportTo(const QString& ext)
{
    // The host names a new file of its own in the temporary folder.
    const QString path = fHQE->GetUniqueFileName(fHQE->GetTempDir(), ext);
    const QString title = QStringLiteral("Справка туристически обекти");
    // Only ".xlsx" selects the Excel writer; any other extension is written as HTML.
    if (ext == QLatin1String(".xlsx"))
        tbx::ExportGridToExcel(*grdResult, path, title);
    else
        tbx::ExportGridToHTML(*grdResult, path, title);
    // The file is already written by now, so a failure to open it costs nothing but the message
    // with its path.
    if (!tbx::OpenWithAssociatedProgram(path))
        tbx::ShowMessage(QStringLiteral("Справката е записана в %1, но не може да бъде отворена.").arg(path));
}

void TfrmObjReport::btnSaveClick()
{
    tbx::HandlerEdge(QStringLiteral("Грешка при запис на справка :\r"), [&] {
        // The two boxes are independent: both checked give two files, none checked gives no file.
        if (chkExcel->isChecked())
            exportTo(QStringLiteral(".xlsx"));
        if (chkHTML->isChecked())
            exportTo(QStringLiteral(".html"));
    });
}

void TfrmObjReport::grdResultDblClick(int dataRow)
{
    tbx::HandlerEdge(QStringLiteral("Грешка при показване на данни за обект :\r"), [&] {
        tbx::TDataSet* ds = grdResult->DataSet();
        // Covers a grid without data and a row outside the current rows, before the value is read
        // by index.
        if (!ds || dataRow < 0 || dataRow >= ds->RecordCount())
            return;
        const int id = ds->ValueAt(dataRow, ds->FieldIndex(QStringLiteral("vnobj_id"))).toInt();
        // The viewer is created at the first use and kept for later rows. It is separate from
        // fCriteria, whose panels are docked in this window.
        if (!fViewer) {
            fViewer = std::make_unique<TfrmVNObject>();
            fViewer->InitForm(fHQE);
        }
        fViewer->ShowObject(id);
    });
}

} // namespace vnobjects
