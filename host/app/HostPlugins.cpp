/*
 * Loads the shell's plug-in libraries, starts and stops them, and lends out the plugs they make.
 * The working order is LoadFolder, InitAll, ReadKinds, then Acquire and Release, with StopAll
 * last: ReadKinds keeps only the rows whose library is loaded, and a library makes no plugs before
 * its Init. A plug once made is recorded in kindOfPlug_ and from then on moves between its
 * borrower and idle_, so a later Acquire of the same kind takes it again instead of making
 * another.
 */
#include "host/app/HostPlugins.h"

#include "host/hqbase/DBBaseMan.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace tbxhost {

std::unique_ptr<TPluginLibrary> TPluginLibrary::Load(const QString& path, QString& error)
{
    std::unique_ptr<TPluginLibrary> lib(new TPluginLibrary);
    lib->path_ = path;
    // RTLD_NOW resolves the library's functions here, so a missing one fails with a dlerror text
    // instead of at its first call. RTLD_LOCAL keeps the entry points, which have the same names
    // in each library, out of the lookup of libraries loaded later.
    lib->handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib->handle_) {
        error = QString::fromLocal8Bit(dlerror());
        return nullptr;
    }
    lib->init_ = reinterpret_cast<TInitDLL>(dlsym(lib->handle_, "InitDLL"));
    lib->stop_ = reinterpret_cast<TStopDLL>(dlsym(lib->handle_, "StopDLL"));
    lib->create_ = reinterpret_cast<TCreatePlugin>(dlsym(lib->handle_, "CreatePlugin"));
    if (!lib->init_ || !lib->stop_ || !lib->create_) {
        error = QStringLiteral("библиотеката не предлага InitDLL, StopDLL и CreatePlugin");
        return nullptr;   // the handle stays open: see the class comment
    }
    return lib;
}

TPluginLibrary::~TPluginLibrary()
{
    Stop();
}

void TPluginLibrary::Init(tbx::tHQExpBase* HQE)
{
    if (initialised_) return;
    init_(HQE);
    // Set only after InitDLL returns: if it throws, the library stays uninitialised, Create yields
    // null and Stop does not call StopDLL.
    initialised_ = true;
}

void TPluginLibrary::Stop()
{
    if (!initialised_) return;
    // Cleared before the call, so the Stop in the destructor does nothing after StopAll has run.
    initialised_ = false;
    stop_();
}

tbx::tPlugBase* TPluginLibrary::Create(const QString& name, const QString& version)
{
    if (!initialised_) return nullptr;
    // Both UTF-8 buffers are temporaries that die at the end of this statement, so the library has
    // to copy any string it wants to keep.
    return create_(name.toUtf8().constData(), version.toUtf8().constData());
}

QString TPluginLibrary::FileName() const
{
    return QFileInfo(path_).fileName();
}

QString PluginFolder()
{
    const QString env = qEnvironmentVariable("TOBRIX_PLUGIN_DIR");
    if (!env.isEmpty()) return env;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../plugins"));
}

THostPlugins::THostPlugins() = default;

THostPlugins::~THostPlugins()
{
    StopAll();
}

void THostPlugins::LoadFolder(const QString& folder)
{
    QDir dir(folder);
    // Sorting by name fixes the order of libs_, and with it the order in which InitAll and StopAll
    // go through the libraries.
    const QStringList files = dir.entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name);
    if (!dir.exists()) loadErrors_ << QStringLiteral("Папката с плъгини липсва: %1").arg(folder);
    for (const QString& f : files) {
        QString error;
        auto lib = TPluginLibrary::Load(dir.absoluteFilePath(f), error);
        if (lib)
            libs_.push_back(std::move(lib));
        else
            loadErrors_ << f + QStringLiteral(" failed: ") + error;
    }
}

void THostPlugins::InitAll(tbx::tHQExpBase* HQE)
{
    for (auto& lib : libs_) lib->Init(HQE);
}

