/*
 * Stores the reference rows in a test database, then builds an initialised editor whose panel is
 * docked in a group box of a shown window. Tests work through frm, and teardown takes the panel
 * back before the editor and the owner are destroyed.
 */
#pragma once
// An address editor embedded in a small owner form over the reference set.

#include "zeda/tests/address_fixture.h"
#include "zeda/tests/address_user.h"
#include "zeda/subforms/ufrmAddress.h"

#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <QApplication>
#include <QGroupBox>
#include <QVBoxLayout>
#include <memory>

namespace adrtest {

class AddressEditorTest : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        LoadReferenceFixture(Db());
        owner = std::make_unique<QWidget>();
        owner->setObjectName(QStringLiteral("frmOwner"));
        owner->resize(480, 560);
        auto* lay = new QVBoxLayout(owner.get());
        grpAddress = new QGroupBox(QStringLiteral("Адрес на нарушение"), owner.get());
        lay->addWidget(grpAddress);
        frm = std::make_unique<TfrmAddress>();
        // The reference rows are stored by now, so whatever the editor reads through this
        // connection finds them.
        frm->init(&Db());
        frm->DockAddressPanel(grpAddress);
        owner->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // A SetUp that failed early is still followed by TearDown, so frm may be empty.
        if (frm)
            frm->ReturnAddressPanel();
        frm.reset();
        owner.reset();
        DbTest::TearDown();
    }

    // The columns of one stored address, "" for NULL.
    QString Column(int adrId, const QString& column)
    {
        return Scalar(QStringLiteral("select %1 from addresses where adr_id = %2").arg(column).arg(adrId));
    }

    std::unique_ptr<QWidget> owner;
    // Deleted by owner as its Qt parent, so the pointer dangles after owner.reset().
    QGroupBox* grpAddress = nullptr;
    std::unique_ptr<TfrmAddress> frm;
};

} // namespace adrtest
