// The fine ticket's part of the host's document search: the search box, its
// criteria and the narrowing of the search-hit table.
#include "zeda/fish/uFishDoc.h"

#include "host/comps/TComboBoxNew.h"
#include "host/comps/TNewB.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/PlugNoms.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Layout.h"
#include "platform/ui/VerticalGrid.h"
#include "host/comps/Dialogs.h"
#include "zeda/common/CDAddInfo.h"
#include "zeda/common/FormWidgets.h"
#include "zeda/subforms/frmDocArticles.h"
#include "zeda/subforms/ufrmAddress.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace tbx;

namespace zeda {

// Each entry reads caption=SQL expression, and a trailing @key names the join from SetTblList that
// the expression needs. Entries without a key read columns of fishdoc, which GetAddCond joins in
// any case. The order matters: getAddFields pairs the tick at position i of clbFields with entry
// i, so the list box has to show the fields in this same sequence.
QStringList TfrmFishDoc::SearchFieldEntries() const
{
    QStringList entries{
        QStringLiteral("Глоба=fd_globa#Sum"),
        QStringLiteral("Проверено лице=fd_checkobj"),
        QStringLiteral("Изготвен от=cr.res_txt as creator@Creator"),
        QStringLiteral("Област=dst_txt as district@District"),
        QStringLiteral("Община=mun_txt as municipality@Municipality"),
        QStringLiteral("Населено място=city_txt as city@City"),
        QStringLiteral("Улица/Булевард=strt_txt as steet@Street"),
        QStringLiteral("Район/Сектор=fdRajon.SD_Text as fdRajon@fdRajon"),
    };
    // The vehicle fields go at the end, so positions 0 to 7 mean the same fields for all document
    // kinds.
    if (fPlugID == 26)
        entries << QStringLiteral("Вид МПС=fd_mps_kind") << QStringLiteral("Рег. номер на МПС=fd_mps_regnum");
    return entries;
}

// Registers the joins by key, in order of dependence: fdRajon, cr and addr refer to columns of
// fishdoc, and the four place tables refer to addr. The first join uses alias d, so the query that
// receives this text must name its documents table d.
void TfrmFishDoc::SetTblList()
{
    // The joins are registered once per form. A second call would otherwise add the same keys
    // again.
    if (fJoins.Count() > 0)
        return;
    fJoins.addtr(QStringLiteral("fd"), QStringLiteral("left join fishdoc fd on fd.fd_id=d.Doc_Id"));
    fJoins.addtr(QStringLiteral("fdRajon"), QStringLiteral("left join SUBDEV fdRajon on fd.fd_subdevid = fdRajon.SD_ID"));
    fJoins.addtr(QStringLiteral("Creator"), QStringLiteral("left join resolutors_nom cr on cr.res_id = fd_creator"));
    fJoins.addtr(QStringLiteral("Address"), QStringLiteral("left join addresses addr on addr.adr_id = fd_violplaceid"));
    fJoins.addtr(QStringLiteral("District"), QStringLiteral("left join district on dst_id = addr.adr_distr"));
    fJoins.addtr(QStringLiteral("Municipality"), QStringLiteral("left join municipality on mun_id = addr.adr_mun"));
    fJoins.addtr(QStringLiteral("City"), QStringLiteral("left join city on city_id = addr.adr_city"));
    fJoins.addtr(QStringLiteral("Street"), QStringLiteral("left join streets on strt_id = addr.adr_street"));
}

void TfrmFishDoc::buildSearchUi()
{
    using namespace tbx::ui;
    auto label = [](const QString& t) { return FormCaption(t); };
    Named(srccbCreatedDate, "srccbCreatedDate");
    srccbCreatedDate->setText(QStringLiteral("Съставен м/у"));
    Named(srccbWrong, "srccbWrong");
    srccbWrong->setText(QStringLiteral("Сгрешен/Непълен фиш"));
    Named(srccbAnul, "srccbAnul");
    srccbAnul->setText(QStringLiteral("Анулиран фиш"));
    Named(cbsrcLate, "cbsrcLate");
    cbsrcLate->setText(QStringLiteral("Фишове, регистрирани със закъснение"));
    NEW_TOOL(BitBtn1, QStringLiteral("..."), QStringLiteral("Избор на служител"));
    NEW_TOOL(ClearCond_SB, QStringLiteral("Изчистване"));
    NEW_TOOL(sbLoadNaredbi, QStringLiteral("Зареди дървото с наредби"));
    TBX_NEW(srcbtn3stNum);
    TBX_NEW(srcbtn3stObjName);
    TBX_NEW(srcbtn3StateEIK);
    TBX_NEW(srcFDDateMin);
    TBX_NEW(srcFDDateMax);
    // Both dates start disabled because the period counts only when srccbCreatedDate is ticked,
    // and that box starts unticked.
    srcFDDateMin->setEnabled(false);
    srcFDDateMax->setEnabled(false);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    // r is the current grid row. It advances with the last widget of a row, so the position and
    // district boxes share one row: three calls use r unchanged and the fourth uses r++.
    int r = 0;
    g->addWidget(label(QStringLiteral("Вид")), r, 0);
    g->addWidget(TBX_NEW(cbnSrcFDType), r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Изготвен от")), r, 0);
    g->addLayout(Build(Row({Item(TBX_NEW(cbnsrcMadeBy)).Stretch(1), Item(BitBtn1)})), r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Длъжност")), r, 0);
    g->addWidget(TBX_NEW(cbnSrcPost), r, 1);
    g->addWidget(label(QStringLiteral("Район")), r, 2);
    g->addWidget(TBX_NEW(cbnSrcSubd), r++, 3);
    g->addWidget(label(QStringLiteral("№")), r, 0);
    g->addLayout(Build(Row({Item(NEW_EDIT(srcNum, 50)).Stretch(1), Item(srcbtn3stNum)})), r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Проверено лице")), r, 0);
    g->addLayout(Build(Row({Item(NEW_EDIT(srcObjName, 99)).Stretch(3), Item(srcbtn3stObjName), Item(label(QStringLiteral("ЕГН"))),
                            Item(NEW_EDIT(srcObjEGN, 20)).Stretch(1), Item(srcbtn3StateEIK)})),
                 r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Нарушена наредба")), r, 0);
    g->addWidget(TBX_NEW(srccbNaredba), r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Наредба за основание")), r, 0);
    g->addWidget(TBX_NEW(srccbnNaredbaReason), r++, 1, 1, 3);
    g->addWidget(srccbCreatedDate, r, 0);
    g->addLayout(Build(Row({Item(srcFDDateMin), Item(label(QStringLiteral("и"))), Item(srcFDDateMax), Stretch()})), r++, 1, 1, 3);
    Named(gbSrcMPS, "gbSrcMPS");
    Apply(gbSrcMPS, Grid(2, {Field(QStringLiteral("Вид МПС"), NEW_EDIT(srcMpsKind, 100)),
                             Field(QStringLiteral("Марка МПС"), NEW_EDIT(srcMpsMarka, 100)),
                             Field(QStringLiteral("Модел МПС"), NEW_EDIT(srcMpsModel, 100)),
                             Field(QStringLiteral("Рег. номер на МПС"), NEW_EDIT(srcMpsRegNum, 20))}));
    gbSrcMPS->setTitle(QStringLiteral("Данни за МПС"));
    g->addWidget(gbSrcMPS, r++, 0, 1, 4);
    g->addLayout(Build(Row({Item(srccbWrong), Item(srccbAnul), Stretch()})), r++, 0, 1, 4);
    g->addWidget(cbsrcLate, r++, 0, 1, 4);
    g->addLayout(Build(Row({Item(ClearCond_SB), Item(sbLoadNaredbi), Stretch()})), r++, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    Named(gbSrcReg, "gbSrcReg");
    gbSrcReg->setTitle(QStringLiteral("Регистрационни данни"));
    gbSrcReg->setLayout(g);
    // These four lists allow several ticks. GetAddCond reads their ticked ids and not the current
    // item, which is why ClearConditions resets both.
    for (TComboBoxNew* c : {cbnSrcFDType, cbnsrcMadeBy, cbnSrcPost, cbnSrcSubd})
        c->SetCheckBoxes(true);
    for (TNewB* b : {srcbtn3stNum, srcbtn3stObjName, srcbtn3StateEIK})
        b->setToolTip(QStringLiteral("Започващ"));

    Named(bgbSrcAddr, "bgbSrcAddr");
    bgbSrcAddr->setTitle(QStringLiteral("Място на нарушението"));
    // The box gets an empty layout here. PrepareSearchPan docks the address panel into it later.
    new QVBoxLayout(bgbSrcAddr);
    Named(srcpnlArticles, "srcpnlArticles");
    new QVBoxLayout(srcpnlArticles);
    srcpnlArticles->layout()->setContentsMargins(0, 0, 0, 0);
    // The provisions panel stays hidden until sbLoadNaredbiClick shows it and builds the tree.
    srcpnlArticles->hide();

    TBX_NEW(srcbtn);
    Named(gbSrcMore, "gbSrcMore");
    Apply(gbSrcMore, Column({Row({Item(label(QStringLiteral("Описание на нарушението"))), Item(NEW_EDIT(edSrcViol, 99)).Stretch(1),
                                 Item(srcbtn)}),
                             Row({Item(label(QStringLiteral("Глоба"))), Item(NEW_EDIT(edSrcGloba, 10)),
                                  Item(label(QStringLiteral("лв."))), Stretch()})}));
    gbSrcMore->setTitle(QStringLiteral("Допълнителни критерии"));
    // The validator limits typing to whole leva from 0 to 999999999. An empty box is still
    // possible and means no criterion on the fine.
    edSrcGloba->setValidator(new QIntValidator(0, 999999999, edSrcGloba));
    edSrcGloba->setMaximumWidth(110);

    Named(clbFields, "clbFields");
    clbFields->SetColumns(3);
    // The height fits four rows plus the frame and 16 spare pixels. With a row hint of 20 and a
    // frame of 1 this gives 20 * 4 + 2 + 16 = 98.
    clbFields->setFixedHeight(clbFields->sizeHintForRow(0) * 4 + 2 * clbFields->frameWidth() + 16);
    Named(bgbFields, "bgbFields");
    LayoutExtraFields(bgbFields, clbFields, sbSelectAll, sbDeselectAll, sbReverseSelect);
    bgbFields->setTitle(QStringLiteral("Включване на допълнителни полета за Глоби с фиш"));

    Named(gbSearch, "gbSearch");
    Apply(gbSearch, Column({Item(gbSrcReg), Item(bgbSrcAddr), Item(srcpnlArticles), Item(gbSrcMore), Item(bgbFields)}));
    gbSearch->setTitle(QStringLiteral("Търсене - Глоби с фиш"));
    Apply(tsSrcFDoc, Column({Item(gbSearch), Stretch()}));
}

// ------------------------------------------------------------------ preparing

void TfrmFishDoc::PrepareSearchPan()
{
    // The address form is built on the first call and kept for later ones, which then only resize
    // the box and clear the criteria. It is initialised and put in search mode before its panel is
    // docked.
    if (!fSrcAddress) {
        fSrcAddress = std::make_unique<TfrmAddress>();
        fSrcAddress->init(fDBMan);
        fSrcAddress->SetShowMode(asmSearch);
        fSrcAddress->DockAddressPanel(bgbSrcAddr);
        fSrcAddress->vgAddress->setMinimumHeight(230);
    }
    // 400 high to start with; its criteria keep the height they need
    gbSearch->resize(gbSearch->width(), std::max(400, gbSearch->minimumSizeHint().height()));
    // Clearing comes last so that the address form, which exists by now, is cleared together with
    // the other criteria.
    ClearConditions();
}

void TfrmFishDoc::ClearConditions()
{
    cbnSrcFDType->SetAllChecked(false);
    // a single kind is shown chosen; only ticked kinds narrow the search
    cbnSrcFDType->SetItemIndex(cbnSrcFDType->Count() == 1 ? 0 : -1);
    // A TDateTime value counts days, so subtracting 30 goes back thirty days. The two dates are
    // only a suggestion: they take effect once srccbCreatedDate is ticked.
    srcFDDateMin->SetDate(TDateTime(Now().Value - 30));
    srcFDDateMax->SetDate(Now());
    for (QLineEdit* e : {srcNum, srcObjName, srcObjEGN, edSrcViol, edSrcGloba})
        e->clear();
    for (TComboBoxNew* c : {cbnSrcPost, cbnsrcMadeBy, cbnSrcSubd}) {
        c->SetAllChecked(false);
        c->setidx(-1);
    }
    for (QCheckBox* b : {srccbCreatedDate, srccbWrong, srccbAnul, cbsrcLate})
        b->setChecked(false);
    srccbNaredba->setidx(-1);
    srccbnNaredbaReason->setidx(-1);
    // The vehicle boxes are touched only when fMPSData is set, the same condition under which
    // GetAddCond reads them.
    if (fMPSData)
        for (QLineEdit* e : {srcMpsKind, srcMpsMarka, srcMpsModel, srcMpsRegNum})
            e->clear();
    // The address form and the provisions tree are created on demand, so either pointer can still
    // be null here.
    if (fSrcAddress)
        fSrcAddress->ClearAddress();
    if (fSrcArticles)
        fSrcArticles->ClearData();
}

void TfrmFishDoc::BitBtn1Click()
{
    guarded(QString(), [&] {
        const int id = fHQE->SelectUser();
        // An id of zero or below counts as no choice and leaves the present ticks alone. A chosen
        // user replaces all authors ticked before.
        if (id <= 0)
            return;
        cbnsrcMadeBy->SetAllChecked(false);
        const int i = cbnsrcMadeBy->IndexOfId(id);
        if (i >= 0)
            cbnsrcMadeBy->SetCheckedItem(i, true);
    });
}

void TfrmFishDoc::cbnSrcFDTypeChange()
{
    guarded(QString(), [&] {
        // With no kind selected the ordinance lists keep their contents. Otherwise they are
        // refilled by the position of the kind in the list, not by its id.
        if (cbnSrcFDType->Get_ID() < 0)
            return;
        fillOrdinances(srccbNaredba, srccbnNaredbaReason, cbnSrcFDType->ItemIndex());
    });
}

void TfrmFishDoc::sbLoadNaredbiClick()
{
    guarded(QString(), [&] {
        srcpnlArticles->show();
        if (fSrcArticles)
            return;
        // The tree is set up through a local pointer and handed to fSrcArticles as the last step.
        // If a step raises, the member stays null, so the next click tries again and GetAddCond
        // never meets a half-prepared tree.
        auto made = std::make_unique<TfrmArticles>();
        made->Init(fHQE, daSearch);
        made->GetInfoPanel(srcpnlArticles);
        made->SetPlugId(fPlugID);
        made->InitSearchTree();
        fSrcArticles = std::move(made);
    });
}

// ------------------------------------------------------------------ criteria

// A typed text against the search form of a column: the text goes in as a
// parameter, its like wildcards as plain characters.
QString TfrmFishDoc::textCondition(const QString& column, const QString& param, const QString& text, int state, TParams& p)
{
    // The typed text is cleaned here and the column by udf_aclearstr in the SQL, so both sides are
    // compared in cleaned form. If cleaning leaves 12, the value becomes %12% for contains, 12 for
    // equals and 12% for any other state. Equality takes the text unescaped because wildcards mean
    // nothing to the = operator.
    const QString clean = AClearStr(text);
    QString op = QStringLiteral("ilike"), value;
    switch (state) {
    case mmContains: value = QStringLiteral("%") + EscapeLike(clean) + QStringLiteral("%"); break;
    case mmEquals: op = QStringLiteral("="); value = clean; break;
    default: value = EscapeLike(clean) + QStringLiteral("%"); break;
    }
    const QString ph = TDBBaseMan::addprmvalPNM(p, param, ftString, value);
    // The condition opens with "and", as the pieces in GetAddCond do, so it can be appended
    // directly to the text before it.
    return QStringLiteral("and(udf_aclearstr(%1) %2 %3)").arg(column, op, ph);
}

QString TfrmFishDoc::getAddFields(QString& fields)
{
    std::vector<bool> checked;
    for (int i = 0; i < clbFields->Count(); ++i)
        checked.push_back(clbFields->Checked(i));
    // The tbx:: prefix is needed: without it the name would resolve to this method and not to the
    // shared function. fJoins is passed along so that the joins of the ticked fields get selected
    // there.
    return tbx::getAddFields(checked, SearchFieldEntries(), fJoins, fields);
}

// Each step passes a select of document ids to NarrowSearchHits, so the steps combine as "and".
// The result is true on both return paths. Only step 3 catches its errors; an exception from
// another step goes to the caller.
bool TfrmFishDoc::GetAddCond(QString& addfields, QString& addfrom, QString& ttl)
{
    // Moving the focus takes it from the editor in use, so whatever that editor does on losing
    // focus happens before its value is read.
    cbnSrcFDType->setFocus(Qt::OtherFocusReason);
    // 1-2: the documents of this kind, always
    {
        TParams p;
        QString cond = FormatSql(QStringLiteral(" doc_plugid = %d "), {fPlugID});
        if (!Trim(srcNum->text()).isEmpty()) {
            const QString t = textCondition(QStringLiteral("doc_numsrc"), QStringLiteral("doc_numsrc"), srcNum->text(), srcbtn3stNum->State(), p);
            cond += t;
        }
        NarrowSearchHits(*fDBMan, QStringLiteral(" Select distinct doc_id from documents   where ") + cond, p);
    }
    // 3: the ticket's own criteria
    try {
        // Parameters are collected afresh for each statement, so those bound for the document
        // number do not travel with this select.
        TParams p;
        QString C;
        // The comparison is strict and on whole days: with fLateDay at 3, a gap of 3 days and 5
        // hours extracts as 3 and is not late, while 4 days is.
        if (cbsrcLate->isChecked())
            C += FormatSql(QStringLiteral("and (extract(days from (doc_dtzav - doc_dtcor)) > %d) "), {fLateDay});
        // Ids are integers, so they go into the text directly, for example 3,7. With nothing
        // ticked the result is empty and the caller leaves the condition out, since "in ()" is not
        // valid SQL.
        auto idsOf = [](TComboBoxNew* c) {
            QStringList parts;
            for (int id : c->CheckedIdList())
                parts << QString::number(id);
            return parts.join(QLatin1Char(','));
        };
        const QString kinds = idsOf(cbnSrcFDType);
        if (!kinds.isEmpty())
            C += QStringLiteral("and(fd_type in (%1))").arg(kinds);
        const QString subds = idsOf(cbnSrcSubd);
        if (!subds.isEmpty())
            C += QStringLiteral("and(fd_subdevid in (%1))").arg(subds);
        const QString authors = idsOf(cbnsrcMadeBy);
        if (!authors.isEmpty())
            C += QStringLiteral("and(fd_creator in (%1))").arg(authors);
        const QString posts = idsOf(cbnSrcPost);
        if (!posts.isEmpty())
            C += QStringLiteral("and(fd_creatorpos in (%1))").arg(posts);
        if (srccbCreatedDate->isChecked()) {
            // DateOf drops the time of day, which is the fraction of the value. Both dates picked
            // as 45000.6 therefore give a period from 45000.0 to one millisecond before 45001.0.
            const TDateTime from = DateOf(srcFDDateMin->Date());
            const TDateTime to = DateOf(srcFDDateMax->Date());
            const QString lo = TDBBaseMan::addprmvalPNM(p, QStringLiteral("fddtmin"), ftDateTime, from.Value);
            // the period ends with the last moment of its last day
            const QString hi = TDBBaseMan::addprmvalPNM(p, QStringLiteral("fddtmax"), ftDateTime, to.Value + 1.0 - 1.0 / 86400000.0);
            C += QStringLiteral("and(") + TDBBaseMan::SQLBetween(QStringLiteral("fd_date"), lo, hi) + QStringLiteral(")");
        }
        if (srccbNaredba->Get_ID() > 0)
            C += QStringLiteral("and(") + fDBMan->addprmval(p, QStringLiteral("fd_naredba"), ftInteger, srccbNaredba->Get_ID(), mmEquals)
                 + QStringLiteral(")");
        if (srccbnNaredbaReason->Get_ID() > 0)
            C += QStringLiteral("and(") + fDBMan->addprmval(p, QStringLiteral("fd_reason"), ftInteger, srccbnNaredbaReason->Get_ID(), mmEquals)
                 + QStringLiteral(")");
        if (srccbWrong->isChecked())
            C += QStringLiteral("and(fd_wrong > 0)");
        if (srccbAnul->isChecked())
            C += QStringLiteral("and(") + fDBMan->addprmval(p, QStringLiteral("fd_anul"), ftString, QStringLiteral("T"), mmEquals)
                 + QStringLiteral(")");
        if (!Trim(edSrcGloba->text()).isEmpty()) {
            const QString g = Trim(edSrcGloba->text());
            bool ok = false;
            const long long leva = g.toLongLong(&ok);
            // A failed conversion raises into the catch below, so the search reports the bad
            // amount and finds nothing. A valid amount is matched exactly: 50 finds fines of 50
            // and not of 50.50.
            if (!ok)
                throw EConvertError(QStringLiteral("Некоректна стойност за глоба (") + g + QStringLiteral(")!"));
            C += QStringLiteral("and(") + fDBMan->addprmval(p, QStringLiteral("fd_globa"), ftFloat, double(leva), mmEquals) + QStringLiteral(")");
        }
        // Each text criterion has its own parameter name, because all of them share p.
        if (!Trim(srcObjName->text()).isEmpty())
            C += textCondition(QStringLiteral("fd_checkobj"), QStringLiteral("clrobjname"), srcObjName->text(), srcbtn3stObjName->State(), p);
        if (!Trim(srcObjEGN->text()).isEmpty())
            C += textCondition(QStringLiteral("fd_checkobjegn"), QStringLiteral("objegn"), srcObjEGN->text(), srcbtn3StateEIK->State(), p);
        if (!Trim(edSrcViol->text()).isEmpty())
            C += textCondition(QStringLiteral("fd_violdesc"), QStringLiteral("fd_violdesc"), edSrcViol->text(), srcbtn->State(), p);
        if (fMPSData) {
            const std::pair<QLineEdit*, const char*> mps[] = {
                {srcMpsRegNum, "fd_mps_regnum"}, {srcMpsModel, "fd_mps_model"}, {srcMpsMarka, "fd_mps_marka"}, {srcMpsKind, "fd_mps_kind"}};
            for (const auto& [edit, column] : mps)
                if (!Trim(edit->text()).isEmpty())
                    C += QStringLiteral("and(") + fDBMan->addprmval(p, QString::fromLatin1(column), ftString, Trim(edit->text()), mmContains)
                         + QStringLiteral(")");
        }
        const QString addr = fSrcAddress ? fSrcAddress->GetSeachCondition(p) : QString();
        // The address condition is joined to "and" without a space or bracket, so its text has to
        // begin with one of them. Its parameters are already in p.
        if (!addr.isEmpty())
            C += QStringLiteral("and") + addr;
        // With no criterion set, this select is skipped: the hits stay as step 1 left them and ttl
        // is not changed.
        if (!C.isEmpty()) {
            // Every piece starts with "and", so the first three characters are cut once here:
            // "and(fd_type in (3,7))and(fd_wrong > 0)" becomes "(fd_type in (3,7))and(fd_wrong >
            // 0)". A new criterion must start with "and" too.
            C = C.mid(3);
            QString base = QStringLiteral(" Select distinct fd_id from fishdoc ");
            if (!addr.isEmpty())
                base += QStringLiteral("left join addresses on adr_id = fd_violplaceid ");
            // The two dates behind the lateness test are columns of documents, so that table is
            // joined only for this criterion. A ticket and its document share one id.
            if (cbsrcLate->isChecked())
                base += QStringLiteral("left join documents on doc_id = fd_id ");
            NarrowSearchHits(*fDBMan, base + QStringLiteral(" where ") + C, p);
            ttl = QStringLiteral("и допълнителни критерии по фиш");
        }
    } catch (const std::exception& e) {
        // a criterion that cannot be applied finds nothing rather than every ticket of the kind
        ShowMessage(QStringLiteral("Грешка при търсене по данни на Глоба с фиш \r\n") + ExceptionText(e));
        TParams none;
        NarrowSearchHits(*fDBMan, QStringLiteral(" select doc_id from documents where false"), none);
        // The outputs are reset to a minimal usable set, no extra columns and the fishdoc join
        // alone, so the caller can still run its query over the emptied hits.
        addfields.clear();
        fJoins.ClearSelection();
        fJoins.Select(QStringLiteral("fd"));
        addfrom = fJoins.gettbls();
        return true;
    }
    // 4: the provisions ticked in the tree
    if (fSrcArticles) {
        TParams p;
        const QString cond = fSrcArticles->GetSearchCondition(p);
        if (!cond.isEmpty())
            NarrowSearchHits(*fDBMan, QStringLiteral(" select distinct da_docid from docarticles   where ") + cond, p);
    }
    // 5: the extra result columns and their joins
    fJoins.ClearSelection();
    fJoins.Select(QStringLiteral("fd"));
    getAddFields(addfields);
    // The place tables join through addr, which no field entry names itself. If only the city
    // field is ticked, City is selected by getAddFields and Address is added here. The loop must
    // therefore follow that call and precede gettbls.
    for (const char* key : {"District", "Municipality", "City", "Street"})
        if (fJoins.getSelected(QString::fromLatin1(key)))
            fJoins.Select(QStringLiteral("Address"));
    addfrom = fJoins.gettbls();
    return true;
}

} // namespace zeda
