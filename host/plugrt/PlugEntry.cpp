#include "host/plugrt/PlugEntry.h"

#include "platform/rtl/SysUtils.h"

namespace tbx {

TPlugEntry::TPlugEntry() = default;

TPlugEntry::~TPlugEntry()
{
    // Only when the process ends without StopDLL: the plugs' widgets may no
    // longer be freed then (the application is gone), so they are left.
    if (plugs_) {
        for (auto& plug : *plugs_)
            (void)plug.release();
        (void)plugs_.release();
    }
}

void TPlugEntry::Init(tHQExpBase* HQE)
{
    hqe_ = HQE;
    plugs_ = std::make_unique<std::vector<std::unique_ptr<tPlugBase>>>();
}

void TPlugEntry::Stop()
{
    // A later plug never outlives what an earlier one set up for it.
    if (plugs_)
        while (!plugs_->empty())
            plugs_->pop_back();
    plugs_.reset();
}

bool TPlugEntry::IsRegName(const char* Name, const QString& regName)
{
    return UpperCase(QString::fromUtf8(Name ? Name : "")) == regName;
}

tPlugBase* TPlugEntry::Keep(std::unique_ptr<tPlugBase> plug)
{
    if (!plug)
        return nullptr;
    plugs_->push_back(std::move(plug));
    return plugs_->back().get();
}

} // namespace tbx
