#pragma once
// The per-type settings dialog of penal decrees ("НП-Настройки"): for each
// decree type its registration parameters, receivable kind, template, appeal
// term and state algorithm; it also opens the state-algorithm editor and
// refills every decree's payments from the receivables.
//
// The records it edits are those of the decree form's settings manager, so the
// form sees every change at once; the store changes only when a button saves.
// The registration-parameter texts belong to the decree form, which stores
// them: the dialog edits the form's list and hands it back through SaveDii.

#include "host/context/HQExpBase.h"
#include "platform/ui/DialogService.h"
#include "zeda/pundec/PDAddInfo.h"

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tbx {
class TComboBoxDB;
class TComboBoxNew;
} // namespace tbx

namespace zeda {

// The decree types in the order their per-type settings are kept: the decree
// form's type combo and this dialog load them with this one query.
QString PDTypeListSql();

class TfrmPDTune : public QDialog {
    Q_OBJECT
public:
    // Stores the whole list of registration-parameter texts (one entry per
    // type, the type id with each).
    using TSaveDii = std::function<void(tbx::TIdTextList& list)>;
    // The registration-parameter text of a type; "" when it has none.
    using TGetDiiById = std::function<QString(int typeId)>;

    // What the decree form needs after the dialog closed.
    struct TResult {
        int ModalResult = tbx::mrCancel;
        QString UAllow;   // pl_UAllow of the penal-decree plug as read at init
    };
    // Shows the dialog modally over the decree form's settings manager, host
    // context and list of registration-parameter texts. When it closes with
    // records that differ from the store (an algorithm chosen and not saved),
    // the manager reads the store back, so the form never works with settings
    // nobody saved.
    static TResult Execute(tPDAIMan* man, tbx::tHQExpBase* hqe, tbx::TIdTextList* dii, TSaveDii saveDii,
                           TGetDiiById getDiiById);

    explicit TfrmPDTune(QWidget* parent = nullptr);
    ~TfrmPDTune() override;

    TSaveDii SaveDii;
    TGetDiiById GetdiiById;

    void Init(tPDAIMan* man, tbx::tHQExpBase* hqe, tbx::TIdTextList* dii);

    // ---- handlers
    void cbnPDTypeChange();
    void cbAlgsChange();
    void sbRegParamsClick();
    void sbTKSelectClick();
    void sbTemplSelectClick();
    void sbAppealTermClick();
    void btnSaveClick();
    void sbAlgEditClick();
    // Refills every decree's payments from the receivables (only those without
    // payments when cbWithoutInfo is ticked), after a question.
    void sbSynhTakeClick();
    void BitBtn1Click();
    static void TermFilter(QChar& key);

    // ---- what the dialog holds
    QString pl_UAllow;
    tbx::TDBBaseMan* DbMan() const { return db_; }
    // The records differ from what was last read from or written to the store.
    bool Unsaved() const;
    int TypeCount() const;

    // ---- components
    QLabel* lblPDType = nullptr;
    tbx::TComboBoxDB* cbnPDType = nullptr;
    QGroupBox* grbNPSets = nullptr;
    QLabel* lblAlgs = nullptr;
    tbx::TComboBoxNew* cbAlgs = nullptr;
    QLabel* lbTypeInfo = nullptr;
    QPushButton* sbRegParams = nullptr;
    QPushButton* sbTKSelect = nullptr;
    QPushButton* sbTemplSelect = nullptr;
    QPushButton* sbAppealTerm = nullptr;
    QPushButton* btnSave = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPushButton* sbAlgEdit = nullptr;
    QPushButton* sbSynhTake = nullptr;
    QCheckBox* cbWithoutInfo = nullptr;
    QPushButton* BitBtn1 = nullptr;

private:
    void buildUi();
    void connectHandlers();
    void loadAlgorithms();
    // The chosen type's position, or -1 after the hint on the type combo.
    int chosenType();
    bool isAdmin() const;
    // False, with the refusal shown, for anybody but an administrator.
    bool allowEdit();
    void showTypeInfo();
    void saveStore();
    void rememberStored();

    tbx::TDBBaseMan* db_ = nullptr;
    tbx::tHQExpBase* hqe_ = nullptr;
    tPDAIMan* man_ = nullptr;
    tbx::TIdTextList* dii_ = nullptr;
    std::vector<tPDAddInfo> stored_;   // the records as the store holds them
};

} // namespace zeda