void THostPlugins::ReadKinds(tbx::TDBBaseMan& db)
{
    // FindKind and FindKindByPlugId return pointers into kinds_, so a pointer obtained earlier
    // must not be used after this.
    kinds_.clear();
    auto ds = db.GetDS(QString(),
                       QStringLiteral("select pk_library, pk_regname, pk_plugid, pk_caption, pk_register, pk_version "
                                      "from hq_plugkinds order by pk_order, pk_regname"));
    for (ds->First(); !ds->Eof(); ds->Next()) {
        TPlugKind k;
        k.Library = ds->FieldByName(QStringLiteral("pk_library")).AsString();
        // The file name is compared exactly, case included.
        if (!FindLibrary(k.Library)) continue;
        k.RegName = ds->FieldByName(QStringLiteral("pk_regname")).AsString();
        k.PlugId = int(ds->FieldByName(QStringLiteral("pk_plugid")).AsInteger());
        k.Caption = ds->FieldByName(QStringLiteral("pk_caption")).AsString();
        k.IsRegister = ds->FieldByName(QStringLiteral("pk_register")).AsString() == QLatin1String("T");
        k.Version = tbx::Trim(ds->FieldByName(QStringLiteral("pk_version")).AsString());
        kinds_.push_back(k);
    }
}

void THostPlugins::StopAll()
{
    // The plug pointers go before the libraries stop. Afterwards Release ignores such a plug and
    // KindOf gives an empty string for it.
    idle_.clear();
    kindOfPlug_.clear();
    for (auto& lib : libs_) lib->Stop();
}

std::vector<TPlugKind> THostPlugins::KindsOf(const QString& library) const
{
    std::vector<TPlugKind> out;
    for (const auto& k : kinds_)
        if (k.Library == library) out.push_back(k);
    return out;
}

const TPlugKind* THostPlugins::FindKind(const QString& regName) const
{
    for (const auto& k : kinds_)
        if (tbx::SameText(k.RegName, regName)) return &k;
    return nullptr;
}

const TPlugKind* THostPlugins::FindKindByPlugId(int plugId) const
{
    // When several kinds share a number, the first in pk_order wins.
    for (const auto& k : kinds_)
        if (!k.IsRegister && k.PlugId == plugId) return &k;
    return nullptr;
}

TPluginLibrary* THostPlugins::FindLibrary(const QString& fileName) const
{
    for (const auto& lib : libs_)
        if (lib->FileName() == fileName) return lib.get();
    return nullptr;
}

tbx::tPlugBase* THostPlugins::Acquire(const QString& regName)
{
    const TPlugKind* kind = FindKind(regName);
    if (!kind) return nullptr;
    // The key is the kind's own spelling, not the caller's: FindKind matches through SameText,
    // while the map compares exactly.
    auto it = idle_.find(kind->RegName);
    if (it != idle_.end()) {
        tbx::tPlugBase* plug = it->second;
        idle_.erase(it);
        return plug;
    }
    TPluginLibrary* lib = FindLibrary(kind->Library);
    if (!lib) return nullptr;
    tbx::tPlugBase* plug = lib->Create(kind->RegName, kind->Version);
    if (!plug) return nullptr;
    ++made_;
    kindOfPlug_[plug] = kind->RegName;
    return plug;
}

void THostPlugins::Release(tbx::tPlugBase* plug)
{
    auto it = kindOfPlug_.find(plug);
    if (it == kindOfPlug_.end()) return;
    // A plug released twice must not enter idle_ twice, or two calls of Acquire would hand the
    // same plug to two borrowers.
    for (auto i = idle_.begin(); i != idle_.end(); ++i)
        if (i->second == plug) return;
    idle_.emplace(it->second, plug);
}

QString THostPlugins::KindOf(tbx::tPlugBase* plug) const
{
    auto it = kindOfPlug_.find(plug);
    return it == kindOfPlug_.end() ? QString() : it->second;
}

} // namespace tbxhost
