/*
 * Makes ZEDA's plugs by name for the host and owns them until shutdown. InitDLL has to run first,
 * because CreatePlugin returns null without the list and hands the kept host context to each plug
 * it makes.
 */
#include "zeda/ZEDAexp.h"

#include "zeda/uZEDABP.h"

#include "platform/rtl/SysUtils.h"

#include <memory>
#include <vector>

namespace {

// Borrowed from the host and passed on to new plugs; StopDLL leaves it set.
tbx::tHQExpBase* gHQE = nullptr;
std::unique_ptr<std::vector<std::unique_ptr<tbx::tPlugBase>>> gPlugList;

template <class TPlug>
std::unique_ptr<tbx::tPlugBase> MakePlug(const QString& ver)
{
    return tbx::MakePlug<TPlug>(gHQE, ver);
}

} // namespace

namespace zeda {
int PlugCount() { return gPlugList ? int(gPlugList->size()) : 0; }
tbx::tHQExpBase* HostContext() { return gHQE; }
}

extern "C" {

void InitDLL(tbx::tHQExpBase* HQE)
{
    gHQE = HQE;
    // A second call replaces the list, which frees the plugs held by the old one.
    gPlugList = std::make_unique<std::vector<std::unique_ptr<tbx::tPlugBase>>>();
}

void StopDLL()
{
    // Plugs go in reverse order of making, so a later plug never outlives
    // something an earlier one set up for it.
    if (gPlugList)
        while (!gPlugList->empty()) gPlugList->pop_back();
    gPlugList.reset();
}

tbx::tPlugBase* CreatePlugin(const char* Name, const char* ver)
{
    if (!gPlugList) return nullptr;
    const QString name = QString::fromUtf8(Name ? Name : "");
    const QString version = QString::fromUtf8(ver ? ver : "");
    using namespace zeda;
    // Stays null for an unknown name, and nothing is then added to the list.
    std::unique_ptr<tbx::tPlugBase> result;
    // Separate tests, as the names are distinct at most one matches.
    if (tbx::SameText(name, QStringLiteral("ZEDAConstDoc"))) result = MakePlug<tZEDAFindProtPlug>(version);
    if (tbx::SameText(name, QStringLiteral("ZEDAControl"))) result = MakePlug<tZEDAControlPlug>(version);
    if (tbx::SameText(name, QStringLiteral("ZEDAActDoc"))) result = MakePlug<tZEDAActPlug>(version);
    if (tbx::SameText(name, QStringLiteral("PUNITIVEDECREE"))) result = MakePlug<tHQPunDec>(version);
    if (tbx::SameText(name, QStringLiteral("ZEDABlanks"))) result = MakePlug<tZEDABlanksPlug>(version);
    if (tbx::SameText(name, QStringLiteral("ZEDAVoucher"))) result = MakePlug<TZEDAVoucherPlug>(version);
    if (tbx::SameText(name, QStringLiteral("ZEDAFishDoc"))) result = MakePlug<tZEDAFishDocPlug>(version);
    if (tbx::SameText(name, QStringLiteral("ZEDAFishMoveDoc"))) result = MakePlug<tZEDAFishMoveDocPlug>(version);
    if (!result) return nullptr;
    // The list owns the plug and the host gets a plain pointer, valid until StopDLL. Growing the
    // list moves only the owning pointers, so plugs handed out earlier keep their address.
    gPlugList->push_back(std::move(result));
    return gPlugList->back().get();
}

}
