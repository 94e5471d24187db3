#pragma once
// What the tests of the tourist-object form share: the sample register with
// two kinds of holder relation and a second object type, the form made as its
// callers make it, and what a clerk does on it (type, choose, press Enter).

#include "vnobjects/object/frmuVNObject.h"
#include "vnobjects/tests/vno_fixture.h"
#include "vnobjects/VNOAddressEditor.h"

#include "host/comps/TComboBoxNew.h"
#include "host/plugrt/WctrExtender.h"
#include "host/comps/ShowLock.h"
#include "host/kit/TIntEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/VerticalGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace vnotest {

constexpr int kTypeHotel = 880001;
constexpr int kTypeGuestHouse = 880005;
constexpr int kCategory3 = 880002;
constexpr int kRelOwner = 880020;
constexpr int kRelTenant = 880021;
constexpr int kZoneCentre = 641;

class ObjectFormTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        InsertSampleRegister();
        Exec("insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text) values "
             "(880005, 17000001, 2, 'Къща за гости'), (880020, 17000002, 1, 'Собственик'), "
             "(880021, 17000002, 2, 'Наемател')");
    }
    void TearDown() override
    {
        forms_.clear();
        RegisterTest::TearDown();
    }

    // A form initialised for the user and put in a show mode.
    vnobjects::TfrmVNObject& NewForm(int mode)
    {
        forms_.push_back(std::make_unique<vnobjects::TfrmVNObject>());
        vnobjects::TfrmVNObject& f = *forms_.back();
        f.InitForm(hqe.get());
        f.SetShowMode(mode);
        return f;
    }
    // The form showing a stored object (its holder message answered when it has none).
    vnobjects::TfrmVNObject& ShownForm(int objId)
    {
        vnobjects::TfrmVNObject& f = NewForm(vnobjects::osmView);
        f.SetObjectID(objId);
        return f;
    }

    static void Leave(QWidget* w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
    static void Type(QLineEdit* e, const QString& text)
    {
        e->setText(text);
        emit e->textEdited(text);
        Leave(e);
    }
    static void Choose(tbx::TComboBoxNew* cb, int id)
    {
        const int i = cb->IndexOfId(id);
        ASSERT_GE(i, 0) << cb->objectName().toStdString() << " has no item " << id;
        cb->setCurrentIndex(i);
        emit cb->activated(i);
        Leave(cb);
    }
    static void PressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(w, &release);
    }
    // The holder panel as a clerk fills it.
    static void FillHolder(vnobjects::TfrmVNObject& f, const QString& name, const QString& eik, const QString& city,
                           const QString& address)
    {
        Type(f.edCorName, name);
        Type(f.edCorEIK, eik);
        Type(f.edCorCity, city);
        Type(f.edCorAddr, address);
    }
    // A new hotel with its name, its street address and a full holder.
    static void FillNewHotel(vnobjects::TfrmVNObject& f, const QString& name = QStringLiteral("Хотел Нова звезда"))
    {
        Type(f.edObjName, name);
        Choose(f.cmbObjType, kTypeHotel);
        Choose(f.cmbCategory, kCategory3);
        Type(f.edObjPhone, "02 400 500");
        Type(f.edGPSLat, "42.6977");
        f.chkCategorized->click();
        Leave(f.chkCategorized);
        FillHolder(f, "Звезда Турс ООД", "203040506", "София", "ул. Раковски 3");
        Type(f.edCorMOL, "Георги Георгиев");
        Choose(f.cmbCorZone, kZoneCentre);
        Choose(f.cmbRelation, kRelTenant);
        // the street first: choosing it fills the rows it knows and empties the others
        ChooseAddress(f, f.AddressEditor()->editorStreet, 651);
        ChooseSettlement(f);
        TypeAddress(f, f.AddressEditor()->editorNumber, "40");
    }

    // An item of a list row of the address editor chosen as a clerk does:
    // clicked into, picked from the drop-down, left with Tab.
    static void ChooseAddress(vnobjects::TfrmVNObject& f, tbx::TcxEditorRow* row, int id)
    {
        f.AddressEditor()->vgAddress->SetFocusedRow(row);
        auto* cb = qobject_cast<QComboBox*>(row->Editor());
        ASSERT_NE(cb, nullptr) << row->Caption().toStdString();
        const int i = row->Properties()->IndexOfId(id);
        ASSERT_GE(i, 0) << row->Caption().toStdString() << " has no item " << id;
        cb->setCurrentIndex(i);
        emit cb->activated(i);
        PressKey(row->Editor(), Qt::Key_Tab);
    }
    // Text typed into a text row of the address editor.
    static void TypeAddress(vnobjects::TfrmVNObject& f, tbx::TcxEditorRow* row, const QString& text)
    {
        f.AddressEditor()->vgAddress->SetFocusedRow(row);
        auto* le = qobject_cast<QLineEdit*>(row->Editor());
        ASSERT_NE(le, nullptr) << row->Caption().toStdString();
        le->setText(text);
        emit le->textEdited(text);
    }
    static int ValueOf(const tbx::TcxEditorRow* row) { return row->IsNull() ? 0 : int(row->Value().toLongLong()); }
    // The sample settlement (its municipality first: the list offers the chosen municipality's).
    static void ChooseSettlement(vnobjects::TfrmVNObject& f)
    {
        ChooseAddress(f, f.AddressEditor()->editorMun, 601);
        ChooseAddress(f, f.AddressEditor()->editorCity, 611);
    }

    long long Objects() { return Count("vnobjects"); }
    // What a save may write, counted.
    struct Counts {
        long long objects, addresses, coresp, links;
        bool operator==(const Counts&) const = default;
    };
    Counts Now() { return {Objects(), Count("addresses"), Count("coresp"), Count("vnocorsrelation")}; }
    long long Links(int objId) { return Count("vnocorsrelation", QStringLiteral("vnocr_vnoid = %1").arg(objId)); }

    tbx::TScriptedDialogs dlg;

private:
    std::vector<std::unique_ptr<vnobjects::TfrmVNObject>> forms_;
};

} // namespace vnotest
