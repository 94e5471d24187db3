#pragma once
// What the tests of the state algorithms share: the few rows an algorithm
// needs (its classifier value, states, groups with their header slots, state
// slots, service steps), the state-algorithm editor opened over them, and
// the steps an administrator takes on it.

#include "zeda/tests/test_dialog_watch.h"
#include "zeda/states/uPDecStates.h"

#include "host/comps/TComboBoxNew.h"
#include "host/hqbase/DBBaseMan.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "zeda/tests/test_ui_keys.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTreeWidget>
#include <memory>

namespace pdstest {

class StatesFixture : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        dialogs = std::make_unique<tbx::TScriptedDialogs>();
        // no box may open while a transaction of the test's connection is open
        txWatch = std::make_unique<tbxtest::TTransactionWatch>(std::vector<tbx::TDBBaseMan*>{&Db()});
    }
    void TearDown() override
    {
        form.reset();
        if (txWatch) {
            for (const QString& t : txWatch->OpenedInTransaction)
                ADD_FAILURE() << "a box opened inside a transaction: " << t.toStdString();
            txWatch.reset();
        }
        dialogs.reset();
        DbTest::TearDown();
    }

    void Exec(const QString& sql) { Db().ExecSql(sql); }
    int IntOf(const QString& sql) { return Scalar(sql).toInt(); }

    // An algorithm: a classifier value of the use's class.
    void NewAlgorithm(int use, int key, const QString& name)
    {
        tbx::TParams p;
        p.Add("t", tbx::ftString, name);
        Db().ExecSql(QString("insert into fclfvalues(fcval_cid, fcval_key, fcval_uid, fcval_text) values (%1, %2, 0, $1)")
                         .arg(use == 2 ? 102 : 3000002)
                         .arg(key),
                     &p);
    }
    int NewState(int use, const QString& name, int color, const QString& uri = QString())
    {
        tbx::TParams p;
        p.Add("t", tbx::ftString, name);
        p.Add("u", tbx::ftString, uri.isEmpty() ? QVariant() : QVariant(uri));
        return Db().GetDS("q", QString("insert into pndstates(pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use, pndst_uri) "
                                       "values ($1, %1, 0, 0, %2, $2) returning pndst_id").arg(color).arg(use),
                          &p)
            ->Fields(0)
            .AsInteger();
    }
    // A group n of an algorithm: its own row and its header slot n*100.
    int NewGroup(int use, int alg, int n, const QString& name)
    {
        tbx::TParams p;
        p.Add("t", tbx::ftString, name);
        const int id = Db().GetDS("q", QString("insert into pndstates(pndst_txt, pndst_grpfl, pndst_use) values ($1, 1, %1) "
                                               "returning pndst_id").arg(use),
                                  &p)
                           ->Fields(0)
                           .AsInteger();
        Exec(QString("insert into pndstgroups(pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, pndstgr_algid, pndstgr_use) "
                     "values (%1, %2, %3, %4, %5)").arg(id).arg(n).arg(n * 100).arg(alg).arg(use));
        return id;
    }
    // A state slot; action -1 leaves it empty.
    void NewSlot(int use, int alg, int n, int slotNum, int state, int next, int action = -1, int step = 0)
    {
        Exec(QString("insert into pndstgroups(pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, pndstgr_nextstgrp, pndstgr_algid, "
                     "pndstgr_use, pndstgr_actionid, pndstgr_spuid) values (%1, %2, %3, %4, %5, %6, %7, %8)")
                 .arg(state).arg(n).arg(slotNum).arg(next).arg(alg).arg(use)
                 .arg(action < 0 ? QString("null") : QString::number(action))
                 .arg(step > 0 ? QString::number(step) : QString("null")));
    }
    int NewServiceStep(int stepNum, int taskNum)
    {
        return IntOf(QString("insert into service_path(sp_step_num, sp_dest_num) values (%1, %2) returning sp_uid")
                         .arg(stepNum).arg(taskNum));
    }

    // Algorithm 1 of the penal decrees: "Образувано" starts and leads to
    // group 2, whose "Връчено" leads to group 3 and "Обжалвано" ends; group 3
    // holds "Платено", not chosen where it leads yet. Algorithm 2 and the
    // services' algorithm 1 hold the same slot numbers with other states.
    void SeedDecreeAlgorithm()
    {
        NewAlgorithm(1, 1, "Стандартен ред");
        NewAlgorithm(1, 2, "Съкратен ред");
        NewAlgorithm(2, 1, "Услуга по регистрация");
        sOpened = NewState(1, "Образувано", 2, "SP-0001");
        sServed = NewState(1, "Връчено", 3, "sp-0002");
        sAppealed = NewState(1, "Обжалвано", 1, "ръчен код");
        sPaid = NewState(1, "Платено", 8);
        sSpare = NewState(1, "Неизползвано", 9);
        sService = NewState(2, "Приета услуга", 0, "SP-0001");
        step = NewServiceStep(3, 12);
        g1 = NewGroup(1, 1, 1, "Начало");
        g2 = NewGroup(1, 1, 2, "Връчване");
        g3 = NewGroup(1, 1, 3, "Плащане");
        NewSlot(1, 1, 1, 101, sOpened, 2, -1, step);
        NewSlot(1, 1, 2, 201, sServed, 3, 7);
        NewSlot(1, 1, 2, 202, sAppealed, 999999, 2);
        NewSlot(1, 1, 3, 301, sPaid, -1, 8);
        NewGroup(1, 2, 1, "Друго начало");
        NewSlot(1, 2, 1, 101, sPaid, 999999, 0);
        NewGroup(2, 1, 1, "Приемане");
        NewSlot(2, 1, 1, 101, sService, 999999, 4);
    }

    zeda::TfrmPDecStates& OpenForm(int alg, int use = 1)
    {
        form = std::make_unique<zeda::TfrmPDecStates>();
        form->init(&Db(), alg, use);
        form->resize(1040, 640);
        form->show();
        QApplication::processEvents();
        return *form;
    }

    // ---- what the tree and the list show
    // Every node, indented by two spaces a level.
    QStringList TreeTexts() const
    {
        QStringList out;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* n, int level) {
            out << QString(level * 2, ' ') + n->text(0);
            for (int i = 0; i < n->childCount(); ++i)
                walk(n->child(i), level + 1);
        };
        for (int i = 0; i < form->tvStateGroups->topLevelItemCount(); ++i)
            walk(form->tvStateGroups->topLevelItem(i), 0);
        return out;
    }
    QStringList ListTexts() const
    {
        QStringList out;
        for (int i = 0; i < form->lstStates->count(); ++i)
            out << form->lstStates->item(i)->text();
        return out;
    }
    // The first node whose label begins with the text.
    QTreeWidgetItem* Node(const QString& labelStart) const
    {
        QTreeWidgetItemIterator it(form->tvStateGroups);
        for (; *it; ++it)
            if ((*it)->text(0).startsWith(labelStart))
                return *it;
        ADD_FAILURE() << "no node " << labelStart.toStdString();
        return nullptr;
    }
    // The rows of both tables, for a check that nothing changed.
    QString Dump()
    {
        QStringList rows;
        for (const char* sql : {"select pndst_id, pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use, pndst_uri from pndstates",
                                "select pndstgr_id, pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, pndstgr_nextstgrp, pndstgr_algid, "
                                "pndstgr_use, pndstgr_actionid, pndstgr_spuid from pndstgroups",
                                "select fcval_id, fcval_cid, fcval_key, fcval_text from fclfvalues"}) {
            auto ds = Db().GetDS(QString(), QString(sql) + " order by 1");
            for (ds->First(); !ds->Eof(); ds->Next()) {
                QStringList cells;
                for (int c = 0; c < ds->FieldCount(); ++c)
                    cells << (ds->Fields(c).IsNull() ? QString("∅") : ds->Fields(c).AsString());
                rows << cells.join('|');
            }
        }
        return rows.join('\n');
    }

    // ---- what an administrator does
    // Clicks the line of the state list that shows the name.
    void PickState(const QString& name)
    {
        QListWidget* l = form->lstStates;
        const auto found = l->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        l->scrollToItem(found.first());
        const QPoint at = l->visualItemRect(found.first()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, l->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(l->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, l->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(l->viewport(), &release);
    }
    static void Type(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->setText(text);
        emit e->textEdited(text);
    }
    static void Choose(QComboBox* cb, int index)
    {
        cb->setCurrentIndex(index);
        emit cb->activated(index);
    }
    // Selects the node as a right click does, then runs the menu item.
    void MenuOn(QTreeWidgetItem* node, QAction* item)
    {
        form->tvStateGroups->setCurrentItem(node);
        item->trigger();
    }

    std::unique_ptr<tbx::TScriptedDialogs> dialogs;
    std::unique_ptr<tbxtest::TTransactionWatch> txWatch;
    std::unique_ptr<zeda::TfrmPDecStates> form;
    int sOpened = 0, sServed = 0, sAppealed = 0, sPaid = 0, sSpare = 0, sService = 0;
    int g1 = 0, g2 = 0, g3 = 0, step = 0;
};

} // namespace pdstest
