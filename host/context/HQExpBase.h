#pragma once
// The host context: one object, handed to InitDLL and to the init of every
// plug form. It gives the working user, the database manager, the document
// object, files in the temporary folder and the host's services and dialogs.
// The operations are virtual so that a test or another shell may stand in.
//
// The bodies live in three files: HQExpBase.cpp (services without a dialog),
// HQExpBase_dialogs.cpp (the host's dialogs) and HQExpBase_takes.cpp (the
// receivables and cash-desk services).

#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/HQDocbase.h"

#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace tbx {

class TOriginalsView;

// An item of a list the host shows for a choice: departments, states, ...
struct TIdText {
    int Id = 0;
    QString Text;
};
using TIdTextList = std::vector<TIdText>;

// One payment the cash desk reports for a document.
struct TPaymentInfoRow {
    QString DocText;     // the payment document
    TDateTime Date;
    double Amount = 0;   // negative for a reversal
};
using TPaymentInfoRowArray = std::vector<TPaymentInfoRow>;

class tHQExpBase {
public:
    // The working user is an employee (resolutors_nom.res_id); its class is read
    // from the employee table. Raises EDatabaseError when there is no such employee.
    tHQExpBase(TDBBaseMan& db, int userId);
    tHQExpBase(const tHQExpBase&) = delete;
    tHQExpBase& operator=(const tHQExpBase&) = delete;
    virtual ~tHQExpBase();

    // The employee whose login equals the connected database role; 0 when none.
    static int FindUserByRole(TDBBaseMan& db);

    virtual int GetUserId();
    virtual int GetUserClass();          // 1 administrator, 2 clerk, 3 viewer
    virtual tHQDocbase* GetHQDoc();
    virtual TDBBaseMan* GetDBManager();
    virtual QColor GetBaseColor();
    virtual QString GetTempDir();        // with a trailing '/'
    // A new file "<folder>/tbx_<n><ext>", created empty and exclusively, so no
    // other user's file is ever overwritten.
    virtual QString GetUniqueFileName(const QString& folder, const QString& ext);

    // Correspondent chooser: kind 0 name, 1 EGN or company id, 2 identity card,
    // 3 id. Gives the chosen id; below 1 = none.
    virtual int GetCoresp(const QString& key, int kind);
    // A new correspondent from ten texts; gives its id.
    virtual int InsCor(const QString& name, const QString& city, const QString& address, const QString& phone,
                       const QString& postCode, const QString& egn, const QString& idCard,
                       const QString& comment, const QString& mobilePhone, const QString& email);
    // Employee picker: the chosen id, 0 or below = none.
    virtual int SelectUser();
    // Employee multi-choice; preselected is a comma list of ids ("0" or "" none).
    // Gives true when confirmed, with the chosen ids as a comma list.
    virtual bool GetUserList(const QString& preselected, const QString& caption, QString& list);
    // Department chooser over the departments chosen so far; gives true when
    // confirmed, with the chosen ids as a comma list ("" = none).
    virtual bool GetDestlist(const TIdTextList& chosen, const QString& caption, QString& list);
    // Editor of a registration-parameter text; text "" = unchanged or cancelled.
    virtual bool GetInputInfo(const QString& current, const QString& caption, QString& text);
    // Modal editor of one classifier class; the caller reloads its list.
    virtual void EditfixedFCLF(int classId, const QString& caption, int masterId);
    // An information task for an employee: (document id, 0, employee id, 30,
    // text, "", false, true). Gives the task id (above 0 = created).
    virtual int InsResol(int docId, int parentResId, int employeeId, int termDays, const QString& text,
                         const QString& note, bool needAnswer, bool isInfo);
    // One entry of the host's operation log.
    virtual void LogOperation(int docId, int controlId, const QString& text);
    // Registers a follow-up document of parentId through the host's registration
    // screen; true with its id and number when one was registered.
    virtual bool insertdoc(int parentId, int docKind, int flag, int& docId, QString& number);
    // The same with the caller's own writes of the new document (its id and
    // number given) in the registration's transaction: both stand or neither
    // does. The registration screen is closed before the transaction opens;
    // a failure is raised to the caller once everything is rolled back.
    bool insertdoc(int parentId, int docKind, int flag, int& docId, QString& number,
                   const std::function<void(int docId, const QString& number)>& withRegistration);
    virtual bool SelectTemplate(int& templateId);
    virtual bool ComposeTemplate(int docId, int flag, int templateId);
    // Text-editing dialog: 1 when confirmed, text holds the edited text.
    virtual int EditTextDlg(const QString& caption, const QString& label, QString& text);
    virtual bool getSLIdval(const TIdTextList& items, const QString& caption, const QString& prompt, int& id,
                            QString& text);
    // Shows panel in a modal dialog; on confirmation runs check, then save when
    // check gave true. 1 when confirmed and saved.
    virtual int ActionDLG(QWidget* panel, const QString& caption, int flag, const std::function<bool()>& check,
                          const std::function<bool()>& save);
    virtual void ShowStateLog(int docId, int flag, int stateType, const TIdTextList& items);
    // Closes the document: its close date becomes the current time.
    virtual void CloseDoc(int docId);
    virtual void ShowDocumentInfo(int docId);
    virtual void InitOriginalView(TOriginalsView* view);

    // Receivables (Ревента) and cash desk (Калвера).
    virtual bool GetTakeOk();
    virtual bool TKSelectTake(int& takeId, QString& takeName);
    virtual int TKInsert(int docId, int takeId, const QString& kindText, const QString& docNumber,
                         TDateTime regDate, const QString& about, double price, TDateTime dueDate, int flag1,
                         int flag2, const QString& comment, TDateTime actDate, const QString& actNumber,
                         int corId);
    virtual bool TKCheck(const QString& name, const QString& egn, QString& info);
    virtual bool TKChngPrice(int docId, double price);
    virtual bool TKChngDate(int docId, TDateTime date);
    virtual bool TKAnul(int docId, const QString& reason);
    virtual bool TKGetInfo(int docId, TPaymentInfoRowArray& rows);

protected:
    TDBBaseMan& db_;
    std::unique_ptr<tHQDocbase> doc_;
    int userId_ = 0;
    int userClass_ = 3;
};

} // namespace tbx
