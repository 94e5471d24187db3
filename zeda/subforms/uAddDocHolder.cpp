/*
 * Builds a vertical grid of follow-up papers, lends it to an owner's control and ties its rows to
 * the owner's table columns. Loading, saving, clearing and search conditions are passed to the
 * binder vgMan_, which works on the same grid. The code here looks after the grid's place and the
 * category captions. A collapsed category carries its number and date in the caption, an expanded
 * one only its plain title, so captions are worked out again after a load, a clear or a toggle.
 * Table and rows have to be bound before data is loaded or written.
 */
#include "zeda/subforms/uAddDocHolder.h"
#include "host/comps/ShowLock.h"

#include "host/grid/cxVGMan.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/Params.h"
#include "platform/ui/VerticalGrid.h"

#include <QLayout>
#include <QVBoxLayout>

using namespace tbx;

namespace zeda {

namespace {
// Serves both as separator and as the mark where a composed caption is cut back to its title, so a
// category title must not contain it.
const QString kSuffix = QStringLiteral(" : ");
}

// The order matters: buildUi creates the grid that the binder is constructed over, and SetInEdit
// uses both of them.
TfrmAddDocHolder::TfrmAddDocHolder(TDBBaseMan* dbMan) : QWidget(nullptr), dbMan_(dbMan)
{
    setObjectName(QStringLiteral("frmAddDocHolder"));
    buildUi();
    vgMan_ = std::make_unique<TcxVGMan>(cxVGAddDocs);
    SetInEdit(false);
}

// The grid comes home first, so that it is again a child of this form and is deleted with it. The
// QWidget base deletes children after this body, so the binder is gone before a returned grid is.
TfrmAddDocHolder::~TfrmAddDocHolder()
{
    backVG();
    vgMan_.reset();
}

void TfrmAddDocHolder::buildUi()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    cxVGAddDocs = new TcxVerticalGrid(this);
    cxVGAddDocs->setObjectName(QStringLiteral("cxVGAddDocs"));
    // The raw pointer keeps its value when the grid is deleted elsewhere; this guard turns null,
    // which is what backVG tests.
    vgGuard_ = cxVGAddDocs;
    cxVGAddDocs->SetRowHeaderWidth(150);
    top->addWidget(cxVGAddDocs);
    // Taken after addWidget, so that the remembered place is the one inside this form's layout.
    vgHome_ = tbx::PlaceOf(cxVGAddDocs);
    TcxVerticalGrid* g = cxVGAddDocs;

    // Within each category the number row is added first and the date row second, because
    // fillcaption reads them by position. Further rows may follow in any order. The row names are
    // the keys that initfield looks up.
    cxVGCRInvitation = g->AddCategory(QStringLiteral("cxVGCRInvitation"), QStringLiteral("Изпратена покана"));
    cxvgeInvNumber = g->AddEditorRow(QStringLiteral("cxvgeInvNumber"), QStringLiteral("Покана №"), ekText, cxVGCRInvitation);
    cxvgeInvDate = g->AddEditorRow(QStringLiteral("cxvgeInvDate"), QStringLiteral("Покана дата"), ekDate, cxVGCRInvitation);
    cxvgeInvSent = g->AddEditorRow(QStringLiteral("cxvgeInvSent"), QStringLiteral("Изпратена"), ekCheck, cxVGCRInvitation);

    cxVGCRServeDoc = g->AddCategory(QStringLiteral("cxVGCRServeDoc"), QStringLiteral("Писмо до Района за  връчване"));
    cxvgeServRajNum = g->AddEditorRow(QStringLiteral("cxvgeServRajNum"), QStringLiteral("№"), ekText, cxVGCRServeDoc);
    cxvgeServRajData = g->AddEditorRow(QStringLiteral("cxvgeServRajData"), QStringLiteral("Дата"), ekDate, cxVGCRServeDoc);
    cxvgeServRajon = g->AddEditorRow(QStringLiteral("cxvgeServRajon"), QStringLiteral("Район"), ekText, cxVGCRServeDoc);

