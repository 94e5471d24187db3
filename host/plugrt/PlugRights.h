#pragma once
// Rights of the working user per plug, from the host's table plugrights.
// A row for the employee wins over a row for the user class, which wins over
// the plug's default row (employee 0, class 0). Without any row administrators
// and clerks (class 1, 2) may edit and register, viewers (class 3) only view.
// Administrators may always do everything.

#include "host/hqbase/DBBaseMan.h"

#include <QHash>

namespace tbx {

class tHQExpBase;

class TPlugRights {
public:
    TPlugRights(tHQExpBase* hqe, int userId);
    TPlugRights(TDBBaseMan* db, int userId);
    virtual ~TPlugRights();

    // Reads the user's class and rights; the queries below use what it read.
    virtual void Init();
    virtual bool UserCanEdit(int plugId);
    virtual bool UserCanRegister(int plugId);
    virtual bool UserCanView(int plugId);

    int UserId;
    int UserClass = 3;

private:
    struct TRight {
        bool Edit, Register, View;
    };
    TRight rightOf(int plugId);

    TDBBaseMan* db_;
    bool inited_ = false;
    QHash<int, TRight> rights_;
};

} // namespace tbx
