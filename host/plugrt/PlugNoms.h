#pragma once
// The classifiers of one plug: list n of plug p is class p * 1000000 + n of
// the host's fclfvalues; the common classes (106 positions, 108 ordinances)
// serve every plug. Lists are always read ordered by value id, so positions
// in a list stay the same for every form that reads it.

#include "host/hqbase/DBBaseMan.h"

#include <QString>

namespace tbx {

class tHQExpBase;
class TComboBoxNew;

class TPlugNoms {
public:
    TPlugNoms(tHQExpBase* hqe, int plugId);
    TPlugNoms(TDBBaseMan* db, int plugId);
    virtual ~TPlugNoms();

    int ClassOf(int n) const { return PlugId * 1000000 + n; }

    // (fcval_id, fcval_text) of list n; master >= 0 keeps only the values
    // linked to that master value.
    virtual TDataSetPtr GetFCLFValues(int n, int master = -1);
    virtual TDataSetPtr GetCommonFCLFValues(int classId, int master = -1);
    // The host's classifier editor over list n (linked to a master value), then
    // the reloaded list.
    virtual TDataSetPtr EditFCLFValues(int n, const QString& caption);
    virtual TDataSetPtr EditLinkedFCLFValues(int n, int masterId, const QString& caption);
    // Editor of a document type's registration parameters; true when changed.
    virtual bool EditRegParams(int typeId, const QString& caption);
    // The registration parameters of a document type ("" = none).
    virtual QString GetdiiById(int valueId);
    virtual bool SetdiiById(int valueId, const QString& dii);
    // fcval_key of a value (0 when there is none).
    virtual int GetKeyByValID(int valueId);
    // The value of list n with that key (0 when there is none).
    virtual int GetValIdByKey(int n, int key);
    // The id of the value of list n with that text, compared without regard to
    // case and surrounding blanks; 0 when there is none.
    virtual int CheckValueExists(int n, const QString& text);
    // Adds a value to list n and gives its id; key 0 takes the next free key.
    virtual int InsertNewValue(int n, const QString& text, int key = 0, int master = 0);

    int PlugId;

protected:
    tHQExpBase* hqe_ = nullptr;
    TDBBaseMan* db_;
};

// The registration parameters of the type chosen in the list, edited by an
// administrator (user class 1) only; true when they were edited, and dii then
// holds them as they are stored now.
bool EditChosenRegParams(tHQExpBase* hqe, TPlugNoms& noms, TComboBoxNew* types, QString& dii);

} // namespace tbx