    cxVGCRObjection = g->AddCategory(QStringLiteral("cxVGCRObjection"), QStringLiteral("Възражение"));
    cxvgeObjNum = g->AddEditorRow(QStringLiteral("cxvgeObjNum"), QStringLiteral("№"), ekText, cxVGCRObjection);
    cxvgeObjData = g->AddEditorRow(QStringLiteral("cxvgeObjData"), QStringLiteral("Дата"), ekDate, cxVGCRObjection);
    cxvgeObjCor = g->AddEditorRow(QStringLiteral("cxvgeObjCor"), QStringLiteral("Кореспондент"), ekText, cxVGCRObjection);

    cxVGCRExplanation = g->AddCategory(QStringLiteral("cxVGCRExplanation"), QStringLiteral("Обяснение"));
    cxvgeExplNum = g->AddEditorRow(QStringLiteral("cxvgeExplNum"), QStringLiteral("№"), ekText, cxVGCRExplanation);
    cxvgeExplData = g->AddEditorRow(QStringLiteral("cxvgeExplData"), QStringLiteral("Дата"), ekDate, cxVGCRExplanation);
    cxvgeExplCor = g->AddEditorRow(QStringLiteral("cxvgeExplCor"), QStringLiteral("Кореспондент"), ekText, cxVGCRExplanation);

    cxVGCRPDReq = g->AddCategory(QStringLiteral("cxVGCRPDReq"), QStringLiteral("Писмо за съставяне на НП"));
    cxVGePDReqNum = g->AddEditorRow(QStringLiteral("cxVGePDReqNum"), QStringLiteral("№"), ekText, cxVGCRPDReq);
    cxVGePDReqDate = g->AddEditorRow(QStringLiteral("cxVGePDReqDate"), QStringLiteral("Дата"), ekDate, cxVGCRPDReq);
    cxVGePDReqRajonId = g->AddEditorRow(QStringLiteral("cxVGePDReqRajonId"), QStringLiteral("Район"), ekList, cxVGCRPDReq);

    cxVGCRPunDec = g->AddCategory(QStringLiteral("cxVGCRPunDec"), QStringLiteral("Наказателно постановление"));
    cxvgePDNum = g->AddEditorRow(QStringLiteral("cxvgePDNum"), QStringLiteral("НП №"), ekText, cxVGCRPunDec);
    cxvgePDDate = g->AddEditorRow(QStringLiteral("cxvgePDDate"), QStringLiteral("НП дата"), ekDate, cxVGCRPunDec);
    cxvgePDRajonId = g->AddEditorRow(QStringLiteral("cxvgePDRajonId"), QStringLiteral("НП от Район"), ekList, cxVGCRPunDec);
    cxvgePDRajonId->SetHint(QStringLiteral("Район в който ще състави  НП"));

    for (TcxEditorRow* r : {cxvgeInvDate, cxvgeServRajData, cxvgeExplData, cxvgePDDate, cxvgeObjData, cxVGePDReqDate})
        r->DateFormat = QStringLiteral("dd.mm.yyyy");

    // The letter asking for a penal decree is there for the owners that show it.
    cxVGCRPDReq->SetVisible(false);
    cxVGCRPDReq->SetExpanded(false);

    connect(cxVGAddDocs, &TcxVerticalGrid::CategoryToggled, this,
            [this](TcxCategoryRow* cat) { cxVGAddDocsCategoryToggled(cat); });
}

void TfrmAddDocHolder::initdbpart(const QString& table, const QString& keyColumn)
{
    vgMan_->InitDBPart(dbMan_, table, keyColumn);
}

void TfrmAddDocHolder::initfield(const QString& rowName, const QString& column, TFieldType type)
{
    TcxEditorRow* row = cxVGAddDocs->RowByName(rowName);
    // A name that matches no row throws at binding time, so a misspelt name can't leave a column
    // silently unbound.
    if (!row)
        throw EProgramError(QStringLiteral("Няма ред '%1' в допълнителните документи").arg(rowName));
    vgMan_->SetEditorFieldName(row, column, type);
}

