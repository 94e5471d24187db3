#pragma once
// What a plug-in library keeps behind its three entry points: the host context
// InitDLL was given (the host's; never freed here) and the list that owns every
// plug CreatePlugin made, until StopDLL frees them and with them their forms.
// A library keeps one, in its own namespace:
//
//     tbx::TPlugEntry& Entry() { static tbx::TPlugEntry e; return e; }
//     void InitDLL(tbx::tHQExpBase* HQE) { Entry().Init(HQE); }
//     void StopDLL() { Entry().Stop(); }
//     tbx::tPlugBase* CreatePlugin(const char* Name, const char* ver)
//     { return Entry().Create<tHQPlug>(Name, ver, QStringLiteral("VNOBJECTS")); }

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

} // namespace tbx
