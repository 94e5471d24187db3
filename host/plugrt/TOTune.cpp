/*
 * Builds a small dialog by hand and uses it to edit two values of one settings key. InitFrm must
 * come before the dialog is shown: it remembers the database and key and loads both fields.
 * btnSaveClick writes them back through a fresh tdbputget, and the dialog closes with mrOk only
 * when that succeeds.
 */
#include "host/plugrt/TOTune.h"

#include "host/comps/Dialogs.h"
#include "host/context/HQExpBase.h"
#include "host/plugrt/DBPutGet.h"
#include "platform/ui/DialogService.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tbx {

TfrmTOTune::TfrmTOTune(QWidget* parent) : QDialog(parent)
{
    buildUi();
}

TfrmTOTune::~TfrmTOTune() = default;

void TfrmTOTune::buildUi()
{
    setObjectName(QStringLiteral("frmTOTune"));
    setWindowTitle(QStringLiteral("Настройки"));
    auto* lay = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    lblValue1 = new QLabel(this);
    lblValue1->setObjectName(QStringLiteral("lblValue1"));
    edValue1 = new QLineEdit(this);
    edValue1->setObjectName(QStringLiteral("edValue1"));
    lblValue2 = new QLabel(this);
    lblValue2->setObjectName(QStringLiteral("lblValue2"));
    edValue2 = new QLineEdit(this);
    edValue2->setObjectName(QStringLiteral("edValue2"));
    grid->addWidget(lblValue1, 0, 0);
    grid->addWidget(edValue1, 1, 0);
    grid->addWidget(lblValue2, 2, 0);
    grid->addWidget(edValue2, 3, 0);
    lay->addLayout(grid);
    auto* bar = new QHBoxLayout();
    bar->addStretch();
    btnSave = new QPushButton(QStringLiteral("Запис"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("Отказ"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bar->addWidget(btnSave);
    bar->addWidget(btnCancel);
    lay->addLayout(bar);
    resize(460, 150);
    // A failed save leaves the dialog open with the typed text, so the user can try again or
    // cancel.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        if (btnSaveClick())
            SetModalResult(this, mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(this, mrCancel); });
}

void TfrmTOTune::InitFrm(tHQExpBase* hqe, int key, const QString& caption1, const QString& caption2)
{
    // A null hqe ends as a null database: the captions are set, the fields stay empty and a later
    // save reports the missing connection.
    InitFrm(hqe ? hqe->GetDBManager() : nullptr, key, caption1, caption2);
}

void TfrmTOTune::InitFrm(TDBBaseMan* db, int key, const QString& caption1, const QString& caption2)
{
    db_ = db;
    key_ = key;
    lblValue1->setText(caption1);
    lblValue2->setText(caption2);
    // Cleared before the check below, so values of an earlier key do not remain in a reused
    // dialog.
    edValue1->clear();
    edValue2->clear();
    if (!db_)
        return;
    tdbputget store(db_, key_);
    edValue1->setText(store.dbgetvalues(1));
    edValue2->setText(store.dbgetvalues(2));
}

bool TfrmTOTune::btnSaveClick()
{
    try {
        if (!db_)
            throw EProgramError(QStringLiteral("Няма връзка с базата данни"));
        tdbputget store(db_, key_);
        // Value 2 is written only when value 1 was accepted; both results must be true for the
        // dialog to close.
        return store.dbputvalues(1, edValue1->text()) && store.dbputvalues(2, edValue2->text());
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Грешка при запис на настройки :\r") + ExceptionText(e));
        return false;
    }
}

} // namespace tbx