void TfrmAddDocHolder::getVG(QWidget* parent)
{
    if (!parent)
        return;
    tbx::PlaceOnto(cxVGAddDocs, parent);
}

// Can be called repeatedly: a grid already on this form is left alone. The guard has to be tested
// before parentWidget, since cxVGAddDocs dangles once the grid is deleted.
void TfrmAddDocHolder::backVG()
{
    // An owner that freed its page before handing the grid back took the grid with it.
    if (!vgGuard_ || cxVGAddDocs->parentWidget() == this)
        return;
    tbx::PutBack(cxVGAddDocs, vgHome_);
}

void TfrmAddDocHolder::loaddata(TDataSet& ds)
{
    vgMan_->LoadFromDataSet(ds);
    // Captions are built from the row values, so they are refreshed only after the binder has
    // filled the rows.
    fillcaptions();
}

void TfrmAddDocHolder::updatedata(int id)
{
    vgMan_->UpdateData(id);
}

void TfrmAddDocHolder::Clear()
{
    vgMan_->ClearData();
    fillcaptions();
}

void TfrmAddDocHolder::SetInEdit(bool b)
{
    inEdit_ = b;
    // Display mode: readable, with the one look of a locked field.
    SetShowLocked(cxVGAddDocs, !b);
    vgMan_->SetInEdit(b);
}

QString TfrmAddDocHolder::GetSearchConditions(TParams& params, int mode)
{
    return vgMan_->GetSearchConditions(params, mode);
}

// With caption "Обяснение", number "15" and date "01.02.2003" the result is "Обяснение : № 15 /
// 01.02.2003"; without a date it ends after 15. A blank number gives "Обяснение : Липсва
// информация", and the date is then dropped even when present. Trimming applies only to the blank
// test; the number is inserted as it stands.
QString TfrmAddDocHolder::CollapsedCaption(const QString& caption, const QString& number, const QString& date)
{
    QString plain = caption;
    // Cutting at the first separator lets an already composed caption be passed in again without a
    // second number being appended.
    const int at = plain.indexOf(kSuffix);
    if (at >= 0)
        plain.truncate(at);
    if (Trim(number).isEmpty())
        return plain + kSuffix + QStringLiteral("Липсва информация");
    QString s = plain + kSuffix + QStringLiteral("№ ") + number;
    if (!date.isEmpty())
        s += QStringLiteral(" / ") + date;
    return s;
}

void TfrmAddDocHolder::fillcaption(TcxCategoryRow* cat)
{
    QString caption = cat->Caption();
    const int at = caption.indexOf(kSuffix);
    if (at >= 0)
        caption.truncate(at);
    // The row count check also protects the reads of rows 0 and 1 below; a category with fewer
    // rows keeps its plain title even when collapsed.
    if (cat->Expanded() || cat->Rows().size() < 2) {
        cat->SetCaption(caption);
        return;
    }
    // The first row of every category is the number, the second its date.
    const TcxEditorRow* num = cat->Rows()[0];
    const TcxEditorRow* date = cat->Rows()[1];
    QString dateText;
    // Zero counts as no date, like null; dateText then stays empty and CollapsedCaption leaves out
    // the slash part.
    if (!date->IsNull() && date->Value().toDouble() != 0.0)
        dateText = FormatDateTime(QStringLiteral("dd.mm.yyyy"), TDateTime(date->Value().toDouble()));
    cat->SetCaption(CollapsedCaption(caption, num->IsNull() ? QString() : num->Value().toString(), dateText));
}

void TfrmAddDocHolder::fillcaptions()
{
    for (const auto& cat : cxVGAddDocs->Categories())
        fillcaption(cat.get());
}

void TfrmAddDocHolder::ColapseAll()
{
    for (const auto& cat : cxVGAddDocs->Categories())
        cat->SetExpanded(false);
}

// Only the toggled category is recomputed, since the captions of the others depend on their own
// state and rows.
void TfrmAddDocHolder::cxVGAddDocsCategoryToggled(TcxCategoryRow* cat)
{
    if (cat)
        fillcaption(cat);
}

} // namespace zeda
