#pragma once
// The plug-in libraries of the shell: found in one folder, loaded with
// dlopen, InitDLL once each, plugs made by registration name, StopDLL of
// every library before the shell ends.

#include "host/plugrt/PlugBase.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tbx { class tHQExpBase; class TDBBaseMan; }

namespace tbxhost {

using TInitDLL = void (*)(tbx::tHQExpBase*);
using TStopDLL = void (*)();
using TCreatePlugin = tbx::tPlugBase* (*)(const char*, const char*);

// One loaded library with its three entry points. It stays loaded for the
// life of the process: widgets and type information it made may outlive StopDLL
// by moments, and unloading saves nothing a user would notice.
class TPluginLibrary {
public:
    static std::unique_ptr<TPluginLibrary> Load(const QString& path, QString& error);
    ~TPluginLibrary();

    void Init(tbx::tHQExpBase* HQE);
    void Stop();
    tbx::tPlugBase* Create(const QString& name, const QString& version);

    QString FileName() const;   // "libzeda.so"
    const QString& Path() const { return path_; }
    bool Initialised() const { return initialised_; }

private:
    TPluginLibrary() = default;
    QString path_;
    void* handle_ = nullptr;
    TInitDLL init_ = nullptr;
    TStopDLL stop_ = nullptr;
    TCreatePlugin create_ = nullptr;
    bool initialised_ = false;
};

// A document kind or register the host knows: a row of hq_plugkinds.
struct TPlugKind {
    QString Library;      // file name of the plug-in library
    QString RegName;      // registration name passed to CreatePlugin
    int PlugId = 0;       // document kind (0 for a register without one)
    QString Caption;
    bool IsRegister = false;
    QString Version;      // data version recorded by the database ("" none)
};

// The plug-in folder: TOBRIX_PLUGIN_DIR, or ../plugins beside the program.
QString PluginFolder();

class THostPlugins {
public:
    THostPlugins();
    ~THostPlugins();   // StopDLL of every library still initialised

    // Loads every "*.so" of the folder; failures are kept in LoadErrors.
    void LoadFolder(const QString& folder);
    // InitDLL once per library.
    void InitAll(tbx::tHQExpBase* HQE);
    // Reads the kinds the database registers for the loaded libraries.
    void ReadKinds(tbx::TDBBaseMan& db);
    // StopDLL of every library: every plug and form they made is gone after it.
    void StopAll();

    const std::vector<std::unique_ptr<TPluginLibrary>>& Libraries() const { return libs_; }
    const QStringList& LoadErrors() const { return loadErrors_; }
    const std::vector<TPlugKind>& Kinds() const { return kinds_; }
    std::vector<TPlugKind> KindsOf(const QString& library) const;
    const TPlugKind* FindKind(const QString& regName) const;
    const TPlugKind* FindKindByPlugId(int plugId) const;
    TPluginLibrary* FindLibrary(const QString& fileName) const;

    // A plug of the kind, an idle one when there is one, else a new one made
    // with the recorded version. None when the library refuses; raises what
    // the plug-in raises.
    tbx::tPlugBase* Acquire(const QString& regName);
    // The plug is idle again; its sheets must be back in its form.
    void Release(tbx::tPlugBase* plug);
    // The kind a plug was made for ("" for a plug the shell did not make).
    QString KindOf(tbx::tPlugBase* plug) const;
    int PlugsMade() const { return made_; }

private:
    std::vector<std::unique_ptr<TPluginLibrary>> libs_;
    QStringList loadErrors_;
    std::vector<TPlugKind> kinds_;
    std::map<tbx::tPlugBase*, QString> kindOfPlug_;
    std::multimap<QString, tbx::tPlugBase*> idle_;
    int made_ = 0;
};

} // namespace tbxhost
