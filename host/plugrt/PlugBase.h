#pragma once
// The base of every plug a plug-in hands to the host. The host reads the
// published widgets after create and drives the plug through the virtual
// operations below; their order is the order the host's calls rely on.

#include <QString>

class QWidget;

namespace tbx {

class tHQExpBase;

class tPlugBase {
public:
    tPlugBase();
    tPlugBase(const tPlugBase&) = delete;
    tPlugBase& operator=(const tPlugBase&) = delete;
    virtual ~tPlugBase();

    // Makes the plug's form and publishes it; called once, right after the
    // object exists. An exception leaves the plug unusable: its owner drops it.
    virtual void create(tHQExpBase* HQE);
    // New document: parent is the parent document id (0 none); n is not used.
    virtual void SetFormBeforeShow(int parent, int n);
    // Stored document: docId is loaded before the host docks DisplayTS.
    virtual void SetDTSBeforeShow(int docId, int n);
    virtual void BackDTS();
    virtual void SetSPanBeforeShow();
    // Narrows the search-hit table; gives the extra result columns, the joins
    // they need and the readable criteria.
    virtual bool GetAddCond(QString& addfields, QString& addfrom, QString& ttl);
    virtual QString GetVer() = 0;
    virtual void clearcond();
    virtual void BackSPan();

    int id = 0;
    QString Name;
    QString Descr;
    QString Caption;
    bool CanUserInp = false;
    // Published widgets; they belong to the plug's form, never to the host.
    QWidget* InputForm = nullptr;
    QWidget* DisplayTS = nullptr;
    QWidget* SearchPan = nullptr;
};

} // namespace tbx
