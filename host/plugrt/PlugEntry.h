#pragma once
// The entry of a plug-in library with one plug class: what it keeps behind its
// three entry points (the host context InitDLL was given, the host's and never
// freed here, and the list that owns every plug CreatePlugin made until StopDLL
// frees them and with them their forms), the entry points themselves, and the
// plug shape of a register deliverable.
//
// A library declares its entry in its entry unit's header and defines it once:
//
//     TBX_PLUG_ENTRY_DECLARE(vnobjects)                               // VNOexp.h
//     TBX_PLUG_ENTRY_DEFINE(vnobjects, vnobjects::tHQPlug, "VNOBJECTS") // VNOexp.cpp

#include "host/plugrt/FormPlug.h"
#include "host/plugrt/PlugBase.h"

#include <QString>
#include <memory>
#include <vector>

namespace tbx {

class tHQExpBase;

class TPlugEntry {
public:
    TPlugEntry();
    ~TPlugEntry();
    TPlugEntry(const TPlugEntry&) = delete;
    TPlugEntry& operator=(const TPlugEntry&) = delete;

    // Keeps the context and makes the empty plug list; nothing else.
    void Init(tHQExpBase* HQE);
    // Frees every plug, the latest first, and the list.
    void Stop();
    bool Initialised() const { return plugs_ != nullptr; }
    tHQExpBase* HostContext() const { return hqe_; }
    int PlugCount() const { return plugs_ ? int(plugs_->size()) : 0; }

    // A new plug when Name, upper-cased, is regName and a version that is not
    // blank passes the plug's check (untrimmed). None for another name (no
    // message), a refused version, or before Init.
    template <class TPlug>
    tPlugBase* Create(const char* Name, const char* ver, const QString& regName)
    {
        if (!plugs_ || !IsRegName(Name, regName))
            return nullptr;
        return Keep(MakePlug<TPlug>(hqe_, QString::fromUtf8(ver ? ver : "")));
    }

private:
    static bool IsRegName(const char* Name, const QString& regName);
    tPlugBase* Keep(std::unique_ptr<tPlugBase> plug);

    tHQExpBase* hqe_ = nullptr;
    std::unique_ptr<std::vector<std::unique_ptr<tPlugBase>>> plugs_;
};

// The argument type of a form's setShowMode.
template <class TForm, class TMode>
TMode ModeArgOf(void (TForm::*)(TMode));

// The plug of a register deliverable: its one form keeps the holder-form
// contract (init, setShowMode with 0 input and 1 display, showplug or
// ShowPlug, prepareSearchpan, getAddCond, clearconditions). The plug sets the
// process formats, empties the three strings before the form's getAddCond,
// gives the sheet back into the form's page control and has no GetVer answer;
// the version box names the title when there is one.
template <class TForm>
TFormPlugShape<TForm> RegisterPlugShape(const QString& version, const QString& title)
{
    auto mode = [](TForm& f, int m) {
        // An integer in one form, an enumeration in the others.
        using TMode = decltype(ModeArgOf(&TForm::setShowMode));
        f.setShowMode(static_cast<TMode>(m));
    };
    return TFormPlugShape<TForm>{
        .Version = version,
        .Title = title,
        .SetsProcessFormats = true,
        .Init = [](TForm& f, tHQExpBase* h) { f.init(h); },
        .ShowNew = [mode](TForm& f, int) { mode(f, 0); },
        .ShowStored =
            [mode](TForm& f, int docId) {
                mode(f, 1);
                if constexpr (requires { f.showplug(docId); })
                    f.showplug(docId);
                else
                    f.ShowPlug(docId);
            },
        .PrepareSearch = [](TForm& f) { f.prepareSearchpan(); },
        .AddCond = [](TForm& f, QString& a, QString& b, QString& c) { return f.getAddCond(a, b, c); },
        .ClearsAddCond = true,
        .ClearConditions = [](TForm& f) { f.clearconditions(); },
        .HasVer = false,
    };
}

} // namespace tbx

#define TBX_PLUGIN_EXPORT __attribute__((visibility("default")))

// The three entry points of a library, and its entry (_HQE and crtdPlugs) as
// ns::Entry(). Texts are UTF-8.
#define TBX_PLUG_ENTRY_DECLARE(ns)                                              \
    extern "C" {                                                                \
    TBX_PLUGIN_EXPORT void InitDLL(tbx::tHQExpBase* HQE);                       \
    TBX_PLUGIN_EXPORT void StopDLL();                                           \
    TBX_PLUGIN_EXPORT tbx::tPlugBase* CreatePlugin(const char* Name, const char* ver); \
    }                                                                           \
    namespace ns {                                                              \
    tbx::TPlugEntry& Entry();                                                   \
    }

#define TBX_PLUG_ENTRY_DEFINE(ns, plug, regName)                                \
    namespace ns {                                                              \
    tbx::TPlugEntry& Entry()                                                    \
    {                                                                           \
        static tbx::TPlugEntry entry;                                           \
        return entry;                                                           \
    }                                                                           \
    }                                                                           \
    extern "C" {                                                                \
    void InitDLL(tbx::tHQExpBase* HQE) { ns::Entry().Init(HQE); }               \
    void StopDLL() { ns::Entry().Stop(); }                                      \
    tbx::tPlugBase* CreatePlugin(const char* Name, const char* ver)             \
    {                                                                           \
        return ns::Entry().Create<plug>(Name, ver, QStringLiteral(regName));    \
    }                                                                           \
    }
