/*
 * Shows the settings dialog whose buttons open the list and parameter editors of TPlugNoms. The
 * caller has to run Init before the dialog is used, since fNoms is null until then; the object
 * stays the caller's and is never deleted here. Lists are asked for by index: 0 holds the
 * procurement types, 2 the buyer profile's document types. Each editing handler works inside run,
 * so a failing step ends in a message and the dialog stays open.
 */
#include "ombrels/procurement/uOmbrelTune.h"

#include "host/common/Blink.h"
#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/plugrt/PlugNoms.h"
#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>

using namespace tbx;

namespace ombrels {

TfrmOmbrelTune::TfrmOmbrelTune(QWidget* parent) : QDialog(parent)
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmOmbrelTune"));
    setWindowTitle(QStringLiteral("Настройки - Обществени поръчки"));
    Apply(this, Column({
        Group(TBX_NEW(grpType), QStringLiteral("Тип обществена поръчка"), Column({
            Row({Item(TBX_NEW(cbnType)).Stretch(1), Item(TBX_NEW(btnEditTypes))}),
            Row({Item(TBX_NEW(btnRegParams)), Stretch()}),
        })),
        Row({Item(TBX_NEW(btnBPTypes)), Stretch()}),
        Stretch(),
        Row({Stretch(), Item(TBX_NEW(btnClose))}),
    }));
    cbnType->setMinimumWidth(320);
    btnEditTypes->setText(QStringLiteral("..."));
    btnEditTypes->setToolTip(QStringLiteral("Редактиране на типове Обществени поръчки."));
    btnRegParams->setText(QStringLiteral("Параметри за регистрация"));
    btnBPTypes->setText(QStringLiteral("Типове документи за Профил на купувача"));
    btnClose->setText(QStringLiteral("Затвори"));
    connect(btnEditTypes, &QToolButton::clicked, this, &TfrmOmbrelTune::btnEditTypesClick);
    connect(btnRegParams, &QPushButton::clicked, this, &TfrmOmbrelTune::btnRegParamsClick);
    connect(btnBPTypes, &QPushButton::clicked, this, &TfrmOmbrelTune::btnBPTypesClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmOmbrelTune::~TfrmOmbrelTune() = default;

void TfrmOmbrelTune::Init(TPlugNoms* noms)
{
    fNoms = noms;
    loadTypes();
}

void TfrmOmbrelTune::loadTypes()
{
    // The choice is carried over the refill by id, not by position: with type 7 chosen, 7 is asked
    // for again wherever it now stands.
    const int keep = cbnType->Get_ID();
    cbnType->Init(fNoms->GetFCLFValues(0), 0, 1);
    cbnType->setidx(keep);
}

void TfrmOmbrelTune::run(const std::function<void()>& step)
{
    // Qt does not support exceptions leaving a slot, so they have to end here.
    try {
        step();
    } catch (const Exception& e) {
        ShowError(e.Message());
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TfrmOmbrelTune::btnEditTypesClick()
{
    run([&] {
        fNoms->EditFCLFValues(0, QStringLiteral("Редактиране на типове Обществени поръчки."));
        loadTypes();
    });
}

void TfrmOmbrelTune::btnRegParamsClick()
{
    run([&] {
        const int id = cbnType->Get_ID();
        // A negative id means no type is chosen; registration parameters are kept per type, so
        // there would be nothing to edit.
        if (id < 0) {
            BlinkControl(cbnType, QStringLiteral("Изберете тип на обществена поръчка!"), 255, 3);
            return;
        }
        fNoms->EditRegParams(id, cbnType->Text());
    });
}

void TfrmOmbrelTune::btnBPTypesClick()
{
    run([&] { fNoms->EditFCLFValues(2, QStringLiteral("Типове док. в Профил на купувача")); });
}

} // namespace ombrels
